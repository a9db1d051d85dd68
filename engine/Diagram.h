#pragma once
// Figures on the board. A figure with a stone or a move is a diagram: the game's position
// after the figure's move number, then the figure's setup entries, then its moves by the
// rules of play. A figure whose entries are only labels is markup, drawn on the game's
// position at its move. The board view, the print and vrktool all build figures here.

#include "engine/MngMove.h"
#include "engine/movelist.h"

enum class TFigureKind {
    Text,     // no entries: a comment only
    Markup,   // labels only (colour 0 with a label)
    Diagram,  // at least one stone entry or move
};

TFigureKind FigureKind(const TMoveList& figureMoves);

// The part of the board a diagram shows, as inclusive point ranges from 1.
struct TBoardArea {
    int Left = 1;
    int Top = 1;
    int Right = MaxBoardSize;
    int Bottom = MaxBoardSize;

    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
    bool operator==(const TBoardArea& o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

// The area limited to 1..size on both axes; an area that holds no point of the board
// (inverted, or wholly outside) becomes the whole board.
TBoardArea ClampArea(TBoardArea area, int size);

// Rebuilds position as the diagram figureMoves at moveno of game: the game after moveno
// with the numbers of its stones cleared; each setup entry then puts its colour on its
// point, replacing what is there (colour 0 with a label only adds the label); then the
// first count moves of the figure (all of them when count is negative), in order, by
// PutStone with their stored numbers (captures included; refused ones are skipped).
// PrintNumber false leaves the diagram's stones without numbers too.
void ReplayDiagram(TMngMove& position, const TMoveList& game, int moveno,
                   const TMoveList& figureMoves, int count = -1);

// Puts the labels of figureMoves (entries of colour 0 with a label) on the position's
// points, replacing their labels; stones and other entries are left alone.
void ApplyMarkup(TMngMove& position, const TMoveList& figureMoves);

// The figure's moves in order (setup entries excluded), for stepping through a diagram.
int DiagramMoveCount(const TMoveList& figureMoves);
