// The main window's entry to the library: File > Library... shows the library in a dock
// (floating at first, dockable beside the board), and a game chosen there opens here.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <memory>
#include <QScreen>
#include <algorithm>

#include "app/LibraryBoardSearch.h"
#include "app/LibraryWindow.h"
#include "app/Main.h"
#include "board/Goboard.h"

namespace {

// The library's position search reads the main window's board and shows its continuations
// on it; a game chosen there opens at the move.
void ConnectBoardSearch(TFormMain* main, TBoardSearchPanel* panel)
{
    TGoBoard* goboard = main->Board();
    // The letters put on the board: point and letter.
    auto letters = std::make_shared<std::vector<std::pair<std::pair<int, int>, std::string>>>();
    // The position on the board as shown (a diagram or tried moves included).
    panel->BoardSource = [goboard](TSearchBoard& board, TMngMove& names) {
        const TMngMove& cells = goboard->Cells();
        board.Size = cells.Size();
        board.Colors.clear();
        for (int y = 1; y <= board.Size; ++y) {
            for (int x = 1; x <= board.Size; ++x) {
                board.Colors.push_back(StoneColor(cells.GetCell(x, y).Color));
            }
        }
        names.SetSize(cells.Size());
        names.MapAngle = cells.MapAngle;
        names.MapMirror = cells.MapMirror;
        return true;
    };
    // The continuations as letters on the empty points of the board; the letters of an
    // earlier search are taken off first, where the board still shows them.
    panel->ShowContinuations = [goboard, letters](const std::vector<TContinuation>& next) {
        TMngMove& cells = goboard->Cells();
        for (const auto& shown : (*letters)) {
            TBoardCell c = cells.GetCell(shown.first.first, shown.first.second);
            if (c.Label == shown.second) {
                c.Label.clear();
                cells.SetCell(shown.first.first, shown.first.second, c);
            }
        }
        (*letters).clear();
        const int size = cells.Size();
        for (const TContinuation& n : next) {
            const int x = n.Point % size + 1;
            const int y = n.Point / size + 1;
            TBoardCell c = cells.GetCell(x, y);
            if (c.Color != 0 || !c.Label.empty()) {
                continue;
            }
            c.Label = std::string(1, n.Letter);
            cells.SetCell(x, y, c);
            (*letters).push_back({{x, y}, c.Label});
        }
        goboard->InvalidateChangedCells();
        goboard->update();
    };
    QObject::connect(panel, &TBoardSearchPanel::OpenAtMove, main, [main, goboard](const QString& path, int move, int game) {
        // Opening gives the board a new move list (a new stamp); "Save?" cancelled does not.
        const std::uint64_t before = goboard->MoveList().Stamp();
        main->OpenAfterSave(path, game);
        if (goboard->MoveList().Stamp() != before) {
            goboard->GotoMoveno(move);
        }
    });
}

}  // namespace

void TFormMain::CreateLibraryEntry(QMenu* file)
{
    mnLibrary = file->addAction(tr("&Library..."));
    mnLibrary->setObjectName(QStringLiteral("mnLibrary"));
    mnLibrary->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(mnLibrary, &QAction::triggered, this, &TFormMain::mnLibraryClick);
}

void TFormMain::mnLibraryClick()
{
    if (dkLibrary == nullptr) {
        dkLibrary = new QDockWidget(tr("Library"), this);
        dkLibrary->setObjectName(QStringLiteral("dkLibrary"));
        dkLibrary->setAllowedAreas(Qt::AllDockWidgetAreas);
        formLibrary_ = new TFormLibrary(Refs(), dkLibrary);
        dkLibrary->setWidget(formLibrary_);
        addDockWidget(Qt::RightDockWidgetArea, dkLibrary);
        // A window of its own at first: the table wants more room than the side of the
        // board leaves; dragging it to an edge docks it.
        dkLibrary->setFloating(true);
        PlaceLibraryWindow();
        connect(formLibrary_, &TFormLibrary::OpenRequested, this, &TFormMain::OpenAfterSave);
        // The platform's key to close a window closes the library while it has the focus.
        auto* close = new QAction(dkLibrary);
        close->setObjectName(QStringLiteral("mnCloseLibrary"));
        close->setShortcut(QKeySequence::Close);
        close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(close, &QAction::triggered, dkLibrary, &QWidget::close);
        dkLibrary->addAction(close);
        ConnectBoardSearch(this, formLibrary_->BoardSearch());
    }
    dkLibrary->show();
    dkLibrary->raise();
    dkLibrary->activateWindow();
    formLibrary_->setFocus();
}

void TFormMain::PlaceLibraryWindow()
{
    // Beside the main window where the screen has room for a table, else against the
    // screen's right edge, over the side panel rather than the board; never at the top
    // left over the board.
    constexpr int Widest = 1100;
    constexpr int Narrowest = 980;  // the table with its players, date, result, moves and format
    const QRect screen = this->screen()->availableGeometry();
    const QRect main = frameGeometry();
    const int height = std::min(std::max(620, main.height()), screen.height());
    const int room = screen.right() - main.right();
    int width = std::min(Widest, screen.width());
    int left = std::max(screen.left(), screen.right() + 1 - width);
    if (room >= Narrowest) {
        width = std::min(Widest, room);
        left = main.right() + 1;
    }
    dkLibrary->resize(width, height);
    const int top =
        std::clamp(main.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height));
    dkLibrary->move(left, top);
}
