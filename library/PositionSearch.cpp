// Whole-board position search through the hash index, and pattern search by replaying the
// stored moves on all cores.
#include "library/PositionSearch.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string_view>
#include <thread>

#include "library/LibraryDb.h"
#include "library/PositionIndex.h"

namespace {

// The stored moves of a game read in place, without copying them out.
class TMovesView {
public:
    bool Parse(const char* data, size_t length)
    {
        const auto* d = reinterpret_cast<const unsigned char*>(data);
        if (length < 8) {
            return false;
        }
        d_ = d;
        size_ = d[0];
        numbered_ = (d[1] & 1) != 0;
        setup_ = d[2] | static_cast<size_t>(d[3]) << 8;
        moves_ = d[4] | static_cast<size_t>(d[5]) << 8 | static_cast<size_t>(d[6]) << 16 |
                 static_cast<size_t>(d[7]) << 24;
        return size_ >= 2 && size_ <= 19 &&
               length == 8 + 2 * (setup_ + moves_) + (numbered_ ? 4 * moves_ : 0);
    }
    int Size() const { return size_; }
    size_t SetupCount() const { return setup_; }
    size_t MoveCount() const { return moves_; }
    TGameEntry Setup(size_t i) const { return Entry(8 + 2 * i); }
    TGameEntry Move(size_t i) const { return Entry(8 + 2 * (setup_ + i)); }
    int Number(size_t i) const
    {
        if (!numbered_) {
            return static_cast<int>(i) + 1;
        }
        const unsigned char* n = d_ + 8 + 2 * (setup_ + moves_) + 4 * i;
        return static_cast<int>(n[0] | n[1] << 8 | n[2] << 16 | static_cast<unsigned>(n[3]) << 24);
    }

private:
    TGameEntry Entry(size_t at) const
    {
        const unsigned v = d_[at] | static_cast<unsigned>(d_[at + 1]) << 8;
        TGameEntry e;
        e.Point = static_cast<int>(v & 0x1FF);
        if (e.Point >= size_ * size_) {
            e.Point = NoPoint;
        }
        e.Color = static_cast<int>(v >> 9 & 3);
        e.Direct = (v >> 11 & 1) != 0;
        return e;
    }

    const unsigned char* d_ = nullptr;
    int size_ = 0;
    bool numbered_ = false;
    size_t setup_ = 0;
    size_t moves_ = 0;
};

char SwappedWinner(char winner, bool swapped)
{
    if (winner != 'B' && winner != 'W') {
        return 0;
    }
    return swapped ? (winner == 'B' ? 'W' : 'B') : winner;
}

char WinnerOf(const std::string& code)
{
    return code == "B" ? 'B' : code == "W" ? 'W' : 0;
}

// A pattern ready for the replay: its placements, and for each point the placements that
// need a black stone, a white stone or an empty point there, so that a change of the board
// touches those alone.
struct TCompiledPattern {
    int Size = 19;
    std::vector<TPatternPlacement> Placements;
    // Need[state]: the placements (ascending) that need state (0 empty, 1 black, 2 white)
    // at point p are NeedList[state][NeedAt[state][p] .. NeedAt[state][p + 1]).
    std::vector<std::uint32_t> NeedAt[3];
    std::vector<std::uint16_t> NeedList[3];
    // The stones each placement needs.
    std::vector<std::uint16_t> Stones;
    // The lowest placement that needs no stone (it shows on the empty board), or none.
    int Stoneless = -1;
    // Few placements: each is first tested against the points a game ever had stones of
    // each colour on, which rules most games out before any replay.
    bool Prefilter = false;

    const std::uint16_t* NeedBegin(int state, int point) const
    {
        return NeedList[state].data() + NeedAt[state][static_cast<size_t>(point)];
    }
    const std::uint16_t* NeedEnd(int state, int point) const
    {
        return NeedList[state].data() + NeedAt[state][static_cast<size_t>(point) + 1];
    }
};

TCompiledPattern Compile(const TPatternQuery& query)
{
    TCompiledPattern c;
    c.Size = query.Board.Size;
    c.Placements = PatternPlacements(query);
    const int points = c.Size * c.Size;
    std::vector<std::vector<std::uint16_t>> need[3];
    for (auto& n : need) {
        n.assign(static_cast<size_t>(points), {});
    }
    for (size_t i = 0; i < c.Placements.size(); ++i) {
        const TPatternPlacement& p = c.Placements[i];
        const auto index = static_cast<std::uint16_t>(i);
        int stones = 0;
        for (int q = 0; q < points; ++q) {
            if (p.Black.Has(q)) {
                need[1][static_cast<size_t>(q)].push_back(index);
                ++stones;
            } else if (p.White.Has(q)) {
                need[2][static_cast<size_t>(q)].push_back(index);
                ++stones;
            } else if (p.Empty.Has(q)) {
                need[0][static_cast<size_t>(q)].push_back(index);
            }
        }
        c.Stones.push_back(static_cast<std::uint16_t>(stones));
        if (stones == 0 && c.Stoneless < 0) {
            c.Stoneless = static_cast<int>(i);
        }
    }
    for (int state = 0; state < 3; ++state) {
        c.NeedAt[state].push_back(0);
        for (const auto& list : need[state]) {
            c.NeedList[state].insert(c.NeedList[state].end(), list.begin(), list.end());
            c.NeedAt[state].push_back(static_cast<std::uint32_t>(c.NeedList[state].size()));
        }
    }
    c.Prefilter = c.Placements.size() <= 64;
    return c;
}

// The query point of a point of the game's board under placement p.
int QueryPoint(const TPatternPlacement& p, int size, int point)
{
    const int x = point % size - p.ShiftX;
    const int y = point / size - p.ShiftY;
    return SymmetricPoint(size, InverseSymmetry(p.Symmetry), y * size + x);
}

// Scratch of one searching thread. For each placement it counts the stones it needs that
// stand on the board: a change of the board updates the placements that need a stone at
// the changed point, and a placement is looked at only when a change may have completed it
// (its last stone put, or a stone taken from a point it needs empty while its stones
// stand); then its empty points are tested, a few words of bit sets.
struct TMatcher {
    const TCompiledPattern& Pattern;
    TFastBoard Board;
    std::vector<std::uint8_t> Candidate;
    std::vector<std::uint16_t> Standing;  // stones needed that stand on the board
    std::vector<std::uint16_t> Touched;

    explicit TMatcher(const TCompiledPattern& pattern)
        : Pattern(pattern), Board(pattern.Size), Candidate(pattern.Placements.size(), 1),
          Standing(pattern.Placements.size(), 0)
    {}

    void Put(int point, int color)
    {
        for (const std::uint16_t* i = Pattern.NeedBegin(color, point); i != Pattern.NeedEnd(color, point); ++i) {
            if (++Standing[*i] == Pattern.Stones[*i]) {
                Touched.push_back(*i);
            }
        }
    }
    void Take(int point, int color)
    {
        for (const std::uint16_t* i = Pattern.NeedBegin(color, point); i != Pattern.NeedEnd(color, point); ++i) {
            --Standing[*i];
        }
        for (const std::uint16_t* i = Pattern.NeedBegin(0, point); i != Pattern.NeedEnd(0, point); ++i) {
            if (Standing[*i] == Pattern.Stones[*i]) {
                Touched.push_back(*i);
            }
        }
    }
    bool Shows(size_t i) const
    {
        if (Candidate[i] == 0 || Standing[i] != Pattern.Stones[i]) {
            return false;
        }
        const TPointSet& empty = Pattern.Placements[i].Empty;
        const TPointSet& b = Board.Stones(1);
        const TPointSet& w = Board.Stones(2);
        for (size_t k = 0; k < empty.W.size(); ++k) {
            if (((b.W[k] | w.W[k]) & empty.W[k]) != 0) {
                return false;
            }
        }
        return true;
    }
    // The lowest touched placement that shows now, below best; the touched list emptied.
    int Check(int best)
    {
        for (std::uint16_t i : Touched) {
            if (i < best && Shows(i)) {
                best = i;
            }
        }
        Touched.clear();
        return best;
    }

    bool Search(const TMovesView& game, TSearchHit& hit)
    {
        const TCompiledPattern& c = Pattern;
        if (game.Size() != c.Size || c.Placements.empty()) {
            return false;
        }
        const int none = static_cast<int>(c.Placements.size());
        if (c.Prefilter) {
            TPointSet ever[2];
            auto note = [&ever](const TGameEntry& e) {
                if (e.Point != NoPoint && (e.Color == 1 || e.Color == 2)) {
                    ever[e.Color - 1].Set(e.Point);
                }
            };
            for (size_t i = 0; i < game.SetupCount(); ++i) {
                note(game.Setup(i));
            }
            for (size_t i = 0; i < game.MoveCount(); ++i) {
                note(game.Move(i));
            }
            bool any = false;
            for (size_t i = 0; i < c.Placements.size(); ++i) {
                const bool possible = c.Placements[i].Black.Within(ever[0]) &&
                                      c.Placements[i].White.Within(ever[1]);
                Candidate[i] = possible ? 1 : 0;
                any = any || possible;
            }
            if (!any) {
                return false;
            }
        }
        Board.Reset(c.Size);
        std::fill(Standing.begin(), Standing.end(), 0);
        Touched.clear();
        for (size_t i = 0; i < game.SetupCount(); ++i) {
            Board.Apply(game.Setup(i));
        }
        int best = none;
        const bool bare = Board.Stones(1).Empty() && Board.Stones(2).Empty();
        if (bare) {
            // Every placement without stones shows on the empty board.
            best = c.Stoneless >= 0 ? c.Stoneless : none;
        } else {
            // The counts of the position set up, from its stones.
            for (int p = 0; p < c.Size * c.Size; ++p) {
                if (Board.At(p) != 0) {
                    Put(p, Board.At(p));
                }
            }
            Touched.clear();
            for (int i = 0; i < none; ++i) {
                if (Shows(static_cast<size_t>(i))) {
                    best = i;
                    break;
                }
            }
        }
        size_t at = 0;  // the next move to play
        if (best == none) {
            for (; at < game.MoveCount() && best == none; ++at) {
                const TGameEntry e = game.Move(at);
                if (!Board.Play(e.Point, e.Color)) {
                    continue;
                }
                const std::vector<int>& changed = Board.Changed();
                Put(changed[0], e.Color);
                for (size_t k = 1; k < changed.size(); ++k) {
                    Take(changed[k], 3 - e.Color);
                }
                best = Check(best);
            }
            if (best == none) {
                return false;
            }
        }
        const TPatternPlacement& p = c.Placements[static_cast<size_t>(best)];
        hit.Move = at == 0 ? 0 : game.Number(at - 1);
        hit.Symmetry = InverseSymmetry(p.Symmetry);
        hit.Swapped = p.Swapped;
        hit.NextPoint = -1;
        for (; at < game.MoveCount(); ++at) {
            const TGameEntry e = game.Move(at);
            if (Board.Play(e.Point, e.Color) && p.Area.Has(e.Point)) {
                hit.NextPoint = QueryPoint(p, c.Size, e.Point);
                hit.NextColor = p.Swapped ? 3 - e.Color : e.Color;
                hit.NextMove = game.Number(at);
                break;
            }
        }
        return true;
    }
};

// The threads a search of count games runs on.
unsigned ThreadCount(const TSearchControl& control, size_t count, size_t chunk)
{
    const unsigned threads = control.Threads > 0 ? static_cast<unsigned>(control.Threads)
                                                 : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<size_t>(threads, count / chunk + 1));
}

constexpr size_t Chunk = 256;

// Runs work(thread, index) for every index below count on threads threads, the calling
// thread (number 0) among them, reporting progress from the calling thread. False when
// cancelled.
template <class F>
bool ForEachParallel(size_t count, unsigned threads, const TSearchControl& control, F&& work)
{
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    auto cancelled = [&control] { return control.Cancel != nullptr && control.Cancel->load(); };
    auto run = [&](unsigned thread) {
        auto last = std::chrono::steady_clock::now();
        for (;;) {
            const size_t from = next.fetch_add(Chunk);
            if (from >= count || cancelled()) {
                break;
            }
            const size_t to = std::min(count, from + Chunk);
            for (size_t i = from; i < to; ++i) {
                work(thread, i);
            }
            done += to - from;
            const auto now = std::chrono::steady_clock::now();
            if (thread == 0 && control.OnProgress && now - last > std::chrono::milliseconds(100)) {
                control.OnProgress(static_cast<int>(done.load()), static_cast<int>(count));
                last = now;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back(run, t);
    }
    run(0);
    for (std::thread& t : helpers) {
        t.join();
    }
    if (control.OnProgress) {
        control.OnProgress(static_cast<int>(done.load()), static_cast<int>(count));
    }
    return !cancelled();
}

bool Allowed(const std::vector<std::int64_t>& within, bool narrow, std::int64_t id)
{
    return !narrow || std::binary_search(within.begin(), within.end(), id);
}

// The position after move (a number) of game, and the index of the first move after it.
size_t ReplayTo(const TMovesView& game, int move, TFastBoard& board)
{
    board.Reset(game.Size());
    for (size_t i = 0; i < game.SetupCount(); ++i) {
        board.Apply(game.Setup(i));
    }
    size_t at = 0;
    for (; at < game.MoveCount() && game.Number(at) <= move; ++at) {
        const TGameEntry e = game.Move(at);
        board.Play(e.Point, e.Color);
    }
    return at;
}

// The query's board as the game's board must show it under each symmetry s, with the
// colours exchanged or not: Images[exchanged * 8 + s], the stones of each colour.
struct TQueryImages {
    struct TImage {
        TPointSet Black;
        TPointSet White;
        bool Possible = true;  // false: the query holds something that is no stone
    };
    int Size = 19;
    std::vector<TImage> Images;

    TQueryImages(const TSearchBoard& query, bool swap) : Size(query.Size)
    {
        const int n = query.Size;
        for (int exchanged = 0; exchanged <= (swap ? 1 : 0); ++exchanged) {
            for (int s = 0; s < SymmetryCount; ++s) {
                TImage image;
                for (int p = 0; p < n * n; ++p) {
                    const size_t q = static_cast<size_t>(SymmetricPoint(n, s, p));
                    const int c = q < query.Colors.size() ? query.Colors[q] : -1;
                    if (c == 1 || c == 2) {
                        ((c == 1) != (exchanged != 0) ? image.Black : image.White).Set(p);
                    } else if (c != 0) {
                        image.Possible = false;
                    }
                }
                Images.push_back(image);
            }
        }
    }
};

// Checks that game shows query's position after move and fills hit (symmetry, exchange,
// next move); false when it does not (a hash that happens to be equal).
bool ConfirmPosition(const TMovesView& game, int move, const TQueryImages& query, TFastBoard& board,
                     TSearchHit& hit)
{
    if (game.Size() != query.Size) {
        return false;
    }
    size_t at = ReplayTo(game, move, board);
    const int n = query.Size;
    for (size_t i = 0; i < query.Images.size(); ++i) {
        const TQueryImages::TImage& image = query.Images[i];
        if (!image.Possible || !(board.Stones(1) == image.Black) || !(board.Stones(2) == image.White)) {
            continue;
        }
        const int s = static_cast<int>(i) % SymmetryCount;
        hit.Move = move;
        hit.Symmetry = s;
        hit.Swapped = i >= static_cast<size_t>(SymmetryCount);
        hit.NextPoint = -1;
        for (; at < game.MoveCount(); ++at) {
            const TGameEntry e = game.Move(at);
            if (board.Play(e.Point, e.Color)) {
                hit.NextPoint = SymmetricPoint(n, s, e.Point);
                hit.NextColor = hit.Swapped ? 3 - e.Color : e.Color;
                hit.NextMove = game.Number(at);
                break;
            }
        }
        return true;
    }
    return false;
}

std::array<std::uint64_t, 24> MaskKey(const TPatternPlacement& p)
{
    std::array<std::uint64_t, 24> key{};
    for (size_t k = 0; k < 6; ++k) {
        key[k] = p.Black.W[k];
        key[6 + k] = p.White.W[k];
        key[12 + k] = p.Empty.W[k];
        key[18 + k] = p.Area.W[k];
    }
    return key;
}

}  // namespace

TPatternAnchor DefaultAnchor(int size, const TSearchArea& area)
{
    const int edges = (area.Left == 0) + (area.Top == 0) + (area.Right == size - 1) +
                      (area.Bottom == size - 1);
    return edges == 1 ? TPatternAnchor::Side : TPatternAnchor::Fixed;
}

std::vector<TPatternPlacement> PatternPlacements(const TPatternQuery& query)
{
    const int n = query.Board.Size;
    const TSearchArea a{std::clamp(std::min(query.Area.Left, query.Area.Right), 0, n - 1),
                        std::clamp(std::min(query.Area.Top, query.Area.Bottom), 0, n - 1),
                        std::clamp(std::max(query.Area.Left, query.Area.Right), 0, n - 1),
                        std::clamp(std::max(query.Area.Top, query.Area.Bottom), 0, n - 1)};
    const bool side = query.Anchor == TPatternAnchor::Side && DefaultAnchor(n, a) == TPatternAnchor::Side;
    std::vector<int> cells;
    for (int y = a.Top; y <= a.Bottom; ++y) {
        for (int x = a.Left; x <= a.Right; ++x) {
            cells.push_back(y * n + x);
        }
    }
    std::vector<TPatternPlacement> placements;
    std::set<std::array<std::uint64_t, 24>> seen;
    for (int exchanged = 0; exchanged <= (query.SwapColors ? 1 : 0); ++exchanged) {
        for (int s = 0; s < SymmetryCount; ++s) {
            int minX = n;
            int minY = n;
            int maxX = -1;
            int maxY = -1;
            for (int q : cells) {
                const int b = SymmetricPoint(n, s, q);
                minX = std::min(minX, b % n);
                maxX = std::max(maxX, b % n);
                minY = std::min(minY, b / n);
                maxY = std::max(maxY, b / n);
            }
            int loX = 0;
            int hiX = 0;
            int loY = 0;
            int hiY = 0;
            if (query.Anchor == TPatternAnchor::Anywhere) {
                loX = -minX;
                hiX = n - 1 - maxX;
                loY = -minY;
                hiY = n - 1 - maxY;
            } else if (side) {
                if (minX == 0 || maxX == n - 1) {
                    loY = -minY;
                    hiY = n - 1 - maxY;
                } else {
                    loX = -minX;
                    hiX = n - 1 - maxX;
                }
            }
            for (int dy = loY; dy <= hiY; ++dy) {
                for (int dx = loX; dx <= hiX; ++dx) {
                    TPatternPlacement p;
                    p.Symmetry = s;
                    p.Swapped = exchanged != 0;
                    p.ShiftX = dx;
                    p.ShiftY = dy;
                    for (int q : cells) {
                        const int b0 = SymmetricPoint(n, s, q);
                        const int b = (b0 / n + dy) * n + b0 % n + dx;
                        p.Area.Set(b);
                        if (!query.DontCare.empty() && query.DontCare[static_cast<size_t>(q)]) {
                            continue;
                        }
                        int c = query.Board.Colors[static_cast<size_t>(q)];
                        if (exchanged != 0 && c != 0) {
                            c = 3 - c;
                        }
                        (c == 1 ? p.Black : c == 2 ? p.White : p.Empty).Set(b);
                    }
                    if (seen.insert(MaskKey(p)).second) {
                        placements.push_back(p);
                    }
                }
            }
        }
    }
    return placements;
}

bool TGameStore::Current(const TLibraryDb& db) const
{
    return generation_ >= 0 && PositionGeneration(db) == generation_;
}

void TGameStore::Refresh(const TLibraryDb& db)
{
    const std::int64_t generation = PositionGeneration(db);
    if (generation == generation_) {
        return;
    }
    games_.clear();
    data_.clear();
    TSqlStatement q(db.Handle(),
                    "SELECT m.id, m.moves, g.winner FROM game_moves m JOIN games g ON g.id = m.id "
                    "ORDER BY m.id");
    while (q.Step()) {
        const std::string bytes = q.Blob(1);
        games_.push_back(TEntry{q.Int64(0), WinnerOf(q.Text(2)), static_cast<std::uint32_t>(data_.size()),
                                static_cast<std::uint32_t>(bytes.size())});
        data_ += bytes;
    }
    generation_ = generation;
}

std::vector<TContinuation> CountContinuations(const std::vector<TSearchHit>& hits)
{
    std::map<std::pair<int, int>, TContinuation> counted;
    for (const TSearchHit& h : hits) {
        if (h.NextPoint < 0) {
            continue;
        }
        TContinuation& c = counted[{h.NextPoint, h.NextColor}];
        c.Point = h.NextPoint;
        c.Color = h.NextColor;
        ++c.Count;
        c.BlackWins += h.Winner == 'B' ? 1 : 0;
        c.WhiteWins += h.Winner == 'W' ? 1 : 0;
    }
    std::vector<TContinuation> list;
    for (const auto& entry : counted) {
        list.push_back(entry.second);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const TContinuation& a, const TContinuation& b) { return a.Count > b.Count; });
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].Letter = i + 1 < sizeof letters ? letters[i] : '?';
    }
    return list;
}

TSearchResult SearchPattern(const TLibraryDb& db, TGameStore& store, const TPatternQuery& query,
                            const TSearchControl& control)
{
    store.Refresh(db);
    const TCompiledPattern pattern = Compile(query);
    std::vector<std::int64_t> within = query.Within;
    std::sort(within.begin(), within.end());
    std::vector<size_t> games;
    for (size_t i = 0; i < store.Games().size(); ++i) {
        if (Allowed(within, query.Narrow, store.Games()[i].Id)) {
            games.push_back(i);
        }
    }
    std::vector<std::uint8_t> found(games.size(), 0);
    std::vector<TSearchHit> hits(games.size());
    const unsigned threads = ThreadCount(control, games.size(), Chunk);
    std::vector<TMatcher> matchers(threads, TMatcher(pattern));
    TSearchResult result;
    result.Cancelled = !ForEachParallel(games.size(), threads, control, [&](unsigned t, size_t i) {
        const TGameStore::TEntry& g = store.Games()[games[i]];
        TMovesView view;
        if (!view.Parse(store.Data().data() + g.Offset, g.Length)) {
            return;
        }
        TSearchHit& hit = hits[i];
        if (matchers[t].Search(view, hit)) {
            hit.Game = g.Id;
            hit.Winner = SwappedWinner(g.Winner, hit.Swapped);
            found[i] = 1;
        }
    });
    for (size_t i = 0; i < games.size(); ++i) {
        if (found[i] != 0) {
            result.Hits.push_back(hits[i]);
        }
    }
    result.Searched = static_cast<int>(games.size());
    result.Continuations = CountContinuations(result.Hits);
    return result;
}

TSearchResult SearchPosition(const TLibraryDb& db, const TPositionQuery& query,
                             const TSearchControl& control, const TGameStore* store)
{
    TSearchResult result;
    const TSearchBoard& board = query.Board;
    std::vector<std::uint64_t> hashes = {TPositionHasher::Of(board.Size, board.Colors)};
    if (query.SwapColors) {
        const std::uint64_t swapped = TPositionHasher::Of(board.Size, board.Colors, true);
        if (swapped != hashes[0]) {
            hashes.push_back(swapped);
        }
    }
    std::vector<std::int64_t> within = query.Within;
    std::sort(within.begin(), within.end());
    std::map<std::int64_t, TSearchHit> found;  // by game, the earliest move
    TFastBoard replay(board.Size);
    const TQueryImages images(board, query.SwapColors);
    // One snapshot of the index for all the reads below.
    TSqlReadTransaction snapshot(db.Handle());
    auto consider = [&](std::int64_t id, int move, std::string_view moves, char winner) {
        if (!Allowed(within, query.Narrow, id)) {
            return;
        }
        auto known = found.find(id);
        if (known != found.end() && known->second.Move <= move) {
            return;
        }
        TMovesView view;
        TSearchHit hit;
        if (!view.Parse(moves.data(), moves.size()) ||
            !ConfirmPosition(view, move, images, replay, hit)) {
            return;
        }
        hit.Game = id;
        hit.Winner = SwappedWinner(winner, hit.Swapped);
        found[id] = hit;
    };
    // The games whose positions have one of the hashes (the entries alone, without the
    // games), then each game read once, in the order of the ids, its earliest move first.
    std::vector<TPositionCandidate> candidates;
    for (std::uint64_t hash : hashes) {
        for (const TPositionCandidate& c : PositionCandidates(db, hash)) {
            if (Allowed(within, query.Narrow, c.Game)) {
                candidates.push_back(c);
            }
        }
    }
    std::sort(candidates.begin(), candidates.end());
    // Each game read once, its earliest move first: from the copy in memory when it is up
    // to date, else from the index.
    const bool inMemory = store != nullptr && store->Current(db);
    TSqlStatement game(db.Handle(),
                       "SELECT m.moves, g.winner FROM game_moves m JOIN games g ON g.id = m.id "
                       "WHERE m.id = ?1 AND m.hashed = 1");
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::int64_t id = candidates[i].Game;
        if (i > 0 && candidates[i - 1].Game == id && found.count(id) != 0) {
            continue;  // found at an earlier move
        }
        if (inMemory) {
            const auto& games = store->Games();
            const auto g = std::lower_bound(games.begin(), games.end(), id,
                                            [](const TGameStore::TEntry& e, std::int64_t v) { return e.Id < v; });
            if (g != games.end() && g->Id == id) {
                consider(id, candidates[i].Move, std::string_view(store->Data().data() + g->Offset, g->Length),
                         g->Winner);
            }
            continue;
        }
        game.Reset();
        game.Bind(1, id);
        if (game.Step()) {
            consider(id, candidates[i].Move, game.BlobView(0), WinnerOf(game.Text(1)));
        }
    }
    // Games stored since the last update of the hashes: their moves are replayed.
    TSqlStatement unhashed(db.Handle(),
                           "SELECT m.id, m.moves, g.winner FROM game_moves m JOIN games g ON "
                           "g.id = m.id WHERE m.hashed = 0");
    int searched = 0;
    while (unhashed.Step()) {
        if (control.Cancel != nullptr && control.Cancel->load()) {
            result.Cancelled = true;
            break;
        }
        ++searched;
        TGameMoves moves;
        const std::string data = unhashed.Blob(1);
        if (!DecodeGameMoves(data, moves)) {
            continue;
        }
        int first = -1;
        ForEachPositionHash(moves, [&](int index, std::uint64_t hash) {
            if (first < 0 && std::find(hashes.begin(), hashes.end(), hash) != hashes.end()) {
                first = index < 0 ? 0 : moves.Number(static_cast<size_t>(index));
            }
        });
        if (first >= 0) {
            consider(unhashed.Int64(0), first, data, WinnerOf(unhashed.Text(2)));
        }
    }
    for (const auto& entry : found) {
        result.Hits.push_back(entry.second);
    }
    // The games of the index, counted through the smallest index of the table.
    TSqlStatement count(db.Handle(), "SELECT count(*) FROM games");
    result.Searched = query.Narrow ? static_cast<int>(within.size()) : (count.Step() ? count.Int(0) : searched);
    result.Continuations = CountContinuations(result.Hits);
    if (control.OnProgress) {
        control.OnProgress(1, 1);
    }
    return result;
}

TSearchBoard BoardAfter(const TGameMoves& game, int move)
{
    TFastBoard board(game.Size);
    for (const TGameEntry& e : game.Setup) {
        board.Apply(e);
    }
    for (size_t i = 0; i < game.Moves.size() && game.Number(i) <= move; ++i) {
        board.Play(game.Moves[i].Point, game.Moves[i].Color);
    }
    TSearchBoard b;
    b.Size = board.Size();
    for (int p = 0; p < b.Size * b.Size; ++p) {
        b.Colors.push_back(board.At(p));
    }
    return b;
}
