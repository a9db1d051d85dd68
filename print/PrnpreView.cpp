// The preview's navigation and zoom: pages back and forth, the first and the last page,
// "Page n of m", and the page fitted to the window, to its width or at its printed size.
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "print/Prnpre.h"

namespace {

constexpr double MillimetresPerInch = 25.4;

}  // namespace

void TFormPreview::CreateNavigation()
{
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PageScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(pageArea_);
    scroll_->viewport()->installEventFilter(this);
    layout()->addWidget(scroll_);

    QMenu* go = MainMenu1->addMenu(tr("&Go"));
    go->setObjectName(QStringLiteral("mnGo"));
    auto entry = [this](QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& key) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    mnPrevPage = entry(go, "mnPrevPage", tr("&Previous Page"), QKeySequence(Qt::Key_PageUp));
    go->addAction(mnPage);
    mnFirstPage = entry(go, "mnFirstPage", tr("&First Page"), QKeySequence(Qt::Key_Home));
    mnLastPage = entry(go, "mnLastPage", tr("&Last Page"), QKeySequence(Qt::Key_End));
    connect(mnPrevPage, &QAction::triggered, this, [this] { GotoPage(currentPage_ - 1); });
    connect(mnFirstPage, &QAction::triggered, this, [this] { GotoPage(0); });
    connect(mnLastPage, &QAction::triggered, this, [this] { GotoPage(pageCount_ - 1); });

    QMenu* zoom = MainMenu1->addMenu(tr("&Zoom"));
    zoom->setObjectName(QStringLiteral("mnZoom"));
    auto* group = new QActionGroup(this);
    mnFitPage = entry(zoom, "mnFitPage", tr("Fit &Page"), QKeySequence(Qt::CTRL | Qt::Key_0));
    mnFitWidth = entry(zoom, "mnFitWidth", tr("Fit &Width"), QKeySequence());
    mnActualSize = entry(zoom, "mnActualSize", tr("&100 %"), QKeySequence(Qt::CTRL | Qt::Key_1));
    const std::pair<QAction*, TZoom> zooms[] = {
        {mnFitPage, zmFitPage}, {mnFitWidth, zmFitWidth}, {mnActualSize, zmActualSize}};
    for (const auto& [action, value] : zooms) {
        action->setCheckable(true);
        group->addAction(action);
        const TZoom z = value;
        connect(action, &QAction::triggered, this, [this, z] { SetZoom(z); });
    }
    mnFitPage->setChecked(true);

    lbPage = new QLabel(MainMenu1);
    lbPage->setObjectName(QStringLiteral("lbPage"));
    lbPage->setContentsMargins(8, 0, 8, 0);
    MainMenu1->setCornerWidget(lbPage, Qt::TopRightCorner);

    // The platform's key to close a window (Escape closes the dialog too).
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("mnClose"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    addAction(close);
}

void TFormPreview::GotoPage(int page)
{
    if (pageCount_ < 1) {
        return;
    }
    page = std::clamp(page, 0, pageCount_ - 1);
    if (page != currentPage_) {
        currentPage_ = page;
        pageArea_->update();
    }
    scroll_->verticalScrollBar()->setValue(0);
    UpdateNavigation();
}

void TFormPreview::SetZoom(TZoom zoom)
{
    zoom_ = zoom;
    for (QAction* a : {mnFitPage, mnFitWidth, mnActualSize}) {
        a->setChecked(a == (zoom == zmFitPage    ? mnFitPage
                            : zoom == zmFitWidth ? mnFitWidth
                                                 : mnActualSize));
    }
    LayoutPage();
}

void TFormPreview::LayoutPage()
{
    const QRectF page = Printer().pageRect(QPrinter::Millimeter);
    const double ratio = page.height() > 0 ? page.width() / page.height() : 210.0 / 297.0;
    const QSize room = scroll_->maximumViewportSize();
    QSize size;
    switch (zoom_) {
    case zmFitPage:
        size = QSize(static_cast<int>(room.height() * ratio), room.height());
        if (size.width() > room.width()) {
            size = QSize(room.width(), static_cast<int>(room.width() / ratio));
        }
        break;
    case zmFitWidth: {
        // Taller than the room: the vertical scroll bar takes its width.
        const int width = room.width() - scroll_->verticalScrollBar()->sizeHint().width();
        size = QSize(width, static_cast<int>(width / ratio));
        break;
    }
    case zmActualSize: {
        const QScreen* screen = this->screen();
        const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
        size = QSize(static_cast<int>(page.width() / MillimetresPerInch * dpi),
                     static_cast<int>(page.height() / MillimetresPerInch * dpi));
        break;
    }
    }
    pageArea_->setFixedSize(size.expandedTo(QSize(10, 10)));
    pageArea_->update();
}

void TFormPreview::UpdateNavigation()
{
    const bool many = pageCount_ > 1;
    mnPrevPage->setEnabled(many && currentPage_ > 0);
    mnFirstPage->setEnabled(many && currentPage_ > 0);
    mnLastPage->setEnabled(many && currentPage_ < pageCount_ - 1);
    lbPage->setText(pageCount_ > 0 ? tr("Page %1 of %2").arg(currentPage_ + 1).arg(pageCount_)
                                   : QString());
    // Wide enough for the longest page number of the document in the user's language, so
    // that the label neither clips nor jumps as the pages turn.
    const QString longest = tr("Page %1 of %2").arg(pageCount_).arg(pageCount_);
    const QMargins m = lbPage->contentsMargins();
    const int width = lbPage->fontMetrics().horizontalAdvance(longest) + m.left() + m.right() + 4;
    if (lbPage->minimumWidth() != width) {
        lbPage->setFixedWidth(width);
        // The menu bar lays its corner out again only when it is given the widget anew.
        MainMenu1->setCornerWidget(lbPage, Qt::TopRightCorner);
    }
}

bool TFormPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (scroll_ != nullptr && watched == scroll_->viewport() && event->type() == QEvent::Resize &&
        zoom_ != zmActualSize && document_) {
        LayoutPage();
    }
    return QDialog::eventFilter(watched, event);
}
