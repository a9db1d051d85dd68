#pragma once
// The board position: the points of a board, the captured-stone counts, the capture and
// suicide rules, the rebuilding of a position from a move list, change tracking for the
// board view, and the orientation of the view (quarter turns and mirrors).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/movelist.h"

inline constexpr int MaxBoardSize = 19;

// What a cell looked like when its snapshot was taken; a cell whose look differs from it
// is Changed.
struct TCellSnapshot {
    int Color = 0;
    int PrintNo = 0;
    int Mark = 0;
    std::string Label;

    bool operator==(const TCellSnapshot& o) const;
    bool operator!=(const TCellSnapshot& o) const { return !(*this == o); }
};

// One point of the board.
struct TBoardCell {
    int Color = 0;        // colour code of the stone as given (0 none, 1..4)
    int Moveno = 0;       // the move that placed the stone; 0 for setup stones
    int PrintNo = 0;      // number drawn on the stone; 0 draws none
    int TakenMoveno = 0;  // number of a stone captured here by the latest real placement
    std::string Label;
    int Mark = 0;  // 0 none, 1 frame, 2 query, 3 last move
    bool Changed = false;
    TCellSnapshot Snapshot;

    // The look of the cell: Color, PrintNo, Mark, Label.
    TCellSnapshot Look() const { return {Color, PrintNo, Mark, Label}; }
};

// Flags of TMngMove::ResetCells, applied to each cell in the order listed.
enum TResetFlag : int {
    rcColor = 1,       // Color := 0
    rcMoveno = 2,      // Moveno and PrintNo := 0
    rcPrintNo = 4,     // PrintNo := 0
    rcMark = 8,        // Mark := 0
    rcLabel = 16,      // Label := empty
    rcUnchanged = 64,  // Changed := false
    rcCompare = 128,   // Changed := the look differs from the snapshot
    rcSnapshot = 32,   // Snapshot := the look (applied last)
};

enum TMapAngle : int { mapaNone = 0, mapaLeft = 1, mapaRight = 2, mapa180 = 3 };

// A set of mirrors as bits.
enum TMapMirrorBit : int { mapmVertical = 1, mapmHorizontal = 2 };
using TMapMirror = int;

// How the coordinate labels number the rows, in the order the rows are stored: rnDown
// numbers the stored first row 1 and counts on (1, 2, ... N); rnUp numbers the stored
// last row 1 and counts back (N, ... 2, 1). Turns and mirrors carry the numbers along.
enum TRowNumbering : int { rnDown = 0, rnUp = 1 };

class TMngMove {
public:
    TMngMove();

    // Size of the board; only points 1..Size take part in play. SetSize keeps it within
    // 1..19 and changes nothing else.
    int Size() const { return size_; }
    void SetSize(int size);

    // Numbers stay on stones after a Replay (Moveno as PrintNo); off clears them.
    bool PrintNumber = true;
    TMapMirror MapMirror = 0;
    TMapAngle MapAngle = mapaNone;
    // The numbers of the row labels (and so of the point names); only the labels read it.
    TRowNumbering RowNumbering = rnDown;

    // Every flag but 4 and 128: all cells empty, snapshots taken, nothing Changed.
    // Captures are kept.
    void Clear();
    // A copy of the cell; an empty cell outside 1..Size.
    TBoardCell GetCell(int x, int y) const;
    // Overwrites the whole cell; ignored outside 1..Size.
    void SetCell(int x, int y, const TBoardCell& cell);
    // Applies the flags to all 19 x 19 cells, whatever Size is.
    void ResetCells(int flags);

    // Places a stone of colour code color as move moveno by the rules: captures opponent
    // groups without liberties, refuses off-board points, occupied points, colour 0 and
    // suicide. No ko rule, no turn check. With testOnly nothing changes. True when legal.
    bool PutStone(int x, int y, int color, int moveno, bool testOnly);
    // Makes the position after move n, as a rebuild from an empty board would: setup
    // entries (labelled ones placed directly), then every move up to n; refused moves are
    // skipped. The position keeps positions it passed, every few moves, and goes on from
    // the nearest one at or before n, or from the present position, so a step costs the
    // same in a long game as in a short one. What it keeps is dropped from the first
    // changed move on when the list changes.
    void Replay(const TMoveList& list, int n);
    // Stones captured by the side of the colour code (1 and 3 black, 2 and 4 white).
    int GetCaptured(int color) const;
    void ResetCaptures();

    // Board point to view point and back, for MapAngle and MapMirror.
    void MapToView(int& x, int& y) const;
    void MapFromView(int& x, int& y) const;

    // Calls visit(x, y) for every cell whose Changed flag is set (on the board or beyond
    // Size), in no particular order.
    template <class F>
    void ForEachChanged(F&& visit) const
    {
        for (int index : dirty_) {
            if (Cell(index).Changed) {
                visit(index / Stride, index % Stride);
            }
        }
    }

private:
    // Cells are addressed by one index, x * Stride + y, as in the grid below.
    static constexpr int Stride = MaxBoardSize + 1;
    static constexpr int CellCount = Stride * Stride;

    // A position that Replay passed: the stones, labels, captured counts and the last
    // placement's captures (TakenMoveno) after the setup and every move up to Moveno.
    struct TStoneEntry {
        int16_t Index;
        int16_t Color;
        int Moveno;
    };
    struct TPositionSnapshot {
        int Moveno = 0;
        bool Placed = false;  // a placement reset TakenMoveno on the way
        int Captures[3] = {0, 0, 0};
        std::vector<TStoneEntry> Stones;
        std::vector<std::pair<int, std::string>> Labels;
        std::vector<std::pair<int, int>> Taken;
    };

    int size_ = MaxBoardSize;
    TBoardCell cells_[Stride][Stride];
    int captures_[3] = {0, 0, 0};
    // Stone colours (0, 1, 2) with a border of 100 around the board, index x * 20 + y,
    // kept in step with the cells so that placing a stone needs no copy of the board.
    uint8_t grid_[21 * 20 + 1];

    // Cells whose TakenMoveno is not 0, so that a placement resets only those.
    std::vector<int> taken_;

    // Cells outside these lists are empty, unmarked, unchanged and equal to their
    // snapshot, so that ResetCells and Replay work on the lists, not on every point:
    // content_ may have a stone, numbers or a label; marked_ a mark; dirty_ a look that
    // differs from its snapshot or a Changed flag.
    enum : uint8_t { InContent = 1, InMarked = 2, InDirty = 4 };
    uint8_t listed_[CellCount] = {};
    std::vector<int> content_;
    std::vector<int> marked_;
    std::vector<int> dirty_;

    // What Replay keeps: the list it worked on (and its stamp), the positions it passed,
    // ascending by Moveno, and what the cells hold now, when they hold a replayed position.
    const TMoveList* list_ = nullptr;
    uint64_t listStamp_ = 0;
    std::vector<TPositionSnapshot> kept_;
    bool replayed_ = false;  // the cells hold Replay(list_, replayedMoveno_)
    int replayedMoveno_ = 0;
    bool replayedPrintNumber_ = true;
    bool replayedPlaced_ = false;
    int movesSinceKept_ = 0;

    TBoardCell& Cell(int index) { return cells_[index / Stride][index % Stride]; }
    const TBoardCell& Cell(int index) const { return cells_[index / Stride][index % Stride]; }
    void Touch(int index);
    void NoteContent(int index);
    void NoteMark(int index);
    void RebuildGrid();
    // PutStone's rules; placed tells whether the placement got past the first tests and
    // so reset TakenMoveno.
    bool Place(int x, int y, int color, int moveno, bool testOnly, bool& placed);
    // The game fields of the cells (stone, numbers, label) set to those of a snapshot
    // (none: all empty), touching only cells that change.
    void SetGameCells(const TPositionSnapshot* snapshot);
    void Keep(int moveno);
    void Forget(const TMoveList& list);
};

// Labels of the lines of a view: columnText and rowText hold two characters per line,
// rowText numbered from 1 up (" 1 2 3 ..."), columnText in board order; h receives the labels
// of the view's columns, v those of the view's rows, both cut to 2 * size characters, the
// row numbers put in the order of rows, and arranged for the angle and the mirrors.
void ArrangeLabels(const std::string& columnText, const std::string& rowText, int size,
                   TMapAngle angle, TMapMirror mirror, std::string& h, std::string& v,
                   TRowNumbering rows = rnDown);
