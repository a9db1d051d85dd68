// The board view's properties, mouse input, navigation by move number and the binding of
// a scroll bar. Layout and painting are in GoboardPaint.cpp.
#include "board/Goboard.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "board/BoardImages.h"

// Turns clicks and scroll bar moves into points and move numbers, and keeps the cells, the move
// list and the current move number in step. The user's bar moves reach GotoMoveno through a
// handler stored on the bar; clicks go through PointAt to the owner's callback, whose answer
// either marks the point or plays a move. GotoMoveno rebuilds the cells, requests repaints of the
// changed ones, then updates the bar and notifies the owner. Pictures and layout are made at the
// first paint, so code that depends on them tests workPictures_.
int NextTurnAfter(const TMoveList& list, int moveno, bool pairGo)
{
    const TMoveInfo m = list.GetMove(moveno);
    int next = 1;
    switch (m.Color) {
    case 1:
        next = 2;
        break;
    case 2:
        next = 3;
        break;
    case 3:
        next = 4;
        break;
    // Code 4 closes the pair go cycle here; any other value, such as 0, also gives 1.
    default:
        next = 1;
        break;
    }
    return pairGo ? next : StoneColor(next);
}

// ---------------------------------------------------------------------------------------
// Scroll handlers of scroll bars.

namespace {

// Holds a bar's scroll handler as a child of the bar, so that it lives as long as the bar.
class TScrollHandlerHolder : public QObject {
public:
    explicit TScrollHandlerHolder(QScrollBar* bar) : QObject(bar)
    {
        setObjectName(QStringLiteral("TScrollHandlerHolder"));
        // actionTriggered comes with every move the user makes, with the new position
        // already in sliderPosition, and never for a value set by a program.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int) {
            if (Handler) {
                TScrollHandler handler = Handler;  // the handler may replace itself
                handler(bar, bar->sliderPosition());
            }
        });
    }

    TScrollHandler Handler;
};

TScrollHandlerHolder* FindHolder(QScrollBar* bar)
{
    for (QObject* child : bar->children()) {
        // The holder has no Q_OBJECT macro, so qobject_cast could not pick it out among the bar's
        // children.
        if (auto* holder = dynamic_cast<TScrollHandlerHolder*>(child)) {
            return holder;
        }
    }
    return nullptr;
}

}  // namespace

void SetScrollHandler(QScrollBar* bar, TScrollHandler handler)
{
    if (bar == nullptr) {
        return;
    }
    TScrollHandlerHolder* holder = FindHolder(bar);
    if (holder == nullptr) {
        holder = new TScrollHandlerHolder(bar);
    }
    // An existing holder is reused, so the new handler replaces the old one and the signal stays
    // connected once. An empty handler switches the bar's reaction off.
    holder->Handler = std::move(handler);
}

TScrollHandler GetScrollHandler(QScrollBar* bar)
{
    TScrollHandlerHolder* holder = bar ? FindHolder(bar) : nullptr;
    return holder ? holder->Handler : TScrollHandler();
}

// ---------------------------------------------------------------------------------------
// The board.

TGoBoard::TGoBoard(QWidget* parent) : QWidget(parent)
{
    InstallFontSubstitutions();
    NumFontName = QString::fromUtf8("ＭＳ ゴシック");
    // The folder is shared by all boards, so the default must not overwrite one that is already
    // set.
    if (TBoardImages::Shared().Folder().isEmpty()) {
        TBoardImages::Shared().SetFolder(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/images/"));
    }
    // The board paints every pixel itself, from its grid picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt sends move events only while a button is held down.
    setMouseTracking(true);
    ResetBoard();
}

TGoBoard::~TGoBoard() = default;

void TGoBoard::ResetBoard()
{
    currentMoveno_ = 0;
    moveList_.Clear();
    cells_.Clear();
}

void TGoBoard::SetBoardSize(int size)
{
    size = std::clamp(size, 2, MaxBoardSize);
    // Setting the present size again keeps the moves and the position.
    if (size == cells_.Size()) {
        return;
    }
    cells_.SetSize(size);
    moveList_.Clear();
    currentMoveno_ = 0;
    cells_.ResetCells(rcColor | rcMoveno | rcMark | rcLabel | rcSnapshot | rcUnchanged);
    if (workPictures_) {
        CalcLayout();
        update();
    }
}

int TGoBoard::NextTurn() const
{
    return NextTurnAfter(moveList_, currentMoveno_, PairGoFlag);
}

int TGoBoard::NextTurn2() const
{
    return NextTurnAfter(moveList_, moveList_.LastMoveno(), PairGoFlag);
}

void TGoBoard::GotoMoveno(int n)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 30
    // moves, 50 becomes 30 and -4 becomes 0.
    n = std::clamp(n, 0, std::max(0, LastMoveno()));
    currentMoveno_ = n;
    cells_.ResetCells(rcSnapshot);
    cells_.ResetCells(rcMark | rcCompare);
    if (Replayer) {
        Replayer(cells_, moveList_, n);
    } else {
        cells_.Replay(moveList_, n);
    }
    cells_.ResetCells(rcCompare);
    if (n > 0) {
        const TMoveInfo m = moveList_.GetMove(n);
        if (m.X >= 1 && m.X <= BoardSize()) {
            TBoardCell c = cells_.GetCell(m.X, m.Y);
            // The mark is set after the compare step, so Changed has to be set by hand or the
            // point might not be repainted.
            c.Mark = 3;
            c.Changed = true;
            cells_.SetCell(m.X, m.Y, c);
        }
    }
    if (workPictures_) {
        InvalidateChangedCells();
    }
    if (scrollMoveno_) {
        // The range goes first because the bar clamps its value: with a range still at 0..30, a
        // new move 31 would show as 30.
        scrollMoveno_->setRange(0, LastMoveno());
        scrollMoveno_->setValue(n);
    }
    if (OnScroll) {
        OnScroll(*this);
    }
}

void TGoBoard::SetScrollMoveno(QScrollBar* bar)
{
    if (bar != nullptr && bar == scrollMoveno_) {
        return;  // already bound: chaining the board twice would move it twice
    }
    scrollMoveno_ = bar;
    if (bar == nullptr) {
        return;
    }
    TScrollHandler saved = GetScrollHandler(bar);
    // The bar can outlive the board; the handler then skips the board and still calls the saved
    // one.
    QPointer<TGoBoard> board(this);
    SetScrollHandler(bar, [board, saved](QScrollBar* b, int position) {
        if (board) {
            board->GotoMoveno(position);
        }
        if (saved) {
            saved(b, position);
        }
    });
}

QString TGoBoard::ImageFolder()
{
    return TBoardImages::Shared().Folder();
}

void TGoBoard::SetImageFolder(const QString& path)
{
    if (!TBoardImages::Shared().SetFolder(path)) {
        return;
    }
    showDebug_ = !FindFileNoCase(ImageFolder(), QStringLiteral("ShowDebug.bmp")).isEmpty();
    // Makes the next paint load the images and build the grid and stones again.
    workPictures_ = false;
    grid_ = QImage();
    for (QImage& stone : stones_) {
        stone = QImage();
    }
    update();
}

bool TGoBoard::PointAt(int px, int py, int& x, int& y) const
{
    double p = layout_.Pitch;
    // A control too small for a board has Side 0 and thus Pitch 0, which would divide by zero
    // below.
    if (p <= 0) {
        p = 1.0;
    }
    // Adding one pitch makes points count from 1 and keeps pixels just left of the board at 0.
    // With pitch 30 and left edge 10, pixels 10 to 39 give 1, 40 gives 2 and 5 gives 0.
    x = static_cast<int>((px + p - layout_.BoardRect.left()) / p);
    y = static_cast<int>((py + p - layout_.BoardRect.top()) / p);
    // Tested in view coordinates, before the turn and mirrors are undone; x and y are written even
    // when the result is false.
    const bool inside = x >= 1 && x <= BoardSize() && y >= 1 && y <= BoardSize();
    cells_.MapFromView(x, y);
    return inside;
}

void TGoBoard::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    int cx = 0;
    int cy = 0;
    const QPoint at = event->position().toPoint();
    if (!OnMouseDown || ReadOnly || !PointAt(at.x(), at.y(), cx, cy)) {
        return;
    }
    TBoardCell c = cells_.GetCell(cx, cy);
    int phase = c.Mark;
    // A tentative stone has both a colour and mark 2, so it is reported as 2 and not as a stone.
    // The last move, with mark 3, is reported as -1.
    if (phase != 2 && c.Color != 0) {
        phase = -1;
    }
    int newphase = 0;
    OnMouseDown(button, cx, cy, phase, newphase);
    if (newphase == 1 || newphase == 2) {
        cells_.ResetCells(rcSnapshot);
        cells_.ResetCells(rcMark | rcCompare);
        // Read again, since the callback and the resets may have changed the cell.
        c = cells_.GetCell(cx, cy);
        if (newphase == 2) {
            c.Color = NextTurn();
        }
        c.Mark = newphase;
        c.Changed = true;
        cells_.SetCell(cx, cy, c);
        cells_.ResetCells(rcCompare);
        InvalidateChangedCells();
    } else if (newphase == 3 && LastMoveno() < std::numeric_limits<int>::max()) {
        // (After the largest move number no move can be added.)
        moveList_.SetMove(LastMoveno() + 1, MakeMove(cx, cy, NextTurn(), 0, 0));
        // Rebuilds the position with the new move, extends the bound bar's range and raises
        // OnScroll.
        GotoMoveno(moveList_.LastMoveno());
    }
}

void TGoBoard::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    int cx = 0;
    int cy = 0;
    const QPoint at = event->position().toPoint();
    // Raised for each mouse move on the board, so the same point can be reported repeatedly;
    // positions off the board raise nothing.
    if (OnMouseMove && PointAt(at.x(), at.y(), cx, cy)) {
        OnMouseMove(cx, cy);
    }
}
