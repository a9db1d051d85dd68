// The engine review in the main window: the Review menu, Option > Engines..., the score
// graph and the mistakes as docks, the engine's best moves on the board.

#include "app/Main.h"

#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/EngineList.h"
#include "app/FigurePanel.h"
#include "app/ReviewController.h"
#include "app/ReviewWidgets.h"
#include "app/TryMode.h"
#include "base/Ref.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "gtp/GtpEngine.h"
#include "print/Prnpre.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"
#include "review/EngineGame.h"
#include "review/ReviewPrint.h"

namespace {

// Moves of the engine's line kept as a diagram.
constexpr int EngineLineMoves = 6;
constexpr int EngineLineLimitMs = 60000;
// The engine's best moves on the board: A, B, C ... best first.
constexpr int MarkedMoves = 5;
// The mistakes Print Review shows as diagrams.
constexpr size_t PrintedMistakes = 6;

}  // namespace

void TFormMain::CreateReviewComponents()
{
    reviewControl_ = new TReviewController(this);

    scoreGraph_ = new TScoreGraph;
    dkScoreGraph = new QDockWidget(tr("Score"), this);
    dkScoreGraph->setObjectName(QStringLiteral("dkScoreGraph"));
    dkScoreGraph->setWidget(scoreGraph_);
    dkScoreGraph->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::BottomDockWidgetArea, dkScoreGraph);
    dkScoreGraph->hide();

    auto* mistakes = new QWidget;
    auto* layout = new QVBoxLayout(mistakes);
    layout->setContentsMargins(0, 0, 0, 0);
    lbBestMoves = new QLabel(mistakes);
    lbBestMoves->setObjectName(QStringLiteral("lbBestMoves"));
    lbBestMoves->setWordWrap(true);
    layout->addWidget(lbBestMoves);
    mistakesPanel_ = new TMistakesPanel(mistakes);
    layout->addWidget(mistakesPanel_, 1);
    dkMistakes = new QDockWidget(tr("Mistakes"), this);
    dkMistakes->setObjectName(QStringLiteral("dkMistakes"));
    dkMistakes->setWidget(mistakes);
    dkMistakes->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::RightDockWidgetArea, dkMistakes);
    dkMistakes->hide();

    scoreGraph_->OnGotoMove = [this](int moveno) { GotoGameMove(moveno); };
    mistakesPanel_->OnGotoMove = [this](int moveno) { GotoGameMove(moveno); };
    mistakesPanel_->OnThresholdChanged = [this](double) { RefreshReview(); };

    reviewControl_->OnChanged = [this](int moveno) {
        const bool first = !dkScoreGraph->isVisible() && !reviewControl_->Review().Empty();
        RefreshReview();
        if (first) {
            dkScoreGraph->show();
            dkMistakes->show();
        }
        // The shown position just got its figures: draw its best moves.
        if (moveno == board_->CurrentMoveno() && !figurePanel_->DiagramShown() &&
            !TryMode().Active()) {
            board_->GotoMoveno(moveno);
        }
    };
    reviewControl_->OnFinished = [this](const QStringList& errors, bool cancelled) {
        WriteReview(*gameFile_, reviewControl_->Review());
        recordChanged_ = true;
        UpdateModifiedMark();
        RefreshReview();
        mnReviewGame->setEnabled(true);
        mnReviewFromHere->setEnabled(true);
        const int done = reviewControl_->Review().DoneCount();
        statusBar()->showMessage(cancelled ? tr("Review cancelled: %1 positions kept").arg(done)
                                           : tr("Review done: %1 positions").arg(done),
                                 10000);
        if (!errors.isEmpty()) {
            Prompter().ShowError(this, tr("The review did not finish:\n%1").arg(errors.join("\n\n")));
        }
    };

    figurePanel_->ExtraMarks = [this](TMngMove& cells, int n) {
        const TReview& review = reviewControl_->Review();
        if (!mnShowBestMoves->isChecked() || !review.Usable(n)) {
            return;
        }
        const auto& best = review.Positions[static_cast<size_t>(n)].Best;
        for (int i = 0; i < MarkedMoves && i < static_cast<int>(best.size()); ++i) {
            int x = 0;
            int y = 0;
            if (!PointOf(gameFile_->Header, best[i].Vertex, x, y, nullptr)) {
                continue;
            }
            TBoardCell cell = cells.GetCell(x, y);
            if (cell.Color == 0 && cell.Label.empty()) {
                cell.Label = std::string(1, static_cast<char>('A' + i));
                cells.SetCell(x, y, cell);
            }
        }
    };
}

void TFormMain::CreateReviewEntries(QMenuBar* bar, QMenu* option)
{
    auto* review = new QMenu(tr("&Review"), bar);
    review->setObjectName(QStringLiteral("mnReview"));
    bar->insertMenu(option->menuAction(), review);
    auto entry = [this, review](const char* name, const QString& caption, const QKeySequence& key,
                                void (TFormMain::*slot)()) {
        QAction* a = review->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mnReviewGame = entry("mnReviewGame", tr("Review &Game..."), QKeySequence(tr("Ctrl+R")),
                         &TFormMain::mnReviewGameClick);
    mnReviewFromHere = entry("mnReviewFromHere", tr("Review from &Here..."), QKeySequence(),
                             &TFormMain::mnReviewFromHereClick);
    review->addSeparator();
    mnNextMistake = entry("mnNextMistake", tr("&Next Mistake"), QKeySequence(tr("Ctrl+.")),
                          &TFormMain::mnNextMistakeClick);
    mnPreviousMistake = entry("mnPreviousMistake", tr("&Previous Mistake"),
                              QKeySequence(tr("Ctrl+,")), &TFormMain::mnPreviousMistakeClick);
    mnKeepEngineLine = entry("mnKeepEngineLine", tr("&Keep Engine's Line as Diagram"),
                             QKeySequence(tr("Ctrl+K")), &TFormMain::mnKeepEngineLineClick);
    mnPrintReview = entry("mnPrintReview", tr("P&rint Review..."), QKeySequence(),
                          &TFormMain::mnPrintReviewClick);
    review->addSeparator();
    mnShowBestMoves = review->addAction(tr("Show the Engine's &Best Moves"));
    mnShowBestMoves->setObjectName(QStringLiteral("mnShowBestMoves"));
    mnShowBestMoves->setCheckable(true);
    mnShowBestMoves->setChecked(true);
    connect(mnShowBestMoves, &QAction::toggled, this,
            [this] { board_->GotoMoveno(board_->CurrentMoveno()); });
    review->addAction(dkScoreGraph->toggleViewAction());
    review->addAction(dkMistakes->toggleViewAction());

    mnEngines = option->addAction(tr("&Engines..."));
    mnEngines->setObjectName(QStringLiteral("mnEngines"));
    connect(mnEngines, &QAction::triggered, this, &TFormMain::mnEnginesClick);
}

void TFormMain::ReviewRecordLoaded()
{
    reviewControl_->Load(*gameFile_);
    const bool have = !reviewControl_->Review().Empty();
    dkScoreGraph->setVisible(have);
    dkMistakes->setVisible(have);
}

void TFormMain::RefreshReview()
{
    TReview& review = reviewControl_->Review();
    const TMoveList& moves = GameMoves();
    MarkStale(review, gameFile_->Header, moves);
    scoreGraph_->SetReview(&review, std::max(moves.LastMoveno(),
                                             static_cast<int>(review.Positions.size()) - 1));
    mistakesPanel_->SetMistakes(FindMistakes(review, moves, mistakesPanel_->Threshold()));
    reviewedStamp_ = moves.Stamp();
}

void TFormMain::ShowReviewAtMove()
{
    if (reviewControl_ == nullptr) {
        return;
    }
    if (GameMoves().Stamp() != reviewedStamp_) {
        RefreshReview();
    }
    const int k = figurePanel_->GameMoveno();
    scoreGraph_->SetCurrent(k);
    const TReview& review = reviewControl_->Review();
    QString text;
    if (review.Usable(k)) {
        const TReviewPosition& p = review.Positions[static_cast<size_t>(k)];
        QStringList best;
        for (size_t i = 0; i < p.Best.size() && i < static_cast<size_t>(MarkedMoves); ++i) {
            best << QStringLiteral("%1 %2 (%3)")
                        .arg(QChar('A' + static_cast<int>(i)))
                        .arg(QString::fromStdString(p.Best[i].Vertex))
                        .arg(p.Best[i].Value, 0, 'f', 1);
        }
        text = tr("%1 after move %2: %3").arg(QString::fromStdString(Cp932ToUtf8(review.Engine)))
                   .arg(k)
                   .arg(p.Score >= 0 ? tr("B+%1").arg(p.Score, 0, 'f', 1)
                                     : tr("W+%1").arg(-p.Score, 0, 'f', 1));
        if (!best.isEmpty()) {
            text += "\n" + tr("Best: %1").arg(best.join(", "));
        }
    } else if (!review.Empty()) {
        text = tr("Move %1 is not reviewed.").arg(k);
    }
    lbBestMoves->setText(text);
    mnNextMistake->setEnabled(mistakesPanel_->NextMistake(k, true) >= 0);
    mnPreviousMistake->setEnabled(mistakesPanel_->NextMistake(k, false) >= 0);
}

void TFormMain::GotoGameMove(int moveno)
{
    if (TryMode().Active()) {
        return;
    }
    if (figurePanel_->DiagramShown()) {
        figurePanel_->BackToGame();
    }
    board_->GotoMoveno(moveno);
}

bool TFormMain::ReviewEngine(TEngineEntry& engine)
{
    return ChooseEngine(engine, tr("Review Game"));
}

bool TFormMain::ChooseEngine(TEngineEntry& engine, const QString& title)
{
    const std::vector<TEngineEntry> engines = ReadEngines(*refs_);
    if (engines.empty()) {
        Prompter().ShowError(this, tr("No Go engine is set up. GNU Go (the package gnugo) is used "
                                      "when it is installed; Option > Engines... names others."));
        return false;
    }
    if (engines.size() == 1) {
        engine = engines.front();
        return true;
    }
    QStringList names;
    int index = 0;
    const std::string used = Cp932ToUtf8(reviewControl_->Review().Engine);
    for (size_t i = 0; i < engines.size(); ++i) {
        names << QString::fromStdString(engines[i].Name);
        if (engines[i].Name == used) {
            index = static_cast<int>(i);
        }
    }
    if (!Prompter().ChooseItem(this, title, tr("Engine:"), names, index)) {
        return false;
    }
    engine = engines[static_cast<size_t>(index)];
    return true;
}

void TFormMain::StartReview(int from)
{
    if (reviewControl_->Running()) {
        return;
    }
    TEngineEntry engine;
    if (!ReviewEngine(engine)) {
        return;
    }
    if (figurePanel_->DiagramShown() || TryMode().Active()) {
        from = std::min(from, figurePanel_->GameMoveno());
    }
    // The review scores the game as the board holds it, unsaved moves too.
    gameFile_->Moves.Assign(GameMoves());
    if (reviewControl_->Start(*gameFile_, engine, from, -1)) {
        mnReviewGame->setEnabled(false);
        mnReviewFromHere->setEnabled(false);
    }
}

void TFormMain::mnReviewGameClick()
{
    StartReview(0);
}

void TFormMain::mnReviewFromHereClick()
{
    StartReview(figurePanel_->GameMoveno());
}

void TFormMain::mnNextMistakeClick()
{
    const int m = mistakesPanel_->NextMistake(figurePanel_->GameMoveno(), true);
    if (m >= 0) {
        GotoGameMove(m);
    }
}

void TFormMain::mnPreviousMistakeClick()
{
    const int m = mistakesPanel_->NextMistake(figurePanel_->GameMoveno(), false);
    if (m >= 0) {
        GotoGameMove(m);
    }
}

void TFormMain::mnKeepEngineLineClick()
{
    if (TryMode().Active() || reviewControl_->TaskRunning()) {
        return;
    }
    TEngineEntry engine;
    if (!ReviewEngine(engine)) {
        return;
    }
    const int k = figurePanel_->GameMoveno();
    auto header = std::make_shared<TVRKHeader>(gameFile_->Header);
    auto moves = std::make_shared<TMoveList>(GameMoves());
    auto line = std::make_shared<TMoveList>();
    auto error = std::make_shared<std::string>();
    mnKeepEngineLine->setEnabled(false);
    statusBar()->showMessage(tr("%1 is playing on from move %2 ...")
                                 .arg(QString::fromStdString(engine.Name))
                                 .arg(k));
    reviewControl_->RunTask(
        [engine, header, moves, line, error, k] {
            try {
                TGtpEngine gtp(engine.Name, engine.Command);
                *line = EngineLine(gtp, *header, *moves, k, EngineLineMoves, EngineLineLimitMs);
            } catch (const TGtpError& e) {
                *error = e.what();
            }
        },
        [this, engine, line, error, k] {
            mnKeepEngineLine->setEnabled(true);
            statusBar()->clearMessage();
            if (!error->empty()) {
                Prompter().ShowError(this, QString::fromStdString(*error));
                return;
            }
            if (line->MoveCount() == 0) {
                Prompter().ShowInformation(
                    this, tr("%1 has no move to play here.").arg(QString::fromStdString(engine.Name)));
                return;
            }
            TVRKFig& figure = StoreDiagram(*gameFile_, k, *line, Utf8ToCp932(engine.Name));
            // The text: the engine's move against the game's, and what the game's move lost.
            std::string text = engine.Name + ": " + VertexOf(gameFile_->Header, line->Moves().front());
            const TMoveInfo played = GameMoves().GetMove(k + 1);
            if (played.X >= 1 && StoneColor(played.Color) != 0) {
                text += " instead of " + VertexOf(gameFile_->Header, played);
                for (const TMistake& m : FindMistakes(reviewControl_->Review(), GameMoves(), 0.05)) {
                    if (m.Moveno == k + 1) {
                        text += Format(" (move %d loses %.1f)", m.Moveno, m.Loss);
                    }
                }
            }
            figure.TextLines.push_back(Utf8ToCp932(text));
            recordChanged_ = true;
            figurePanel_->Refresh();
            UpdateModifiedMark();
            statusBar()->showMessage(tr("The engine's line is kept as a diagram at move %1.").arg(k),
                                     10000);
        });
}

void TFormMain::mnEnginesClick()
{
    auto* dialog = new TFormEngines(ReadEngines(*refs_), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { WriteEngines(*refs_, dialog->Engines()); });
    dialog->open();
}

void TFormMain::mnPrintReviewClick()
{
    const TReview& review = reviewControl_->Review();
    if (review.Empty()) {
        Prompter().ShowInformation(this, tr("The game has no review yet: Review > Review Game."));
        return;
    }
    // The game as the board holds it; the biggest mistakes as diagrams after its figure.
    gameFile_->Moves.Assign(GameMoves());
    recordChanged_ = true;
    TVRKFile print;
    BuildReviewPrint(*gameFile_, review, PrintedMistakes, print);
    // The score graph after the game figure: the positions that are reviewed and not out of
    // date, the printed mistakes marked.
    TPrintScoreGraph graph;
    graph.Title = tr("Score by %1 (Black's lead)")
                      .arg(QString::fromStdString(Cp932ToUtf8(review.Engine)));
    const int last = std::max(GameMoves().LastMoveno(), static_cast<int>(review.Positions.size()) - 1);
    graph.Scores.assign(static_cast<size_t>(last) + 1, std::nan(""));
    for (int k = 0; k <= last; ++k) {
        if (review.Usable(k)) {
            graph.Scores[static_cast<size_t>(k)] = review.Positions[static_cast<size_t>(k)].Score;
        }
    }
    for (const TMistake& m : BiggestMistakes(review, GameMoves(), PrintedMistakes)) {
        graph.Marked.push_back(m.Moveno);
    }
    TFormPreview preview(this);
    preview.SetOrientation(board_->Cells().MapAngle, board_->Cells().MapMirror,
                           board_->Cells().RowNumbering);
    preview.SetScoreGraph(graph);
    preview.ShowPreview(print, 1, print.Moves.LastMoveno());
}
