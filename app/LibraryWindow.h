#pragma once
// The library window: the games of the indexed folders in a table (sortable by every
// column, columns can be hidden), one search box that filters as the user types, quick
// filters for player, dates and result, a picture of the final position of the selected
// game, and the folders of the library with their indexing, which runs off the window's
// thread with a progress bar and Cancel. Enter or a double-click asks to open the game.

#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "library/LibrarySearch.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;
class QThread;
class QTimer;
class TBoardSearchPanel;
class TLibraryDb;
class TLibraryModel;
class TRefs;
struct TIndexSummary;

class TFormLibrary : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxFolders = 64;
    static constexpr char FolderKey[] = "LibraryFolder";         // LibraryFolder1 ..
    static constexpr char AddFolderKey[] = "LibraryAddFolder";  // where Add last chose
    static constexpr char HiddenKey[] = "LibraryHiddenColumns";  // "10,11,12"

    // Opens the index in the data folder of refs (a problem is shown to the user and the
    // window stays empty) and re-indexes the folders kept in the settings, in the
    // background. refs must outlive the window's use of it in its handlers.
    explicit TFormLibrary(TRefs& refs, QWidget* parent = nullptr);
    ~TFormLibrary() override;

    TLibraryModel* Model() const { return model_; }
    // The position and pattern search below the table.
    TBoardSearchPanel* BoardSearch() const { return boardSearch_; }
    QStringList Folders() const { return folders_; }
    bool IsIndexing() const { return thread_ != nullptr; }
    // A search of the filters is running or waiting to run.
    bool IsSearching() const { return searchThread_ != nullptr; }
    // The index file.
    QString IndexPath() const { return indexPath_; }

    // Adds folder to the library (kept in the settings) and indexes it; a folder already
    // in the list is indexed again.
    void AddFolder(const QString& folder);
    // Removes folder and its games from the library.
    void RemoveFolder(const QString& folder);
    // Indexes the folders (all of the library's when empty) in the background; a request
    // while a run is going waits for it.
    void StartIndexing(const QStringList& folders = QStringList());
    void CancelIndexing();
    // Applies the search box and the filters now, without waiting for typing to pause.
    // The search runs on a thread of its own; the table changes when it is done (a search
    // asked for meanwhile runs next, the ones in between are skipped).
    void ApplyFilters();

signals:
    // The user chose a game to open (Enter or a double-click).
    // game: the game's number in the file (from 1).
    void OpenRequested(const QString& path, int game);
    // An indexing run ended (finished, cancelled or failed).
    void IndexingFinished();

private:
    struct TJob;

    void CreateComponents();
    void btnAddFolderClick();
    void btnRemoveFolderClick();
    void tvGamesCurrentChanged();
    void OpenCurrent();
    void StartSearch(const TLibraryQuery& query);
    void SearchDone(const TLibraryQuery& query, std::vector<std::int64_t> ids,
                    const QString& error);
    void ShowProgress(int done, int total);
    void IndexingDone();
    void SaveFolders();
    void SaveHiddenColumns();
    void HeaderMenu(const QPoint& at);
    void ShowStatus(const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TRefs& refs_;
    std::unique_ptr<TLibraryDb> db_;
    QString indexPath_;
    QStringList folders_;
    QStringList pending_;  // folders to index once the running run ends
    bool pendingAll_ = false;
    QThread* thread_ = nullptr;
    std::shared_ptr<TJob> job_;
    QString runResult_;  // the summary of the last run, for the status line
    QThread* searchThread_ = nullptr;
    std::unique_ptr<TLibraryQuery> nextSearch_;  // asked for while a search runs
    bool openAfterSearch_ = false;               // Enter came before the search ended
    int openAfterRead_ = -1;                     // the row to open once it is read
    QElapsedTimer refreshClock_;                 // since the table last showed new games
    TLibraryColumn sortColumn_ = lcDate;
    bool sortDescending_ = false;

    TLibraryModel* model_ = nullptr;
    TBoardSearchPanel* boardSearch_ = nullptr;
    QTimer* tmSearch = nullptr;
    QLineEdit* edSearch = nullptr;
    QLineEdit* edPlayer = nullptr;
    QLineEdit* edFrom = nullptr;
    QLineEdit* edTo = nullptr;
    QComboBox* cbResult = nullptr;
    QTableView* tvGames = nullptr;
    QLabel* lbPosition = nullptr;
    QLabel* lbGame = nullptr;
    QListWidget* lbFolders = nullptr;
    QPushButton* btnAddFolder = nullptr;
    QPushButton* btnRemoveFolder = nullptr;
    QPushButton* btnUpdate = nullptr;
    QProgressBar* pbIndex = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lbStatus = nullptr;
};

// The final position of a game ("." empty, "X" black, "O" white, row by row, size times
// size characters) drawn as a small board of side pixels; a plain board when position
// does not fit size.
QImage LibraryPositionImage(const std::string& position, int size, int side);
