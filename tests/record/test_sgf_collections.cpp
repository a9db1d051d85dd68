// SGF files of several games (collections): the list of their games, any game opened,
// every game imported in one reading, and a game saved back into the whole collection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UsrUtils.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/SgfParser.h"
#include "record/SgfTree.h"
#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"

namespace {

// Three games: the second in Korean, the third of another game type (GM[2]) in between is
// not; every game names its players, date, result and event.
const std::string Collection =
    "(;GM[1]FF[4]CA[UTF-8]SZ[19]PB[Honinbo Shusaku]PW[Gennan Inseki]DT[1846-09-11]RE[B+2]"
    "EV[Castle game];B[qd];W[dc];B[pq])\n"
    "(;GM[1]FF[4]SZ[19]PB[이세돌]PW[구리]DT[2014-01-26]RE[W+R]EV[MLily Cup]C[Game two]"
    ";B[pd];W[dp])\n"
    "(;GM[1]FF[4]SZ[9]PB[Cho Chikun]PW[Kobayashi Koichi]DT[1986]RE[B+0.5]EV[Kisei];B[ee])\n";

TEST(SgfCollections, ListsEveryGameWithPlayersDateResultAndEvent)
{
    const std::vector<TSgfGameSummary> games = ListSgfGames(Collection);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].Black, "Honinbo Shusaku");
    EXPECT_EQ(games[0].Event, "Castle game");
    EXPECT_EQ(games[1].Black, "이세돌");
    EXPECT_EQ(games[1].White, "구리");
    EXPECT_EQ(games[1].Date, "2014-01-26");
    EXPECT_EQ(games[1].Result, "W+R");
    EXPECT_EQ(games[2].Event, "Kisei");
    EXPECT_EQ(ListSgfGames("(;GM[1]SZ[19];B[aa])").size(), 1u);
    EXPECT_TRUE(ListSgfGames("no game").empty());
}

TEST(SgfCollections, OpensTheGameAskedForAndRefusesOneBeyondTheFile)
{
    TScratchDir dir;
    const std::string path = dir.File("three.sgf", Collection);
    TVRKFile record;
    ASSERT_TRUE(record.LoadRecord(path, std::string(), 2));
    EXPECT_EQ(Cp932ToUtf8(record.Header.Players[1].Name), "이세돌");
    EXPECT_EQ(record.Moves.LastMoveno(), 2);
    EXPECT_EQ(record.SgfTree->GameNumber(), 2);
    // No warning that the file holds more games: the game was chosen.
    for (const std::string& w : English(record.LoadWarnings)) {
        EXPECT_EQ(w.find("games"), std::string::npos) << w;
    }
    // Opening is no change, though the saved text is made from another game than the first.
    EXPECT_FALSE(record.IsModified());

    ASSERT_TRUE(record.LoadRecord(path, std::string(), 3));
    EXPECT_EQ(record.Header.Size, 9);
    try {
        record.LoadRecord(path, std::string(), 4);
        FAIL() << "opened game 4";
    } catch (const TRecordError& e) {
        EXPECT_NE(std::string(e.what()).find("holds 3 games; there is no game 4"),
                  std::string::npos)
            << e.what();
    }
    // A record of one game has game 1 only.
    WriteBytes(dir / "one.gib", "\\HS\n\\HE\n\\GS\nSTO 0 2 1 3 3\n\\GE\n");
    EXPECT_TRUE(record.LoadRecord((dir / "one.gib").string(), std::string(), 1));
    EXPECT_THROW(record.LoadRecord((dir / "one.gib").string(), std::string(), 2), TRecordError);
}

TEST(SgfCollections, AGameSavedWritesTheWholeCollectionWithThatGameChanged)
{
    TScratchDir dir;
    const std::string path = dir.File("three.sgf", Collection);
    TVRKFile record;
    ASSERT_TRUE(record.LoadRecord(path, std::string(), 2));
    record.Moves.SetMove(3, MakeMove(16, 4, 1, 3, 0));  // Black's third move, at Q16
    record.Header.Place = "Seoul";
    ASSERT_TRUE(record.SaveRecord(path));

    const std::vector<TSgfGameSummary> games = ListSgfGames(ReadBytes(dir / "three.sgf"));
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].Black, "Honinbo Shusaku");
    EXPECT_EQ(games[2].Black, "Cho Chikun");
    TVRKFile first;
    ASSERT_TRUE(first.LoadRecord(path, std::string(), 1));
    EXPECT_EQ(first.Moves.LastMoveno(), 3);
    EXPECT_TRUE(first.Header.Place.empty());
    TVRKFile second;
    ASSERT_TRUE(second.LoadRecord(path, std::string(), 2));
    EXPECT_EQ(second.Moves.LastMoveno(), 3);
    EXPECT_EQ(second.Header.Place, "Seoul");
    EXPECT_EQ(Cp932ToUtf8(second.Header.Players[2].Name), "구리");
    TVRKFile third;
    ASSERT_TRUE(third.LoadRecord(path, std::string(), 3));
    EXPECT_EQ(third.Moves.LastMoveno(), 1);
}

TEST(SgfCollections, EveryGameIsImportedInOneReading)
{
    const std::string withOtherGame =
        Collection + "(;GM[2]FF[4]SZ[8]PB[Chess player])\n";
    std::vector<std::string> seen;
    ImportSgfGames(withOtherGame, "c.sgf", std::string(),
                   [&](int number, TVRKFile* record, const TRecordError* error) {
                       seen.push_back(std::to_string(number) + ":" +
                                      (record != nullptr ? Cp932ToUtf8(record->Header.Players[1].Name)
                                                         : std::string(error->what())));
                       if (record != nullptr) {
                           EXPECT_FALSE(record->IsModified());
                       }
                   });
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "1:Honinbo Shusaku");
    EXPECT_EQ(seen[1], "2:이세돌");
    EXPECT_EQ(seen[2], "3:Cho Chikun");
    EXPECT_NE(seen[3].find("not a game of Go"), std::string::npos) << seen[3];
}

}  // namespace
