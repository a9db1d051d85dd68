#include "record/Figures.h"

#include <algorithm>
#include <set>

namespace {

template <class Record, class Figure>
std::vector<Figure*> FindAt(Record& record, int moveno)
{
    std::vector<Figure*> found;
    auto& figures = record.Figures;
    auto at = std::lower_bound(figures.begin(), figures.end(), moveno,
                               [](const auto& f, int n) { return f->Moveno < n; });
    for (; at != figures.end() && (*at)->Moveno == moveno; ++at) {
        found.push_back(at->get());
    }
    return found;
}

}  // namespace

TFigureKind KindOf(const TVRKFig& figure)
{
    return FigureKind(figure.Moves);
}

std::vector<TVRKFig*> FiguresAt(TVRKFile& record, int moveno)
{
    return FindAt<TVRKFile, TVRKFig>(record, moveno);
}

std::vector<const TVRKFig*> FiguresAt(const TVRKFile& record, int moveno)
{
    return FindAt<const TVRKFile, const TVRKFig>(record, moveno);
}

std::vector<const TVRKFig*> Diagrams(const TVRKFile& record)
{
    std::vector<const TVRKFig*> found;
    for (const auto& f : record.Figures) {
        if (IsDiagram(*f)) {
            found.push_back(f.get());
        }
    }
    return found;
}

int DiagramNumber(const TVRKFile& record, const TVRKFig& figure)
{
    if (!IsDiagram(figure)) {
        return 0;
    }
    int n = 0;
    for (const auto& f : record.Figures) {
        if (IsDiagram(*f)) {
            ++n;
            if (f.get() == &figure) {
                return n;
            }
        }
    }
    return 0;
}

void ReplayWithMarks(TMngMove& position, const TVRKFile& record, const TMoveList& list, int n)
{
    position.Replay(list, n);
    for (const TVRKFig* f : FiguresAt(record, n)) {
        if (!IsDiagram(*f)) {
            ApplyMarkup(position, f->Moves);
        }
    }
}

std::string FirstUnusedName(const TVRKFile& record, const std::function<std::string(int)>& nameOf)
{
    std::set<std::string> taken;
    for (const auto& f : record.Figures) {
        taken.insert(f->Name);
    }
    // At most one name per figure is taken, so this ends within Figures.size() + 1 tries.
    for (int k = 1;; ++k) {
        std::string name = nameOf(k);
        if (taken.count(name) == 0) {
            return name;
        }
    }
}

bool HasOwnName(const TVRKFig& figure)
{
    return !figure.Name.empty() && figure.Name != "(no name)";
}

TBoardArea FigureArea(const TVRKFig& figure, int boardSize)
{
    const TRect& b = figure.Bounds;
    return ClampArea(TBoardArea{b.Left, b.Top, b.Right, b.Bottom}, boardSize);
}

TVRKFig& StoreDiagram(TVRKFile& record, int moveno, const TMoveList& moves, const std::string& name)
{
    TVRKFig& work = record.ResetWorkFigure(moveno);
    work.Name = name;
    work.Moves.Assign(moves);
    record.StoreFigure(work);
    // The copy has the newest Id and stands last among the figures at moveno.
    return *FiguresAt(record, moveno).back();
}

TMoveList MovesAfter(const TMoveList& game, int moveno)
{
    TMoveList after;
    for (auto at = game.MovesAfter(moveno); at != game.Moves().end(); ++at) {
        after.SetMove(at->Moveno, *at);
    }
    return after;
}

TMoveList ReplaceMovesAfter(TMoveList& game, int moveno, const TMoveList& line)
{
    TMoveList replaced = MovesAfter(game, moveno);
    // From the last: each deletion is then at the end of the list.
    for (auto at = replaced.Moves().rbegin(); at != replaced.Moves().rend(); ++at) {
        game.SetMove(at->Moveno, ClearMove());
    }
    int n = moveno;
    for (const TMoveInfo& entry : line.Moves()) {
        TMoveInfo m = entry;
        m.Moveno = ++n;
        game.SetMove(n, m);
    }
    return replaced;
}
