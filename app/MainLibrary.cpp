// The main window's entry to the library: File > Library... shows the library in a dock
// (floating at first, dockable beside the board), and a game chosen there opens here.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QScreen>
#include <algorithm>

#include "app/LibraryWindow.h"
#include "app/Main.h"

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
