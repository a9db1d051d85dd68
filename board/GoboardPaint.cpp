// The board view's layout and painting: the grid picture (board face, lines, coordinates,
// star points), the stone pictures of the present cell size, and the points drawn over
// them, painted into the window's backing store.
#include "board/Goboard.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/UsrUtils.h"
#include "board/BoardImages.h"

namespace {

const int StarFactor = 3;

// The coordinate labels grow with the board, within sizes that stay readable and fit their
// band: a board square of about a pixels gets labels of LabelPixels(a) pixels in a band of
// CoordinateBand(a) pixels left of and below it.
int LabelPixels(int a)
{
    return std::clamp(a / 28, 12, 30);
}

int CoordinateBand(int a)
{
    return LabelPixels(a) * 13 / 10 + 4;
}

// A number of this many pixels on a stone of cellSize pixels may take at most this width.
int NumberWidth(int cellSize)
{
    return std::max(1, cellSize * 86 / 100);
}

// Round half to even, as the layout arithmetic wants it.
int RoundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

const QColor Red(255, 0, 0);
const QColor Navy(0, 0, 128);
const QColor LastMoveOnBlack(255, 90, 90);
const QColor LastMoveOnWhite(225, 0, 0);

// At most count bytes from the start of text, never half of a double-byte character.
std::string LeadingBytes(const std::string& text, size_t count)
{
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + (IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > count || next > text.size()) {
            break;
        }
        end = next;
    }
    return text.substr(0, end);
}

QString LabelText(const std::string& cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

}  // namespace

QString DrawnLabelText(const std::string& cp932)
{
    constexpr size_t MaxDrawnLabelBytes = 256;
    return LabelText(cp932.size() <= MaxDrawnLabelBytes ? cp932
                                                        : LeadingBytes(cp932, MaxDrawnLabelBytes));
}

namespace {

// The column and row labels, two bytes per line in board order (the letter I skipped).
void CoordinateTexts(const std::string& langCode, std::string& columns, std::string& rows)
{
    if (langCode == "JP") {
        columns = Utf8ToCp932("ＡＢＣＤＥＦＧＨＪＫＬＭＮＯＰＱＲＳＴ");
        rows = Utf8ToCp932("１２３４５６７８９10111213141516171819");
    } else {
        columns = "A B C D E F G H J K L M N O P Q R S T ";
        rows = " 1 2 3 4 5 6 7 8 910111213141516171819";
    }
}

}  // namespace

void InstallFontSubstitutions()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QColor ColorFromInt(int color)
{
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

TBoardLayout CalcBoardLayout(int width, int height, int boardSize, bool printCoordinate)
{
    TBoardLayout l;
    l.Width = width;
    l.Height = height;
    l.BoardSize = std::clamp(boardSize, 1, MaxBoardSize);
    if (width < 1 || height < 1) {
        return l;
    }
    const int s = MinInt(width, height);
    const int a = s * 98 / 100;  // Trunc(s * 0.98) without rounding error
    l.Band = printCoordinate ? CoordinateBand(a) : 0;
    l.LabelPixels = LabelPixels(a);
    // The largest multiple of 19 that fits, whatever the board size.
    l.Side = std::max(0, (a - l.Band) - (a - l.Band) % 19);
    l.BoardRect = QRect(l.Band + (width - l.Side - l.Band) / 2, (height - l.Side - l.Band) / 2,
                        l.Side, l.Side);
    l.Pitch = static_cast<double>(l.Side) / l.BoardSize;
    l.CellSize = l.Side / l.BoardSize;
    return l;
}

void TGoBoard::CalcLayout()
{
    if (width() < 1 || height() < 1) {
        return;
    }
    layout_ = CalcBoardLayout(width(), height(), BoardSize(), PrintCoordinate);
    gridStale_ = true;
    if (!workPictures_) {
        return;
    }
    const QSize device(qRound(width() * ratio_), qRound(height() * ratio_));
    grid_ = QImage(device, QImage::Format_RGB32);
    grid_.setDevicePixelRatio(ratio_);
    MakeStonePictures();
}

void TGoBoard::EnsureWorkPictures(qreal ratio)
{
    TBoardImages& images = TBoardImages::Shared();
    if (!workPictures_ || ratio != ratio_) {
        images.Load();
        workPictures_ = true;
        ratio_ = ratio;
        CalcLayout();
        return;
    }
    if (layout_.Width != width() || layout_.Height != height() ||
        layout_.BoardSize != BoardSize() || (layout_.Band > 0) != PrintCoordinate) {
        CalcLayout();
    } else if (imagesGeneration_ != images.Generation()) {
        MakeStonePictures();
        gridStale_ = true;
    }
}

int StoneDiameter(int cellSize)
{
    return cellSize < 4 ? cellSize : cellSize - std::max(1, (cellSize + 8) / 16);
}

// The two stone pictures for the present cell size: each is the stone with its mask as
// alpha, so that drawing it equals the mask combined by AND followed by the stone by OR,
// with the edge blended. The stone is a little smaller than its point and centred in it,
// so that neighbours do not touch.
void TGoBoard::MakeStonePictures()
{
    const TBoardImages& images = TBoardImages::Shared();
    imagesGeneration_ = images.Generation();
    stoneImageSize_ = 0;
    const int e = layout_.CellSize;
    const int device = std::max(1, qRound(e * ratio_));
    const int stone = std::max(1, qRound(StoneDiameter(e) * ratio_));
    const int inset = (device - stone) / 2;
    for (int s = 1; s <= 2; ++s) {
        stones_[s] = QImage(device, device, QImage::Format_ARGB32_Premultiplied);
        stones_[s].fill(Qt::transparent);
    }
    if (e < 1) {
        return;
    }
    bool drawn = false;
    if (images.UseImages()) {
        // Sharp at any device pixel ratio: the size is chosen for the device pixels.
        const int g = images.ChooseSize(stone);
        if (g > 0) {
            for (int s = 1; s <= 2; ++s) {
                QImage sprite = images.Sprite(g, s);
                if (sprite.width() != stone) {
                    sprite = sprite.scaled(stone, stone, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
                }
                QPainter painter(&stones_[s]);
                painter.drawImage(QPoint(inset, inset), sprite);
            }
            stoneImageSize_ = g;
            drawn = true;
        }
        // A folder without usable stone pictures: the plain disks.
    }
    for (int s = 1; s <= 2 && !drawn; ++s) {
        QPainter painter(&stones_[s]);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, ratio_));
        painter.setBrush(s == 2 ? Qt::white : Qt::black);
        painter.drawEllipse(
            QRectF(inset + 0.5 * ratio_, inset + 0.5 * ratio_, stone - ratio_, stone - ratio_));
    }
    for (int s = 1; s <= 2; ++s) {
        stones_[s].setDevicePixelRatio(ratio_);
    }
}

QFont TGoBoard::LabelFont(int pixelHeight) const
{
    QFont font(LangCode == "JP" ? QString::fromUtf8("ＭＳ ゴシック")
                                : QStringLiteral("Courier New"));
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(true);
    return font;
}

void TGoBoard::DrawGrid()
{
    const TBoardImages& images = TBoardImages::Shared();
    const int size = BoardSize();
    const int side = layout_.Side;
    gridKey_ = TGridKey{cells_.MapAngle, cells_.MapMirror, cells_.RowNumbering, LangCode};
    // The board face alone, also the background of labels on empty points.
    boardFace_ = QImage();
    if (images.UseImages() && !images.Board().isNull() && side > 0) {
        const int device = std::max(1, qRound(side * ratio_));
        boardFace_ =
            images.Board().scaled(device, device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        boardFace_.setDevicePixelRatio(ratio_);
    }
    grid_.fill(SurroundColor());
    QPainter painter(&grid_);
    painter.translate(layout_.BoardRect.topLeft());
    if (!boardFace_.isNull()) {
        painter.drawImage(QPoint(0, 0), boardFace_);
    } else {
        painter.fillRect(QRect(0, 0, side, side), ColorFromInt(BoardColor));
    }
    if (side < 1) {
        return;
    }
    // Lines at Trunc(n * p) from the first intersection, p = side / size.
    auto at = [side, size](int n) { return n * side / size; };
    const int half = side / (2 * size);
    const int length = at(size - 1);
    painter.translate(half, half);

    for (int n = size - 1; n >= 0; --n) {
        const int x = at(n);
        painter.fillRect(QRect(x, 0, 1, length + 1), Qt::black);
    }
    for (int n = size - 1; n >= 0; --n) {
        const int y = at(n);
        painter.fillRect(QRect(0, y, length + 1, 1), Qt::black);
    }
    if (PrintCoordinate) {
        DrawCoordinates(painter);
    }

    // Star points are symmetric, so they need no turning.
    std::vector<std::pair<int, int>> stars;
    if (size == 9) {
        stars.push_back({5, 5});
    } else if (size == 13 || size == 19) {
        for (int a : {4, 10, 16}) {
            for (int b : {4, 10, 16}) {
                if (a <= size && b <= size) {
                    stars.push_back({a, b});
                }
            }
        }
        if (size == 13) {
            stars.push_back({7, 7});
        }
    }
    const int r = RoundEven(StarFactor * layout_.Pitch * 0.04);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const auto& star : stars) {
        const int cx = at(star.first - 1);
        const int cy = at(star.second - 1);
        painter.drawEllipse(QRectF(cx - r, cy - r, 2 * r + 1, 2 * r + 1));
    }
}

QColor TGoBoard::SurroundColor() const
{
    if (BackColor != AutoBackColor) {
        return ColorFromInt(BackColor);
    }
    const QColor window = palette().color(QPalette::Window);
    if (boardFace_.isNull()) {
        return window;
    }
    // The wood's mean colour, a quarter of it in the window's colour and a shade darker:
    // the board stands on a surface of its own tone.
    const QImage mean = boardFace_.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QColor wood = mean.pixelColor(0, 0);
    auto mix = [](int a, int b) { return (a * 3 + b) / 4; };
    return QColor(mix(window.red(), wood.red()), mix(window.green(), wood.green()),
                  mix(window.blue(), wood.blue()))
        .darker(108);
}

QColor TGoBoard::CoordinateColor() const
{
    // The labels stand on the area around the board: light on a dark one, dark on a light.
    return SurroundColor().lightnessF() < 0.55 ? QColor(255, 255, 235) : QColor(40, 40, 40);
}

void TGoBoard::DrawCoordinates(QPainter& painter)
{
    // painter stands at the first intersection; the labels go into the band left of and
    // below the board square, on the area around the board, centred on their lines.
    const int side = layout_.Side;
    const int size = BoardSize();
    const int half = side / (2 * size);
    const int band = layout_.Band;
    QStringList h;
    QStringList v;
    CoordinateLabels(h, v);
    QFont font = LabelFont(layout_.LabelPixels);
    painter.setFont(font);
    painter.setPen(CoordinateColor());
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetrics metrics(font);
    for (int n = 0; n < size; ++n) {
        const int line = n * side / size;
        const QRect below(line - half, side - half, 2 * half + 1, band);
        painter.drawText(below, Qt::AlignCenter | Qt::TextDontClip, h.value(n).trimmed());
        const QRect left(-half - band, line - metrics.height() / 2, band, metrics.height());
        painter.drawText(left, Qt::AlignCenter | Qt::TextDontClip, v.value(n).trimmed());
    }
}

void TGoBoard::CoordinateLabels(QStringList& h, QStringList& v) const
{
    std::string columns;
    std::string rows;
    CoordinateTexts(LangCode, columns, rows);
    std::string hText;
    std::string vText;
    ArrangeLabels(columns, rows, BoardSize(), cells_.MapAngle, cells_.MapMirror, hText, vText,
                  cells_.RowNumbering);
    h.clear();
    v.clear();
    for (size_t i = 0; i + 1 < hText.size(); i += 2) {
        h << LabelText(hText.substr(i, 2));
    }
    for (size_t i = 0; i + 1 < vText.size(); i += 2) {
        v << LabelText(vText.substr(i, 2));
    }
}

QRect TGoBoard::PointRect(int vx, int vy) const
{
    const int side = layout_.Side;
    const int size = BoardSize();
    return QRect((vx - 1) * side / size, (vy - 1) * side / size, layout_.CellSize,
                 layout_.CellSize);
}

void TGoBoard::DrawCentredText(QPainter& painter, const QRect& r, const QString& text,
                               const QColor* background)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const QPoint topLeft(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2);
    if (background != nullptr) {
        const QRect box(topLeft, QSize(w, h));
        if (!boardFace_.isNull()) {
            // On a board picture the label stands on the wood under it, without the lines.
            const QRect source(qRound(box.x() * ratio_), qRound(box.y() * ratio_),
                               qRound(box.width() * ratio_), qRound(box.height() * ratio_));
            painter.drawImage(box, boardFace_, source);
        } else {
            painter.fillRect(box, *background);
        }
    }
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

void TGoBoard::DrawNumber(QPainter& painter, const QRect& r, const QString& text)
{
    const QFontMetricsF metrics = painter.fontMetrics();
    const double w = metrics.horizontalAdvance(text);
    const double room = NumberWidth(r.width());
    if (w <= room) {
        DrawCentredText(painter, r, text, nullptr);
        return;
    }
    // Three and four digits: narrower letters first, down to two thirds of their width,
    // then a smaller size, so that the number stays inside its stone.
    const double narrow = std::max(room / w, 2.0 / 3.0);
    const double smaller = std::min(1.0, room / (w * narrow));
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * smaller)));
    painter.setFont(font);
    const QFontMetricsF fitted(font);
    const QPointF centre = QRectF(r).center();
    painter.translate(centre);
    painter.scale(narrow, 1.0);
    const double tw = fitted.horizontalAdvance(text);
    painter.drawText(QPointF(-tw / 2, -fitted.height() / 2 + fitted.ascent()), text);
    painter.restore();
}

void TGoBoard::DrawLastMoveRing(QPainter& painter, const QRect& r, int stoneColor)
{
    const double e = r.width();
    const double width = std::max(1.5, e / 12.0);
    const double d = e * 0.44;
    const QRectF ring(r.left() + (e - d) / 2, r.top() + (e - d) / 2, d, d);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(stoneColor == 1   ? LastMoveOnBlack
                        : stoneColor == 2 ? LastMoveOnWhite
                                          : Red,
                        width));
    painter.drawEllipse(ring);
    painter.restore();
}

void TGoBoard::DrawCells(QPainter& painter, const QRegion& region)
{
    const int size = BoardSize();
    const double p = layout_.Pitch;
    const double nh = 0.6 * p * NumFontHeightR;
    const QPoint origin = layout_.BoardRect.topLeft();
    if (layout_.CellSize < 1) {
        return;
    }

    QFont numberFont(NumFontName);
    numberFont.setPixelSize(std::max(1, static_cast<int>(nh)));
    numberFont.setBold(NumFontStyle & fsBold);
    numberFont.setItalic(NumFontStyle & fsItalic);
    numberFont.setUnderline(NumFontStyle & fsUnderline);
    numberFont.setStrikeOut(NumFontStyle & fsStrikeOut);
    const bool jp = LangCode == "JP";

    painter.save();
    painter.setClipRegion(region);
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(numberFont);
    const QColor boardColor = ColorFromInt(BoardColor);

    for (int y = 1; y <= size; ++y) {
        for (int x = 1; x <= size; ++x) {
            int vx = x;
            int vy = y;
            cells_.MapToView(vx, vy);
            const QRect r = PointRect(vx, vy);
            if (!region.intersects(r.translated(origin))) {
                continue;
            }
            const TBoardCell c = cells_.GetCell(x, y);
            const int s = StoneColor(c.Color);
            const bool numbered = s != 0 && c.PrintNo > 0 && static_cast<int>(nh) >= 1;
            if (s != 0) {
                painter.drawImage(r.topLeft(), stones_[s]);
            }

            switch (c.Mark) {
            case 1:
                painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Red);
                painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Red);
                painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Red);
                painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Red);
                break;
            case 2:
                if (static_cast<int>(nh) >= 1) {
                    QFont query = jp ? QFont(QString::fromUtf8("ＭＳ ゴシック"))
                                     : QFont(QStringLiteral("Courier New"));
                    query.setPixelSize(static_cast<int>(nh));
                    query.setBold(true);
                    painter.setFont(query);
                    painter.setPen(Red);
                    DrawCentredText(painter, r, jp ? QString::fromUtf8("？") : QStringLiteral("?"),
                                    nullptr);
                    painter.setFont(numberFont);
                }
                break;
            case 3: {
                // On a numbered stone the number itself turns red (below), so that the
                // marker never hides what it marks; otherwise a red ring on the stone.
                if (numbered) {
                    break;
                }
                DrawLastMoveRing(painter, r, s);
                break;
            }
            default:
                break;
            }

            if (numbered) {
                // The last move's number in red: a light red on black, a deep one on white.
                if (c.Mark == 3) {
                    painter.setPen(s == 1 ? LastMoveOnBlack : LastMoveOnWhite);
                } else {
                    painter.setPen(s == 1 ? Qt::white : Qt::black);
                }
                DrawNumber(painter, r, QString::number(c.PrintNo));
            }

            if (!c.Label.empty() && static_cast<int>(nh * 1.8) >= 1) {
                std::string text = c.Label;
                QColor color;
                if (text.compare(0, 2, "@2") == 0) {
                    text = LeadingBytes(text.substr(2), 2);
                    color = Red;
                } else if (s != 0) {
                    color = s == 1 ? Qt::white : Qt::black;
                } else {
                    color = Navy;
                }
                painter.setFont(LabelFont(static_cast<int>(nh * 1.8)));
                painter.setPen(color);
                if (!text.empty()) {
                    DrawCentredText(painter, r, DrawnLabelText(text),
                                    s == 0 ? &boardColor : nullptr);
                }
                painter.setFont(numberFont);
            }
        }
    }
    painter.restore();
}

void TGoBoard::PaintBoard(QPainter& painter, const QRegion& region)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    EnsureWorkPictures(ratio);
    if (grid_.isNull()) {
        return;
    }
    if (!(gridKey_ == TGridKey{cells_.MapAngle, cells_.MapMirror, cells_.RowNumbering, LangCode})) {
        gridStale_ = true;
    }
    if (gridStale_) {
        gridStale_ = false;
        DrawGrid();
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region) {
        const QRect source(qRound(r.x() * ratio_), qRound(r.y() * ratio_),
                           qRound(r.width() * ratio_), qRound(r.height() * ratio_));
        painter.drawImage(r, grid_, source);
    }
    painter.restore();
    DrawCells(painter, region);
    if (ShownArea) {
        // Everything outside the diagram's area under a veil of the board's light.
        const TBoardArea a = ClampArea(*ShownArea, BoardSize());
        int x1 = a.Left;
        int y1 = a.Top;
        int x2 = a.Right;
        int y2 = a.Bottom;
        cells_.MapToView(x1, y1);
        cells_.MapToView(x2, y2);
        const QRect first = PointRect(std::min(x1, x2), std::min(y1, y2));
        const QRect last = PointRect(std::max(x1, x2), std::max(y1, y2));
        const QRect shown =
            QRect(first.topLeft(), last.bottomRight()).translated(layout_.BoardRect.topLeft());
        const QRegion veil = QRegion(layout_.BoardRect).subtracted(shown).intersected(region);
        painter.save();
        painter.setClipRegion(veil);
        painter.fillRect(layout_.BoardRect, QColor(255, 255, 255, 150));
        painter.restore();
    }
}

void TGoBoard::paintEvent(QPaintEvent* event)
{
    EnsureWorkPictures(devicePixelRatioF());
    if (grid_.isNull()) {
        return;
    }
    // The window's backing store already buffers the paint: the board is drawn into it
    // directly, the grid copied under the stones, with no picture of its own between.
    QPainter painter(this);
    PaintBoard(painter, event->region());
    if (showDebug_) {
        painter.setPen(Qt::black);
        painter.drawText(QPoint(0, painter.fontMetrics().ascent()),
                         QString::asprintf("%d,%d", layout_.CellSize, stoneImageSize_));
    }
}

void TGoBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (workPictures_) {
        update();
        CalcLayout();
    }
}

void TGoBoard::InvalidateChangedCells()
{
    const int size = BoardSize();
    const QPoint origin = layout_.BoardRect.topLeft();
    // Only cells that can have changed are visited, not every point.
    cells_.ForEachChanged([&](int x, int y) {
        if (x > size || y > size) {
            return;
        }
        const TBoardCell c = cells_.GetCell(x, y);
        int vx = x;
        int vy = y;
        cells_.MapToView(vx, vy);
        const QRect r = PointRect(vx, vy).translated(origin);
        QRect area(r.left() - 2, r.top() - 2, layout_.CellSize + 4, layout_.CellSize + 4);
        if (!c.Label.empty() || !c.Snapshot.Label.empty()) {
            // A label and its background may be wider and a little higher than its
            // point: repaint the whole line of points around it.
            const int margin = layout_.CellSize / 4 + 2;
            area = QRect(0, r.top() - margin, width(), layout_.CellSize + 2 * margin);
        }
        update(area);
    });
}
