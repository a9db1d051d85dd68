#include "print/PrintDiagrams.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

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

std::vector<TPrintDiagrams::TPlaced> TPrintDiagrams::Layout(int gamePages) const
{
    std::vector<TPlaced> placed;
    int y = gamePages * PageHeight + PageTop;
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
    return placed.empty() ? gamePages : placed.back().Page;
}

int TPrintDiagrams::Draw(QPainter& painter, int gamePages, int page) const
{
    const std::vector<TPlaced> placed = Layout(gamePages);
    if (placed.empty()) {
        return gamePages;
    }
    // Only the figures that meet what the painter shows are drawn: a preview page of a
    // record with thousands of diagrams draws a few.
    const QRectF visible = painter.worldTransform().inverted().mapRect(QRectF(painter.viewport()));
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
