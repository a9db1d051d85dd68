#pragma once
// The figures of the shown move: a compact list above the comment text, shown when the
// move has more than one figure or a diagram. Choosing a diagram shows it on the board at
// its first move and gives the board the keys (its moves stepped with the usual keys);
// "Back to the game" returns to the game at the diagram's move. Also the board overlay through which a diagram or tried moves are
// shown while the game's moves are kept aside.

#include <QWidget>
#include <functional>
#include <optional>

#include "engine/Diagram.h"
#include "engine/movelist.h"

class QListWidget;
class QPushButton;
class TGoBoard;
class TVRKFig;
class TVRKFile;

// Shows another move list on the board for a while and gives the game back afterwards.
class TBoardOverlay {
public:
    using TReplayer = std::function<void(TMngMove&, const TMoveList&, int)>;

    explicit TBoardOverlay(TGoBoard* board) : board_(board) {}

    bool Active() const { return active_; }
    // The replayer of the game's own positions, installed now and after every End.
    void SetGameReplayer(TReplayer replayer);
    // Keeps the board's moves aside and shows list through replayer, with the points
    // outside area faded. gameMoveno is the game's move the overlay starts from. Does not
    // move the board: the caller shows the move it wants.
    void Begin(const TMoveList& list, int gameMoveno, TReplayer replayer,
               std::optional<TBoardArea> area);
    // Gives the board the game's moves back and shows move showMoveno of the game
    // (negative: the move the overlay started from).
    void End(int showMoveno = -1);
    // The game's moves: those kept aside while active, else the board's.
    TMoveList& GameMoves();
    int GameMoveno() const { return gameMoveno_; }

private:
    TGoBoard* board_;
    bool active_ = false;
    TMoveList game_;
    int gameMoveno_ = 0;
    TReplayer gameReplayer_;
};

class TFigurePanel : public QWidget {
    Q_OBJECT

public:
    TFigurePanel(TGoBoard* board, TBoardOverlay* overlay, QWidget* parent = nullptr);

    // The record whose figures are listed; its markup is drawn on the game's positions.
    void SetRecord(TVRKFile* record);
    // The game's move shown, or the move a shown diagram or the tried moves start from.
    int GameMoveno() const;
    // Marks of the owner's drawn on the game's position n after the record's (the engine's
    // best moves of a review).
    std::function<void(TMngMove& cells, int n)> ExtraMarks;

    // The figure the memo edits: the shown diagram, the figure chosen in the list, or else
    // the comment figure of the shown game move (its first figure that is no diagram, or
    // the record's work figure reset to that move).
    TVRKFig& ViewFigure();
    // The stored diagram on the board, or nullptr.
    TVRKFig* ShownDiagram() const;
    bool DiagramShown() const { return diagramId_ != 0; }

    // Lists the figures of the game's move now shown (or of the diagram's move).
    void Refresh();
    // Chooses the row of figure id (0: the game) as if the user had, and tells the owner.
    void Choose(int id);
    // Leaves a shown diagram for the game at its move; nothing when none is shown.
    void BackToGame();
    // Forgets the chosen figure and a shown diagram without touching the board (a new
    // record replaces everything).
    void Reset();

    // The name a figure goes by: its own, else "Diagram n" for a diagram, "Comment" or
    // "Marks" for the others.
    static QString FigureTitle(const TVRKFile& record, const TVRKFig& figure);

signals:
    // The user chose another row: the owner stores the memo into the old figure first
    // (beforeChange), then loads the figure now chosen (chosen).
    void beforeChange();
    void chosen();

private:
    void ShowDiagram(TVRKFig& figure);
    void RowChosen(int row);
    TVRKFig* FindFigure(int id) const;

    TGoBoard* board_;
    TBoardOverlay* overlay_;
    TVRKFile* record_ = nullptr;
    QListWidget* lstFigures = nullptr;
    QPushButton* btnBackToGame = nullptr;
    int listedMoveno_ = -1;  // the game move whose figures are listed
    int chosenId_ = 0;       // the figure chosen at that move; 0 the game's comment
    int diagramId_ = 0;      // the diagram on the board; 0 none
    bool filling_ = false;   // the list is being rebuilt: its signals are not the user's
};
