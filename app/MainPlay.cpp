// The main window and a game against a Go engine: in Edit mode the engine takes Black or
// White from the shown position; the user's click is a move, the engine answers with its
// own, thought out on a thread of its own. The moves are the record's, as if the user had
// played them both.
#include "app/Main.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QStatusBar>

#include "app/EngineList.h"
#include "app/FigurePanel.h"
#include "app/ReviewController.h"
#include "app/TryMode.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "gtp/GtpEngine.h"
#include "record/VrkFiles.h"
#include "review/EngineGame.h"
#include "review/Review.h"

namespace {

// The time limit of one answer; GNU Go at its strongest level takes well under this.
constexpr int PlayLimitMs = 120000;
// The count at the end: GNU Go plays an unfinished 19x19 game out first, which takes
// minutes on a slow machine.
constexpr int CountLimitMs = 600000;

bool IsPass(const TMoveInfo& m)
{
    return m.X > 19 && StoneColor(m.Color) != 0;
}

// The last two moves of list are passes.
bool TwoPasses(const TMoveList& list)
{
    const int last = list.LastMoveno();
    return last >= 2 && IsPass(list.GetMove(last)) && IsPass(list.GetMove(last - 1));
}

}  // namespace

void TFormMain::CreatePlayEntries(QMenu* edit)
{
    edit->addSeparator();
    mnPlayEngine = edit->addAction(tr("&Play against Engine..."));
    mnPlayEngine->setObjectName(QStringLiteral("mnPlayEngine"));
    mnPlayEngine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnPlayEngine->setCheckable(true);
    mnPass = edit->addAction(tr("P&ass"));
    mnPass->setObjectName(QStringLiteral("mnPass"));
    mnPass->setShortcut(QKeySequence(Qt::Key_P));
    mnPass->setEnabled(false);
    connect(mnPlayEngine, &QAction::triggered, this, &TFormMain::mnPlayEngineClick);
    connect(mnPass, &QAction::triggered, this, &TFormMain::mnPassClick);
}

bool TFormMain::UserToMove() const
{
    return Playing() && !engineThinking_ && StoneColor(board_->NextTurn2()) != engineColor_;
}

void TFormMain::UpdatePlayState()
{
    if (mnPlayEngine == nullptr) {
        return;  // during construction
    }
    const bool playing = Playing();
    mnPlayEngine->setChecked(playing);
    mnPlayEngine->setEnabled(playing ||
                             (!IsViewMode() && !TryMode().Active() && !figurePanel_->DiagramShown()));
    mnPass->setEnabled(UserToMove());
    if (playing) {
        StatusPanels[0]->setText(engineColor_ == 1 ? tr("%1 plays Black").arg(playName_)
                                                   : tr("%1 plays White").arg(playName_));
    } else {
        StatusPanels[0]->setText(IsViewMode() ? tr("View mode") : tr("Edit mode"));
    }
}

void TFormMain::mnPlayEngineClick()
{
    if (Playing()) {
        EndPlay();
        return;
    }
    UpdatePlayState();
    if (IsViewMode() || TryMode().Active() || figurePanel_->DiagramShown()) {
        return;
    }
    TEngineEntry engine;
    if (!ChooseEngine(engine, tr("Play against Engine"))) {
        UpdatePlayState();
        return;
    }
    // The engine takes the side that is not to move, unless the user says otherwise.
    const int toMove = StoneColor(board_->NextTurn());
    int index = toMove == 1 ? 1 : 0;
    if (!Prompter().ChooseItem(this, tr("Play against Engine"),
                               tr("%1 plays:").arg(QString::fromStdString(engine.Name)),
                               {tr("Black"), tr("White")}, index)) {
        UpdatePlayState();
        return;
    }
    // The game goes on from the shown position: the moves after it go first.
    if (board_->CurrentMoveno() < board_->LastMoveno()) {
        mnClearMovesClick();
        if (board_->CurrentMoveno() < board_->LastMoveno()) {
            UpdatePlayState();
            return;
        }
    }
    opponent_ = std::make_shared<TEngineOpponent>(engine.Name, engine.Command);
    playName_ = QString::fromStdString(engine.Name);
    playCommand_ = engine.Command;
    engineColor_ = index == 0 ? 1 : 2;
    playStart_ = board_->LastMoveno();
    UpdatePlayState();
    board_->setFocus();
    EngineTurn();
}

void TFormMain::EndPlay()
{
    if (opponent_) {
        // A move the engine is still thinking about is not wanted any more.
        opponent_->Interrupt();
        opponent_.reset();
        ++playGeneration_;
        engineThinking_ = false;
        statusBar()->clearMessage();
    }
    engineColor_ = 0;
    UpdatePlayState();
}

void TFormMain::EngineTurn()
{
    if (!Playing() || engineThinking_ || StoneColor(board_->NextTurn2()) != engineColor_) {
        UpdatePlayState();
        return;
    }
    if (TwoPasses(board_->MoveList())) {
        CountGame();
        return;
    }
    engineThinking_ = true;
    const unsigned generation = ++playGeneration_;
    statusBar()->showMessage(tr("%1 is thinking ...").arg(playName_));
    UpdatePlayState();
    auto opponent = opponent_;
    auto header = std::make_shared<TVRKHeader>(gameFile_->Header);
    auto moves = std::make_shared<TMoveList>(board_->MoveList());
    auto answer = std::make_shared<std::string>();
    auto error = std::make_shared<std::string>();
    const int color = engineColor_;
    reviewControl_->RunTask(
        [opponent, header, moves, answer, error, color] {
            try {
                *answer = opponent->Answer(*header, *moves, color, PlayLimitMs);
            } catch (const TGtpError& e) {
                if (e.Kind != TGtpFailure::Cancelled) {
                    *error = e.what();
                }
            }
        },
        [this, generation, answer, error, color] {
            if (generation != playGeneration_ || !Playing()) {
                return;  // the game ended or a move was taken back meanwhile
            }
            engineThinking_ = false;
            statusBar()->clearMessage();
            if (!error->empty()) {
                EndPlay();
                Prompter().ShowError(this, QString::fromStdString(*error));
                return;
            }
            const int next = board_->LastMoveno() + 1;
            int x = 0;
            int y = 0;
            bool ok = false;
            const bool point = PointOf(gameFile_->Header, *answer, x, y, &ok);
            if (point) {
                board_->MoveList().SetMove(next, MakeMove(x, y, color, 0, 0));
                board_->GotoMoveno(next);
                UpdatePlayState();
                return;
            }
            if (ok) {
                board_->MoveList().SetMove(next, MakePass(color, 0, 0));
                board_->GotoMoveno(next);
                UpdatePlayState();
                if (TwoPasses(board_->MoveList())) {
                    CountGame();
                } else {
                    statusBar()->showMessage(tr("%1 passes.").arg(playName_), 10000);
                }
                return;
            }
            const QString name = playName_;
            EndPlay();
            if (*answer == "RESIGN") {
                statusBar()->showMessage(tr("%1 resigns.").arg(name), 10000);
                Prompter().ShowInformation(this, color == 1 ? tr("%1 resigns: White wins.").arg(name)
                                                            : tr("%1 resigns: Black wins.").arg(name));
            } else {
                Prompter().ShowError(
                    this, tr("%1 answered with \"%2\", which is no move.")
                              .arg(name, QString::fromStdString(*answer)));
            }
        });
}

void TFormMain::mnPassClick()
{
    if (!UserToMove() || board_->CurrentMoveno() < board_->LastMoveno()) {
        if (Playing() && board_->CurrentMoveno() < board_->LastMoveno()) {
            board_->GotoMoveno(board_->LastMoveno());
        }
        return;
    }
    const int next = board_->LastMoveno() + 1;
    board_->MoveList().SetMove(next, MakePass(StoneColor(board_->NextTurn2()), 0, 0));
    board_->GotoMoveno(next);
    if (TwoPasses(board_->MoveList())) {
        CountGame();
    } else {
        EngineTurn();
    }
}

void TFormMain::CountGame()
{
    engineThinking_ = true;
    const unsigned generation = ++playGeneration_;
    statusBar()->showMessage(tr("Both passed: %1 counts the game ...").arg(playName_));
    UpdatePlayState();
    auto opponent = opponent_;
    auto header = std::make_shared<TVRKHeader>(gameFile_->Header);
    auto moves = std::make_shared<TMoveList>(board_->MoveList());
    auto score = std::make_shared<std::string>();
    auto error = std::make_shared<std::string>();
    reviewControl_->RunTask(
        [opponent, header, moves, score, error] {
            try {
                *score = opponent->FinalScore(*header, *moves, CountLimitMs);
            } catch (const TGtpError& e) {
                if (e.Kind != TGtpFailure::Cancelled) {
                    *error = e.what();
                }
            }
        },
        [this, generation, score, error] {
            if (generation != playGeneration_ || !Playing()) {
                return;
            }
            const QString name = playName_;
            EndPlay();
            if (!error->empty()) {
                Prompter().ShowError(this, QString::fromStdString(*error));
            } else if (score->empty()) {
                Prompter().ShowInformation(this, tr("Both passed: the game is over."));
            } else {
                // "W+6.5 (upper bound: ...)": the first word is the count.
                const QString count = QString::fromStdString(*score).section(QLatin1Char(' '), 0, 0);
                statusBar()->showMessage(tr("%1 counts %2.").arg(name, count), 10000);
                Prompter().ShowInformation(
                    this, tr("Both passed: the game is over. %1 counts %2.").arg(name, count));
            }
        });
}

bool TFormMain::PlayUndo()
{
    if (!Playing()) {
        return false;
    }
    if (engineThinking_) {
        // The engine's answer would come to a position that is gone: it starts again.
        opponent_->Interrupt();
        opponent_ = std::make_shared<TEngineOpponent>(opponent_->Name(), playCommand_);
        ++playGeneration_;
        engineThinking_ = false;
        statusBar()->clearMessage();
    }
    // Back to the user's turn: the engine's answer and the user's move go.
    const int before = board_->LastMoveno();
    UndoMove();
    if (board_->LastMoveno() < before && board_->LastMoveno() > playStart_ &&
        StoneColor(board_->NextTurn2()) == engineColor_) {
        UndoMove();
    }
    // At the start, or when the user kept a move, the engine is to move again.
    EngineTurn();
    return true;
}
