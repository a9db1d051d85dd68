// The saved window placement fitted to the screens: huge sizes, windows off every screen,
// several screens; and the main window started from such a settings file.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/WindowPlacement.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"

namespace {

const long long Huge = std::numeric_limits<int>::max();

struct TFitCase {
    const char* Name;
    long long Left, Top, Width, Height;
    bool Fits;
    QRect Fitted;
};

// Two screens side by side, the right one lower and smaller.
const std::vector<QRect> Screens = {QRect(0, 0, 1920, 1050), QRect(1920, 100, 1280, 1000)};

void PrintTo(const TFitCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FitPlacementCases : public testing::TestWithParam<TFitCase> {};

TEST_P(FitPlacementCases, KeepsTheWindowOnAScreen)
{
    const TFitCase& c = GetParam();
    QRect fitted(-1, -1, -1, -1);
    EXPECT_EQ(FitPlacement(c.Left, c.Top, c.Width, c.Height, Screens, fitted), c.Fits);
    EXPECT_EQ(fitted, c.Fits ? c.Fitted : QRect(-1, -1, -1, -1));
}

INSTANTIATE_TEST_SUITE_P(
    Placement, FitPlacementCases,
    testing::Values(
        TFitCase{"Inside", 100, 50, 640, 480, true, QRect(100, 50, 640, 480)},
        TFitCase{"PartlyOutsideStays", 1500, 700, 640, 480, true, QRect(1500, 700, 640, 480)},
        TFitCase{"HugeWidth", 0, 0, 1550000, 480, true, QRect(0, 0, 1920, 480)},
        TFitCase{"LargestInteger", 0, 0, Huge, Huge, true, QRect(0, 0, 1920, 1050)},
        TFitCase{"OnTheSecondScreen", 2000, 200, 5000, 5000, true, QRect(2000, 200, 1280, 1000)},
        TFitCase{"FarRightOfTheSecond", 3190, 200, 300, 300, true,
                 QRect(3200 - 64, 200, 300, 300)},
        TFitCase{"MostlyOnTheSecond", 1900, 300, 400, 300, true, QRect(1900, 300, 400, 300)},
        TFitCase{"AboveTheTop", 100, -400, 640, 480, true, QRect(100, 0, 640, 480)},
        TFitCase{"OffEveryScreen", -5000, -5000, 640, 480, false, QRect()},
        TFitCase{"BelowTheSmallScreen", 2000, 1100, 640, 480, false, QRect()},
        TFitCase{"NoSize", 100, 100, 0, 480, false, QRect()},
        TFitCase{"NegativeSize", 100, 100, 640, -1, false, QRect()},
        TFitCase{"FarNegative", -Huge - 1, 0, Huge, 100, false, QRect()}),
    [](const testing::TestParamInfo<TFitCase>& info) { return info.param.Name; });

TEST(FitPlacement, NoScreenKeepsThePlacementOfTheCaller)
{
    QRect fitted;
    EXPECT_FALSE(FitPlacement(0, 0, 640, 480, {}, fitted));
}

class PlacementAtStart : public TMainWindowFixture {
protected:
    void WritePlacement(const char* win01)
    {
        ASSERT_TRUE(WriteIni(QByteArray("[VRK Editor]\nWin01=") + win01 + "\n"));
    }
};

TEST_F(PlacementAtStart, AHugeSizeIsCutToTheScreen)
{
    for (const char* win01 : {"0,0,1550000,1550000,0", "10,10,2147483647,2147483647,0"}) {
        SCOPED_TRACE(win01);
        WritePlacement(win01);
        TFormMain& form = Start();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(form.width(), screen.width());
        EXPECT_LE(form.height(), screen.height());
        EXPECT_TRUE(screen.intersects(form.geometry()));
        form_.reset();
    }
}

TEST_F(PlacementAtStart, APlacementOffEveryScreenIsIgnored)
{
    WritePlacement("-30000,-30000,500,400,0");
    TFormMain& form = Start();
    EXPECT_EQ(form.size(), QSize(640, 480));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(
        form.geometry()));
}

}  // namespace
