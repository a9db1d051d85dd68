#include "app/TryMode.h"

#include <QStringList>

#include "app/FigurePanel.h"
#include "prompt/Prompter.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"

void TTryMode::Start(int moveno)
{
    if (active_) {
        return;
    }
    const TMoveList list = MovesUpTo(overlay_->GameMoves(), moveno);
    active_ = true;
    start_ = moveno;
    // The game's replayer (with its markup) serves the start; tried positions are plain.
    TBoardOverlay::TReplayer atStart = board_->Replayer;
    overlay_->Begin(
        list, moveno,
        [atStart, moveno](TMngMove& cells, const TMoveList& moves, int n) {
            if (n <= moveno && atStart) {
                atStart(cells, moves, n);
                return;
            }
            cells.Replay(moves, n);
            // The tried moves carry their numbers, the game's stones none.
            for (int y = 1; y <= cells.Size(); ++y) {
                for (int x = 1; x <= cells.Size(); ++x) {
                    TBoardCell c = cells.GetCell(x, y);
                    const int number = c.Moveno > moveno ? c.Moveno : 0;
                    if (c.PrintNo != number) {
                        c.PrintNo = number;
                        cells.SetCell(x, y, c);
                    }
                }
            }
        },
        std::nullopt);
    board_->GotoMoveno(moveno);
}

bool TTryMode::Undo()
{
    if (!active_ || board_->LastMoveno() <= start_) {
        return false;
    }
    board_->MoveList().SetMove(board_->LastMoveno(), ClearMove());
    board_->GotoMoveno(board_->LastMoveno());
    return true;
}

TMoveList TTryMode::Tried() const
{
    TMoveList tried;
    if (active_) {
        const TMoveList& list = board_->MoveList();
        for (auto at = list.MovesAfter(start_); at != list.Moves().end(); ++at) {
            tried.SetMove(at->Moveno, *at);
        }
    }
    return tried;
}

void TTryMode::Drop()
{
    if (!active_) {
        return;
    }
    active_ = false;
    overlay_->End(start_);
}

TTryMode::TOutcome TTryMode::Leave(QWidget* parent, TVRKFile& record, bool editMode)
{
    if (!active_) {
        return Discard;
    }
    const TMoveList tried = Tried();
    if (tried.MoveCount() == 0) {
        Drop();
        return Discard;
    }
    const QString count =
        tried.MoveCount() == 1 ? tr("1 tried move") : tr("%1 tried moves").arg(tried.MoveCount());
    TOutcome outcome = Discard;
    if (editMode) {
        const int c = Prompter().AskChoice(
            parent, tr("What becomes of the %1 after move %2?").arg(count).arg(start_),
            {tr("Keep as Diagram"), tr("Make It the Game"), tr("Discard"), tr("Go On Trying")});
        const TOutcome outcomes[] = {KeepAsDiagram, MakeGame, Discard, StayTrying};
        outcome = c >= 0 && c < 4 ? outcomes[c] : StayTrying;
    } else {
        // Keeping changes the record: the caller switches to Edit mode for it.
        const int c = Prompter().AskChoice(
            parent,
            tr("What becomes of the %1 after move %2? Keeping them switches to Edit mode.")
                .arg(count)
                .arg(start_),
            {tr("Keep as Diagram"), tr("Discard"), tr("Go On Trying")});
        const TOutcome outcomes[] = {KeepAsDiagram, Discard, StayTrying};
        outcome = c >= 0 && c < 3 ? outcomes[c] : StayTrying;
    }

    switch (outcome) {
    case StayTrying:
        return StayTrying;
    case Discard:
        Drop();
        return Discard;
    case KeepAsDiagram: {
        // The first "Variation n" that no figure of the record bears.
        QString name = QString::fromStdString(Cp932ToUtf8(FirstUnusedName(
            record, [](int n) { return Utf8ToCp932(tr("Variation %1").arg(n).toStdString()); })));
        if (!Prompter().AskText(parent, tr("Keep as Diagram"), tr("Name of the diagram:"), name)) {
            return StayTrying;
        }
        StoreDiagram(record, start_, tried, Utf8ToCp932(name.trimmed().toStdString()));
        Drop();
        return KeepAsDiagram;
    }
    case MakeGame: {
        TMoveList& game = overlay_->GameMoves();
        const TMoveList old = ReplaceMovesAfter(game, start_, tried);
        if (old.MoveCount() > 0) {
            TVRKFig& kept = StoreDiagram(record, start_, old, ContinuationName());
            MoveCommentsInto(record, start_, kept);
        }
        active_ = false;
        overlay_->End(start_ + tried.MoveCount());
        return MakeGame;
    }
    }
    return outcome;
}

void MoveCommentsInto(TVRKFile& record, int moveno, TVRKFig& figure)
{
    std::vector<TVRKFig*> emptied;
    for (const auto& f : record.Figures) {
        if (f->Moveno <= moveno || f.get() == &figure || KindOf(*f) != TFigureKind::Text ||
            f->TextLines.empty()) {
            continue;
        }
        bool first = true;
        for (const std::string& line : f->TextLines) {
            figure.TextLines.push_back(first ? std::to_string(f->Moveno) + ": " + line : line);
            first = false;
        }
        f->TextLines.clear();
        emptied.push_back(f.get());
    }
    // Removing walks the store, so it comes after the walk above.
    for (TVRKFig* f : emptied) {
        record.StoreFigure(*f);
    }
}
