#include "review/ReviewPrint.h"

#include <algorithm>
#include <cstdio>

#include "record/Figures.h"
#include "record/VrkFiles.h"

size_t BuildReviewPrint(const TVRKFile& source, const TReview& review, size_t count, TVRKFile& out)
{
    out.NewRecord();
    out.Header = source.Header;
    out.Moves.Assign(source.Moves);
    std::vector<TMistake> mistakes = BiggestMistakes(review, source.Moves, count);
    std::sort(mistakes.begin(), mistakes.end(),
              [](const TMistake& a, const TMistake& b) { return a.Moveno < b.Moveno; });
    const std::string engine = review.Engine.empty() ? std::string("Engine") : review.Engine;
    size_t made = 0;
    for (const TMistake& m : mistakes) {
        int x = 0;
        int y = 0;
        if (!PointOf(source.Header, m.Engine, x, y, nullptr)) {
            continue;  // the engine passed, or named no move: nothing to show
        }
        TMoveList moves;
        const TMoveInfo played = source.Moves.GetMove(m.Moveno);
        if (played.X >= 1 && played.X <= source.Header.Size) {
            TMoveInfo mark = ClearMove();
            mark.X = played.X;
            mark.Y = played.Y;
            mark.Label = "X";
            moves.SetMove(0, mark);
        }
        moves.SetMove(m.Moveno, MakeMove(x, y, m.Color, m.Moveno, 0));
        char loss[32];
        std::snprintf(loss, sizeof loss, "%.1f", m.Loss);
        const std::string who = m.Color == 1 ? "Black" : "White";
        TVRKFig& figure = StoreDiagram(out, m.Moveno - 1, moves,
                                       "Move " + std::to_string(m.Moveno) + ": " + who + " " +
                                           m.Played + " loses " + loss);
        figure.TextLines.push_back("X: " + who + " " + m.Played + " (move " +
                                   std::to_string(m.Moveno) + "), " + engine + ": " +
                                   m.Engine);
        ++made;
    }
    return made;
}
