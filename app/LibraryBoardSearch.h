#pragma once
// The position and pattern search of the library window: the board shown in the main
// window (or a rectangle of it) is searched for in the library, off the window's thread
// with progress and Cancel. The panel shows the pattern on a small board with the
// continuations as letters, lists the continuations (count and Black's wins) and the games
// with the move where the pattern occurred. Choosing a continuation plays it on the small
// board and searches again among the games found; choosing a game asks to open it at that
// move.

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/MngMove.h"
#include "library/LibrarySearch.h"
#include "library/PositionSearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;

class TBoardSearchPanel : public QWidget {
    Q_OBJECT

public:
    explicit TBoardSearchPanel(QWidget* parent = nullptr);
    ~TBoardSearchPanel() override;

    // The board to search from, with the names of its points as the main window shows
    // them; false when there is none.
    std::function<bool(TSearchBoard& board, TMngMove& names)> BoardSource;
    // Shows the continuations of the board searched on the main board (empty: none).
    std::function<void(const std::vector<TContinuation>& next)> ShowContinuations;
    // The index file the searches read (each search opens its own connection).
    void SetIndexPath(const std::string& path) { indexPath_ = path; }

    bool IsSearching() const { return thread_ != nullptr; }
    // Searches the board of BoardSource: the whole board, or the area typed (A1:F6).
    void SearchBoard();
    // Plays continuation k of the last search on the searched board and searches again
    // among the games found.
    void FollowContinuation(int k);
    void CancelSearch();
    const TSearchResult& Result() const { return result_; }
    // The query of the search shown.
    const TPatternQuery& Searched() const { return last_.Query; }
    // The points marked on the small board as not mattering (by point; empty: none).
    const std::vector<bool>& DontCare() const { return dontCare_; }

signals:
    // game: the game's number in the file (from 1).
    void OpenAtMove(const QString& path, int move, int game);

private:
    struct TRequest {
        bool Pattern = false;
        TPatternQuery Query;  // the board and, for a pattern, the area
    };
    void Start(const TRequest& request);
    void Done(const TRequest& request, TSearchResult result, std::vector<TLibraryRow> rows, const QString& error);
    void ShowPattern();
    void OpenHit();
    // The area typed, as columns and rows of the board; false when it names no area.
    bool ParseArea(TSearchArea& area) const;
    // The small board: a drag with the left button marks the area (typed into the area's
    // box), a click with the right button inside it makes a point not matter or matter
    // again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The point of the small board under pos, or -1.
    int PointAt(const QPoint& pos) const;
    void MarkArea(int from, int to);

    std::string indexPath_;
    std::unique_ptr<TGameStore> store_;  // used by one search thread at a time
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
    TRequest last_;          // the search shown
    bool haveResult_ = false;
    TSearchResult result_;
    std::vector<QString> paths_;  // of result_.Hits, in order
    TMngMove names_;
    // The board being marked (taken from BoardSource when a drag starts) and its marks.
    bool marking_ = false;
    TSearchBoard markBoard_;
    TSearchArea markArea_;
    int dragFrom_ = -1;
    std::vector<bool> dontCare_;

    QLabel* lbPattern = nullptr;
    QLineEdit* edArea = nullptr;
    QCheckBox* chkAnywhere = nullptr;
    QCheckBox* chkSwapColours = nullptr;
    QPushButton* btnSearchBoard = nullptr;
    QProgressBar* pbSearch = nullptr;
    QPushButton* btnCancelSearch = nullptr;
    QLabel* lbSearchStatus = nullptr;
    QListWidget* lvContinuations = nullptr;
    QTreeWidget* twHits = nullptr;
};

// The board of a search drawn as a small picture of side pixels: the area framed, the
// points of the area that do not matter crossed out, the continuations as letters.
QImage SearchBoardImage(const TSearchBoard& board, const TSearchArea* area,
                        const std::vector<TContinuation>& next, int side,
                        const std::vector<bool>& dontCare = {});
