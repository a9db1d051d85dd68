// vrktool board and render: the position of a record at a move, as JSON and as a picture.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "record/Figures.h"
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

    // The board as JSON, its points named in the Western system unless more names one (the
    // build's own settings file, which the editor may have written, does not count).
    QJsonObject Board(const QStringList& more = {})
    {
        QStringList args = QStringList{"board", "game.vrk"} + more;
        if (!more.contains("--coordinate-system")) {
            args << "--coordinate-system" << "western";
        }
        const TRun run = RunTool(args, dir.path());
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
    // The bottom row of a native record is row 1.
    EXPECT_EQ(labels[0].toObject(),
              (QJsonObject{{"x", 5}, {"y", 5}, {"point", "E5"}, {"label", "A"}}));
    EXPECT_EQ(labels[1].toObject(),
              (QJsonObject{{"x", 9}, {"y", 9}, {"point", "J1"}, {"label", "K"}}));
}

TEST_F(VrktoolBoard, PointsAreNamedInTheCoordinateSystemOfTheEditorOrTheCommandLine)
{
    auto pointOfK = [](const QJsonObject& b) {
        return b["labels"].toArray()[1].toObject()["point"].toString();
    };
    EXPECT_EQ(pointOfK(Board({"--coordinate-system", "western"})), "J1");
    EXPECT_EQ(pointOfK(Board({"--coordinate-system", "top-down"})), "J9");
    const TRun bad = RunTool({"board", "game.vrk", "--coordinate-system", "up"}, dir.path());
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_TRUE(bad.Err.contains("western or top-down")) << bad.Err.toStdString();

    // Without the option, the choice the editor keeps in the settings file beside the
    // program (a portable copy here).
    QTemporaryDir program;
    const QString copy = program.filePath("vrktool");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRKTOOL_PATH), copy));
    QFile ini(program.filePath("OAK.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[VRK Editor]\r\nCoordinateSystem=TopDown\r\n");
    ini.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(copy, {"board", "game.vrk"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(pointOfK(QJsonDocument::fromJson(p.readAllStandardOutput()).object()), "J9");
    // The settings store makes the portable copy's data folder, as the editor does; the
    // settings file stays as it was.
    QStringList entries = QDir(program.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    entries.removeAll(QStringLiteral("data"));
    EXPECT_EQ(entries, (QStringList{"OAK.INI", "vrktool"})) << "naming points writes nothing";
    QFile kept(program.filePath("OAK.INI"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[VRK Editor]\r\nCoordinateSystem=TopDown\r\n"));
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

TEST_F(VrktoolBoard, FigureShowsTheDiagramOrTheMarkupOfTheMove)
{
    // At move 2 of the fixture: a diagram whose setup puts white at (3, 1) and black in
    // place of white 2 at (2, 2), then black 3 at (1, 2) and white 4 at (1, 1), a suicide
    // that is skipped; then a figure with the label B at (4, 4).
    TVRKFile record;
    record.LoadRecord(dir.filePath("game.vrk").toStdString());
    TMoveList line;
    line.SetMove(0, MakeMove(3, 1, 2, 0, 0));
    line.SetMove(0, MakeMove(2, 2, 1, 0, 0));
    line.SetMove(3, MakeMove(1, 2, 1, 3, 0));
    line.SetMove(4, MakeMove(1, 1, 2, 4, 0));
    TVRKFig& diagram = StoreDiagram(record, 2, line, "Line");
    diagram.Bounds = {1, 1, 5, 4};
    TVRKFig& marks = record.ResetWorkFigure(2);
    TMoveInfo label = MakeMove(4, 4, 0, 0, 0);
    label.Label = "B";
    marks.Moves.SetMove(0, label);
    record.StoreFigure(marks);
    record.SaveRecord(dir.filePath("game.vrk").toStdString());

    const QJsonObject d = Board({"--move", "2", "--figure", "1"});
    EXPECT_EQ(d["move"].toInt(), 2);
    EXPECT_EQ(Rows(d).mid(0, 3), (QStringList{".12......", "11.......", "........."}));
    EXPECT_EQ(d["nextTurn"].toInt(), 1);
    EXPECT_EQ(d["figure"].toObject(),
              (QJsonObject{{"ordinal", 1}, {"id", diagram.Id}, {"name", "Line"},
                           {"kind", "diagram"}, {"bounds", QJsonArray{1, 1, 5, 4}}}));

    // The game at move 2 carries the markup of the move, as the editor draws it.
    for (const QStringList& args : {QStringList{"--move", "2"}, QStringList{"--move", "2", "--figure", "2"}}) {
        const QJsonObject m = Board(args);
        EXPECT_EQ(Rows(m)[1], ".2.......");
        const QJsonArray labels = m["labels"].toArray();
        ASSERT_EQ(labels.size(), 3);
        const QJsonObject first = labels[0].toObject();
        EXPECT_EQ(first["x"].toInt(), 4);
        EXPECT_EQ(first["y"].toInt(), 4);
        EXPECT_EQ(first["label"].toString(), "B");
    }
    const TRun missing = RunTool({"board", "game.vrk", "--move", "2", "--figure", "3"}, dir.path());
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Out.isEmpty());
    EXPECT_TRUE(missing.Err.contains("move 2 has 2 figures, no figure 3")) << missing.Err.toStdString();
    EXPECT_EQ(RunTool({"board", "game.vrk", "--figure", "0"}, dir.path()).ExitCode, 2);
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
    // The row labels, dark on the light surround, left of the board.
    auto dark = [](const QImage& image, int band) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < band; ++x) {
                const QRgb c = image.pixel(x, y);
                count += qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
            }
        }
        return count;
    };
    EXPECT_GT(dark(small, 22), 20);
    EXPECT_EQ(dark(picture, 8), 0) << "no labels without --coordinates";
    // The surround is the light colour of a window, not the old green.
    EXPECT_GT(qGray(picture.pixel(2, 400)), 180);
}

TEST_F(VrktoolBoard, RenderDrawsTheMarksOfTheShownMove)
{
    // A mark B at (4, 4) on move 2 of the game: drawn at move 2 only, as the editor draws it.
    TVRKFile record;
    record.LoadRecord(dir.filePath("game.vrk").toStdString());
    TVRKFig& marks = record.ResetWorkFigure(2);
    TMoveInfo label = MakeMove(4, 4, 0, 0, 0);
    label.Label = "B";
    marks.Moves.SetMove(0, label);
    record.StoreFigure(marks);
    record.SaveRecord(dir.filePath("game.vrk").toStdString());

    // Labels on empty points are navy; the label A of the setup shows at every move.
    auto navy = [this](const char* move) {
        const QString out = QStringLiteral("move%1.png").arg(move);
        const TRun run = RunTool({"render", "game.vrk", "--size", "300", "--no-numbers",
                                  "--move", move, "-o", out},
                                 dir.path());
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QImage image(dir.filePath(out));
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                count += qBlue(c) > 80 && qRed(c) < 60 && qGreen(c) < 60;
            }
        }
        return count;
    };
    const int atMark = navy("2");
    const int before = navy("1");
    const int after = navy("3");
    EXPECT_GT(before, 5) << "the setup label A";
    EXPECT_EQ(before, after);
    EXPECT_GT(atMark, before + 5) << "the mark B of move 2";
}

}  // namespace
