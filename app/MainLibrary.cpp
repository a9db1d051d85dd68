// The main window's entry to the library: File > Library... shows the library in a dock
// (floating at first, dockable beside the board), and a game chosen there opens here.
#include <QAction>
#include <QDockWidget>
#include <QMenu>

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
        dkLibrary->resize(1000, 620);
        connect(formLibrary_, &TFormLibrary::OpenRequested, this, &TFormMain::OpenAfterSave);
    }
    dkLibrary->show();
    dkLibrary->raise();
    dkLibrary->activateWindow();
    formLibrary_->setFocus();
}
