// Opening from the desktop: the record argument as a file manager passes it. The Help
// menu's Keyboard Shortcuts window: the README's table of keys and mouse actions, row by
// row, in a window beside the main window.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/Startup.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// The rows of the README's table under "## Keys and mouse", as cells without backquotes.
std::vector<QStringList> ReadmeShortcuts()
{
    QFile file(QStringLiteral(VRK_README));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    std::vector<QStringList> rows;
    bool inSection = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("## "))) {
            inSection = line == QLatin1String("## Keys and mouse");
            continue;
        }
        if (!inSection || !line.startsWith('|') || line.startsWith(QLatin1String("|---"))) {
            continue;
        }
        QStringList cells = line.mid(1, line.size() - 2).split('|');
        for (QString& c : cells) {
            c = c.trimmed().remove('`');
        }
        rows.push_back(cells);
    }
    if (!rows.empty()) {
        rows.erase(rows.begin());  // the header
    }
    return rows;
}

TEST(Desktop, TheRecordArgumentIsAnAbsolutePath)
{
    const QString here = QDir::currentPath();
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"vrkedit"}, QString()},
        {{"vrkedit", "/records/game.vrk"}, "/records/game.vrk"},
        {{"vrkedit", "game.vrk", "ignored.vrk"}, here + "/game.vrk"},
        {{"vrkedit", "file:///records/my%20game.vrk"}, "/records/my game.vrk"},
        {{"vrkedit", QString::fromUtf8("file:///records/%E6%A3%8B%E8%AD%9C.vrk")},
         QString::fromUtf8("/records/棋譜.vrk")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordArgument(c.args), c.expected) << c.args.join(' ').toStdString();
    }
}

using DesktopTest = TMainWindowFixture;

TEST_F(DesktopTest, KeyboardShortcutsShowTheReadmeTable)
{
    Start();
    EXPECT_EQ(Child<QAction>("mnShortcuts")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    Trigger("mnShortcuts");
    auto* window = form_->findChild<QWidget*>(QStringLiteral("FormShortcuts"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal()) << "it stays open beside the main window";
    const auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblShortcuts"));
    ASSERT_NE(table, nullptr);

    const std::vector<QStringList> readme = ReadmeShortcuts();
    ASSERT_GT(readme.size(), 10u);
    ASSERT_EQ(static_cast<size_t>(table->rowCount()), readme.size());
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(table->item(r, c)->text(), readme[static_cast<size_t>(r)].value(c))
                << "row " << r << ", column " << c;
        }
    }
    // A second call shows the same window again.
    window->close();
    Trigger("mnShortcuts");
    EXPECT_EQ(form_->findChildren<QWidget*>(QStringLiteral("FormShortcuts")).size(), 1);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
