#include "print/PrintDiagrams.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/UsrUtils.h"
#include "engine/PointNames.h"
#include "print/PrintFigure.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"

namespace {

const QString FontFamily = QStringLiteral("Courier New");

// Logical units of the page model.
constexpr int PageTop = 350;      // where the first figure of a diagram page starts
constexpr int PageBottom = 6800;  // no figure reaches below this
constexpr int GridLeft = 700;     // column 1 of a crop; the row numbers stand left of it
constexpr double Spacing = 120;   // of the points (the game figure's is about 226): two per page
constexpr int TitleHeight = 150;
constexpr int TextHeight = 110;
constexpr int TextWidth = 4200;
constexpr int OverlapPerRow = 5;
constexpr int Gap = 250;  // between two figures
// The score graph: its plot area, and the room of the move numbers under it.
constexpr int GraphLeft = 700;
constexpr int GraphWidth = 3900;
constexpr int GraphHeight = 1500;
constexpr int GraphFoot = 200;

int Trunc(double v)
{
    return static_cast<int>(v);
}

int PageOf(int y)
{
    return y / PageHeight + 1;
}

QFont TextFont()
{
    return CellHeightFont(FontFamily, TextHeight * 9 / 10, false);
}

// A line of text as the lines that fit TextWidth, broken after a blank where there is one.
void WrapLine(const QString& line, const QFontMetrics& metrics, QStringList& out)
{
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > TextWidth && rest.size() > 1) {
        int fit = 1;
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= TextWidth) {
            ++fit;
        }
        const int blank = rest.lastIndexOf(QLatin1Char(' '), fit);
        const int cut = blank > 0 ? blank + 1 : fit;
        out << rest.left(cut).trimmed();
        rest = rest.mid(cut);
    }
    out << rest;
}

}  // namespace

TPrintDiagrams::TPrintDiagrams(const TVRKFile& record)
    : record_(record), size_(std::clamp(record.Header.Size, 2, MaxBoardSize))
{
    int number = 0;
    const QFontMetrics metrics(TextFont());
    for (const auto& f : record.Figures) {
        if (!IsDiagram(*f)) {
            continue;
        }
        TEntry e{f.get(), ++number, FigureArea(*f, size_), 0, {}};
        for (const std::string& line : f->TextLines) {
            WrapLine(QString::fromStdString(Cp932ToUtf8(line)), metrics, e.Text);
        }
        diagrams_.push_back(e);
        diagrams_.back().OverlapCount =
            Build(static_cast<int>(diagrams_.size()) - 1).Overlap.MoveCount();
    }
}

TPrintDiagrams::TBuilt TPrintDiagrams::Build(int index) const
{
    const TEntry& e = diagrams_[index];
    TBuilt b;
    b.Position.SetSize(size_);
    // The game and the setup entries, without numbers; then each move on its point.
    ReplayDiagram(b.Position, record_.Moves, e.Figure->Moveno, e.Figure->Moves, 0);
    b.Position.ResetCells(rcMoveno);
    for (const TMoveInfo& m : e.Figure->Moves.Moves()) {
        const int n = m.Moveno;
        if (m.X < 1 || m.X > size_ || m.Y < 1 || m.Y > size_) {
            continue;  // a pass
        }
        TBoardCell c = b.Position.GetCell(m.X, m.Y);
        if (c.Color != 0) {
            b.Overlap.SetMove(n, m);
        } else {
            c.Color = m.Color;
            c.Moveno = n;
            b.Position.SetCell(m.X, m.Y, c);
        }
    }
    return b;
}

int TPrintDiagrams::BlockHeight(const TEntry& e) const
{
    const int rows = e.Area.Bottom - e.Area.Top;
    const int overlapRows = (e.OverlapCount + OverlapPerRow - 1) / OverlapPerRow;
    const int textLines = std::max(static_cast<int>(e.Text.size()), 0);
    return TitleHeight + Trunc(Spacing * 1.5) + Trunc(rows * Spacing) + Trunc(Spacing) +
           Trunc(overlapRows * Spacing) + textLines * TextHeight + Gap;
}

bool TPrintScoreGraph::Empty() const
{
    return std::none_of(Scores.begin(), Scores.end(), [](double s) { return std::isfinite(s); });
}

TPrintDiagrams::TPlaced TPrintDiagrams::GraphPlace(int gamePages) const
{
    if (graph_.Empty()) {
        return TPlaced{0, gamePages * PageHeight + PageTop, 0, QString()};
    }
    const int y = gamePages * PageHeight + PageTop;
    return TPlaced{PageOf(y), y, TitleHeight + TextHeight + GraphHeight + GraphFoot + Gap,
                   graph_.Title};
}

std::vector<TPrintDiagrams::TPlaced> TPrintDiagrams::Layout(int gamePages) const
{
    std::vector<TPlaced> placed;
    const TPlaced graph = GraphPlace(gamePages);
    int y = graph.Top + graph.Height;
    const int room = PageBottom - PageTop;
    for (const TEntry& e : diagrams_) {
        // A figure taller than a page is cut to one page; its text ends there.
        const int height = std::min(BlockHeight(e), room);
        if (y + height > (PageOf(y) - 1) * PageHeight + PageBottom) {
            y = PageOf(y) * PageHeight + PageTop;
        }
        const QString move =
            QCoreApplication::translate("TPrintDiagrams", "Diagram %1 (after move %2)")
                .arg(e.Number)
                .arg(e.Figure->Moveno);
        QString title = move;
        if (HasOwnName(*e.Figure)) {
            title =
                QString::fromStdString(Cp932ToUtf8(e.Figure->Name)) + QStringLiteral("  ") + move;
        }
        placed.push_back(TPlaced{PageOf(y), y, height, title});
        y += height;
    }
    return placed;
}

int TPrintDiagrams::PageCount(int gamePages) const
{
    const std::vector<TPlaced> placed = Layout(gamePages);
    return placed.empty() ? std::max(gamePages, GraphPlace(gamePages).Page) : placed.back().Page;
}

int TPrintDiagrams::Draw(QPainter& painter, int gamePages, int page) const
{
    const std::vector<TPlaced> placed = Layout(gamePages);
    // Only the figures that meet what the painter shows are drawn: a preview page of a
    // record with thousands of diagrams draws a few.
    const QRectF visible = painter.worldTransform().inverted().mapRect(QRectF(painter.viewport()));
    const TPlaced graph = GraphPlace(gamePages);
    if (graph.Page > 0 && (page >= 0 ? graph.Page == page + 1
                                     : graph.Top <= visible.bottom() &&
                                           graph.Top + graph.Height >= visible.top())) {
        DrawGraph(painter, graph);
    }
    if (placed.empty()) {
        return std::max(gamePages, graph.Page);
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const TPlaced& at = placed[i];
        if (page >= 0 ? at.Page != page + 1
                      : at.Top > visible.bottom() || at.Top + at.Height < visible.top()) {
            continue;
        }
        DrawOne(painter, diagrams_[i], static_cast<int>(i), at);
    }
    return placed.back().Page;
}

void TPrintDiagrams::DrawGraph(QPainter& painter, const TPlaced& at) const
{
    const std::vector<double>& scores = graph_.Scores;
    const int last = std::max(1, static_cast<int>(scores.size()) - 1);
    double most = 10;  // points: the scale reaches at least 10 each way
    for (double s : scores) {
        if (std::isfinite(s)) {
            most = std::max(most, std::fabs(s));
        }
    }
    most = std::ceil(most / 10) * 10;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.setFont(CellHeightFont(FontFamily, TitleHeight, true));
    painter.drawText(QPointF(GraphLeft - Spacing, at.Top + QFontMetrics(painter.font()).ascent()),
                     at.Title);
    const int top = at.Top + TitleHeight + TextHeight;
    const int middle = top + GraphHeight / 2;
    auto x = [last](int moveno) { return GraphLeft + Trunc(static_cast<double>(GraphWidth) * moveno / last); };
    auto y = [middle, most](double score) { return middle - Trunc(score / most * (GraphHeight / 2)); };

    QPen pen(Qt::black);
    pen.setWidth(6);
    painter.setPen(pen);
    painter.drawRect(QRect(GraphLeft, top, GraphWidth, GraphHeight));
    pen.setWidth(3);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(GraphLeft, middle, GraphLeft + GraphWidth, middle);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);

    // The scale: Black's lead up, White's down; move numbers under the graph.
    painter.setFont(TextFont());
    const QFontMetrics metrics(painter.font());
    const QString up = QCoreApplication::translate("TPrintDiagrams", "B+%1").arg(most);
    const QString down = QCoreApplication::translate("TPrintDiagrams", "W+%1").arg(most);
    painter.drawText(QPointF(GraphLeft - 40 - metrics.horizontalAdvance(up), top + metrics.ascent()), up);
    painter.drawText(QPointF(GraphLeft - 40 - metrics.horizontalAdvance(down), top + GraphHeight), down);
    painter.drawText(QPointF(GraphLeft - 40 - metrics.horizontalAdvance(QStringLiteral("0")),
                             middle + metrics.ascent() / 2),
                     QStringLiteral("0"));
    int step = 10;
    while (last / step > 10) {
        step = step == 10 ? 25 : step == 25 ? 50 : step * 2;
    }
    for (int n = 0; n <= last; n += step) {
        painter.drawLine(x(n), top + GraphHeight, x(n), top + GraphHeight + 40);
        const QString number = QString::number(n);
        painter.drawText(QPointF(x(n) - metrics.horizontalAdvance(number) / 2.0,
                                 top + GraphHeight + 40 + metrics.ascent()),
                         number);
    }

    // The score, as a line through the moves that have one.
    pen.setWidth(10);
    painter.setPen(pen);
    QPolygon line;
    for (size_t n = 0; n < scores.size(); ++n) {
        if (!std::isfinite(scores[n])) {
            if (line.size() > 1) {
                painter.drawPolyline(line);
            }
            line.clear();
            continue;
        }
        line << QPoint(x(static_cast<int>(n)), y(std::clamp(scores[n], -most, most)));
    }
    if (line.size() > 1) {
        painter.drawPolyline(line);
    }
    // The marked moves: a dot on the line and the move's number above it.
    painter.setBrush(Qt::black);
    pen.setWidth(1);
    painter.setPen(pen);
    for (int n : graph_.Marked) {
        if (n < 0 || n >= static_cast<int>(scores.size()) || !std::isfinite(scores[n])) {
            continue;
        }
        const QPoint p(x(n), y(std::clamp(scores[n], -most, most)));
        painter.drawEllipse(p, 30, 30);
        const QString number = QString::number(n);
        painter.drawText(QPointF(p.x() - metrics.horizontalAdvance(number) / 2.0, p.y() - 50), number);
    }
    painter.restore();
}

void TPrintDiagrams::DrawOne(QPainter& painter, const TEntry& e, int index, const TPlaced& at) const
{
    TBuilt b = Build(index);
    const TBoardArea& a = e.Area;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(Qt::black);
    painter.setFont(CellHeightFont(FontFamily, TitleHeight, true));
    painter.drawText(QPointF(GridLeft - Spacing, at.Top + QFontMetrics(painter.font()).ascent()),
                     at.Title);

    // The crop as the view shows it: its first view column at GridLeft, its first view row
    // under the title and the letters.
    TMngMove& position = b.Position;
    position.MapAngle = angle_;
    position.MapMirror = mirror_;
    position.RowNumbering = rows_;
    int l = a.Left, t = a.Top, r = a.Right, btm = a.Bottom;
    position.MapToView(l, t);
    position.MapToView(r, btm);
    const TBoardArea v{std::min(l, r), std::min(t, btm), std::max(l, r), std::max(t, btm)};
    std::vector<std::string> columnLabels;
    std::vector<std::string> rowLabels;
    LatinViewLabels(position, columnLabels, rowLabels);

    const int gridTop = at.Top + TitleHeight + Trunc(Spacing * 1.5);
    const int d = Trunc(Spacing);
    const TGridContext grid{GridLeft - Trunc((v.Left - 1) * Spacing),
                            gridTop - Trunc((v.Top - 1) * Spacing), Spacing, d};
    auto x = [&](int column) { return grid.OriginX + Trunc((column - 1) * Spacing); };
    auto y = [&](int row) { return grid.OriginY + Trunc((row - 1) * Spacing); };
    painter.setFont(CellHeightFont(FontFamily, Trunc(0.6 * d), false));
    QPen pen(Qt::black);
    for (int c = v.Left; c <= v.Right; ++c) {
        // The board's edge is thicker than a line that goes on outside the crop.
        pen.setWidth(c == 1 || c == size_ ? 10 : 5);
        painter.setPen(pen);
        painter.drawLine(x(c), y(v.Top), x(c), y(v.Bottom));
        DrawCentred(painter, x(c), y(v.Top) - d,
                    QString::fromStdString(columnLabels.at(static_cast<size_t>(c - 1))));
    }
    for (int row = v.Top; row <= v.Bottom; ++row) {
        pen.setWidth(row == 1 || row == size_ ? 10 : 5);
        painter.setPen(pen);
        painter.drawLine(x(v.Left), y(row), x(v.Right), y(row));
        DrawCentred(painter, x(v.Left) - d, y(row),
                    QString::fromStdString(rowLabels.at(static_cast<size_t>(row - 1))));
    }
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
    // Star points lie symmetrically: the same points in the view.
    for (const auto& [cx, cy] : StarPoints(size_)) {
        if (v.Contains(cx, cy)) {
            painter.drawEllipse(QRect(x(cx) - 22, y(cy) - 22, 44, 44));
        }
    }
    pen.setWidth(5);
    painter.setPen(pen);
    for (int row = a.Top; row <= a.Bottom; ++row) {
        for (int c = a.Left; c <= a.Right; ++c) {
            const TBoardCell cell = position.GetCell(c, row);
            int vx = c;
            int vy = row;
            position.MapToView(vx, vy);
            DrawStone(painter, vx, vy, cell.Color, cell.Moveno,
                      QString::fromStdString(Cp932ToUtf8(cell.Label)), grid);
        }
    }

    // The overlap list: the stone played beside the stone or the point it met.
    int below = y(v.Bottom) + d;
    const TGridContext list{GridLeft, below, Spacing, d};
    int k = 0;
    for (const TMoveInfo& m : b.Overlap.Moves()) {
        const int n = m.Moveno;
        const int column = 1 + (k % OverlapPerRow) * 4;
        const int row = 1 + k / OverlapPerRow;
        DrawStone(painter, column, row, m.Color, n, QString(), list);
        const TBoardCell there = position.GetCell(m.X, m.Y);
        if (there.Moveno > 0) {
            DrawStone(painter, column + 2, row,
                      StoneColor(there.Color) == 1 ? skBlackBracketed : skWhiteBracketed,
                      there.Moveno, QString(), list);
        } else {
            DrawStone(painter, column + 2, row, skCoordinates, 0,
                      QString::fromStdString(CoordinatesText(position, m.X, m.Y)), list);
        }
        ++k;
    }
    below += Trunc(((k + OverlapPerRow - 1) / OverlapPerRow) * Spacing);

    // The text, cut where the block ends.
    painter.setPen(Qt::black);
    painter.setFont(TextFont());
    const QFontMetrics metrics(painter.font());
    const int end = at.Top + at.Height - Gap;
    for (const QString& line : e.Text) {
        if (below + TextHeight > end) {
            break;
        }
        painter.drawText(QPointF(GridLeft - Spacing, below + metrics.ascent()), line);
        below += TextHeight;
    }
    painter.restore();
}
