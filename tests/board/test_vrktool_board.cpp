// vrktool board and render: the position of a record at a move, as JSON and as a picture.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "record/VrkFiles.h"
#include "tests/VrktoolRun.h"

namespace {

class VrktoolBoard : public ::testing::Test {
protected:
    // A 9-point record: move 7 captures the white stone at (2, 2); a label A at (5, 5) and
    // a labelled white stone K at (9, 9).
    void SetUp() override
    {
        TVRKFile record;
        record.Header.Size = 9;
        const int moves[][3] = {{2, 1, 1}, {2, 2, 2}, {1, 2, 1}, {7, 7, 2}, {3, 2, 1},
                                {8, 8, 2}, {2, 3, 1}};
        int n = 1;
        for (const auto& m : moves) {
            record.Moves.SetMove(n, MakeMove(m[0], m[1], m[2], n, 0));
            ++n;
        }
        TMoveInfo label = MakeMove(5, 5, 0, 0, 0);
        label.Label = "A";
        record.Moves.SetMove(0, label);
        label = MakeMove(9, 9, 2, 0, 0);
        label.Label = "K";
        record.Moves.SetMove(0, label);
        record.SaveRecord(dir.filePath("game.vrk").toStdString());
    }

    QJsonObject Board(const QStringList& more = {})
    {
        const TRun run = RunTool(QStringList{"board", "game.vrk"} + more, dir.path());
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.endsWith("}\n"));
        return QJsonDocument::fromJson(run.Out).object();
    }

    QTemporaryDir dir;
};

QStringList Rows(const QJsonObject& board)
{
    QStringList rows;
    for (const QJsonValue& row : board["rows"].toArray()) {
        rows << row.toString();
    }
    return rows;
}

TEST_F(VrktoolBoard, ShowsThePositionAtTheLastMoveByDefault)
{
    const QJsonObject b = Board();
    EXPECT_EQ(b["size"].toInt(), 9);
    EXPECT_EQ(b["move"].toInt(), 7);
    EXPECT_EQ(b["lastMoveno"].toInt(), 7);
    EXPECT_EQ(b["captures"].toArray(), (QJsonArray{1, 0}));
    EXPECT_EQ(b["nextTurn"].toInt(), 2);
    EXPECT_EQ(Rows(b), (QStringList{
                           ".1.......",
                           "1.1......",
                           ".1.......",
                           ".........",
                           ".........",
                           ".........",
                           "......2..",
                           ".......2.",
                           "........2",
                       }));
    const QJsonArray labels = b["labels"].toArray();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].toObject(),
              (QJsonObject{{"x", 5}, {"y", 5}, {"point", "E5"}, {"label", "A"}}));
    EXPECT_EQ(labels[1].toObject(),
              (QJsonObject{{"x", 9}, {"y", 9}, {"point", "J9"}, {"label", "K"}}));
}

TEST_F(VrktoolBoard, MoveNumbersAreClampedAsTheBoardViewClampsThem)
{
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"-3", 0}, {"4", 4}, {"999", 7}};
    for (const auto& [asked, shown] : cases) {
        const QJsonObject b = Board({"--move", asked});
        EXPECT_EQ(b["move"].toInt(), shown) << asked;
    }
    const QJsonObject atFour = Board({"--move", "4"});
    EXPECT_EQ(Rows(atFour)[1], "12.......");
    EXPECT_EQ(atFour["nextTurn"].toInt(), 1);
    EXPECT_EQ(atFour["captures"].toArray(), (QJsonArray{0, 0}));
}

TEST_F(VrktoolBoard, UsageAndFileErrors)
{
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{"board"}, 2},
        {{"board", "game.vrk", "--move"}, 2},
        {{"board", "game.vrk", "--move", "x"}, 2},
        {{"board", "game.vrk", "--size", "9"}, 2},
        {{"board", "game.vrk", "other.vrk"}, 2},
        {{"board", "missing.vrk"}, 1},
        {{"render", "game.vrk"}, 2},
        {{"render", "game.vrk", "--size", "0", "-o", "x.png"}, 2},
        {{"render", "missing.vrk", "-o", "x.png"}, 1},
        {{"render", "game.vrk", "-o", "no/such/folder/x.png"}, 1},
    };
    for (const Case& c : cases) {
        const TRun run = RunTool(c.args, dir.path());
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.contains("vrktool: ")) << run.Err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
}

TEST_F(VrktoolBoard, RenderPaintsThePictureOfTheBoardView)
{
    TRun run = RunTool({"render", "game.vrk", "-o", "default.png"}, dir.path());
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
    const QImage picture(dir.filePath("default.png"));
    EXPECT_EQ(picture.size(), QSize(800, 800));
    // The build's board images sit beside vrktool: a wooden face, not the plain colour.
    const QRgb plainFace = qRgb(255, 128, 0);
    EXPECT_NE(picture.pixel(30, 30), plainFace);

    run = RunTool({"render", "game.vrk", "--size", "300", "--move", "2", "--coordinates",
                   "--no-numbers", "-o", "small.png"},
                  dir.path());
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage small(dir.filePath("small.png"));
    EXPECT_EQ(small.size(), QSize(300, 300));
    // The row labels, light on the green around the board, left of the board.
    auto light = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < 22; ++x) {
                const QRgb c = image.pixel(x, y);
                count += qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 200;
            }
        }
        return count;
    };
    EXPECT_GT(light(small), 20);
    EXPECT_EQ(light(picture), 0);
}

}  // namespace
