// How a record is turned and named for the screen: a record imported from SGF stores its
// rows from the bottom and is shown flipped before the user's turn and mirrors, so that every
// choice of the user turns it exactly as it turns any other record of the same game, and its
// points are named as the same points of any other record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PointNames.h"
#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"

namespace {

TEST(ShownOrientation, AnImportedRecordTurnsAsTheSameGameStoredTopDown)
{
    TVRKHeader imported;
    imported.CoordinateType = "QMT";
    TVRKHeader native;
    native.CoordinateType = "JPN";
    for (int size : {9, 19}) {
        for (int angle = mapaNone; angle <= mapa180; ++angle) {
            for (TMapMirror mirror = 0; mirror <= (mapmVertical | mapmHorizontal); ++mirror) {
                const auto a = static_cast<TMapAngle>(angle);
                TMngMove shown;
                shown.SetSize(size);
                shown.MapAngle = a;
                shown.MapMirror = ShownMirror(imported, a, mirror);
                TMngMove reference;
                reference.SetSize(size);
                reference.MapAngle = a;
                reference.MapMirror = ShownMirror(native, a, mirror);
                EXPECT_EQ(reference.MapMirror, mirror) << "other records are shown as chosen";
                for (int x = 1; x <= size; ++x) {
                    for (int y = 1; y <= size; ++y) {
                        // The imported point (x, y) is the point (x, size + 1 - y) of the
                        // game as it is stored top down.
                        int sx = x;
                        int sy = y;
                        shown.MapToView(sx, sy);
                        int rx = x;
                        int ry = size + 1 - y;
                        reference.MapToView(rx, ry);
                        ASSERT_EQ(std::make_pair(sx, sy), std::make_pair(rx, ry))
                            << size << " angle " << angle << " mirror " << mirror << " at " << x
                            << "," << y;
                    }
                }
            }
        }
    }
}

// The same stones, seen alike, are named alike in a native record (rows stored from the
// top), a new one (the same) and one imported from SGF (rows stored from the bottom): the
// upper-right star point is Q16 in the Western system and Q4 in the Top down one, however
// the user turns the board.
TEST(ShownOrientation, TheSameStonesHaveTheSameNamesInEveryKindOfRecord)
{
    TVRKHeader imported;
    imported.CoordinateType = "QMT";
    TVRKHeader native;  // a new record has the same header type
    native.CoordinateType = "JPN";
    struct Case {
        TCoordinateSystem System;
        const char* UpperRight;  // stored (16, 4) native, (16, 16) imported
        const char* LowerLeft;   // stored (4, 16) native, (4, 4) imported
        const char* Corner;      // the top-left corner as shown, stored (1, 1) native
    };
    const Case cases[] = {
        {TCoordinateSystem::Western, "Q16", "D4", "A19"},
        {TCoordinateSystem::TopDown, "Q4", "D16", "A1"},
    };
    for (const Case& c : cases) {
        for (int angle = mapaNone; angle <= mapa180; ++angle) {
            for (TMapMirror mirror = 0; mirror <= (mapmVertical | mapmHorizontal); ++mirror) {
                const auto a = static_cast<TMapAngle>(angle);
                TMngMove n;
                ShowRecordOn(n, native, a, mirror, c.System);
                TMngMove i;
                ShowRecordOn(i, imported, a, mirror, c.System);
                const std::string where = std::string(CoordinateSystemText(c.System)) +
                                          " angle " + std::to_string(angle) + " mirror " +
                                          std::to_string(mirror);
                EXPECT_EQ(PointName(n, 16, 4), c.UpperRight) << where;
                EXPECT_EQ(PointName(i, 16, 16), c.UpperRight) << where;
                EXPECT_EQ(PointName(n, 4, 16), c.LowerLeft) << where;
                EXPECT_EQ(PointName(i, 4, 4), c.LowerLeft) << where;
                EXPECT_EQ(PointName(n, 1, 1), c.Corner) << where;
                EXPECT_EQ(PointName(i, 1, 19), c.Corner) << where;
            }
        }
    }
}

// On a 9 x 9 board the numbers run 1 to 9 only, whichever way they count.
TEST(ShownOrientation, SmallBoardsAreNumberedWithinTheirSize)
{
    TVRKHeader native;
    TMngMove western;
    western.SetSize(9);
    ShowRecordOn(western, native, mapaNone, 0, TCoordinateSystem::Western);
    std::vector<std::string> h;
    std::vector<std::string> v;
    LatinViewLabels(western, h, v);
    EXPECT_EQ(v, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(h.back(), "J");
    EXPECT_EQ(PointName(western, 9, 9), "J1");

    TMngMove topDown;
    topDown.SetSize(9);
    ShowRecordOn(topDown, native, mapaNone, 0, TCoordinateSystem::TopDown);
    EXPECT_EQ(PointName(topDown, 9, 9), "J9");
}

TEST(ShownOrientation, TheChoiceReadsBackFromItsText)
{
    for (TCoordinateSystem s : {TCoordinateSystem::Western, TCoordinateSystem::TopDown}) {
        EXPECT_EQ(CoordinateSystemFromText(CoordinateSystemText(s)), s);
    }
    EXPECT_EQ(CoordinateSystemFromText("top-down"), TCoordinateSystem::TopDown);
    EXPECT_EQ(CoordinateSystemFromText(""), TCoordinateSystem::Western);
    EXPECT_EQ(CoordinateSystemFromText("sideways"), TCoordinateSystem::Western);
}

TEST(PointName, PassesAndPointsOffTheBoardHaveNoName)
{
    TMngMove position;
    position.SetSize(9);
    EXPECT_EQ(PointName(position, 1, 1), "A1");
    EXPECT_EQ(PointName(position, 9, 9), "J9");  // no letter I
    EXPECT_EQ(PointName(position, 25, 1), "");
    EXPECT_EQ(PointName(position, 10, 1), "");
    EXPECT_EQ(PointName(position, 0, 0), "");
}

}  // namespace
