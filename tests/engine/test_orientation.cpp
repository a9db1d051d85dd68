// Turning and mirroring the view, the labels of its lines, and move numbers on stones.
#include "engine/MngMove.h"

#include <gtest/gtest.h>

namespace {

std::pair<int, int> ToView(const TMngMove& board, int x, int y)
{
    board.MapToView(x, y);
    return {x, y};
}

}  // namespace

TEST(Orientation, MapsKnownPoints)
{
    struct Case {
        TMapAngle angle;
        TMapMirror mirror;
        int x, y;
        std::pair<int, int> view;
    };
    const Case cases[] = {
        {mapaNone, 0, 4, 3, {4, 3}},
        {mapaLeft, 0, 1, 1, {1, 19}},
        {mapaLeft, 0, 19, 1, {1, 1}},
        {mapaRight, 0, 1, 1, {19, 1}},
        {mapa180, 0, 4, 3, {16, 17}},
        {mapaLeft, mapmVertical | mapmHorizontal, 1, 1, {19, 1}},
        {mapaNone, mapmVertical, 4, 3, {4, 17}},
        {mapaNone, mapmHorizontal, 4, 3, {16, 3}},
    };
    TMngMove board;
    for (const Case& c : cases) {
        board.MapAngle = c.angle;
        board.MapMirror = c.mirror;
        EXPECT_EQ(ToView(board, c.x, c.y), c.view) << c.angle << "/" << c.mirror;
    }
}

TEST(Orientation, FromViewInvertsToViewForEveryAngleMirrorAndPoint)
{
    TMngMove board;
    for (int size : {9, 19}) {
        board.SetSize(size);
        for (int angle = 0; angle < 4; ++angle) {
            for (int mirror = 0; mirror < 4; ++mirror) {
                board.MapAngle = static_cast<TMapAngle>(angle);
                board.MapMirror = mirror;
                for (int x = 1; x <= size; ++x) {
                    for (int y = 1; y <= size; ++y) {
                        int vx = x;
                        int vy = y;
                        board.MapToView(vx, vy);
                        ASSERT_TRUE(vx >= 1 && vx <= size && vy >= 1 && vy <= size);
                        board.MapFromView(vx, vy);
                        ASSERT_EQ(std::make_pair(vx, vy), std::make_pair(x, y))
                            << "size " << size << " angle " << angle << " mirror " << mirror;
                    }
                }
            }
        }
    }
}

TEST(Orientation, LabelsFollowTheLines)
{
    const std::string columns = "A B C D E F G H J K L M N O P Q R S T ";
    const std::string rows = " 1 2 3 4 5 6 7 8 910111213141516171819";
    struct Case {
        TMapAngle angle;
        TMapMirror mirror;
        const char* h;
        const char* v;
    };
    const Case cases[] = {
        {mapaNone, 0, "A B C D E F G H J ", " 1 2 3 4 5 6 7 8 9"},
        {mapaLeft, 0, " 1 2 3 4 5 6 7 8 9", "J H G F E D C B A "},
        {mapaRight, 0, " 9 8 7 6 5 4 3 2 1", "A B C D E F G H J "},
        {mapa180, 0, "J H G F E D C B A ", " 9 8 7 6 5 4 3 2 1"},
        {mapaNone, mapmVertical, "A B C D E F G H J ", " 9 8 7 6 5 4 3 2 1"},
        {mapaNone, mapmHorizontal, "J H G F E D C B A ", " 1 2 3 4 5 6 7 8 9"},
        {mapaLeft, mapmVertical | mapmHorizontal, " 9 8 7 6 5 4 3 2 1", "A B C D E F G H J "},
    };
    for (const Case& c : cases) {
        std::string h;
        std::string v;
        ArrangeLabels(columns, rows, 9, c.angle, c.mirror, h, v);
        EXPECT_EQ(h, c.h) << c.angle << "/" << c.mirror;
        EXPECT_EQ(v, c.v) << c.angle << "/" << c.mirror;
    }
}

TEST(Orientation, LabelsMatchTheMappingOfPoints)
{
    // For every orientation, the label under view column k names the board column or row
    // that the mapping puts there.
    const std::string columns = "A B C D E F G H J K L M N O P Q R S T ";
    const std::string rows = " 1 2 3 4 5 6 7 8 910111213141516171819";
    TMngMove board;
    const int n = 19;
    for (int angle = 0; angle < 4; ++angle) {
        for (int mirror = 0; mirror < 4; ++mirror) {
            board.MapAngle = static_cast<TMapAngle>(angle);
            board.MapMirror = mirror;
            std::string h;
            std::string v;
            ArrangeLabels(columns, rows, n, board.MapAngle, mirror, h, v);
            for (int k = 1; k <= n; ++k) {
                // The board point shown at view (k, 1) and at view (1, k).
                int bx = k;
                int by = 1;
                board.MapFromView(bx, by);
                int cx = 1;
                int cy = k;
                board.MapFromView(cx, cy);
                bool columnsAcross = angle == mapaNone || angle == mapa180;
                std::string expectH = columnsAcross ? columns.substr(2 * (bx - 1), 2)
                                                    : rows.substr(2 * (by - 1), 2);
                std::string expectV = columnsAcross ? rows.substr(2 * (cy - 1), 2)
                                                    : columns.substr(2 * (cx - 1), 2);
                ASSERT_EQ(h.substr(2 * (k - 1), 2), expectH) << angle << "/" << mirror;
                ASSERT_EQ(v.substr(2 * (k - 1), 2), expectV) << angle << "/" << mirror;
            }
        }
    }
}
