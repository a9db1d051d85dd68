// The library window: indexing in the background, filtering as the user types, the table
// read in blocks, folders kept in the settings, and a chosen game opened in the main window.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHeaderView>
#include <QDir>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/LibraryModel.h"
#include "app/LibraryWindow.h"
#include "base/Ref.h"
#include "library/LibraryDb.h"
#include "tests/library/LibraryFixture.h"
#include "tests/app/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the event loop until done() holds (true) or 20 seconds have passed (false).
template <class F>
bool Eventually(F done)
{
    return QTest::qWaitFor(done, 20000);
}

const TGamePlan Games[] = {
    {"Honinbo Shusaku", "Gennan Inseki", "1846/09/11", "Ear-reddening game", "a famous move", "B", "C", 40},
    {"Go Seigen", "Kitani Minoru", "1933/10/16", "Shinfuseki", "new opening", "W", "C", 30},
    {"本因坊秀策", "太田雄蔵", "1853/03/01", "御城碁", "黒の妙手", "D", "E", 20},
};

class LibraryWindowTest : public TMainWindowFixture {
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        WriteGame(Folder() / "a.vrk", Games[0]);
        WriteGame(Folder() / "sub" / "b.sgf", Games[1]);
        WriteGame(Folder() / "c.vrk", Games[2]);
    }
    fs::path Folder() const { return fs::path(Path(QStringLiteral("games")).toStdString()); }
    QString FolderText() const { return Path(QStringLiteral("games")); }

    // Waits for the running indexing and the search that follows it.
    static void WaitForIndexing(TFormLibrary& library)
    {
        ASSERT_TRUE(Eventually([&] { return !library.IsIndexing() && !library.IsSearching(); }));
    }
    // Applies the filters and waits for the search.
    static void Filter(TFormLibrary& library)
    {
        library.ApplyFilters();
        ASSERT_TRUE(Eventually([&] { return !library.IsSearching(); }));
    }
    template <class T>
    static T* Part(const TFormLibrary& library, const char* name)
    {
        T* part = library.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(part, nullptr) << name;
        return part;
    }
    // A column of the table, in its order, once its rows are read (on the model's thread).
    static QStringList Column(const TLibraryModel& model, int column)
    {
        EXPECT_TRUE(Eventually([&] {
            bool all = true;
            for (int r = 0; r < model.rowCount(); ++r) {
                model.index(r, column).data();  // asks for the row
                all = all && model.IsRead(r);
            }
            return all;
        }));
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r) {
            texts << model.index(r, column).data().toString();
        }
        return texts;
    }
    // The black players of the table, in its order.
    static QStringList Blacks(const TLibraryModel& model) { return Column(model, lcBlack); }

    TLanguage english_{"English"};
};

TEST_F(LibraryWindowTest, AddedFolderIsIndexedInTheBackgroundAndKeptInTheSettings)
{
    TRefs refs(Program().toStdString() + "/");
    {
        TFormLibrary library(refs);
        QSignalSpy finished(&library, &TFormLibrary::IndexingFinished);
        prompter_->FileNames.push_back(FolderText());
        QTest::mouseClick(Part<QPushButton>(library, "btnAddFolder"), Qt::LeftButton);
        EXPECT_TRUE(library.IsIndexing());
        WaitForIndexing(library);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(library.Model()->rowCount(), 3);
        EXPECT_EQ(library.Folders(), QStringList{FolderText()});
        EXPECT_EQ(library.IndexPath(),
                  QFile::decodeName((refs.DataFolder + TLibraryDb::FileName).c_str()));
    }
    EXPECT_EQ(refs.ReadList(TRefs::EditorSection, TFormLibrary::FolderKey, TFormLibrary::MaxFolders),
              std::vector<std::string>{FolderText().toStdString()});

    // A new window lists the folder and brings the index up to date by itself.
    fs::remove(Folder() / "c.vrk");
    TFormLibrary again(refs);
    EXPECT_EQ(Part<QListWidget>(again, "lbFolders")->count(), 1);
    WaitForIndexing(again);
    EXPECT_EQ(again.Model()->rowCount(), 2);

    // Removing the folder takes its games out of the library and the settings.
    again.RemoveFolder(FolderText());
    WaitForIndexing(again);
    EXPECT_EQ(again.Model()->rowCount(), 0);
    EXPECT_TRUE(again.Folders().isEmpty());
    EXPECT_TRUE(refs.ReadList(TRefs::EditorSection, TFormLibrary::FolderKey, TFormLibrary::MaxFolders)
                    .empty());
}

// Add... starts where the user chose last, else in the home folder, never in the program's
// hidden data folder; the table shows each game's format beside its moves.
TEST_F(LibraryWindowTest, AddStartsInTheLastFolderChosenOrAtHomeAndTheFormatIsShown)
{
    TRefs refs(Program().toStdString() + "/");
    TFormLibrary library(refs);
    auto* add = Part<QPushButton>(library, "btnAddFolder");
    prompter_->FileNames.push_back(QString());  // cancelled
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_FALSE(prompter_->Presets.isEmpty());
    EXPECT_EQ(prompter_->Presets.last(), QDir::homePath());
    prompter_->FileNames.push_back(FolderText());
    QTest::mouseClick(add, Qt::LeftButton);
    WaitForIndexing(library);
    prompter_->FileNames.push_back(QString());
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(prompter_->Presets.last(), FolderText());

    auto* table = Part<QTableView>(library, "tvGames");
    QHeaderView* header = table->horizontalHeader();
    EXPECT_FALSE(table->isColumnHidden(lcFormat));
    EXPECT_EQ(header->visualIndex(lcFormat), header->visualIndex(lcMoves) + 1);
    QStringList formats = Column(*library.Model(), lcFormat);
    formats.sort();
    EXPECT_EQ(formats, (QStringList{"sgf", "vrk", "vrk"}));
}

// File > Library opens the library beside the main window; the platform's close key
// (Ctrl+W) closes it again.
TEST_F(LibraryWindowTest, TheLibraryOpensFromTheMenuAndClosesWithTheCloseKey)
{
    Start();
    Trigger("mnLibrary");
    auto* dock = form_->findChild<QWidget*>(QStringLiteral("dkLibrary"));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    auto* close = dock->findChild<QAction*>(QStringLiteral("mnCloseLibrary"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->shortcut(), QKeySequence(QKeySequence::Close));
    close->trigger();
    EXPECT_FALSE(dock->isVisible());
}

TEST_F(LibraryWindowTest, TableFiltersAsTheUserTypesAndSortsByTheClickedColumn)
{
    TRefs refs(Program().toStdString() + "/");
    TFormLibrary library(refs);
    library.AddFolder(FolderText());
    WaitForIndexing(library);
    TLibraryModel& model = *library.Model();
    // By date at first.
    EXPECT_EQ(Blacks(model), (QStringList{"Honinbo Shusaku", "本因坊秀策", "Go Seigen"}));

    QTest::keyClicks(Part<QLineEdit>(library, "edSearch"), "opening");
    EXPECT_TRUE(Eventually([&] { return model.rowCount() == 1; }));
    EXPECT_EQ(Blacks(model), QStringList{"Go Seigen"});
    Part<QLineEdit>(library, "edSearch")->clear();
    EXPECT_TRUE(Eventually([&] { return model.rowCount() == 3; }));

    // A date being typed marks its field and leaves the table as it is.
    QTest::keyClicks(Part<QLineEdit>(library, "edFrom"), "18");
    Filter(library);
    EXPECT_EQ(model.rowCount(), 3);
    QTest::keyClicks(Part<QLineEdit>(library, "edFrom"), "50");
    Filter(library);
    EXPECT_EQ(Blacks(model), (QStringList{"本因坊秀策", "Go Seigen"}));

    Part<QComboBox>(library, "cbResult")->setCurrentIndex(static_cast<int>(TResultFilter::Draw));
    EXPECT_TRUE(Eventually([&] { return !library.IsSearching(); }));
    EXPECT_EQ(Blacks(model), QStringList{"本因坊秀策"});
    Part<QComboBox>(library, "cbResult")->setCurrentIndex(0);
    Part<QLineEdit>(library, "edFrom")->clear();
    Filter(library);
    EXPECT_EQ(model.rowCount(), 3);

    auto* table = Part<QTableView>(library, "tvGames");
    table->sortByColumn(lcMoves, Qt::DescendingOrder);
    ASSERT_TRUE(Eventually([&] { return !library.IsSearching(); }));
    EXPECT_EQ(Blacks(model), (QStringList{"Honinbo Shusaku", "Go Seigen", "本因坊秀策"}));
    // The order stays with the filters.
    QTest::keyClicks(Part<QLineEdit>(library, "edPlayer"), "o");
    Filter(library);
    EXPECT_EQ(Blacks(model), (QStringList{"Honinbo Shusaku", "Go Seigen"}));
    table->sortByColumn(lcMoves, Qt::AscendingOrder);
    ASSERT_TRUE(Eventually([&] { return !library.IsSearching(); }));
    EXPECT_EQ(Blacks(model), (QStringList{"Go Seigen", "Honinbo Shusaku"}));
}

TEST_F(LibraryWindowTest, GameChosenWithEnterOpensInTheMainWindow)
{
    TFormMain& form = Start();
    Trigger(QStringLiteral("mnLibrary"));
    auto* library = form.findChild<TFormLibrary*>(QStringLiteral("FormLibrary"));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    library->AddFolder(FolderText());
    WaitForIndexing(*library);

    auto* search = Part<QLineEdit>(*library, "edSearch");
    QTest::keyClicks(search, "famous");
    ASSERT_TRUE(Eventually([&] { return library->Model()->rowCount() == 1; }));
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(Part<QTableView>(*library, "tvGames"), Qt::Key_Return);
    // Opened once the row is read, if it was not yet.
    EXPECT_TRUE(Eventually([&] { return FileName() == FolderText() + "/a.vrk"; }));
    EXPECT_EQ(FileName().toStdString(), (FolderText() + "/a.vrk").toStdString());
    EXPECT_EQ(form.GameFile().Header.Players[1].Name, "Honinbo Shusaku");
    EXPECT_TRUE(prompter_->Asked.isEmpty()) << prompter_->Asked.join("; ").toStdString();
}

TEST_F(LibraryWindowTest, EnterTypedBeforeTheSearchEndsOpensTheGameFound)
{
    TFormMain& form = Start();
    Trigger(QStringLiteral("mnLibrary"));
    auto* library = form.findChild<TFormLibrary*>(QStringLiteral("FormLibrary"));
    ASSERT_NE(library, nullptr);
    library->AddFolder(FolderText());
    WaitForIndexing(*library);

    auto* search = Part<QLineEdit>(*library, "edSearch");
    // Not the first game of the whole table, which Enter would open without waiting.
    search->insert(QStringLiteral("太田"));  // as an input method gives it
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(Eventually([&] { return !library->IsSearching() && FileName() == FolderText() + "/c.vrk"; }));
    EXPECT_EQ(FileName().toStdString(), (FolderText() + "/c.vrk").toStdString());
}

// The model reads rows in blocks and forgets old ones; every row must still be the right
// game, in order, wherever the view asks.
TEST(LibraryModel, RowsReadInBlocksAreTheRowsOfTheQueryInOrder)
{
    TScratchDir dir;
    TLibraryDb db((dir / "library.db").string());
    const int count = TLibraryModel::BlockSize * (TLibraryModel::CachedBlocks + 3) + 5;
    std::vector<TLibraryGame> games(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TLibraryGame& g = games[static_cast<size_t>(i)];
        g.Path = "/games/" + std::to_string(i) + ".vrk";
        g.Format = "vrk";
        g.Black = "Player " + std::to_string(100000 + i);
        g.Moves = count - i;
    }
    db.Store(games);
    TLibraryModel model;
    model.SetIndex(&db);
    model.sort(lcBlack, Qt::AscendingOrder);
    ASSERT_EQ(model.rowCount(), count);
    auto expectRow = [&model](int row) {
        EXPECT_EQ(model.index(row, lcBlack).data().toString(),
                  QStringLiteral("Player %1").arg(100000 + row))
            << row;
    };
    for (int row = 0; row < count; ++row) {
        expectRow(row);
    }
    for (int row = count - 1; row >= 0; row -= 37) {
        expectRow(row);
    }
    // Another order is another query.
    model.sort(lcMoves, Qt::AscendingOrder);
    EXPECT_EQ(model.index(0, lcBlack).data().toString(), QStringLiteral("Player %1").arg(100000 + count - 1));
    EXPECT_EQ(model.PathAt(count - 1), QStringLiteral("/games/0.vrk"));
    EXPECT_EQ(model.Game(count), nullptr);
}

// With the rows read in the background a row shows empty until its block comes in; the
// model then tells which rows came; a block asked for by a query that another replaced
// never shows.
TEST(LibraryModel, RowsReadInTheBackgroundComeInLaterForTheLatestQueryOnly)
{
    TScratchDir dir;
    const std::string path = (dir / "library.db").string();
    TLibraryDb db(path);
    const int count = TLibraryModel::BlockSize * 3;
    std::vector<TLibraryGame> games(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TLibraryGame& g = games[static_cast<size_t>(i)];
        g.Path = "/games/" + std::to_string(i) + ".vrk";
        g.Format = "vrk";
        g.Black = "Player " + std::to_string(100000 + i);
        g.Moves = count - i;
    }
    db.Store(games);
    TLibraryModel model;
    model.SetIndex(&db, false);
    model.ReadInBackground(path);
    QSignalSpy read(&model, &TLibraryModel::RowsRead);
    TLibraryQuery byBlack;
    byBlack.SortColumn = lcBlack;
    model.SetResult(byBlack, SearchGames(db, byBlack));
    const int row = TLibraryModel::BlockSize + 6;
    EXPECT_FALSE(model.IsRead(row));
    EXPECT_FALSE(model.index(row, lcBlack).data().isValid());
    EXPECT_EQ(model.Game(row), nullptr);
    ASSERT_TRUE(Eventually([&] { return model.IsRead(row); }));
    ASSERT_EQ(read.count(), 1);
    EXPECT_EQ(read[0][0].toInt(), TLibraryModel::BlockSize);
    EXPECT_EQ(read[0][1].toInt(), 2 * TLibraryModel::BlockSize - 1);
    EXPECT_EQ(model.index(row, lcBlack).data().toString(), QStringLiteral("Player %1").arg(100000 + row));

    model.index(0, lcBlack).data();  // asked for the order by name...
    TLibraryQuery byMoves;
    byMoves.SortColumn = lcMoves;
    model.SetResult(byMoves, SearchGames(db, byMoves));  // ...which a new order replaced
    ASSERT_TRUE(Eventually([&] {
        model.index(0, lcBlack).data();
        return model.IsRead(0);
    }));
    EXPECT_EQ(model.index(0, lcBlack).data().toString(), QStringLiteral("Player %1").arg(100000 + count - 1));
    EXPECT_EQ(model.PathAt(0), QStringLiteral("/games/%1.vrk").arg(count - 1));
}

}  // namespace
