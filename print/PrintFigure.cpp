#include "print/PrintFigure.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "engine/PointNames.h"

namespace {

const QString FigureFontFamily = QStringLiteral("Courier New");

// Boards below this size are laid out on its grid (see FigureLayout).
constexpr int SmallestLaidOutSize = 4;

int Trunc(double value)
{
    return static_cast<int>(value);
}

// The page of an overlap entry, or a page number itself, for searching entries by page.
int PageOf(const TOverlapEntry& e)
{
    return e.Page;
}
int PageOf(int page)
{
    return page;
}

int LimitSize(int size)
{
    return std::clamp(size, 2, MaxBoardSize);
}

// The left edge, width and spacing of the grid of a board size by the general rules.
void GridOf(int size, int& left, int& width, double& spacing)
{
    left = Trunc((5000.0 / (size + 1)) * 2);
    width = Trunc(5000 - 1.85 * left);
    spacing = static_cast<double>(width) / (size - 1);
}

}  // namespace

TFigureLayout FigureLayout(int size, int top)
{
    TFigureLayout l;
    l.Size = LimitSize(size);
    // A 2 x 2 board would get a negative grid and a 3 x 3 board one of 375 units; they take
    // the spacing of a 4 x 4 board and a grid of their own number of lines.
    int laidOut = std::max(l.Size, SmallestLaidOutSize);
    int laidOutWidth = 0;
    GridOf(laidOut, l.GridLeft, laidOutWidth, l.Spacing);
    l.StoneSize = Trunc(l.Spacing);
    l.GridTop = top + Trunc(1.5 * l.Spacing);
    l.LineLength = Trunc((l.Size - 1) * l.Spacing);
    l.GridWidth = l.Size == laidOut ? laidOutWidth : l.LineLength;
    l.FontHeight = Trunc(0.6 * l.StoneSize);
    l.OverlapSpacing = laidOutWidth / 18.0;
    l.OverlapStoneSize = Trunc(l.OverlapSpacing);
    l.OverlapTop = l.GridTop + l.LineLength + Trunc(0.5 * l.StoneSize) + 150;
    return l;
}

std::vector<std::pair<int, int>> StarPoints(int size)
{
    switch (size) {
    case 9:
        return {{5, 5}};
    case 13:
        return {{4, 4}, {10, 4}, {7, 7}, {4, 10}, {10, 10}};
    case 19: {
        std::vector<std::pair<int, int>> points;
        for (int y : {4, 10, 16}) {
            for (int x : {4, 10, 16}) {
                points.emplace_back(x, y);
            }
        }
        return points;
    }
    default:
        return {};
    }
}

std::string CoordinatesText(const TMngMove& position, int x, int y)
{
    return "at " + PointName(position, x, y);
}

// ---------------------------------------------------------------------------------------
// The figure as data.

TPrintFigure::TPrintFigure(int boardSize)
{
    PrintPosition.SetSize(LimitSize(boardSize));
}

void TPrintFigure::BuildFigure(int firstMove, int lastMove)
{
    OverlapList.Clear();
    OverlapLeftOut = 0;
    PrintPosition.Replay(MoveCopy, firstMove - 1);
    // Stones that stood before the figure carry no number; labels stay.
    PrintPosition.ResetCells(rcMoveno);
    // Only the numbers the list holds are visited: a record whose last move is numbered
    // two billion has no two billion numbers to walk, and no counter can wrap at the end.
    const TMoveList::TMoves& moves = MoveCopy.Moves();
    for (auto it = MoveCopy.MovesFrom(firstMove); it != moves.end() && it->Moveno <= lastMove;
         ++it) {
        const int n = it->Moveno;
        const TMoveInfo& m = *it;
        if (m.X < 1) {
            continue;
        }
        // A pass reads an empty cell off the board, and storing it there is ignored.
        TBoardCell cell = PrintPosition.GetCell(m.X, m.Y);
        if (cell.Color != 0) {
            if (OverlapList.MoveCount() < MaxOverlapEntries) {
                OverlapList.SetMove(-1, m);
            } else {
                ++OverlapLeftOut;
            }
        } else {
            cell.Color = m.Color;
            cell.Moveno = n;
            PrintPosition.SetCell(m.X, m.Y, cell);
        }
    }
}

std::string LeftOutText(int leftOut)
{
    return leftOut == 1 ? std::string("1 more move on a taken point is not listed")
                        : Format("%d more moves on taken points are not listed", leftOut);
}

TOverlapLayout TPrintFigure::LayoutOverlap(int top) const
{
    const TFigureLayout l = FigureLayout(PrintPosition.Size(), top);
    TOverlapLayout result;
    int originY = l.OverlapTop;
    int column = 1;
    int row = 0;
    int page = 1;
    // Starts a new row when column is at the start of one, and a new page when that row
    // would reach past the page; rows never split.
    auto placeRow = [&] {
        if (column % 20 == 1) {
            column = 1;
            ++row;
        }
        if (row * l.OverlapSpacing + originY > page * PageHeight) {
            row = -16;
            originY += PageHeight;
            if (page == 1) {
                originY -= l.GridTop;
            }
            ++page;
        }
    };
    result.LeftOut = OverlapLeftOut;
    for (const TMoveInfo& move : OverlapList.Moves()) {
        const int n = move.Moveno;
        if (move.Color == 0) {
            continue;
        }
        if (static_cast<int>(result.Entries.size()) >= MaxOverlapEntries) {
            ++result.LeftOut;
            continue;
        }
        placeRow();
        TOverlapEntry e;
        e.Move = move;
        e.Move.Moveno = n;
        e.Column = column;
        e.Row = row;
        e.OriginY = originY;
        e.Page = page;
        const TBoardCell occupant = PrintPosition.GetCell(move.X, move.Y);
        if (occupant.Moveno > 0) {
            e.OccupantKind = StoneColor(occupant.Color) == 2 ? skWhiteBracketed : skBlackBracketed;
            e.OccupantNumber = occupant.Moveno;
        } else {
            e.OccupantKind = skCoordinates;
            e.OccupantText = CoordinatesText(PrintPosition, move.X, move.Y);
        }
        result.Entries.push_back(e);
        column += 4;
    }
    if (result.LeftOut > 0) {
        // The note takes a row of its own.
        column = 1;
        placeRow();
        result.NoteRow = row;
        result.NoteOriginY = originY;
        result.NotePage = page;
    }
    result.PageCount = page;
    return result;
}

// ---------------------------------------------------------------------------------------
// Drawing.

QFont CellHeightFont(const QString& family, int cellHeight, bool bold)
{
    // "Courier New" must be mapped before its metrics are measured and kept.
    static const bool substituted = (InstallFontSubstitutions(), true);
    Q_UNUSED(substituted);
    QFont font(family);
    font.setBold(bold);
    // Unhinted, so that extents scale exactly with the size on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    static QHash<QString, double> cellPerPixel;
    const QString key = family + (bold ? QStringLiteral("/b") : QStringLiteral("/r"));
    auto it = cellPerPixel.find(key);
    if (it == cellPerPixel.end()) {
        QFont probe = font;
        probe.setPixelSize(1000);
        QFontMetricsF fm(probe);
        double ratio = fm.height() > 0 ? fm.height() / 1000.0 : 1.0;
        it = cellPerPixel.insert(key, ratio);
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / it.value()))));
    return font;
}

void DrawCentred(QPainter& painter, int x, int y, const QString& text, bool opaque)
{
    const QFontMetrics fm(painter.font());
    const int width = fm.horizontalAdvance(text);
    const int height = fm.height();
    const int left = x - width / 2;
    const int top = y - height / 2;
    if (opaque) {
        painter.fillRect(QRect(left, top, width, height), Qt::white);
    }
    painter.drawText(QPointF(left, top + fm.ascent()), text);
}

void DrawStone(QPainter& painter, int column, int row, int stoneKind, int number,
               const QString& text, const TGridContext& grid)
{
    const bool stone = stoneKind >= 1 && stoneKind <= 6;
    const bool black = stoneKind == 1 || stoneKind == 3 || stoneKind == skBlackBracketed;
    const bool bracketed = stoneKind == skBlackBracketed || stoneKind == skWhiteBracketed;
    const QColor textColor = stone && black ? Qt::white : Qt::black;

    const int d = grid.StoneSize;
    int x = grid.OriginX + Trunc((column - 1) * grid.Spacing) - d / 2;
    const int y = grid.OriginY + Trunc((row - 1) * grid.Spacing) - d / 2;
    if (bracketed) {
        x -= 80;
    }
    const QPen outline = painter.pen();
    if (stone) {
        painter.setBrush(black ? Qt::black : Qt::white);
        painter.drawEllipse(QRect(x, y, d, d));
    }
    const QString shown = number > 0 ? QString::number(number) : text;
    if (shown.isEmpty()) {
        return;
    }
    painter.setFont(CellHeightFont(FigureFontFamily, Trunc(0.6 * d), true));
    painter.setPen(textColor);
    const int width = QFontMetrics(painter.font()).horizontalAdvance(shown);
    const int room = d * 9 / 10;
    if (stone && width > room) {
        // Three and four digits in narrower letters, so that they stay inside the stone.
        painter.save();
        painter.translate(x + d / 2, y + d / 2);
        painter.scale(static_cast<double>(room) / width, 1.0);
        DrawCentred(painter, 0, 0, shown);
        painter.restore();
    } else {
        DrawCentred(painter, x + d / 2, y + d / 2, shown, !stone);
    }
    if (bracketed) {
        painter.setPen(Qt::black);
        DrawCentred(painter, x - 50, y + d / 2, QStringLiteral("["));
        DrawCentred(painter, x + d + 50, y + d / 2, QStringLiteral("]"));
    }
    painter.setPen(outline);
}

int TPrintFigure::DrawFigure(QPainter& painter, int top) const
{
    const TOverlapLayout overlap = LayoutOverlap(top);
    for (int page = 1; page <= overlap.PageCount; ++page) {
        DrawFigurePage(painter, top, overlap, page);
    }
    return overlap.PageCount;
}

int TPrintFigure::DrawFigurePage(QPainter& painter, int top, const TOverlapLayout& overlap,
                                 int page) const
{
    const TFigureLayout l = FigureLayout(PrintPosition.Size(), top);
    const int n = l.Size;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    QPen pen(Qt::black);

    if (page == 1) {
        // Grid and coordinate labels, the labels as the screen draws them for the same turn.
        std::vector<std::string> columnLabels;
        std::vector<std::string> rowLabels;
        LatinViewLabels(PrintPosition, columnLabels, rowLabels);
        painter.setFont(CellHeightFont(FigureFontFamily, l.FontHeight, false));
        for (int k = 1; k <= n; ++k) {
            pen.setWidth(k == 1 || k == n ? 10 : 5);
            painter.setPen(pen);
            const int x = l.ColumnX(k);
            const int y = l.RowY(k);
            painter.drawLine(x, l.GridTop, x, l.GridTop + l.LineLength);
            painter.drawLine(l.GridLeft, y, l.GridLeft + l.LineLength, y);
            const auto k0 = static_cast<size_t>(k - 1);
            DrawCentred(painter, Trunc(l.GridLeft - l.Spacing), y,
                        QString::fromStdString(rowLabels.at(k0)));
            DrawCentred(painter, x, Trunc(l.GridTop - l.Spacing),
                        QString::fromStdString(columnLabels.at(k0)));
        }

        // Star points.
        pen.setWidth(1);
        painter.setPen(pen);
        painter.setBrush(Qt::black);
        for (const auto& [cx, cy] : StarPoints(n)) {
            const int x = l.ColumnX(cx);
            const int y = l.RowY(cy);
            painter.drawEllipse(QRect(x - 30, y - 30, 60, 60));
        }

        // Stones, each at its point as the diagram is turned.
        pen.setWidth(5);
        painter.setPen(pen);
        const TGridContext board = l.Board();
        for (int y = 1; y <= n; ++y) {
            for (int x = 1; x <= n; ++x) {
                const TBoardCell cell = PrintPosition.GetCell(x, y);
                int vx = x;
                int vy = y;
                PrintPosition.MapToView(vx, vy);
                DrawStone(painter, vx, vy, cell.Color, cell.Moveno, DrawnLabelText(cell.Label),
                          board);
            }
        }
    }

    // The overlap list: each played stone beside the stone (or coordinates) on its point.
    // The entries stand in page order, so those of this page are found by halving.
    pen.setWidth(5);
    painter.setPen(pen);
    const auto onPage =
        std::equal_range(overlap.Entries.begin(), overlap.Entries.end(), page,
                         [](const auto& a, const auto& b) { return PageOf(a) < PageOf(b); });
    for (auto it = onPage.first; it != onPage.second; ++it) {
        const TOverlapEntry& e = *it;
        const TGridContext grid{l.GridLeft, e.OriginY, l.OverlapSpacing, l.OverlapStoneSize};
        DrawStone(painter, e.Column, e.Row, e.Move.Color, e.Move.Moveno, QString(), grid);
        DrawStone(painter, e.Column + 2, e.Row, e.OccupantKind, e.OccupantNumber,
                  QString::fromStdString(e.OccupantText), grid);
    }
    if (overlap.LeftOut > 0 && overlap.NotePage == page) {
        // Left-aligned with the played stones of the rows above, on the row's centre line.
        painter.setFont(CellHeightFont(FigureFontFamily, Trunc(0.6 * l.OverlapStoneSize), false));
        painter.setPen(Qt::black);
        const QString note = QString::fromStdString(LeftOutText(overlap.LeftOut));
        const QFontMetrics fm(painter.font());
        const int centreY = overlap.NoteOriginY + Trunc((overlap.NoteRow - 1) * l.OverlapSpacing);
        painter.drawText(
            QPointF(l.GridLeft - l.OverlapStoneSize / 2, centreY - fm.height() / 2 + fm.ascent()),
            note);
    }
    painter.restore();
    return overlap.PageCount;
}
