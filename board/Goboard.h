#pragma once
// The board view: a widget that shows the position of its own move list after a chosen
// move number, with stones, move numbers, marks, labels and coordinates, and that turns
// clicks and scroll bar movements into points and positions.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "engine/Diagram.h"
#include "engine/MngMove.h"
#include "engine/movelist.h"

class QPainter;

// Maps "ＭＳ ゴシック" to IPA Gothic and "Courier New" to Liberation Mono. Call once at
// start-up, after the application object exists; further calls change nothing.
void InstallFontSubstitutions();

// Colours are 24-bit integers: red in the low byte, then green, then blue.
QColor ColorFromInt(int color);

// The text of a point's label as drawn on a board or a printed figure: at most its first
// 256 bytes (never half a double-byte character). Far more than a board can show; a
// label of megabytes would otherwise be laid out in full at every paint.
QString DrawnLabelText(const std::string& cp932);

// Styles of the move numbers, as a set of bits.
enum TFontStyleBit : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

// The colour code whose turn it is after the move moveno of list (at 0 after the last setup
// entry): black after anything but black; under pair go the turn runs 1, 2, 3, 4.
int NextTurnAfter(const TMoveList& list, int moveno, bool pairGo);

// A click on a point: the board column and row, what the point holds (phase: -1 a stone,
// else its mark), and the owner's answer (newphase, 0 on entry).
using TGoBoardMouseEvent =
    std::function<void(Qt::MouseButton button, int cx, int cy, int phase, int& newphase)>;
using TGoBoardMouseMoveEvent = std::function<void(int cx, int cy)>;

class TGoBoard;
using TGoBoardNotifyEvent = std::function<void(TGoBoard& sender)>;

// The scroll handler of a scroll bar: called with the new position when the user moves
// the bar (arrows, page, drag, wheel, keys), not when a program sets its value. A bar has
// at most one; binding a bar to a board chains the board's handler in front of it.
using TScrollHandler = std::function<void(QScrollBar* bar, int position)>;
void SetScrollHandler(QScrollBar* bar, TScrollHandler handler);
TScrollHandler GetScrollHandler(QScrollBar* bar);

// The diameter of a stone drawn on a point of cellSize pixels: a little less than the
// point, so that neighbouring stones keep a small gap.
int StoneDiameter(int cellSize);

// Where the board lies in a control of a given size.
struct TBoardLayout {
    int Width = 0;  // the control's size and board size it was made for
    int Height = 0;
    int BoardSize = 0;
    int Band = 0;         // pixels kept left of and below the board for coordinates
    int Side = 0;         // side of the board square, a multiple of 19
    QRect BoardRect;      // the board square in control pixels
    double Pitch = 1.0;   // Side / board size: the distance of two lines
    int CellSize = 0;     // whole pixels per point
    int LabelPixels = 0;  // height of the coordinate labels
};

// The layout of a board of boardSize points in a width x height control; Side 0 when the
// control is smaller than one pixel.
TBoardLayout CalcBoardLayout(int width, int height, int boardSize, bool printCoordinate);

class TGoBoard : public QWidget {
    Q_OBJECT

public:
    explicit TGoBoard(QWidget* parent = nullptr);
    ~TGoBoard() override;

    // Display settings: plain values, read at the next paint.
    int BoardColor = 33023;  // board face without a board picture; label background
    int BackColor = 32768;   // around the board; AutoBackColor: see SurroundColor
    static constexpr int AutoBackColor = -1;
    QString NumFontName;     // "ＭＳ ゴシック"
    TFontStyles NumFontStyle = 0;
    double NumFontHeightR = 1.0;  // factor on the height of move numbers
    bool PrintCoordinate = false;
    bool PairGoFlag = false;  // the turn runs through all four colour codes
    bool ReadOnly = false;    // clicks are ignored
    // "JP": full-width coordinate labels in "ＭＳ ゴシック"; anything else: Latin labels in
    // "Courier New".
    std::string LangCode = "JP";

    // Raised for a click on a point of the board unless ReadOnly; the answer newphase 1
    // frames the point, 2 shows a tentative stone with a question mark, 3 plays NextTurn
    // there as the new last move.
    TGoBoardMouseEvent OnMouseDown;
    // Raised with the board point under the mouse.
    TGoBoardMouseMoveEvent OnMouseMove;
    // Raised after every change of the shown position.
    TGoBoardNotifyEvent OnScroll;

    // When set, builds the shown position of move n of list in place of a plain Replay
    // (figures of the record, tried moves); marks and change tracking stay the board's.
    std::function<void(TMngMove& cells, const TMoveList& list, int n)> Replayer;
    // When set, the points outside this area are drawn faded (a diagram's bounds). Call
    // update() after changing it.
    std::optional<TBoardArea> ShownArea;

    // 2..19. A change empties the move list and the position (captured counts stay), shows
    // move 0 without raising OnScroll, and lays the board out anew.
    int BoardSize() const { return cells_.Size(); }
    void SetBoardSize(int size);
    // Move 0, empty move list, empty position.
    void ResetBoard();

    TMngMove& Cells() { return cells_; }
    const TMngMove& Cells() const { return cells_; }
    TMoveList& MoveList() { return moveList_; }
    const TMoveList& MoveList() const { return moveList_; }
    int CurrentMoveno() const { return currentMoveno_; }
    int LastMoveno() const { return moveList_.LastMoveno(); }
    int FirstMoveno() const { return moveList_.FirstMoveno(); }
    // The colour code to move after the shown move, and after the last move of the list.
    int NextTurn() const;
    int NextTurn2() const;

    // Shows the position after move n (clamped to 0..LastMoveno), marks the last move,
    // repaints the points that changed, sets the bound scroll bar, raises OnScroll.
    void GotoMoveno(int n);

    // The bound scroll bar; binding takes over its scroll handler and calls it after the
    // board has moved. Unbinding (nullptr) leaves the bar's handler as it is.
    QScrollBar* ScrollMoveno() const { return scrollMoveno_; }
    void SetScrollMoveno(QScrollBar* bar);

    // The folder of the board images, shared by every board ("/" at the end).
    static QString ImageFolder();
    // Takes a new image folder: reads its pictures and repaints everything. A folder equal
    // to the current one changes nothing.
    void SetImageFolder(const QString& path);
    // "ShowDebug.bmp" is in the image folder: the cell size and stone image size are shown.
    bool ShowDebug() const { return showDebug_; }

    // Lays the board out for the control's present size (nothing below 1 pixel).
    void CalcLayout();
    const TBoardLayout& Layout() const { return layout_; }
    QRect BoardRect() const { return layout_.BoardRect; }
    QRect CellRect() const { return QRect(0, 0, layout_.CellSize, layout_.CellSize); }
    // The size of the stone pictures the stones are scaled from; 0 for the plain disks.
    int StoneImageSize() const { return stoneImageSize_; }

    // The coordinate labels of the view's columns (h, left to right) and rows (v, top to
    // bottom) for the present language, board size, row numbering, turn and mirrors.
    void CoordinateLabels(QStringList& h, QStringList& v) const;

    // The board point at control pixel (px, py), after the view's turn and mirrors; true
    // when the pixel lies on the board.
    bool PointAt(int px, int py, int& x, int& y) const;
    // Requests a repaint of the area of every point whose Changed flag is set.
    void InvalidateChangedCells();

    // Paints grid, coordinates and the points that meet region onto painter, whose device
    // has the control's size. The widget paints into the window's backing store with this;
    // a program may paint an image of the board with it.
    void PaintBoard(QPainter& painter, const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // What the grid picture was drawn for; another key makes it stale.
    struct TGridKey {
        int Angle = -1;
        int Mirror = -1;
        int Rows = -1;
        std::string LangCode;
        bool operator==(const TGridKey& o) const
        {
            return Angle == o.Angle && Mirror == o.Mirror && Rows == o.Rows &&
                   LangCode == o.LangCode;
        }
    };

    void EnsureWorkPictures(qreal ratio);
    void MakeStonePictures();
    void DrawGrid();
    void DrawCells(QPainter& painter, const QRegion& region);
    QRect PointRect(int vx, int vy) const;
    QFont LabelFont(int pixelHeight) const;
    // text centred in r; with a background, on a box of it (on a board picture, of the
    // wood under the box).
    void DrawCentredText(QPainter& painter, const QRect& r, const QString& text,
                         const QColor* background);
    // A move number centred in r, made narrower and then smaller until it fits its stone.
    void DrawNumber(QPainter& painter, const QRect& r, const QString& text);
    // The last move's mark on a stone without a number: a red ring in the middle of r.
    void DrawLastMoveRing(QPainter& painter, const QRect& r, int stoneColor);
    // The coordinate labels in the band around the board; painter at the first point.
    void DrawCoordinates(QPainter& painter);
    QColor CoordinateColor() const;
    // The colour around the board: BackColor, or with AutoBackColor the window's own colour
    // tinted with the wood of the board picture (plain without one).
    QColor SurroundColor() const;

    TMoveList moveList_;
    TMngMove cells_;
    int currentMoveno_ = 0;
    QPointer<QScrollBar> scrollMoveno_;
    bool showDebug_ = false;

    TBoardLayout layout_;
    bool workPictures_ = false;  // made by the first paint
    qreal ratio_ = 1.0;          // device pixels per control pixel of the pictures
    int imagesGeneration_ = -1;  // the shared images the stone pictures were made from
    bool gridStale_ = true;
    TGridKey gridKey_;
    QImage grid_;
    QImage boardFace_;  // the board picture at the board's size; null without pictures
    QImage stones_[3];  // 1 black, 2 white: the stone with its mask as alpha
    int stoneImageSize_ = 0;
};
