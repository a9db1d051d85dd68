#pragma once
// Try mode: from any shown move the user plays a line of moves on the board without
// changing the game. Leaving it discards the line, keeps it as a diagram at the move it
// started from, or makes it the game from there on (the game's old continuation is then
// kept as a diagram named "Game continuation").

#include <QCoreApplication>
#include <QString>

#include "engine/movelist.h"

class QWidget;
class TBoardOverlay;
class TGoBoard;
class TVRKFile;

class TTryMode {
    Q_DECLARE_TR_FUNCTIONS(TTryMode)

public:
    TTryMode(TGoBoard* board, TBoardOverlay* overlay) : board_(board), overlay_(overlay) {}

    bool Active() const { return active_; }
    // The game's move the tried line starts after.
    int StartMoveno() const { return start_; }

    // Starts trying after the game's move moveno: the board shows the game there and
    // takes clicks for the tried moves, numbered from moveno + 1.
    void Start(int moveno);
    // Takes back the last tried move; false when none is left.
    bool Undo();
    // The tried moves, numbered from StartMoveno() + 1.
    TMoveList Tried() const;

    enum TOutcome { Discard, KeepAsDiagram, MakeGame, StayTrying };
    // Asks what to do with the tried moves (nothing when there are none): keep them as a
    // diagram (asking its name, an unused "Variation n" offered) or Discard; in Edit mode
    // also make them the game. In View mode the question says that keeping switches to
    // Edit mode, which the caller then does. Carries the choice out on record; StayTrying
    // when the user cancelled.
    TOutcome Leave(QWidget* parent, TVRKFile& record, bool editMode);
    // Ends trying and drops the tried moves without asking.
    void Drop();

    // Name of the old continuation kept when a tried line becomes the game.
    static const char* ContinuationName() { return "Game continuation"; }

private:
    TGoBoard* board_;
    TBoardOverlay* overlay_;
    bool active_ = false;
    int start_ = 0;
};

// Comments at moves after moveno move into the text of figure (lines "n: comment"), so
// that a line of play taken out of the game keeps its comments; the emptied comment
// figures leave the record.
class TVRKFig;
void MoveCommentsInto(TVRKFile& record, int moveno, TVRKFig& figure);
