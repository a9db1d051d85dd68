// The main window and the board: clicks that play moves, the refresh after every change of
// the shown move, Undo, Clear Moves and the automatic replay.
#include "app/Main.h"

#include <QAction>
#include <QLabel>
#include <QMetaObject>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <memory>

#include "app/FigurePanel.h"
#include "app/TryMode.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/VrkFiles.h"

void TFormMain::BoardMouseDown(Qt::MouseButton button, int cx, int cy, int phase, int& newphase)
{
    if (button == Qt::RightButton || phase == -1) {
        return;
    }
    // At an earlier position a click only brings the last one back; a click that gave the
    // board the focus keeps the position, so that the keys go on from there.
    if (board_->LastMoveno() > board_->CurrentMoveno()) {
        if (focusClick_) {
            return;
        }
        board_->GotoMoveno(board_->LastMoveno());
        return;
    }
    // No number is left for a move after the largest one.
    if (board_->LastMoveno() == std::numeric_limits<int>::max()) {
        statusBar()->showMessage(
            tr("No move can follow move %1, the largest move number.").arg(board_->LastMoveno()),
            10000);  // milliseconds, as other messages of the status bar
        return;
    }
    // In a game against the engine only the user's moves are clicked.
    if (Playing() && !UserToMove()) {
        statusBar()->showMessage(engineThinking_ ? tr("%1 is thinking ...").arg(playName_)
                                                 : tr("It is %1's move.").arg(playName_));
        return;
    }
    if (board_->Cells().PutStone(cx, cy, board_->NextTurn(), 1, true)) {
        newphase = 3;
        if (Playing()) {
            // After the board has taken the move.
            QMetaObject::invokeMethod(this, &TFormMain::EngineTurn, Qt::QueuedConnection);
        }
    }
}

void TFormMain::BoardScroll()
{
    if (!gameFile_) {
        return;
    }
    const int current = board_->CurrentMoveno();
    lbMoveno->setText(QString::number(current));
    lbBCaptured->setText(QString::number(board_->Cells().GetCaptured(1)));
    lbWCaptured->setText(QString::number(board_->Cells().GetCaptured(2)));
    // A diagram or tried moves end where they end, not where the game does.
    if (board_->LastMoveno() == current && !FigurePanel()->DiagramShown() && !TryMode().Active()) {
        StatusPanels[2]->setText(QString::fromStdString(Cp932ToUtf8(gameFile_->ResultText())));
    } else {
        const TMoveInfo m = board_->MoveList().GetMove(current);
        StatusPanels[2]->setText(m.X > 19 ? tr("Pass") : QString());
    }
    mnClearMoves->setEnabled(!IsViewMode() && board_->LastMoveno() > current);
    ShowMoveInfo();
    std::vector<std::string> lost;
    StoreFigureText(lost);
    LoadFigureText();
    figurePanel_->Refresh();
    ShowReviewAtMove();
    UpdateModifiedMark();
    // Last, so that everything above is done when a message box lets timer ticks in.
    ReportLostCharacters(lost);
}

// The stored figures of the moves from first to last that hold something (text or a
// diagram): what taking those moves back would leave attached to other moves.
int TFormMain::FiguresOfMoves(int first, int last) const
{
    int count = 0;
    for (const auto& figure : gameFile_->Figures) {
        count += figure->Moveno >= first && figure->Moveno <= last && !figure->IsEmpty();
    }
    return count;
}

void TFormMain::RemoveFiguresOfMoves(int first, int last)
{
    auto& figures = gameFile_->Figures;
    figures.erase(std::remove_if(figures.begin(), figures.end(),
                                 [&](const std::unique_ptr<TVRKFig>& f) {
                                     return f->Moveno >= first && f->Moveno <= last;
                                 }),
                  figures.end());
    curFig_ = &ViewFigure();
    LoadFigureText();
}

void TFormMain::UndoMove()
{
    if (VariationUndo()) {
        return;
    }
    // The memo's text goes into the record first, so that the question sees it.
    std::vector<std::string> lost;
    StoreFigureText(lost);
    ReportLostCharacters(lost);
    const int last = board_->LastMoveno();
    if (last == 0) {
        // With no moves left this removes every setup entry at once.
        const int stones = board_->MoveList().SetupCount();
        if (stones == 0 || !Prompter().Confirm(
                               this, stones == 1 ? tr("Remove the setup stone?")
                                                 : tr("Remove all %1 setup stones?").arg(stones))) {
            return;
        }
    } else if (FiguresOfMoves(last, last) > 0) {
        // The comment would otherwise stay and come back on the next move played here.
        if (!Prompter().Confirm(
                this, tr("Move %1 has a comment. Take it back with its comment?").arg(last))) {
            return;
        }
        RemoveFiguresOfMoves(last, last);
    }
    board_->MoveList().SetMove(last, ClearMove());
    board_->GotoMoveno(board_->LastMoveno());
}

void TFormMain::mnUndoMoveClick()
{
    if (!PlayUndo()) {
        UndoMove();
    }
}

void TFormMain::UndoMove1Click()
{
    if (!PlayUndo()) {
        UndoMove();
    }
}

void TFormMain::mnClearMovesClick()
{
    EndVariations();
    const int current = board_->CurrentMoveno();
    std::vector<int> later;
    for (const TMoveInfo& entry : board_->MoveList().Moves()) {
        if (entry.Moveno > current) {
            later.push_back(entry.Moveno);
        }
    }
    if (later.empty()) {
        return;
    }
    std::vector<std::string> lost;
    StoreFigureText(lost);
    ReportLostCharacters(lost);
    QString question =
        later.size() == 1 ? tr("Delete the move after move %1?").arg(current)
                          : tr("Delete the %1 moves after move %2?").arg(later.size()).arg(current);
    // One question for all: the comments of the deleted moves go with them.
    const int lastLater = *std::max_element(later.begin(), later.end());
    const int comments = FiguresOfMoves(current + 1, lastLater);
    if (comments > 0) {
        question += QLatin1Char(' ') + (comments == 1 ? tr("One of them has a comment, which "
                                                           "goes with it.")
                                                      : tr("%1 of them have comments, which go "
                                                           "with them.")
                                                            .arg(comments));
    }
    if (!Prompter().Confirm(this, question)) {
        return;
    }
    if (comments > 0) {
        RemoveFiguresOfMoves(current + 1, lastLater);
    }
    for (int n : later) {
        board_->MoveList().SetMove(n, ClearMove());
    }
    board_->GotoMoveno(board_->LastMoveno());
}

void TFormMain::SetAutoInterval(int milliseconds)
{
    if (milliseconds > 0) {
        tmAuto->start(milliseconds);
    } else {
        tmAuto->stop();
        tmAuto->setInterval(0);
    }
    btnAuto->setText(milliseconds > 0 ? tr("Stop") : tr("Auto"));
}

void TFormMain::btnAutoClick()
{
    // While the replay runs the button reads "Stop" and stops it.
    if (tmAuto->isActive()) {
        SetAutoInterval(0);
        return;
    }
    PopupMenu2->popup(btnAuto->mapToGlobal(QPoint(0, 0)));
}

void TFormMain::PopupMenu2Popup()
{
    for (QAction* a : {Quick1, Normal1, Slow1, Stop1}) {
        a->setChecked(a->data().toInt() == tmAuto->interval());
    }
}

void TFormMain::Stop1Click(QAction* sender)
{
    SetAutoInterval(sender->data().toInt());
}

void TFormMain::tmAutoTimer()
{
    // At the largest move number there is no next one to count to.
    if (board_->CurrentMoveno() < board_->LastMoveno()) {
        board_->GotoMoveno(board_->CurrentMoveno() + 1);
    }
    if (board_->CurrentMoveno() >= board_->LastMoveno()) {
        SetAutoInterval(0);
    }
}
