#pragma once
// Moves of a record and the ordered move list, with the one-line text form of a move that
// record files use ("DD,B1,1,0").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Colour codes, two letters each in code order: 0 MK (none), 1 B1, 2 W1, 3 B2, 4 W2.
inline constexpr char ColorCodes[] = "MKB1W1B2W2";

// The column of a pass: the letters "YA" (25, 1). Any column beyond the board leaves no
// stone.
inline constexpr int PassColumn = 25;

// One move or setup entry (setup entries carry move number 0).
struct TMoveInfo {
    int X = 0;       // column from 1 at the left, as stored
    int Y = 0;       // row from 1 at the top, as stored
    int Color = 0;   // colour code 0..4
    int Moveno = 0;  // 1 and up for moves, 0 for setup entries
    std::string Label;
    int Time = 0;  // kept with the move, never interpreted

    bool operator==(const TMoveInfo& o) const;
    bool operator!=(const TMoveInfo& o) const { return !(*this == o); }
};

TMoveInfo MakeMove(int x, int y, int color, int moveno, int time);
TMoveInfo MakePass(int color, int moveno, int time);
// The empty record (0, 0, 0, 0, "", 0); stored under a number it deletes that number.
TMoveInfo ClearMove();

// 1 and 3 give 1 (black), 2 and 4 give 2 (white), anything else 0.
int StoneColor(int code);
// 1 gives 2, 2 gives 1, anything else 0.
int OtherColor(int code);

// The setup entries (in the order added) followed by the moves in ascending order of their
// numbers, at most one per number; numbers may have gaps. Every stored entry has X and Y
// of 1 or more.
class TMoveList {
public:
    // The moves in ascending order of their numbers; each move's Moveno is its number.
    using TMoves = std::vector<TMoveInfo>;

    TMoveList();
    // A copy has the content of the other list and a history of its own.
    TMoveList(const TMoveList& other);
    TMoveList& operator=(const TMoveList& other);
    // The moved-from list is left empty.
    TMoveList(TMoveList&& other) noexcept;
    TMoveList& operator=(TMoveList&& other) noexcept;
    ~TMoveList();

    void Clear();
    // Room for count moves, so that a reader that knows how many may come does not grow
    // the list by doubling.
    void Reserve(size_t count) { moves_.reserve(count); }
    // Clear, then SetMove(r.Moveno, r) for every entry of other in its order.
    void Assign(const TMoveList& other);

    // N 0: the last setup entry, or the empty record. N 1..LastMoveno: the move stored
    // under N. Otherwise, or when N has no move, the empty record with Moveno N.
    TMoveInfo GetMove(int n) const;
    // Stores a copy of m under number n (a negative n takes m.Moveno; both negative: no
    // effect). A record with X 1 or more and Y 0 or less is ignored. X 0 or less deletes:
    // under 0 every setup entry, under n the move n. Otherwise n 0 appends a setup entry
    // and n 1 or more inserts or replaces the move n.
    void SetMove(int n, const TMoveInfo& m);
    // The k-th setup entry counted from 1 (k below 1 counts as 1); false and m untouched
    // when there are fewer than k.
    bool GetSetupMove(int k, TMoveInfo& m) const;

    // Smallest and largest stored move number (1 and up), 0 when there is no move.
    int FirstMoveno() const { return moves_.empty() ? 0 : moves_.front().Moveno; }
    int LastMoveno() const { return moves_.empty() ? 0 : moves_.back().Moveno; }

    int SetupCount() const { return static_cast<int>(SetupEntries().size()); }
    int MoveCount() const { return static_cast<int>(moves_.size()); }
    bool Empty() const { return moves_.empty() && SetupEntries().empty(); }

    // Visits every entry in list order: setup entries, then moves ascending.
    template <class F>
    void ForEach(F&& visit) const
    {
        for (const TMoveInfo& m : SetupEntries()) {
            visit(m);
        }
        for (const TMoveInfo& m : moves_) {
            visit(m);
        }
    }

    const std::vector<TMoveInfo>& SetupEntries() const;
    const TMoves& Moves() const { return moves_; }
    // The first move numbered above n, or Moves().end().
    TMoves::const_iterator MovesAfter(int n) const;
    // The first move numbered n or above, or Moves().end().
    TMoves::const_iterator MovesFrom(int n) const;

    // Names the present content: every change gives a new stamp, never used before by any
    // list of the program, so that a position can keep what it built from a list.
    uint64_t Stamp() const { return stamp_; }
    // The smallest move number whose entry changed since the list had the stamp `since`:
    // 0 when a setup entry changed, when the list was cleared or assigned, or when the
    // change is too old to be known. Meaningful only for a stamp of this list.
    int ChangedSince(uint64_t since) const;

    // Lets a reader store entries in any order at the cost of appending them: while one
    // lives, SetMove only collects, and the list must not be read; at its end the moves
    // are put in order (the last entry of a number counts, as with SetMove one by one)
    // and the list counts as changed everywhere. A file of a million moves in reverse
    // order loads in n log n.
    class TBulkLoad {
    public:
        explicit TBulkLoad(TMoveList& list);
        ~TBulkLoad();
        TBulkLoad(const TBulkLoad&) = delete;
        TBulkLoad& operator=(const TBulkLoad&) = delete;

    private:
        TMoveList& list_;
    };

private:
    // What most lists never need, made when first needed: a figure of a comment alone has
    // a list that costs no more than its few words.
    struct TExtra {
        std::vector<TMoveInfo> Setup;
        // Changes are known since the stamp Floor (while Tracked); later ones are in
        // Changes (stamp and move number), a short history that is cut when it grows long.
        bool Tracked = false;
        uint64_t Floor = 0;
        std::vector<std::pair<uint64_t, int>> Changes;
        // Set while a TBulkLoad lives: the moves are collected in any order, and
        // deletions are kept as entries with X 0 until the load ends.
        bool Bulk = false;
    };
    TExtra& Extra();

    // Gives the list a new stamp for a change at move number moveno (0: everything).
    void NoteChange(int moveno);
    void ResetHistory();
    // Puts the moves collected by a bulk load in order.
    void FinishBulkLoad();

    // Sorted by number. A vector, not a tree: a move costs its own bytes and nothing
    // more, and records add moves at the end; a middle insertion moves the later ones.
    TMoves moves_;
    uint64_t stamp_ = 0;
    std::unique_ptr<TExtra> extra_;
};

// A new list with the setup entries of game and its moves numbered up to moveno: the start
// from which a diagram or tried moves go on. A moveno below 1 keeps the setup alone.
TMoveList MovesUpTo(const TMoveList& game, int moveno);

// The move line: "DD,B1,1,0" for a move, "CC,MK,A,0" for a label, "YA,MK1,9,0" for a
// missing number (X or Y below 1).
std::string MoveToText(const TMoveInfo& m);
// MoveToText appended to out, without a line end: the writer's way of building a file.
void AppendMoveText(std::string& out, const TMoveInfo& m);
// Fills m from a line of exactly four comma-separated fields (a third field in quotes, a
// label, may hold commas of its own) and returns true; otherwise (other field count, or an
// empty first field) leaves m untouched and returns false.
bool TextToMove(std::string_view line, TMoveInfo& m);
// The lines TextToMove accepts: four comma-separated fields, the first not empty.
bool IsMoveLine(std::string_view line);
