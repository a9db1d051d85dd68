// How a record is turned for the screen: a record imported from SGF stores its rows from the
// bottom and is shown flipped before the user's turn and mirrors, so that every choice of
// the user turns it exactly as it turns any other record of the same game.
#include <gtest/gtest.h>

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
                // The name under a point follows the drawn labels: B[pd] is Q16 however the
                // board is turned.
                if (size == 19) {
                    EXPECT_EQ(PointName(shown, 16, 16), "Q16");
                }
            }
        }
    }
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
