// vrktool print: the printed document of a record file as a PDF, its page count on stdout.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "record/VrkFiles.h"
#include "tests/VrktoolRun.h"
#include "tests/print/PdfPages.h"

namespace {

TEST(VrktoolPrint, WritesThePdfAndPrintsThePageCount)
{
    QTemporaryDir dir;
    // 200 moves on one point: 199 overlap entries, 3 pages.
    TVRKFile record;
    for (int n = 1; n <= 200; ++n) {
        record.Moves.SetMove(n, MakeMove(10, 10, 2 - n % 2, n, 0));
    }
    record.SaveRecord(dir.filePath("game.vrk").toStdString());

    const TRun byDefault = RunTool({"print", "game.vrk"}, dir.path());
    EXPECT_EQ(byDefault.ExitCode, 0) << byDefault.Err.toStdString();
    EXPECT_EQ(byDefault.Out, QByteArray("3\n"));
    EXPECT_EQ(PdfFilePageCount(dir.filePath("game.pdf")), 3);

    const TRun named = RunTool({"print", "game.vrk", "-o", "out/named.pdf"}, dir.path());
    EXPECT_NE(named.ExitCode, 0);  // the folder does not exist
    EXPECT_TRUE(named.Out.isEmpty());
    EXPECT_TRUE(named.Err.contains(QStringLiteral("out/named.pdf"))) << named.Err.toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    EXPECT_TRUE(QDir(dir.filePath("out")).isEmpty());  // nothing partial was left

    const TRun again = RunTool({"print", "-o", "out/named.pdf", "game.vrk"}, dir.path());
    EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
    EXPECT_EQ(again.Out, QByteArray("3\n"));
    EXPECT_EQ(PdfFilePageCount(dir.filePath("out/named.pdf")), 3);
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files),
              QStringList{QStringLiteral("named.pdf")});
}

// The text of a PDF file, as pdftotext reads it.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// vrktool speaks the editor's language: the choice in its settings (OAK.INI beside a
// portable copy), else the environment's locale; never Japanese in an English environment.
TEST(VrktoolPrint, ResultTextsFollowTheSettingsThenTheLocale)
{
    QTemporaryDir dir;
    // A portable copy, so that its settings are this test's own.
    const QString tool = dir.filePath(QStringLiteral("vrktool"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRKTOOL_PATH), tool));
    TVRKFile record;
    record.Header.Winner = "B";
    record.Header.Reason = "C";
    record.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 0));
    record.SaveRecord(dir.filePath("game.vrk").toStdString());

    const struct {
        const char* Stored;  // Language in OAK.INI; empty: no settings file
        const char* Locale;
        const char* Result;
    } cases[] = {
        {"", "en_US.UTF-8", "Black won by resign"},
        {"", "C.UTF-8", "Black won by resign"},
        {"", "ja_JP.UTF-8", "黒中押し勝ち"},
        {"System", "ja_JP.UTF-8", "黒中押し勝ち"},
        {"English", "ja_JP.UTF-8", "Black won by resign"},
        {"Japanese", "en_US.UTF-8", "黒中押し勝ち"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + " " + c.Locale);
        QFile::remove(dir.filePath("OAK.INI"));
        if (*c.Stored != '\0') {
            QFile ini(dir.filePath("OAK.INI"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QByteArray("[VRK Editor]\r\nLanguage=") + c.Stored + "\r\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("Language"));
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.Locale));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(tool, {QStringLiteral("print"), QStringLiteral("game.vrk")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString text = PdfText(dir.filePath("game.pdf"));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Result))) << text.toStdString();
    }
}

TEST(VrktoolPrint, FinishesWhenTheLastMoveIsNumberedAtTheLargestInteger)
{
    // Move numbers near 2147483647 once made the printing loop wrap and run for ever.
    QTemporaryDir dir;
    QFile file(dir.filePath("far.vrk"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Header]\r\nVer=VRK3,200\r\nSize=19\r\n[Data]\r\nCC,B1,1,0\r\n"
               "DD,W1,2147483646,0\r\nDD,B1,2147483647,0\r\n");
    file.close();
    const TRun run = RunTool({"print", "far.vrk"}, dir.path());
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QByteArray("1\n"));
    EXPECT_EQ(PdfFilePageCount(dir.filePath("far.pdf")), 1);
}

TEST(VrktoolPrint, FailuresAndUsageErrors)
{
    QTemporaryDir dir;
    const struct {
        QStringList Args;
        int ExitCode;
    } cases[] = {
        {{"missing.vrk"}, 1},
        {{}, 2},
        {{"a.vrk", "-o"}, 2},
        {{"a.vrk", "--colour"}, 2},
        {{"a.vrk", "b.vrk"}, 2},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool(QStringList{QStringLiteral("print")} + c.Args, dir.path());
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        // One line, the tool's own (Qt's notes about the environment are kept off it).
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("vrktool: "))) << run.Err.toStdString();
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace
