#pragma once
// The figures of a record seen by move number and by kind (comment, markup, diagram), and
// the diagrams made from lines of play: a tried line kept, the game's continuation kept
// when a tried line becomes the game.

#include <functional>
#include <string>
#include <vector>

#include "engine/Diagram.h"
#include "record/VrkFiles.h"

TFigureKind KindOf(const TVRKFig& figure);
inline bool IsDiagram(const TVRKFig& figure)
{
    return KindOf(figure) == TFigureKind::Diagram;
}

// The stored figures at moveno in store order. The store is ordered by move number, so
// this costs a binary search plus the figures found.
std::vector<TVRKFig*> FiguresAt(TVRKFile& record, int moveno);
std::vector<const TVRKFig*> FiguresAt(const TVRKFile& record, int moveno);

// Every stored diagram in store order (ascending move numbers).
std::vector<const TVRKFig*> Diagrams(const TVRKFile& record);
// The place of figure among the record's diagrams, from 1; 0 when it is not one.
int DiagramNumber(const TVRKFile& record, const TVRKFig& figure);

// Rebuilds position as the game list after move n with the marks of the record's figures at
// n that are not diagrams (markup, and labels kept with a comment): the game as the board
// shows it. Every picture of the game (the screen, vrktool) is made here.
void ReplayWithMarks(TMngMove& position, const TVRKFile& record, const TMoveList& list, int n);

// The first of nameOf(1), nameOf(2), ... that no figure of the record bears.
std::string FirstUnusedName(const TVRKFile& record, const std::function<std::string(int)>& nameOf);

// The figure carries a name of its own: neither empty nor the "(no name)" of a reset
// figure.
bool HasOwnName(const TVRKFig& figure);

// The figure's bounds as a board area limited to the record's board size.
TBoardArea FigureArea(const TVRKFig& figure, int boardSize);

// Stores a new diagram at moveno holding moves (numbered as they are) under name, after
// the figures already at moveno; returns the stored figure.
TVRKFig& StoreDiagram(TVRKFile& record, int moveno, const TMoveList& moves,
                      const std::string& name);

// game's moves after moveno, numbered as they are; empty when there are none.
TMoveList MovesAfter(const TMoveList& game, int moveno);
// Replaces game's moves after moveno by line (numbered from moveno + 1). Returns the
// moves that were replaced.
TMoveList ReplaceMovesAfter(TMoveList& game, int moveno, const TMoveList& line);
