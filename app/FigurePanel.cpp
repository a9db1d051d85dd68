/*
 * Lists the figures of the current game move and puts a chosen diagram on the board in place of
 * the game. TBoardOverlay sets the game's moves aside, installs another list with its own
 * replayer, and restores both in End. TFigurePanel identifies figures by Id and looks them up
 * again at each use, at the move GameMoveno() gives. A choice runs through Choose, which signals
 * the owner before and after the switch and then rebuilds the list with Refresh.
 */
#include "app/FigurePanel.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"

namespace {

constexpr int VisibleRows = 4;  // the list stays compact: the memo keeps the panel

// The first figure at the move that is not a diagram: the one the game's memo edits.
TVRKFig* CommentFigure(const std::vector<TVRKFig*>& figures)
{
    for (TVRKFig* f : figures) {
        if (!IsDiagram(*f)) {
            return f;
        }
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The overlay

void TBoardOverlay::SetGameReplayer(TReplayer replayer)
{
    gameReplayer_ = std::move(replayer);
    // While an overlay is active the board keeps the overlay's replayer; End installs the new one.
    if (!active_) {
        board_->Replayer = gameReplayer_;
    }
}

void TBoardOverlay::Begin(const TMoveList& list, int gameMoveno, TReplayer replayer,
                          std::optional<TBoardArea> area)
{
    // Only the first Begin saves the game. A second one, such as going from one diagram straight
    // to another, finds the overlay's list on the board, and saving that would lose the game's
    // moves.
    if (!active_) {
        game_.Assign(board_->MoveList());
        gameMoveno_ = gameMoveno;
        active_ = true;
    }
    board_->MoveList().Assign(list);
    board_->Replayer = std::move(replayer);
    board_->ShownArea = area;
    board_->update();
}

void TBoardOverlay::End(int showMoveno)
{
    if (!active_) {
        return;
    }
    // From here on GameMoves() and the panel's GameMoveno() read the board again instead of the
    // saved game.
    active_ = false;
    board_->MoveList().Assign(game_);
    game_.Clear();
    board_->Replayer = gameReplayer_;
    board_->ShownArea.reset();
    board_->update();
    // Comes last because the number counts in the game's list, which has to be back on the board
    // together with its replayer.
    board_->GotoMoveno(showMoveno < 0 ? gameMoveno_ : showMoveno);
}

TMoveList& TBoardOverlay::GameMoves()
{
    return active_ ? game_ : board_->MoveList();
}

// ---------------------------------------------------------------------------------------
// The panel

TFigurePanel::TFigurePanel(TGoBoard* board, TBoardOverlay* overlay, QWidget* parent)
    : QWidget(parent), board_(board), overlay_(overlay)
{
    setObjectName(QStringLiteral("FigurePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    lstFigures = new QListWidget(this);
    lstFigures->setObjectName(QStringLiteral("lstFigures"));
    lstFigures->setAccessibleName(tr("Figures of this move"));
    lstFigures->setMaximumHeight(lstFigures->fontMetrics().height() * VisibleRows + 8);
    btnBackToGame = new QPushButton(tr("Back to the game"), this);
    btnBackToGame->setObjectName(QStringLiteral("btnBackToGame"));
    btnBackToGame->setToolTip(tr("Show the game again at the diagram's move (Escape)"));
    layout->addWidget(lstFigures);
    layout->addWidget(btnBackToGame);
    connect(lstFigures, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that the list has no current row, and changes made while Refresh fills it
        // are not choices.
        if (!filling_ && row >= 0) {
            RowChosen(row);
        }
    });
    connect(btnBackToGame, &QPushButton::clicked, this, [this] {
        // The same order as in Choose: the owner stores the memo while ViewFigure() still returns
        // the diagram.
        emit beforeChange();
        BackToGame();
        emit chosen();
    });
    hide();
}

void TFigurePanel::SetRecord(TVRKFile* record)
{
    // The lambda reads record_ and ExtraMarks when a position is drawn, so later changes to them
    // count without installing it again.
    record_ = record;
    // Markup figures are drawn on the game's position at their move.
    overlay_->SetGameReplayer([this](TMngMove& cells, const TMoveList& list, int n) {
        if (record_ == nullptr) {
            cells.Replay(list, n);
        } else {
            ReplayWithMarks(cells, *record_, list, n);
        }
        if (ExtraMarks) {
            ExtraMarks(cells, n);
        }
    });
}

int TFigurePanel::GameMoveno() const
{
    return overlay_->Active() ? overlay_->GameMoveno() : board_->CurrentMoveno();
}

TVRKFig* TFigurePanel::FindFigure(int id) const
{
    // Id 0 stands for the game's row and belongs to no figure.
    if (record_ == nullptr || id == 0) {
        return nullptr;
    }
    for (TVRKFig* f : FiguresAt(*record_, GameMoveno())) {
        if (f->Id == id) {
            return f;
        }
    }
    return nullptr;
}

TVRKFig* TFigurePanel::ShownDiagram() const
{
    return FindFigure(diagramId_);
}

TVRKFig& TFigurePanel::ViewFigure()
{
    // Needs a record. An id that is no longer found at this move falls through to the comment
    // figure instead of failing.
    if (TVRKFig* shown = FindFigure(diagramId_ != 0 ? diagramId_ : chosenId_)) {
        return *shown;
    }
    const int moveno = GameMoveno();
    if (TVRKFig* comment = CommentFigure(FiguresAt(*record_, moveno))) {
        return *comment;
    }
    return record_->ResetWorkFigure(moveno);
}

QString TFigurePanel::FigureTitle(const TVRKFile& record, const TVRKFig& figure)
{
    if (HasOwnName(figure)) {
        return QString::fromStdString(Cp932ToUtf8(figure.Name));
    }
    switch (KindOf(figure)) {
    case TFigureKind::Diagram:
        return tr("Diagram %1").arg(DiagramNumber(record, figure));
    case TFigureKind::Markup:
        return tr("Marks");
    case TFigureKind::Text:
        break;
    }
    return tr("Comment");
}

void TFigurePanel::Refresh()
{
    if (record_ == nullptr) {
        return;
    }
    const int moveno = GameMoveno();
    // With a diagram at move 30 the board's list holds the game as 1 to 30 and the diagram from 31
    // on, so a board at 29 is brought back to 30.
    if (diagramId_ != 0 && board_->CurrentMoveno() < moveno) {
        // A diagram starts at its move: going back further stops at its start.
        board_->GotoMoveno(moveno);
        return;
    }
    // A choice holds for one move only. While a diagram is shown the game's move stays fixed, so
    // there is nothing to forget.
    if (moveno != listedMoveno_ && diagramId_ == 0) {
        chosenId_ = 0;
    }
    listedMoveno_ = moveno;
    const std::vector<TVRKFig*> figures = FiguresAt(*record_, moveno);
    const TVRKFig* comment = CommentFigure(figures);

    // Clearing the list and setting its row emit currentRowChanged; without the flag each rebuild
    // would count as a choice and lead through Choose back into Refresh.
    filling_ = true;
    lstFigures->clear();
    auto* game = new QListWidgetItem(tr("Game (move %1)").arg(moveno), lstFigures);
    game->setData(Qt::UserRole, 0);
    int selected = 0;
    const int want = diagramId_ != 0 ? diagramId_ : chosenId_;
    for (const TVRKFig* f : figures) {
        // The game's row already stands for the comment figure, which ViewFigure() returns when
        // nothing else is chosen.
        if (f == comment) {
            continue;
        }
        auto* item = new QListWidgetItem(FigureTitle(*record_, *f), lstFigures);
        item->setData(Qt::UserRole, f->Id);
        if (f->Id == want) {
            // The item was added to the list on construction, so the last row is its own.
            selected = lstFigures->count() - 1;
        }
    }
    lstFigures->setCurrentRow(selected);
    filling_ = false;
    setVisible(lstFigures->count() > 1 || diagramId_ != 0);
    btnBackToGame->setVisible(diagramId_ != 0);
}

void TFigurePanel::RowChosen(int row)
{
    QListWidgetItem* item = lstFigures->item(row);
    if (item == nullptr) {
        return;
    }
    Choose(item->data(Qt::UserRole).toInt());
}

void TFigurePanel::Choose(int id)
{
    // Must come before any id changes: the owner asks ViewFigure() where the old memo text
    // belongs.
    emit beforeChange();
    TVRKFig* figure = FindFigure(id);
    if (figure != nullptr && IsDiagram(*figure)) {
        chosenId_ = 0;
        ShowDiagram(*figure);
    } else {
        BackToGame();
        // Set after BackToGame, which clears chosenId_ when it closes a diagram.
        chosenId_ = figure != nullptr ? id : 0;
    }
    emit chosen();
    Refresh();
    if (DiagramShown()) {
        // The keys step through the diagram's moves, not through the list.
        board_->setFocus(Qt::OtherFocusReason);
    }
}

void TFigurePanel::ShowDiagram(TVRKFig& figure)
{
    const int moveno = GameMoveno();
    const TMoveList& game = overlay_->GameMoves();
    // The board's list: the game up to the diagram's move, then the diagram's moves in
    // order, so that the last-move mark, the turn and the scroll bar follow the diagram.
    TMoveList list = MovesUpTo(game, moveno);
    // The diagram's moves are renumbered to follow the game: at move 30, five moves become 31 to
    // 35, whatever numbers they had.
    int k = moveno;
    for (const TMoveInfo& entry : figure.Moves.Moves()) {
        TMoveInfo m = entry;
        m.Moveno = ++k;
        list.SetMove(k, m);
    }
    // The replayer outlives this call, and game may refer to the board's own list, which Begin
    // overwrites. It therefore captures copies.
    TMoveList gameCopy;
    gameCopy.Assign(game);
    TMoveList figureMoves;
    figureMoves.Assign(figure.Moves);
    diagramId_ = figure.Id;
    overlay_->Begin(
        list, moveno,
        [gameCopy, figureMoves, moveno](TMngMove& cells, const TMoveList&, int n) {
            // A diagram's text speaks of its numbers: they are shown whatever the setting.
            const bool numbers = cells.PrintNumber;
            cells.PrintNumber = true;
            // Board move n maps to n - moveno diagram moves: with the diagram at 30, 32 plays two,
            // and 30 or less plays none.
            ReplayDiagram(cells, gameCopy, moveno, figureMoves, std::max(0, n - moveno));
            cells.PrintNumber = numbers;
        },
        FigureArea(figure, board_->BoardSize()));
    // The diagram opens at its first move (its stones alone when it has no moves), so that
    // Right plays it through from there.
    board_->GotoMoveno(std::min(k, moveno + 1));
}

void TFigurePanel::BackToGame()
{
    if (diagramId_ == 0) {
        return;
    }
    diagramId_ = 0;
    chosenId_ = 0;
    overlay_->End();
}

void TFigurePanel::Reset()
{
    // No move has number -1, so the next Refresh treats its move as a new one.
    listedMoveno_ = -1;
    chosenId_ = 0;
    diagramId_ = 0;
    hide();
}
