// The main window and the variations of a record: the figure list of the shown move, the
// diagrams shown on the board, and try mode.
#include "app/Main.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "app/FigurePanel.h"
#include "app/TryMode.h"
#include "board/Goboard.h"
#include "record/VrkFiles.h"

void TFormMain::CreateVariationComponents(QBoxLayout* panelLayout)
{
    overlay_ = std::make_unique<TBoardOverlay>(board_);
    tryMode_ = std::make_unique<TTryMode>(board_, overlay_.get());
    lbTryMode = new QLabel(Panel1);
    lbTryMode->setObjectName(QStringLiteral("lbTryMode"));
    lbTryMode->setWordWrap(true);
    lbTryMode->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbTryMode->hide();
    panelLayout->addWidget(lbTryMode);
    figurePanel_ = new TFigurePanel(board_, overlay_.get(), Panel1);
    panelLayout->addWidget(figurePanel_);
    // The memo belongs to the figure that was shown until the choice, then to the chosen one.
    connect(figurePanel_, &TFigurePanel::beforeChange, this, [this] {
        std::vector<std::string> lost;
        StoreFigureText(lost);
        ReportLostCharacters(lost);
    });
    connect(figurePanel_, &TFigurePanel::chosen, this, [this] {
        curFig_ = &ViewFigure();
        LoadFigureText();
        UpdateVariationState();
    });
}

void TFormMain::CreateVariationEntries(QMenu* edit)
{
    edit->addSeparator();
    mnTryMoves = edit->addAction(tr("&Try Moves"));
    mnTryMoves->setObjectName(QStringLiteral("mnTryMoves"));
    mnTryMoves->setShortcut(QKeySequence(Qt::Key_T));
    mnTryMoves->setCheckable(true);
    mnBackToGame = edit->addAction(tr("&Back to the Game"));
    mnBackToGame->setObjectName(QStringLiteral("mnBackToGame"));
    mnBackToGame->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(mnTryMoves, &QAction::triggered, this, &TFormMain::mnTryMovesClick);
    connect(mnBackToGame, &QAction::triggered, this, &TFormMain::mnBackToGameClick);
}

const TMoveList& TFormMain::GameMoves() const
{
    return overlay_->GameMoves();
}

TVRKFig& TFormMain::ViewFigure()
{
    return figurePanel_->ViewFigure();
}

void TFormMain::UpdateVariationState()
{
    if (!overlay_ || mnTryMoves == nullptr) {
        return;  // during construction
    }
    const bool view = IsViewMode();
    const bool trying = tryMode_->Active();
    const bool diagram = figurePanel_->DiagramShown();
    // A game against the engine is played in Edit mode on the game itself.
    if (Playing() && (view || trying || diagram)) {
        EndPlay();
    }
    UpdatePlayState();
    // Tried moves are played in either mode; a shown diagram takes no clicks.
    board_->ReadOnly = diagram || (view && !trying);
    mmFigText->setReadOnly(view || trying);
    mnUndoMove->setEnabled(trying || (!view && !diagram));
    UndoMove1->setEnabled(mnUndoMove->isEnabled());
    mnClearMoves->setEnabled(!view && !trying && !diagram);
    mnTryMoves->setChecked(trying);
    mnBackToGame->setEnabled(trying || diagram);
    figurePanel_->setEnabled(!trying);
    lbTryMode->setVisible(trying);
    if (trying) {
        lbTryMode->setText(tr("Trying moves after move %1: click to play, Ctrl+U takes back, "
                              "T or Escape ends.")
                               .arg(tryMode_->StartMoveno()));
    }
}

void TFormMain::mnTryMovesClick()
{
    if (!tryMode_->Active()) {
        // A shown diagram gives way to the game at its move.
        std::vector<std::string> lost;
        StoreFigureText(lost);
        figurePanel_->BackToGame();
        tryMode_->Start(board_->CurrentMoveno());
        UpdateVariationState();
        ReportLostCharacters(lost);
        return;
    }
    SettleTriedMoves();
}

bool TFormMain::SettleTriedMoves()
{
    if (!tryMode_->Active()) {
        return true;
    }
    // The memo's figure is not handed around while the record's figures change.
    std::vector<std::string> lost;
    StoreFigureText(lost);
    curFig_ = nullptr;
    const TTryMode::TOutcome outcome = tryMode_->Leave(this, *gameFile_, !IsViewMode());
    if (outcome == TTryMode::KeepAsDiagram && IsViewMode()) {
        // The record changed: its editor's mode, as the question said.
        SetViewMode(false);
    }
    curFig_ = &ViewFigure();
    LoadFigureText();
    figurePanel_->Refresh();
    UpdateVariationState();
    // A kept line changed the record's figures.
    recordChanged_ = true;
    UpdateModifiedMark();
    return outcome != TTryMode::StayTrying;
}

void TFormMain::mnBackToGameClick()
{
    if (tryMode_->Active()) {
        mnTryMovesClick();
    } else if (figurePanel_->DiagramShown()) {
        std::vector<std::string> lost;
        StoreFigureText(lost);
        figurePanel_->BackToGame();
        figurePanel_->Refresh();
        UpdateVariationState();
        ReportLostCharacters(lost);
    }
}

void TFormMain::EndVariations()
{
    EndPlay();
    tryMode_->Drop();
    figurePanel_->BackToGame();
    figurePanel_->Reset();
    figurePanel_->SetRecord(gameFile_.get());
    UpdateVariationState();
}

bool TFormMain::VariationUndo()
{
    if (tryMode_->Active()) {
        tryMode_->Undo();
        return true;
    }
    return figurePanel_->DiagramShown();
}
