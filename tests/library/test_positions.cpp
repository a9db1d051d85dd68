// Position and pattern search: a small library whose answers are known by construction (a
// game, its mirror, its rotation, its colour swap, another move order reaching the same
// position, a game that never does), the upkeep of the hash index on re-indexing, and the
// indexed search against a replay of every game by the board engine on random games.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "bench/BenchGames.h"
#include "engine/MngMove.h"
#include "library/GamePositions.h"
#include "library/LibraryDb.h"
#include "library/LibraryIndexer.h"
#include "library/LibrarySearch.h"
#include "library/PositionIndex.h"
#include "library/PositionSearch.h"
#include "tests/library/LibraryFixture.h"

namespace fs = std::filesystem;

namespace {

using TPoints = std::vector<std::pair<int, int>>;  // stored columns and rows, from 0

// A game of moves on a board of size, colours alternating from first (1 black, 2 white).
TVRKFile RecordOfMoves(int size, const TPoints& moves, int first, const std::string& winner)
{
    TVRKFile r;
    r.Header.Size = size;
    r.Header.Winner = winner;
    r.Header.Reason = "C";
    int color = first;
    for (size_t i = 0; i < moves.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        r.Moves.SetMove(n, MakeMove(moves[i].first + 1, moves[i].second + 1, color, n, 0));
        color = OtherColor(color);
    }
    return r;
}

TPoints Transformed(const TPoints& moves, int size, int symmetry)
{
    TPoints out;
    for (const auto& m : moves) {
        const int p = SymmetricPoint(size, symmetry, m.second * size + m.first);
        out.emplace_back(p % size, p / size);
    }
    return out;
}

// A board of the search from an ASCII diagram: "X" black, "O" white, "." empty; blanks
// between points are ignored.
TSearchBoard BoardOf(const std::vector<std::string>& rows)
{
    TSearchBoard b;
    b.Size = static_cast<int>(rows.size());
    for (const std::string& row : rows) {
        for (char c : row) {
            if (c != ' ') {
                b.Colors.push_back(c == 'X' ? 1 : c == 'O' ? 2 : 0);
            }
        }
    }
    return b;
}

// The corner sequence of the game "original" (19 x 19): a 4-4 point, an approach, a
// 3-6 point, the 3-3 invasion, then a hane and its answer, then moves elsewhere.
const TPoints Corner = {{3, 3}, {5, 2}, {2, 5}, {2, 2}, {3, 2}, {2, 3}, {15, 15}, {15, 3}, {3, 15}, {9, 9}};
// The same first four moves in another order, then a move elsewhere, then another answer.
const TPoints Reordered = {{2, 5}, {5, 2}, {3, 3}, {2, 2}, {15, 15}, {2, 3}, {15, 3}};
const TPoints Elsewhere = {{9, 9}, {10, 10}, {8, 10}, {9, 11}, {12, 12}, {6, 6}};

// Floating shape on 9 x 9 boards: the query is the shape of "shape" after its third move.
const TPoints Shape = {{2, 2}, {3, 2}, {3, 3}, {7, 7}, {4, 4}};
// The shape turned a quarter and moved: X(6,4), O(6,5), X(5,5).
const TPoints ShapeTurned = {{6, 4}, {6, 5}, {5, 5}, {1, 7}};
// The shape moved, with a stone on its point that does not matter, (3,7), played second.
const TPoints ShapeWithDontCare = {{1, 5}, {3, 7}, {2, 6}, {2, 5}};
// The shape with a black stone on a point that must be empty, (2,3), played before it is
// complete.
const TPoints ShapeBlocked = {{2, 2}, {3, 2}, {2, 3}, {7, 7}, {3, 3}};

class TPositionSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write("original.vrk", RecordOfMoves(19, Corner, 1, "B"));
        Write("mirror.vrk", RecordOfMoves(19, Transformed(Corner, 19, 1), 1, "W"));
        Write("rotation.sgf", RecordOfMoves(19, Transformed(Corner, 19, 5), 1, "B"));
        Write("swapped.vrk", RecordOfMoves(19, Corner, 2, "W"));
        Write("reordered.vrk", RecordOfMoves(19, Reordered, 1, "B"));
        Write("never.vrk", RecordOfMoves(19, Elsewhere, 1, "B"));
        Write("shape.vrk", RecordOfMoves(9, Shape, 1, "B"));
        Write("shape-turned.vrk", RecordOfMoves(9, ShapeTurned, 1, "W"));
        Write("shape-dont-care.vrk", RecordOfMoves(9, ShapeWithDontCare, 1, "B"));
        Write("shape-blocked.vrk", RecordOfMoves(9, ShapeBlocked, 1, "B"));
        db_ = std::make_unique<TLibraryDb>((dir_ / "library.db").string());
        Index();
    }

    void Write(const std::string& name, TVRKFile record)
    {
        fs::create_directories(dir_ / "lib");
        const fs::path path = dir_ / "lib" / name;
        if (path.extension() == ".sgf") {
            WriteBytes(path, ExportSgf(record));
        } else {
            record.SaveRecord(path.string());
        }
    }

    void Index()
    {
        TLibraryIndexer indexer(*db_);
        indexer.Index({(dir_ / "lib").string()});
    }

    // The file name and move of every hit, with "~" after the move for exchanged colours.
    std::map<std::string, std::string> Found(const TSearchResult& result)
    {
        std::map<std::string, std::string> found;
        for (const TSearchHit& hit : result.Hits) {
            const std::vector<TLibraryRow> rows = FetchGames(*db_, {hit.Game});
            EXPECT_EQ(rows.size(), 1u);
            found[fs::path(rows.at(0).Path).filename().string()] =
                std::to_string(hit.Move) + (hit.Swapped ? "~" : "");
        }
        return found;
    }

    TSearchBoard OriginalAfter(int move)
    {
        TGameMoves game = GameMovesOf(19, RecordOfMoves(19, Corner, 1, "B").Moves);
        return BoardAfter(game, move);
    }

    TScratchDir dir_;
    std::unique_ptr<TLibraryDb> db_;
    TGameStore store_;
};

TEST_F(TPositionSearchTest, WholeBoardPositionIsFoundInEverySymmetryAndMoveOrder)
{
    TPositionQuery query;
    query.Board = OriginalAfter(4);
    EXPECT_EQ(Found(SearchPosition(*db_, query)),
              (std::map<std::string, std::string>{
                  {"original.vrk", "4"}, {"mirror.vrk", "4"}, {"rotation.sgf", "4"}, {"reordered.vrk", "4"}}));
    query.SwapColors = true;
    EXPECT_EQ(Found(SearchPosition(*db_, query)),
              (std::map<std::string, std::string>{{"original.vrk", "4"},
                                                  {"mirror.vrk", "4"},
                                                  {"rotation.sgf", "4"},
                                                  {"reordered.vrk", "4"},
                                                  {"swapped.vrk", "4~"}}));
    // After one move only the games that opened on a 4-4 point, at any corner.
    query.Board = OriginalAfter(1);
    query.SwapColors = false;
    EXPECT_EQ(Found(SearchPosition(*db_, query)),
              (std::map<std::string, std::string>{{"original.vrk", "1"}, {"mirror.vrk", "1"}, {"rotation.sgf", "1"}}));
}

TEST_F(TPositionSearchTest, PositionSearchNamesTheNextMoveOnTheQueryBoard)
{
    TPositionQuery query;
    query.Board = OriginalAfter(4);
    const TSearchResult result = SearchPosition(*db_, query);
    // The original, the mirror and the rotation go on at (3,2) as the query's board shows it;
    // the reordered game plays (15,15).
    ASSERT_EQ(result.Continuations.size(), 2u);
    EXPECT_EQ(result.Continuations[0].Point, 2 * 19 + 3);
    EXPECT_EQ(result.Continuations[0].Count, 3);
    EXPECT_EQ(result.Continuations[0].Letter, 'A');
    EXPECT_EQ(result.Continuations[1].Point, 15 * 19 + 15);
    EXPECT_EQ(result.Continuations[1].Count, 1);
}

TEST_F(TPositionSearchTest, CornerPatternGivesContinuationsWithCountsAndWinsAndNarrows)
{
    TPatternQuery query;
    query.Board = OriginalAfter(4);
    query.Area = TSearchArea{0, 0, 6, 6};
    query.Anchor = DefaultAnchor(19, query.Area);
    ASSERT_EQ(query.Anchor, TPatternAnchor::Fixed);
    TSearchResult result = SearchPattern(*db_, store_, query);
    EXPECT_EQ(Found(result),
              (std::map<std::string, std::string>{
                  {"original.vrk", "4"}, {"mirror.vrk", "4"}, {"rotation.sgf", "4"}, {"reordered.vrk", "4"}}));
    // Next in the corner: the hane at (3,2) in three games (Black won two, White the
    // mirror), White's (2,3) after a move elsewhere in the reordered game.
    ASSERT_EQ(result.Continuations.size(), 2u);
    const TContinuation& hane = result.Continuations[0];
    EXPECT_EQ(std::make_tuple(hane.Letter, hane.Point, hane.Color, hane.Count, hane.BlackWins, hane.WhiteWins),
              std::make_tuple('A', 2 * 19 + 3, 1, 3, 2, 1));
    const TContinuation& other = result.Continuations[1];
    EXPECT_EQ(std::make_tuple(other.Letter, other.Point, other.Color, other.Count, other.BlackWins),
              std::make_tuple('B', 3 * 19 + 2, 2, 1, 1));

    // The swapped game joins with its colours exchanged, and White's win counts as Black's.
    query.SwapColors = true;
    result = SearchPattern(*db_, store_, query);
    EXPECT_EQ(Found(result)["swapped.vrk"], "4~");
    EXPECT_EQ(result.Continuations.at(0).Count, 4);
    EXPECT_EQ(result.Continuations.at(0).BlackWins, 3);

    // Following the hane narrows the search to the games found, which reach it at move 5.
    query.SwapColors = false;
    query.Within.clear();
    for (const TSearchHit& hit : SearchPattern(*db_, store_, query).Hits) {
        query.Within.push_back(hit.Game);
    }
    query.Narrow = true;
    query.Board.Colors[2 * 19 + 3] = 1;
    result = SearchPattern(*db_, store_, query);
    EXPECT_EQ(Found(result), (std::map<std::string, std::string>{
                                 {"original.vrk", "5"}, {"mirror.vrk", "5"}, {"rotation.sgf", "5"}}));
    EXPECT_EQ(result.Searched, 4);
}

TEST_F(TPositionSearchTest, FloatingPatternWithEmptyAndDontCarePoints)
{
    TPatternQuery query;
    query.Board = BoardOf({". . . . . . . . .",
                           ". . . . . . . . .",
                           ". . X O . . . . .",
                           ". . . X . . . . .",
                           ". . . . . . . . .",
                           ". . . . . . . . .",
                           ". . . . . . . . .",
                           ". . . . . . . . .",
                           ". . . . . . . . ."});
    query.Area = TSearchArea{2, 2, 4, 4};
    query.DontCare.assign(81, false);
    query.DontCare[4 * 9 + 4] = true;
    query.Anchor = TPatternAnchor::Anywhere;
    const TSearchResult result = SearchPattern(*db_, store_, query);
    EXPECT_EQ(Found(result), (std::map<std::string, std::string>{
                                 {"shape.vrk", "3"}, {"shape-turned.vrk", "3"}, {"shape-dont-care.vrk", "4"}}));
    // Only "shape" plays in the area afterwards: Black on the point that does not matter.
    ASSERT_EQ(result.Continuations.size(), 1u);
    EXPECT_EQ(result.Continuations[0].Point, 4 * 9 + 4);
    EXPECT_EQ(result.Continuations[0].Color, 1);

    // The same pattern at its own place finds only the game that plays it there.
    query.Anchor = TPatternAnchor::Fixed;
    EXPECT_EQ(Found(SearchPattern(*db_, store_, query)),
              (std::map<std::string, std::string>{{"shape.vrk", "3"}}));
}

TEST_F(TPositionSearchTest, SidePatternSlidesAlongItsSide)
{
    // Black and White side by side on the third line of the top side, at x 3 and 4 (the
    // query) and at x 12 and 13 in a game: found only when the pattern may slide.
    Write("side.vrk", RecordOfMoves(19, {{12, 2}, {13, 2}}, 1, "B"));
    Index();
    TPatternQuery query;
    query.Board.Size = 19;
    query.Board.Colors.assign(361, 0);
    query.Board.Colors[2 * 19 + 3] = 1;
    query.Board.Colors[2 * 19 + 4] = 2;
    query.Area = TSearchArea{2, 0, 5, 3};
    query.Anchor = DefaultAnchor(19, query.Area);
    EXPECT_EQ(query.Anchor, TPatternAnchor::Side);
    EXPECT_EQ(Found(SearchPattern(*db_, store_, query))["side.vrk"], "2");
    query.Anchor = TPatternAnchor::Fixed;
    EXPECT_EQ(Found(SearchPattern(*db_, store_, query)).count("side.vrk"), 0u);
}

TEST_F(TPositionSearchTest, ReindexingReplacesTheHashesOfAChangedGame)
{
    TPositionQuery query;
    query.Board = OriginalAfter(4);
    // The original becomes a game that never reaches the position (a new size and time).
    Write("original.vrk", RecordOfMoves(19, Elsewhere, 1, "W"));
    fs::last_write_time(dir_ / "lib" / "original.vrk", fs::file_time_type::clock::now() + std::chrono::hours(1));
    Index();
    EXPECT_EQ(Found(SearchPosition(*db_, query)).count("original.vrk"), 0u);
    TSqlStatement dropped(db_->Handle(), "SELECT count(*) FROM position_dropped");
    ASSERT_TRUE(dropped.Step());
    EXPECT_EQ(dropped.Int(0), 0);
    // Its new positions are found.
    query.Board = BoardAfter(GameMovesOf(19, RecordOfMoves(19, Elsewhere, 1, "W").Moves), 3);
    EXPECT_EQ(Found(SearchPosition(*db_, query)),
              (std::map<std::string, std::string>{{"original.vrk", "3"}, {"never.vrk", "3"}}));
    // A removed folder takes its hashes along.
    db_->RemoveFolder((dir_ / "lib").string());
    UpdatePositionIndex(*db_);
    EXPECT_EQ(PositionEntryCount(*db_), 0);
}

TEST_F(TPositionSearchTest, GamesNotHashedYetAreFoundByReplay)
{
    TLibraryGame g;
    g.Path = (dir_ / "elsewhere" / "late.vrk").string();
    g.Format = "vrk";
    g.Winner = "B";
    g.MoveData = EncodeGameMoves(GameMovesOf(19, RecordOfMoves(19, Transformed(Corner, 19, 3), 1, "B").Moves));
    db_->Store({g});
    TPositionQuery query;
    query.Board = OriginalAfter(4);
    EXPECT_EQ(Found(SearchPosition(*db_, query))["late.vrk"], "4");
    EXPECT_EQ(UpdatePositionIndex(*db_), 1);
    EXPECT_EQ(Found(SearchPosition(*db_, query))["late.vrk"], "4");
}

// The entries are kept by blocks of game ids: games on both sides of a block's end, a
// block written by two runs, a game deleted from a block, a game whose id is past those
// hashed, and an index of the first layout (one row per position), hashed again on opening.
TEST(PositionIndexLayout, GamesOfSeveralBlocksAreFoundAfterAddingDroppingAndOpeningAnOldLayout)
{
    TScratchDir dir;
    const std::string file = (dir / "library.db").string();
    auto db = std::make_unique<TLibraryDb>(file);
    // A row without moves takes an id, so that the next game gets the one after it.
    auto takeId = [&db](std::int64_t id) {
        TSqlStatement q(db->Handle(), "INSERT INTO games(id, path, size, mtime, format, error) VALUES (?1, ?2, 0, 0, 'vrk', 'x')");
        q.Bind(1, id).Bind(2, "/ids/" + std::to_string(id)).Run();
    };
    auto store = [&db](const std::string& name, int symmetry) {
        TLibraryGame g;
        g.Path = "/games/" + name;
        g.Format = "vrk";
        g.Winner = "B";
        g.MoveData = EncodeGameMoves(GameMovesOf(19, RecordOfMoves(19, Transformed(Corner, 19, symmetry), 1, "B").Moves));
        db->Store({g});
    };
    auto found = [&db] {
        TPositionQuery query;
        query.Board = BoardAfter(GameMovesOf(19, RecordOfMoves(19, Corner, 1, "B").Moves), 4);
        std::map<std::string, int> names;
        for (const TSearchHit& hit : SearchPosition(*db, query).Hits) {
            names[FetchGames(*db, {hit.Game}).at(0).Path.substr(7)] = hit.Move;
        }
        return names;
    };
    takeId(8189);
    store("a", 0);  // id 8190: the second block
    EXPECT_EQ(UpdatePositionIndex(*db), 1);
    store("b", 1);  // 8191: the second block again, in a run of its own
    store("c", 5);  // 8192: the third block
    takeId((std::int64_t{1} << 27) - 1);
    store("d", 3);  // past the ids that are hashed
    EXPECT_EQ(UpdatePositionIndex(*db), 2);
    const std::map<std::string, int> all{{"a", 4}, {"b", 4}, {"c", 4}, {"d", 4}};
    EXPECT_EQ(found(), all);
    const std::int64_t entries = PositionEntryCount(*db);
    db->Remove({"/games/b"});
    UpdatePositionIndex(*db);
    const std::map<std::string, int> left{{"a", 4}, {"c", 4}, {"d", 4}};
    EXPECT_EQ(found(), left);
    const std::int64_t leftEntries = PositionEntryCount(*db);
    EXPECT_EQ(leftEntries, entries - static_cast<std::int64_t>(Corner.size()) - 1);

    ExecSql(db->Handle(), "DROP TABLE position_parts; CREATE TABLE position_hashes(hash INTEGER NOT NULL, "
                          "game INTEGER NOT NULL, move INTEGER NOT NULL, PRIMARY KEY(hash, game)) WITHOUT ROWID");
    UpdatePositionIndex(*db);
    db.reset();
    db = std::make_unique<TLibraryDb>(file);
    TSqlStatement old(db->Handle(), "SELECT count(*) FROM sqlite_master WHERE name = 'position_hashes'");
    ASSERT_TRUE(old.Step());
    EXPECT_EQ(old.Int(0), 0);
    EXPECT_EQ(PositionEntryCount(*db), 0);
    EXPECT_EQ(found(), left);  // by replaying the games not hashed
    EXPECT_EQ(UpdatePositionIndex(*db), 2);
    EXPECT_EQ(found(), left);
    EXPECT_EQ(PositionEntryCount(*db), leftEntries);
}

TEST(GamePositions, MovesSurviveTheCompactFormWithGapsSetupAndPasses)
{
    TMoveList list;
    list.SetMove(0, MakeMove(4, 4, 1, 0, 0));
    TMoveInfo label = MakeMove(5, 5, 2, 0, 0);
    label.Label = "A";
    list.SetMove(0, label);
    list.SetMove(1, MakeMove(3, 3, 2, 1, 0));
    list.SetMove(2, MakePass(1, 2, 0));
    list.SetMove(5, MakeMove(19, 19, 4, 5, 0));
    const TGameMoves game = GameMovesOf(19, list);
    TGameMoves back;
    ASSERT_TRUE(DecodeGameMoves(EncodeGameMoves(game), back));
    EXPECT_EQ(back.Numbers, (std::vector<int>{1, 2, 5}));
    ASSERT_EQ(back.Setup.size(), 2u);
    EXPECT_TRUE(back.Setup[1].Direct);
    EXPECT_EQ(back.Moves[1].Point, NoPoint);
    EXPECT_EQ(back.Moves[2].Point, 360);
    EXPECT_EQ(back.Moves[2].Color, 2);
    EXPECT_FALSE(DecodeGameMoves(EncodeGameMoves(game).substr(1), back));
}

// ---------------------------------------------------------------------------------------
// The indexed search against a replay of every game by the board engine.

struct TRandomLibrary {
    std::vector<TMoveList> Lists;
    std::vector<int> Sizes;
    std::vector<std::int64_t> Ids;
    // Positions[g][n]: the colours by point after n moves (n from 0), as TMngMove replays.
    std::vector<std::vector<std::vector<int>>> Positions;
    // Placed[g][n]: move n put a stone on the board.
    std::vector<std::vector<bool>> Placed;
    std::vector<std::vector<int>> Points;  // the point of move n (or -1)
};

std::vector<int> ColorsOf(const TMngMove& board)
{
    std::vector<int> colors;
    for (int y = 1; y <= board.Size(); ++y) {
        for (int x = 1; x <= board.Size(); ++x) {
            colors.push_back(StoneColor(board.GetCell(x, y).Color));
        }
    }
    return colors;
}

std::vector<int> Image(const std::vector<int>& colors, int size, int s, bool swap)
{
    std::vector<int> out(colors.size());
    for (int p = 0; p < size * size; ++p) {
        const int c = colors[static_cast<size_t>(p)];
        out[static_cast<size_t>(SymmetricPoint(size, s, p))] = swap && c != 0 ? 3 - c : c;
    }
    return out;
}

class TDifferentialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TScratchDir();
        db_ = new TLibraryDb((*dir_ / "library.db").string());
        lib_ = new TRandomLibrary();
        std::vector<TLibraryGame> games;
        for (int i = 0; i < 300; ++i) {
            const int size = i % 3 == 0 ? 19 : 9;
            const int length = size == 19 ? 120 : 40 + i % 40;
            TMoveList list = MakeRandomGame(size, length, 1000 + static_cast<unsigned>(i), 0.6);
            // Every tenth game opens like another one, so that positions are shared.
            if (i % 10 == 5) {
                list = MakeRandomGame(size, length / 2, 1000 + static_cast<unsigned>(i - 3), 0.6);
            }
            TLibraryGame g;
            g.Path = "/random/game" + std::to_string(i) + ".vrk";
            g.Format = "vrk";
            g.Winner = i % 2 == 0 ? "B" : "W";
            g.BoardSize = size;
            g.MoveData = EncodeGameMoves(GameMovesOf(size, list));
            games.push_back(g);
            lib_->Lists.push_back(list);
            lib_->Sizes.push_back(size);
        }
        db_->Store(games);
        UpdatePositionIndex(*db_);
        TSqlStatement ids(db_->Handle(), "SELECT id FROM games ORDER BY path");
        std::map<std::string, std::int64_t> byPath;
        TSqlStatement all(db_->Handle(), "SELECT path, id FROM games");
        while (all.Step()) {
            byPath[all.Text(0)] = all.Int64(1);
        }
        for (int i = 0; i < 300; ++i) {
            lib_->Ids.push_back(byPath.at("/random/game" + std::to_string(i) + ".vrk"));
            TMngMove board;
            board.SetSize(lib_->Sizes[static_cast<size_t>(i)]);
            board.Clear();
            const TMoveList& list = lib_->Lists[static_cast<size_t>(i)];
            std::vector<std::vector<int>> positions;
            std::vector<bool> placed{false};
            std::vector<int> points{-1};
            board.Replay(list, 0);
            positions.push_back(ColorsOf(board));
            for (int n = 1; n <= list.LastMoveno(); ++n) {
                board.Replay(list, n);
                positions.push_back(ColorsOf(board));
                const TMoveInfo m = list.GetMove(n);
                const int size = board.Size();
                const bool on = m.X >= 1 && m.X <= size && m.Y >= 1 && m.Y <= size;
                placed.push_back(on && board.GetCell(m.X, m.Y).Moveno == n);
                points.push_back(on ? (m.Y - 1) * size + m.X - 1 : -1);
            }
            lib_->Positions.push_back(positions);
            lib_->Placed.push_back(placed);
            lib_->Points.push_back(points);
        }
    }
    static void TearDownTestSuite()
    {
        delete db_;
        delete dir_;
        delete lib_;
    }

    // The games (by index) and the first move at which each shows the position.
    static std::map<std::int64_t, int> ReplayedPositionHits(const TSearchBoard& query, bool swap)
    {
        std::map<std::int64_t, int> hits;
        const auto stones = [](const std::vector<int>& colors) {
            return colors.size() - static_cast<size_t>(std::count(colors.begin(), colors.end(), 0));
        };
        for (size_t g = 0; g < lib_->Positions.size(); ++g) {
            if (lib_->Sizes[g] != query.Size) {
                continue;
            }
            for (size_t n = 0; n < lib_->Positions[g].size() && hits.count(lib_->Ids[g]) == 0; ++n) {
                if (stones(lib_->Positions[g][n]) != stones(query.Colors)) {
                    continue;  // no image can be equal
                }
                for (int s = 0; s < SymmetryCount; ++s) {
                    for (int w = 0; w <= (swap ? 1 : 0); ++w) {
                        if (Image(lib_->Positions[g][n], query.Size, s, w != 0) == query.Colors) {
                            hits[lib_->Ids[g]] = static_cast<int>(n);
                        }
                    }
                }
            }
        }
        return hits;
    }

    // The hits of a pattern by checking every placement at every move, with the next move
    // played in the placement's area.
    static std::map<std::int64_t, std::pair<int, int>> ReplayedPatternHits(const TPatternQuery& query)
    {
        const std::vector<TPatternPlacement> placements = PatternPlacements(query);
        const int size = query.Board.Size;
        // The points of each placement with what they need: 0 empty, 1 black, 2 white.
        std::vector<std::vector<std::pair<int, int>>> needs;
        for (const TPatternPlacement& p : placements) {
            needs.emplace_back();
            for (int q = 0; q < size * size; ++q) {
                if (p.Black.Has(q) || p.White.Has(q) || p.Empty.Has(q)) {
                    needs.back().emplace_back(q, p.Black.Has(q) ? 1 : p.White.Has(q) ? 2 : 0);
                }
            }
        }
        std::map<std::int64_t, std::pair<int, int>> hits;
        for (size_t g = 0; g < lib_->Positions.size(); ++g) {
            if (lib_->Sizes[g] != size) {
                continue;
            }
            const auto& positions = lib_->Positions[g];
            for (size_t n = 0; n < positions.size() && hits.count(lib_->Ids[g]) == 0; ++n) {
                for (size_t i = 0; i < placements.size(); ++i) {
                    const TPatternPlacement& p = placements[i];
                    bool match = true;
                    for (const auto& need : needs[i]) {
                        if (positions[n][static_cast<size_t>(need.first)] != need.second) {
                            match = false;
                            break;
                        }
                    }
                    if (!match) {
                        continue;
                    }
                    int next = -1;
                    for (size_t m = n + 1; m < positions.size() && next < 0; ++m) {
                        const int point = lib_->Points[g][m];
                        if (lib_->Placed[g][m] && p.Area.Has(point)) {
                            const int x = point % size - p.ShiftX;
                            const int y = point / size - p.ShiftY;
                            next = SymmetricPoint(size, InverseSymmetry(p.Symmetry), y * size + x);
                        }
                    }
                    hits[lib_->Ids[g]] = {static_cast<int>(n), next};
                    break;
                }
            }
        }
        return hits;
    }

    static TScratchDir* dir_;
    static TLibraryDb* db_;
    static TRandomLibrary* lib_;
};

TScratchDir* TDifferentialTest::dir_ = nullptr;
TLibraryDb* TDifferentialTest::db_ = nullptr;
TRandomLibrary* TDifferentialTest::lib_ = nullptr;

TEST_F(TDifferentialTest, PositionSearchFindsWhatAReplayOfEveryGameFinds)
{
    std::mt19937 random(7);
    TGameStore store;
    store.Refresh(*db_);
    int nonTrivial = 0;
    for (int round = 0; round < 40; ++round) {
        const size_t g = random() % lib_->Positions.size();
        const size_t last = lib_->Positions[g].size() - 1;
        const size_t n = round % 2 == 0 ? random() % std::min<size_t>(last + 1, 6) : random() % (last + 1);
        TPositionQuery query;
        query.Board.Size = lib_->Sizes[g];
        query.Board.Colors = Image(lib_->Positions[g][n], query.Board.Size, static_cast<int>(random() % 8), round % 3 == 0);
        query.SwapColors = round % 3 == 0 || round % 4 == 0;
        // The games found read from the index, and from the moves held in memory.
        std::map<std::int64_t, int> indexed;
        for (const TSearchHit& hit : SearchPosition(*db_, query).Hits) {
            indexed[hit.Game] = hit.Move;
        }
        std::map<std::int64_t, int> inMemory;
        for (const TSearchHit& hit : SearchPosition(*db_, query, TSearchControl(), &store).Hits) {
            inMemory[hit.Game] = hit.Move;
        }
        const std::map<std::int64_t, int> replayed = ReplayedPositionHits(query.Board, query.SwapColors);
        EXPECT_EQ(indexed, replayed) << "game " << g << " move " << n;
        EXPECT_EQ(inMemory, replayed) << "game " << g << " move " << n;
        nonTrivial += replayed.size() > 1 && replayed.size() < 100 ? 1 : 0;
    }
    EXPECT_GT(nonTrivial, 3);
}

TEST_F(TDifferentialTest, PatternSearchFindsWhatAReplayOfEveryGameFinds)
{
    std::mt19937 random(11);
    TGameStore store;
    int found = 0;
    for (int round = 0; round < 30; ++round) {
        const int kind = round % 3;  // corner, side, floating (on the small boards)
        size_t g = random() % lib_->Positions.size();
        while (kind == 2 && lib_->Sizes[g] != 9) {
            g = random() % lib_->Positions.size();
        }
        const int size = lib_->Sizes[g];
        const size_t last = lib_->Positions[g].size() - 1;
        const size_t n = std::min(last, 4 + random() % 30);
        TPatternQuery query;
        query.Board.Size = size;
        query.Board.Colors = lib_->Positions[g][n];
        const unsigned spread = size == 19 ? 4 : 3;
        const int w = kind == 2 ? 3 + static_cast<int>(random() % 2) : 3 + static_cast<int>(random() % spread);
        const int h = kind == 2 ? 3 + static_cast<int>(random() % 2) : 3 + static_cast<int>(random() % spread);
        if (kind == 0) {
            query.Area = TSearchArea{0, 0, w - 1, h - 1};
        } else if (kind == 1) {
            const int left = 1 + static_cast<int>(random() % static_cast<unsigned>(size - w - 1));
            query.Area = TSearchArea{left, 0, left + w - 1, h - 1};
        } else {
            const int left = static_cast<int>(random() % static_cast<unsigned>(size - w));
            const int top = static_cast<int>(random() % static_cast<unsigned>(size - h));
            query.Area = TSearchArea{left, top, left + w - 1, top + h - 1};
        }
        query.Anchor = kind == 2 ? TPatternAnchor::Anywhere : DefaultAnchor(size, query.Area);
        query.SwapColors = round % 2 == 1;
        query.DontCare.assign(static_cast<size_t>(size * size), false);
        for (int k = 0; k < 2; ++k) {
            const int x = query.Area.Left + static_cast<int>(random() % static_cast<unsigned>(w));
            const int y = query.Area.Top + static_cast<int>(random() % static_cast<unsigned>(h));
            query.DontCare[static_cast<size_t>(y * size + x)] = round % 4 < 2;
        }
        std::map<std::int64_t, std::pair<int, int>> indexed;
        for (const TSearchHit& hit : SearchPattern(*db_, store, query).Hits) {
            indexed[hit.Game] = {hit.Move, hit.NextPoint};
        }
        const auto replayed = ReplayedPatternHits(query);
        EXPECT_EQ(indexed, replayed) << "round " << round << ": game " << g << " move " << n;
        found += static_cast<int>(replayed.size());
    }
    EXPECT_GT(found, 60);
}

}  // namespace
