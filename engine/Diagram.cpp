#include "engine/Diagram.h"

#include <algorithm>

namespace {

bool IsLabel(const TMoveInfo& m)
{
    return m.Color == 0 && !m.Label.empty();
}

}  // namespace

TFigureKind FigureKind(const TMoveList& figureMoves)
{
    if (figureMoves.MoveCount() > 0) {
        return TFigureKind::Diagram;
    }
    if (figureMoves.SetupCount() == 0) {
        return TFigureKind::Text;
    }
    for (const TMoveInfo& m : figureMoves.SetupEntries()) {
        if (!IsLabel(m)) {
            return TFigureKind::Diagram;
        }
    }
    return TFigureKind::Markup;
}

TBoardArea ClampArea(TBoardArea area, int size)
{
    area.Left = std::max(area.Left, 1);
    area.Top = std::max(area.Top, 1);
    area.Right = std::min(area.Right, size);
    area.Bottom = std::min(area.Bottom, size);
    if (area.Left > area.Right || area.Top > area.Bottom) {
        return TBoardArea{1, 1, size, size};
    }
    return area;
}

void ReplayDiagram(TMngMove& position, const TMoveList& game, int moveno,
                   const TMoveList& figureMoves, int count)
{
    position.Replay(game, moveno);
    // The game's stones carry no numbers: the numbers on the board are the diagram's.
    position.ResetCells(rcMoveno);
    const int size = position.Size();
    for (const TMoveInfo& m : figureMoves.SetupEntries()) {
        if (m.X < 1 || m.X > size || m.Y < 1 || m.Y > size) {
            continue;
        }
        TBoardCell c = position.GetCell(m.X, m.Y);
        if (IsLabel(m)) {
            c.Label = m.Label;
        } else {
            c.Color = m.Color;
            c.Moveno = 0;
            c.PrintNo = 0;
            c.Label = m.Label;
        }
        position.SetCell(m.X, m.Y, c);
    }
    int played = 0;
    for (const TMoveInfo& m : figureMoves.Moves()) {
        if (count >= 0 && played >= count) {
            break;
        }
        ++played;
        position.PutStone(m.X, m.Y, m.Color, m.Moveno, false);
    }
    if (!position.PrintNumber) {
        position.ResetCells(rcPrintNo);
    }
}

void ApplyMarkup(TMngMove& position, const TMoveList& figureMoves)
{
    const int size = position.Size();
    for (const TMoveInfo& m : figureMoves.SetupEntries()) {
        if (!IsLabel(m) || m.X < 1 || m.X > size || m.Y < 1 || m.Y > size) {
            continue;
        }
        TBoardCell c = position.GetCell(m.X, m.Y);
        c.Label = m.Label;
        position.SetCell(m.X, m.Y, c);
    }
}

int DiagramMoveCount(const TMoveList& figureMoves)
{
    return figureMoves.MoveCount();
}
