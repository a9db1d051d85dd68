#include "record/SgfVariations.h"

#include <algorithm>
#include <memory>

#include "engine/movelist.h"
#include "record/SgfParser.h"
#include "record/SgfImport.h"
#include "record/SgfText.h"
#include "record/VrkFiles.h"

namespace {

// A new figure and where it goes among the figures of its move: markup before diagrams.
struct TNewFigure {
    int Moveno = 0;
    int Rank = 0;  // 0 markup, 1 diagram
    std::unique_ptr<TVRKFig> Figure;
    int Start = -1;  // the first node of the line of a diagram
    std::vector<std::pair<int, int>> Nodes;  // its own nodes and the move each shows
};

// A line of play still to be read: its first node, the move it leaves the main line
// after, and the moves of the lines around it up to the branch.
struct TPendingLine {
    int Node = -1;
    int Moveno = 0;
    std::vector<TMoveInfo> Moves;
};

class TVariationReader {
public:
    TVariationReader(const TSgfCollection& sgf, const TSgfTextReader& reader, TVRKFile& record)
        : sgf_(sgf), reader_(reader), record_(record), size_(record.Header.Size)
    {}

    void Run(const std::vector<std::pair<int, int>>& mainLine);
    void Merge(std::vector<TSgfLineOrigin>* origins);
    // Lines not shown because the figures of a record ran out, or the entries of its
    // diagrams; marked moves not shown because the figures ran out.
    int LinesOverFigures() const { return linesOverFigures_; }
    int LinesOverEntries() const { return linesOverEntries_; }
    int MarksOverFigures() const { return marksOverFigures_; }

private:
    bool Room() const
    {
        return static_cast<int>(record_.Figures.size() + made_.size()) < MaxImportedFigures;
    }
    // The labels and marks of node as label entries.
    void ReadMarks(int node, std::vector<TMoveInfo>& labels) const;
    // False when the node holds no property of a label or mark: most nodes of a game.
    bool MayHoldMarks(int node) const
    {
        const TSgfNode& n = sgf_.Nodes[node];
        const TSgfProperty* p = sgf_.Properties.data() + n.FirstProperty;
        for (const TSgfProperty* end = p + n.PropertyCount; p != end; ++p) {
            if (p->Name.size() == 2) {
                return true;  // every mark has a name of two letters
            }
        }
        return false;
    }
    void ReadLine(TPendingLine line, std::vector<TPendingLine>& pending);
    // The lines that start at node: the line itself and every line nested in it.
    int LinesFrom(int node) const;
    void AddMarkup(int moveno, std::vector<TMoveInfo> labels);

    const TSgfCollection& sgf_;
    const TSgfTextReader& reader_;
    TVRKFile& record_;
    int size_;
    int variations_ = 0;
    int linesOverFigures_ = 0;
    int linesOverEntries_ = 0;
    int marksOverFigures_ = 0;
    long long entries_ = 0;  // in the diagrams made and the lines waiting to be read
    std::vector<TNewFigure> made_;
};

void TVariationReader::ReadMarks(int node, std::vector<TMoveInfo>& labels) const
{
    const TSgfNode& n = sgf_.Nodes[node];
    for (int i = 0; i < n.PropertyCount; ++i) {
        const TSgfProperty& p = sgf_.Properties[n.FirstProperty + i];
        const std::string_view id = p.Name;
        const char* shape = id == "TR"   ? TriangleLabel
                            : id == "SQ" ? SquareLabel
                            : id == "CR" ? CircleLabel
                            : id == "MA" ? CrossLabel
                                         : nullptr;
        if (shape == nullptr && id != "LB") {
            continue;
        }
        for (int k = 0; k < p.ValueCount; ++k) {
            const std::string_view value = sgf_.Value(p.FirstValue + k);
            const size_t colon = value.find(':');
            std::string text = shape != nullptr ? shape : "";
            std::string_view from = value.substr(0, colon);
            std::string_view to = from;
            if (colon != std::string_view::npos) {
                if (shape == nullptr) {
                    text = reader_.SimpleText(value.substr(colon + 1));
                } else {
                    to = value.substr(colon + 1);  // a rectangle of points
                }
            }
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            bool pass1 = false, pass2 = false;
            if (text.empty() || !reader_.ReadPoint(from, x1, y1, pass1) ||
                !reader_.ReadPoint(to, x2, y2, pass2) || pass1 || pass2) {
                continue;
            }
            for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
                for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                    TMoveInfo m = MakeMove(x, y, 0, 0, 0);
                    m.Label = text;
                    labels.push_back(m);
                }
            }
        }
    }
}

void TVariationReader::Run(const std::vector<std::pair<int, int>>& mainLine)
{
    const int last = record_.Moves.LastMoveno();
    std::vector<TPendingLine> pending;
    for (const auto& [node, moveno] : mainLine) {
        const int at = std::min(moveno, last);
        if (MayHoldMarks(node)) {
            std::vector<TMoveInfo> labels;
            ReadMarks(node, labels);
            if (reader_.KeepLabel) {
                labels.erase(std::remove_if(labels.begin(), labels.end(),
                                            [this, node = node](const TMoveInfo& m) {
                                                return !reader_.KeepLabel(node, m);
                                            }),
                             labels.end());
            }
            if (!labels.empty()) {
                AddMarkup(at, std::move(labels));
            }
        }
        // The lines that leave the main line after this node, in file order; the lines
        // nested in them follow each, before the next one.
        const int first = sgf_.Nodes[node].FirstChild;
        if (first < 0 || sgf_.Nodes[first].NextSibling < 0) {
            continue;  // the main line goes on alone, as at most nodes
        }
        std::vector<TPendingLine> here;
        for (int c = sgf_.Nodes[first].NextSibling; c >= 0; c = sgf_.Nodes[c].NextSibling) {
            here.push_back(TPendingLine{c, at, {}});
        }
        pending.assign(std::make_move_iterator(here.rbegin()),
                       std::make_move_iterator(here.rend()));
        while (!pending.empty()) {
            TPendingLine line = std::move(pending.back());
            pending.pop_back();
            ReadLine(std::move(line), pending);
        }
    }
}

void TVariationReader::ReadLine(TPendingLine line, std::vector<TPendingLine>& pending)
{
    if (!Room()) {
        // The lines nested in it are left out too, without reading them.
        linesOverFigures_ += LinesFrom(line.Node);
        return;
    }
    auto figure = std::make_unique<TVRKFig>(0, line.Moveno, size_);
    std::string name;
    std::vector<TMoveInfo> moves = std::move(line.Moves);
    const long long inherited = static_cast<long long>(moves.size());
    std::vector<TMoveInfo> setup;
    std::vector<TPendingLine> nested;
    int moveno = line.Moveno + static_cast<int>(moves.size());
    std::vector<std::pair<int, int>> own;
    for (int node = line.Node; node >= 0; node = sgf_.Nodes[node].FirstChild) {
        const TSgfNode& n = sgf_.Nodes[node];
        const size_t ownAt = own.size();
        own.emplace_back(node, moveno);
        for (int i = 0; i < n.PropertyCount; ++i) {
            const TSgfProperty& p = sgf_.Properties[n.FirstProperty + i];
            const std::string_view id = p.Name;
            const int color = id == "B" ? 1 : id == "W" ? 2 : -1;
            if (color > 0) {
                int x = 0, y = 0;
                bool pass = false;
                if (reader_.ReadPoint(p.ValueCount > 0 ? sgf_.Value(p.FirstValue) : "", x, y,
                                      pass)) {
                    ++moveno;
                    own[ownAt].second = moveno;
                    moves.push_back(pass ? MakePass(color, moveno, 0)
                                         : MakeMove(x, y, color, moveno, 0));
                }
                continue;
            }
            const int setupColor = id == "AB" ? 1 : id == "AW" ? 2 : id == "AE" ? 0 : -1;
            if (setupColor >= 0) {
                for (int k = 0; k < p.ValueCount; ++k) {
                    const std::string_view value = sgf_.Value(p.FirstValue + k);
                    const size_t colon = value.find(':');
                    const std::string_view from = value.substr(0, colon);
                    const std::string_view to =
                        colon == std::string_view::npos ? from : value.substr(colon + 1);
                    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    bool pass1 = false, pass2 = false;
                    if (!reader_.ReadPoint(from, x1, y1, pass1) ||
                        !reader_.ReadPoint(to, x2, y2, pass2) || pass1 || pass2) {
                        continue;
                    }
                    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
                        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                            setup.push_back(MakeMove(x, y, setupColor, 0, 0));
                        }
                    }
                }
            } else if (id == "N" && name.empty() && p.ValueCount > 0) {
                name = reader_.SimpleText(sgf_.Value(p.FirstValue));
            } else if (id == "C" && p.ValueCount > 0) {
                std::vector<std::string> lines;
                reader_.CommentLines(sgf_.Value(p.FirstValue), lines);
                for (size_t k = 0; k < lines.size(); ++k) {
                    figure->TextLines.push_back(k == 0 ? std::to_string(moveno) + ": " + lines[k]
                                                       : lines[k]);
                }
            }
        }
        ReadMarks(node, setup);
        const int first = n.FirstChild;
        for (int c = first < 0 ? -1 : sgf_.Nodes[first].NextSibling; c >= 0;
             c = sgf_.Nodes[c].NextSibling) {
            if (entries_ + static_cast<long long>(moves.size()) > MaxImportedDiagramEntries) {
                linesOverEntries_ += LinesFrom(c);
                continue;
            }
            entries_ += static_cast<long long>(moves.size());
            nested.push_back(TPendingLine{c, line.Moveno, moves});
        }
    }
    // The moves copied from the lines around were counted when the line was put aside.
    entries_ += static_cast<long long>(moves.size() + setup.size()) - inherited;
    ++variations_;
    figure->Name = name.empty() ? "Variation " + std::to_string(variations_) : name;
    for (const TMoveInfo& s : setup) {
        figure->Moves.SetMove(0, s);
    }
    for (const TMoveInfo& m : moves) {
        figure->Moves.SetMove(m.Moveno, m);
    }
    // A line without a move or a stone (only a comment) still shows the position there.
    if (figure->Moves.Empty() && figure->TextLines.empty()) {
        --variations_;
    } else {
        made_.push_back(TNewFigure{line.Moveno, 1, std::move(figure), line.Node, std::move(own)});
    }
    for (auto at = nested.rbegin(); at != nested.rend(); ++at) {
        pending.push_back(std::move(*at));
    }
}

void TVariationReader::AddMarkup(int moveno, std::vector<TMoveInfo> labels)
{
    // Joined to the move's comment when the import made one (it is the move's first
    // figure), or to markup already made for the move (nodes without a move share it).
    TVRKFig* target = nullptr;
    if (!made_.empty() && made_.back().Moveno == moveno && made_.back().Rank == 0) {
        target = made_.back().Figure.get();
    } else {
        auto at = std::lower_bound(record_.Figures.begin(), record_.Figures.end(), moveno,
                                   [](const auto& f, int n) { return f->Moveno < n; });
        if (at != record_.Figures.end() && (*at)->Moveno == moveno && (*at)->Moves.Empty()) {
            target = at->get();
        }
    }
    if (target == nullptr) {
        if (!Room()) {
            ++marksOverFigures_;
            return;
        }
        auto figure = std::make_unique<TVRKFig>(0, moveno, size_);
        figure->Name = "(no name)";
        target = figure.get();
        made_.push_back(TNewFigure{moveno, 0, std::move(figure), -1, {}});
    }
    for (const TMoveInfo& m : labels) {
        target->Moves.SetMove(0, m);
    }
}

// The new figures join the store: after the figures of their move that were there, markup
// before diagrams, each kind in the order made. Both lists are in order of move numbers.
int TVariationReader::LinesFrom(int node) const
{
    // Every node of the subtree that is not the first child of its parent starts a line.
    int lines = 1;
    std::vector<int> stack;
    for (int c = sgf_.Nodes[node].FirstChild; c >= 0; c = sgf_.Nodes[c].NextSibling) {
        stack.push_back(c);
    }
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (sgf_.Nodes[sgf_.Nodes[n].Parent].FirstChild != n) {
            ++lines;
        }
        for (int c = sgf_.Nodes[n].FirstChild; c >= 0; c = sgf_.Nodes[c].NextSibling) {
            stack.push_back(c);
        }
    }
    return lines;
}

void TVariationReader::Merge(std::vector<TSgfLineOrigin>* origins)
{
    if (origins != nullptr) {
        for (TNewFigure& f : made_) {
            if (f.Start >= 0) {
                origins->push_back(TSgfLineOrigin{f.Figure.get(), f.Start, std::move(f.Nodes)});
            }
        }
    }
    std::stable_sort(made_.begin(), made_.end(), [](const TNewFigure& a, const TNewFigure& b) {
        return a.Moveno != b.Moveno ? a.Moveno < b.Moveno : a.Rank < b.Rank;
    });
    std::vector<std::unique_ptr<TVRKFig>> merged;
    merged.reserve(record_.Figures.size() + made_.size());
    size_t k = 0;
    for (auto& old : record_.Figures) {
        while (k < made_.size() && made_[k].Moveno < old->Moveno) {
            merged.push_back(std::move(made_[k++].Figure));
        }
        merged.push_back(std::move(old));
    }
    while (k < made_.size()) {
        merged.push_back(std::move(made_[k++].Figure));
    }
    for (auto& f : merged) {
        if (f->Id == 0) {
            f->Id = ++record_.FigureCount;
        }
    }
    record_.Figures = std::move(merged);
    made_.clear();
}

}  // namespace

void ImportSgfVariations(const TSgfCollection& sgf,
                         const std::vector<std::pair<int, int>>& mainLine,
                         const TSgfTextReader& reader, TVRKFile& record,
                         const std::string& fileName, std::vector<TMessage>& warnings,
                         std::vector<TSgfLineOrigin>* origins)
{
    TVariationReader variations(sgf, reader, record);
    variations.Run(mainLine);
    variations.Merge(origins);
    // The tree keeps them all: only the editor's view of them is short.
    auto add = [&](int count, const char* one, const char* many, int limit) {
        if (count > 0) {
            warnings.push_back(TMessage(count == 1 ? one : many,
                                        {fileName, std::to_string(count), std::to_string(limit)}));
        }
    };
    add(variations.LinesOverFigures(),
        VRK_MESSAGE("Messages", "%1: 1 variation is not shown: the editor shows at most %3 "
                                "figures of a record; the file keeps it, and saving keeps it"),
        VRK_MESSAGE("Messages", "%1: %2 variations are not shown: the editor shows at most %3 "
                                "figures of a record; the file keeps them, and saving keeps them"),
        MaxImportedFigures);
    add(variations.MarksOverFigures(),
        VRK_MESSAGE("Messages", "%1: the marks of 1 move are not shown: the editor shows at most "
                                "%3 figures of a record; the file keeps them, and saving keeps them"),
        VRK_MESSAGE("Messages", "%1: the marks of %2 moves are not shown: the editor shows at "
                                "most %3 figures of a record; the file keeps them, and saving "
                                "keeps them"),
        MaxImportedFigures);
    add(variations.LinesOverEntries(),
        VRK_MESSAGE("Messages", "%1: 1 variation is not shown: nested variations repeat the moves "
                                "of the lines around them, and the diagrams of a record hold at "
                                "most %3 stones and moves; the file keeps it, and saving keeps it"),
        VRK_MESSAGE("Messages", "%1: %2 variations are not shown: nested variations repeat the "
                                "moves of the lines around them, and the diagrams of a record "
                                "hold at most %3 stones and moves; the file keeps them, and "
                                "saving keeps them"),
        static_cast<int>(MaxImportedDiagramEntries));
}
