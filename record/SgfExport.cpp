#include "record/SgfExport.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/UsrUtils.h"
#include "base/Version.h"
#include "engine/movelist.h"
#include "record/Figures.h"
#include "record/ReviewText.h"
#include "record/SgfImport.h"
#include "record/SgfText.h"
#include "record/SgfTree.h"
#include "record/SgfVariations.h"
#include "record/VrkFiles.h"

namespace {

// A "CA" value that names UTF-8.
bool IsUtf8Name(const std::vector<std::string>& values)
{
    return !values.empty() && (Upper(values.front()) == "UTF-8" || Upper(values.front()) == "UTF8");
}

// The number n of a line "n: text" of a diagram's text; -1 for other lines.
int LineMoveno(const std::string& line)
{
    const size_t colon = line.find(": ");
    int n = -1;
    if (colon == std::string::npos || colon == 0 || !TryStrToInt(line.substr(0, colon), n)) {
        return -1;
    }
    return n;
}

// A CP932 text as the inside of an SGF value: UTF-8, with "\" and "]" escaped (and ":"
// where the value is the text part of a composed value).
std::string Escape(const std::string& cp932, bool composed = false)
{
    const std::string utf8 = Cp932ToUtf8(cp932);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '\\' || c == ']' || (composed && c == ':')) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

void AddText(std::string& out, const char* name, const std::string& cp932)
{
    if (!cp932.empty()) {
        out += name;
        out += '[' + Escape(cp932) + ']';
    }
}

// The SGF result of the record's winner, reason and score; empty when SGF has no word
// for it (a game still being played, a result of pair go).
std::string ResultValue(const TVRKHeader& h)
{
    if (h.Winner == "B" || h.Winner == "W") {
        std::string how;
        if (h.Reason == "C") {
            how = "R";
        } else if (h.Reason == "T") {
            how = "T";
        } else if (h.Reason == "G" || (!h.Reason.empty() && h.Reason[0] == 'F')) {
            how = "F";  // renunciation and the losses by rule
        } else if (h.Reason == "0") {
            how = FormatShortest(h.Score);
        }
        return h.Winner + "+" + how;
    }
    if (h.Winner == "D") {
        return "0";
    }
    if (h.Winner == "N1" || h.Winner == "N2") {
        return "Void";
    }
    return std::string();
}

// The RU value of the record's rules: the name as written when it agrees with the rule
// code, else the name of the code (Chinese only: Japanese rules are the default of every
// record).
std::string RulesValue(const TVRKHeader& h)
{
    if (!h.GameInfo.Rules.empty() && RuleCodeOf(h.GameInfo.Rules) == h.Rule) {
        return h.GameInfo.Rules;
    }
    return h.Rule == "CHN" ? RulesOfCode(h.Rule) : std::string();
}

class TExporter {
public:
    explicit TExporter(const TVRKFile& record)
        : record_(record),
          size_(std::clamp(record.Header.Size, 2, 19)),
          qmt_(record.Header.CoordinateType == "QMT")
    {}

    std::string Run();

    // The two letters of a point on the board, empty for a point off it. Imported records
    // ("QMT") count their rows from the bottom, as the import stores them; every other
    // record maps its rows straight, so other programs show the picture the editor shows.
    std::string Point(int x, int y) const
    {
        if (x < 1 || x > size_ || y < 1 || y > size_) {
            return std::string();
        }
        const int row = qmt_ ? size_ + 1 - y : y;
        return {static_cast<char>('a' + x - 1), static_cast<char>('a' + row - 1)};
    }
    // The labels of a node by point: the marks of the import as TR, SQ, CR and MA,
    // every other text as LB. Each property once per node.
    struct TMarks {
        std::map<std::string, std::string> Values;  // property name -> its values
        void Add(const std::string& point, const std::string& label);
        std::string Properties() const;
    };
    // A figure's text in the node texts of a line: a line "n: text" starts the comment of
    // the node of move n, the lines after it go with it; lines before the first such line
    // go to the first node.
    static std::vector<std::vector<std::string>> SplitText(const TVRKFig& figure,
                                                           const std::vector<int>& movenos);
    void Root(std::string& out) const;
    void Setup(std::string& out, TMarks& marks) const;
    // A diagram as the nodes of one variation, without its parentheses.
    std::string Variation(const TVRKFig& figure) const;

private:
    const TVRKFile& record_;
    const int size_;
    const bool qmt_;
};

void TExporter::Root(std::string& out) const
{
    const TVRKHeader& h = record_.Header;
    out += "(;FF[4]CA[UTF-8]GM[1]AP[vrkedit:";
    out += VrkVersion;
    out += "]SZ[" + std::to_string(size_) + "]KM[" + FormatShortest(h.Komi) + "]";
    if (h.Handicap != 0) {
        out += "HA[" + std::to_string(h.Handicap) + "]";
    }
    AddText(out, "PB", h.Players[1].Name);
    AddText(out, "BR", h.Players[1].Rank);
    AddText(out, "PW", h.Players[2].Name);
    AddText(out, "WR", h.Players[2].Rank);
    // The title as the window caption shows it; a new record's placeholder is no title,
    // and no title is no GN.
    const std::string title = Trim(h.TitleOrder + " " + h.Title + " " + h.SubTitle);
    AddText(out, "GN", IsPlaceholderTitle(title) ? std::string() : title);
    AddText(out, "PC", h.Place);
    if (h.Date1 != TDateTime()) {
        out += Format("DT[%04d-%02d-%02d]", h.Date1.Year, h.Date1.Month, h.Date1.Day);
    }
    const std::string result = ResultValue(h);
    if (!result.empty()) {
        out += "RE[" + result + "]";
    }
    AddText(out, "CP", h.Copyright);
    for (const TGameInfoField& f : GameInfoFields()) {
        if (std::string_view(f.Id) == "RU") {
            AddText(out, "RU", RulesValue(h));
        } else {
            AddText(out, f.Id, h.GameInfo.*f.Field);
        }
    }
}

void TExporter::TMarks::Add(const std::string& point, const std::string& label)
{
    const struct {
        const char* label;
        const char* name;
    } shapes[] = {
        {TriangleLabel, "TR"}, {SquareLabel, "SQ"}, {CircleLabel, "CR"}, {CrossLabel, "MA"}};
    for (const auto& shape : shapes) {
        if (label == shape.label) {
            Values[shape.name] += "[" + point + "]";
            return;
        }
    }
    Values["LB"] += "[" + point + ":" + Escape(label, true) + "]";
}

std::string TExporter::TMarks::Properties() const
{
    std::string out;
    for (const auto& [name, values] : Values) {
        out += name + values;
    }
    return out;
}

void TExporter::Setup(std::string& out, TMarks& marks) const
{
    std::string black;
    std::string white;
    for (const TMoveInfo& m : record_.Moves.SetupEntries()) {
        const std::string point = Point(m.X, m.Y);
        if (point.empty()) {
            continue;
        }
        if (!m.Label.empty()) {
            marks.Add(point, m.Label);
        } else if (StoneColor(m.Color) == 1) {
            black += "[" + point + "]";
        } else if (StoneColor(m.Color) == 2) {
            white += "[" + point + "]";
        }
    }
    if (!black.empty()) {
        out += "AB" + black;
    }
    if (!white.empty()) {
        out += "AW" + white;
    }
}

std::vector<std::vector<std::string>> TExporter::SplitText(const TVRKFig& figure,
                                                           const std::vector<int>& movenos)
{
    std::vector<std::vector<std::string>> texts(std::max<size_t>(movenos.size(), 1));
    size_t node = 0;
    bool started = false;  // the node's comment began with its number
    for (const std::string& line : figure.TextLines) {
        const int n = LineMoveno(line);
        auto at = std::find(movenos.begin(), movenos.end(), n);
        const size_t to = static_cast<size_t>(at - movenos.begin());
        // Only a later node starts anew; a second number of the same node is its text.
        if (at != movenos.end() && (to > node || (to == node && !started))) {
            node = to;
            started = true;
            texts[node].push_back(line.substr(line.find(": ") + 2));
        } else {
            texts[node].push_back(line);
        }
    }
    return texts;
}

std::string TExporter::Variation(const TVRKFig& figure) const
{
    // Setup entries, labels and the name go to the first node, then one node per move.
    std::string black;
    std::string white;
    std::string empty;
    TMarks marks;
    for (const TMoveInfo& m : figure.Moves.SetupEntries()) {
        const std::string point = Point(m.X, m.Y);
        if (point.empty()) {
            continue;
        }
        if (m.Color == 0 && !m.Label.empty()) {
            marks.Add(point, m.Label);
            continue;
        }
        std::string& list = m.Color == 0 ? empty : StoneColor(m.Color) == 1 ? black : white;
        list += "[" + point + "]";
        if (!m.Label.empty()) {
            marks.Add(point, m.Label);
        }
    }
    std::vector<int> movenos;
    std::vector<std::string> nodes;
    for (const TMoveInfo& m : figure.Moves.Moves()) {
        const int n = m.Moveno;
        const int color = StoneColor(m.Color);
        if (color == 0) {
            continue;
        }
        movenos.push_back(n);
        // A pass is an empty point.
        nodes.push_back(std::string(color == 1 ? "B[" : "W[") + Point(m.X, m.Y) + "]");
    }
    // A comment shown before the first move (at the diagram's own move number) has a node
    // without a move of its own.
    const bool leading =
        std::any_of(figure.TextLines.begin(), figure.TextLines.end(),
                    [&](const std::string& line) { return LineMoveno(line) == figure.Moveno; });
    if (nodes.empty() || leading) {
        nodes.insert(nodes.begin(), std::string());
        movenos.insert(movenos.begin(), figure.Moveno);
    }
    std::string& first = nodes.front();
    if (HasOwnName(figure)) {
        first += "N[" + Escape(figure.Name) + "]";
    }
    first += (black.empty() ? "" : "AB" + black) + (white.empty() ? "" : "AW" + white) +
             (empty.empty() ? "" : "AE" + empty) + marks.Properties();
    const std::vector<std::vector<std::string>> texts = SplitText(figure, movenos);
    std::string out;
    for (size_t i = 0; i < nodes.size(); ++i) {
        out += ";" + nodes[i];
        if (i < texts.size() && !texts[i].empty()) {
            out += "C[";
            for (size_t k = 0; k < texts[i].size(); ++k) {
                out += (k == 0 ? "" : "\n") + Escape(texts[i][k]);
            }
            out += "]";
        }
    }
    return out;
}

std::string TExporter::Run()
{
    // Nodes: the root, then one per move in order of move numbers.
    std::vector<int> movenos{0};
    std::vector<std::string> nodes(1);
    std::vector<TMarks> marks(1);
    Root(nodes[0]);
    Setup(nodes[0], marks[0]);
    for (const TMoveInfo& m : record_.Moves.Moves()) {
        const int color = StoneColor(m.Color);
        if (color == 0) {
            continue;
        }
        movenos.push_back(m.Moveno);
        nodes.push_back(std::string(color == 1 ? ";B[" : ";W[") + Point(m.X, m.Y) + "]");
        marks.emplace_back();
    }

    // An engine's review: its name on the root, each position on the node of its move
    // (the "[Misc]" lines "Review=1,ENGINE" and "ReviewPos=MOVENO,TEXT").
    std::vector<std::string> review(nodes.size());
    std::vector<TReviewPosition> positions(nodes.size());
    std::string engine;
    for (const std::string& line : record_.MiscLines) {
        if (line.rfind("Review=1,", 0) == 0) {
            engine = line.substr(9);
            AddText(nodes[0], "VRKE", engine);
        } else if (line.rfind("ReviewPos=", 0) == 0) {
            const size_t comma = line.find(',');
            const int moveno = comma == std::string::npos ? -1 : std::atoi(line.c_str() + 10);
            auto at = std::lower_bound(movenos.begin(), movenos.end(), moveno);
            if (at != movenos.end() && *at == moveno) {
                const size_t node = static_cast<size_t>(at - movenos.begin());
                review[node] = "VRKR[" + Escape(line.substr(comma + 1)) + "]";
                ParsePositionText(line.substr(comma + 1), positions[node]);
            }
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i] += review[i];
    }

    // Figures go to the node of their move number; a number without a node of its own (no
    // move there) goes to the move before it. Texts and labels of figures stand on the
    // node; diagrams become variations that leave the game after it.
    std::map<size_t, std::vector<std::string>> comments;
    std::map<size_t, std::vector<const TVRKFig*>> variations;
    for (const auto& figure : record_.Figures) {
        if (figure->Moveno < 0) {
            continue;
        }
        const size_t node =
            std::upper_bound(movenos.begin(), movenos.end(), figure->Moveno) - movenos.begin() - 1;
        // A figure with a name of its own came from a line of its own (an SGF variation of
        // only a comment or marks) and goes back as one.
        if (IsDiagram(*figure) || HasOwnName(*figure)) {
            variations[node].push_back(figure.get());
            continue;
        }
        for (const TMoveInfo& m : figure->Moves.SetupEntries()) {
            const std::string point = Point(m.X, m.Y);
            if (!point.empty() && !m.Label.empty()) {
                marks[node].Add(point, m.Label);
            }
        }
        if (!figure->TextLines.empty()) {
            std::vector<std::string>& lines = comments[node];
            lines.insert(lines.end(), figure->TextLines.begin(), figure->TextLines.end());
        }
    }

    // What other programs show of the review: the score (and a move's loss) as the last
    // line of the comment, the engine's best moves as labels.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!positions[i].Done) {
            continue;
        }
        const bool follows = i > 0 && movenos[i - 1] == movenos[i] - 1;
        const int color = i == 0 ? 0 : StoneColor(record_.Moves.GetMove(movenos[i]).Color);
        comments[i].push_back(
            ReviewComment(engine, positions[i], follows ? &positions[i - 1] : nullptr, color));
        for (const TMoveInfo& label : ReviewLabels(record_.Header, positions[i])) {
            // A point the figures mark already keeps its mark.
            const std::string point = Point(label.X, label.Y);
            const bool marked = std::any_of(
                marks[i].Values.begin(), marks[i].Values.end(),
                [&point](const auto& v) { return v.second.find("[" + point) != std::string::npos; });
            if (!point.empty() && !marked) {
                marks[i].Add(point, label.Label);
            }
        }
    }

    std::string out;
    // The variations of the nodes whose game goes on wait for the end of the game: the
    // game's own continuation is the first line after such a node.
    std::vector<size_t> open;
    for (size_t i = 0; i < nodes.size(); ++i) {
        out += nodes[i];
        out += marks[i].Properties();
        auto c = comments.find(i);
        if (c != comments.end()) {
            out += "C[";
            for (size_t k = 0; k < c->second.size(); ++k) {
                out += (k == 0 ? "" : "\n") + Escape(c->second[k]);
            }
            out += "]";
        }
        out += '\n';
        if (variations.count(i) != 0) {
            // After the last move an empty node carries the game on, so that no variation
            // is taken for the game.
            out += i + 1 < nodes.size() ? "(" : "(;\n";
            open.push_back(i);
        }
    }
    for (auto at = open.rbegin(); at != open.rend(); ++at) {
        out += ")";
        for (const TVRKFig* figure : variations[*at]) {
            out += "(" + Variation(*figure) + ")\n";
        }
    }
    out += ")\n";
    return out;
}


// ---------------------------------------------------------------------------------------
// A record that keeps the SGF tree it came from: the tree is written with the record's edits
// applied where they happened. What the record shows of the tree is found by importing the
// tree again; every part of the record that differs from that view is an edit.

bool SameMoves(const TMoveList& a, const TMoveList& b)
{
    return a.SetupEntries() == b.SetupEntries() && a.Moves() == b.Moves();
}

bool SameFigure(const TVRKFig& a, const TVRKFig& b)
{
    return a.Name == b.Name && a.TextLines == b.TextLines && SameMoves(a.Moves, b.Moves);
}

// A figure that came from a line of its own (a diagram, or a named line of only a comment).
bool IsLineFigure(const TVRKFig& figure)
{
    return IsDiagram(figure) || HasOwnName(figure);
}

struct TLabel {
    int X = 0;
    int Y = 0;
    std::string Text;
    bool operator<(const TLabel& o) const
    {
        return X != o.X ? X < o.X : Y != o.Y ? Y < o.Y : Text < o.Text;
    }
    bool operator==(const TLabel& o) const { return X == o.X && Y == o.Y && Text == o.Text; }
};

// The figures of one move number: the texts and marks of its nodes, and its lines.
struct TFigureGroup {
    std::vector<const TVRKFig*> Nodes;
    std::vector<const TVRKFig*> Lines;

    std::vector<std::string> Text() const
    {
        std::vector<std::string> lines;
        for (const TVRKFig* f : Nodes) {
            lines.insert(lines.end(), f->TextLines.begin(), f->TextLines.end());
        }
        return lines;
    }
    std::vector<TLabel> Labels() const
    {
        std::vector<TLabel> labels;
        for (const TVRKFig* f : Nodes) {
            for (const TMoveInfo& m : f->Moves.SetupEntries()) {
                if (!m.Label.empty()) {
                    labels.push_back(TLabel{m.X, m.Y, m.Label});
                }
            }
        }
        std::sort(labels.begin(), labels.end());
        return labels;
    }
};

// The figures of a record by move number; those beyond the last move go with it, as the
// import puts the comments of the passes that end a game.
std::map<int, TFigureGroup> GroupFigures(const TVRKFile& record)
{
    const int last = record.Moves.LastMoveno();
    std::map<int, TFigureGroup> groups;
    for (const auto& f : record.Figures) {
        if (f->Moveno < 0) {
            continue;
        }
        TFigureGroup& g = groups[std::min(f->Moveno, last)];
        (IsLineFigure(*f) ? g.Lines : g.Nodes).push_back(f.get());
    }
    return groups;
}

// The number n of a line "n: text", or -1.
int PrefixMoveno(const std::string& line)
{
    return LineMoveno(line);
}

class TTreeExporter {
public:
    explicit TTreeExporter(const TVRKFile& record) : record_(record), plain_(record) {}

    // Throws TRecordError when the kept tree cannot be read as a game.
    std::string Run();

private:
    static std::string Utf8(const std::string& cp932) { return Cp932ToUtf8(cp932); }
    int Edit(int keptNode) const { return index_[static_cast<size_t>(keptNode)]; }
    void Put(int node, const char* name, const std::string& utf8);
    // The comment line and the best moves' labels of a reviewed position on node, in place
    // of those of the review the tree kept (its engine oldEngine, UTF-8).
    void PutReviewNotes(int node, const std::string& oldEngine, const std::string& engine,
                        const TReviewPosition& position, const TReviewPosition* before, int color);
    void Header();
    void Setup(const std::vector<int>& segment);
    // The imported lines of the node's comments.
    std::vector<std::string> CommentLines(int keptNode) const;
    void SetComment(int node, const std::vector<std::string>& lines);
    // A main-line text changed: the lines go to the nodes they came from where they still
    // stand, the rest to the node where the change is.
    void ApplyNodeText(const std::vector<int>& segment, const std::vector<std::string>& lines);
    void ApplyMarks(const std::vector<int>& segment, const std::vector<TLabel>& labels);
    void AddMarks(int node, const std::vector<TLabel>& labels);
    // A line whose text changed: each node gets its part ("n: " starts the node of move n).
    void ApplyLineText(const TSgfLineOrigin& origin, const TVRKFig& figure);
    // A new line after node; the game goes on in a node of its own when node ends it.
    void AddVariation(int node, const TVRKFig& figure);
    // The lines of one move number of the main line that stands in the tree.
    void MergeGroup(int n, const std::vector<int>& segment, const TFigureGroup* base,
                    const TFigureGroup* record);
    // The figures of a move played after the tree's moves.
    void WriteNewGroup(int node, const TFigureGroup* base, const TFigureGroup& record);

    const TVRKFile& record_;
    TExporter plain_;
    TSgfEditTree tree_;
    std::vector<int> index_;  // kept node -> edit node
    TVRKFile base_;
    TSgfImportMap map_;
    std::map<const TVRKFig*, const TSgfLineOrigin*> origins_;
    // The old continuation of the game stays as a line: the moves it held after the branch.
    bool keptContinuation_ = false;
    int branchMoveno_ = 0;
    std::vector<TMoveInfo> continuation_;
};

void TTreeExporter::PutReviewNotes(int node, const std::string& oldEngine,
                                   const std::string& engine, const TReviewPosition& position,
                                   const TReviewPosition* before, int color)
{
    // The kept comment without the line of an earlier review, then the new line.
    std::vector<std::string> lines;
    if (const TSgfTreeProperty* c = tree_.Find(node, "C"); c != nullptr && !c->Values.empty()) {
        size_t start = 0;
        const std::string& text = c->Values.front();
        for (;;) {
            const size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? end : end - start);
            if (!(IsReviewComment(engine, line) || (!oldEngine.empty() && IsReviewComment(oldEngine, line)))) {
                lines.push_back(std::move(line));
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    if (position.Done) {
        lines.push_back(Cp932ToUtf8(ReviewComment(Utf8ToCp932(engine), position, before, color)));
    }
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k) {
        text += (k == 0 ? "" : "\n") + lines[k];
    }
    if (text.empty()) {
        tree_.Remove(node, "C");
    } else {
        tree_.Set(node, "C", {text});
    }
    // The labels of the earlier review's best moves give way to the new ones.
    std::vector<std::string> labels;
    if (const TSgfTreeProperty* lb = tree_.Find(node, "LB")) {
        labels = lb->Values;
    }
    TReviewPosition old;
    if (const TSgfTreeProperty* r = tree_.Find(node, "VRKR"); r != nullptr && !r->Values.empty() &&
                                                              ParsePositionText(r->Values.front(), old)) {
        for (const TMoveInfo& label : ReviewLabels(record_.Header, old)) {
            const std::string value = plain_.Point(label.X, label.Y) + ":" + label.Label;
            labels.erase(std::remove(labels.begin(), labels.end(), value), labels.end());
        }
    }
    for (const TMoveInfo& label : ReviewLabels(record_.Header, position)) {
        const std::string point = plain_.Point(label.X, label.Y);
        const bool marked = std::any_of(labels.begin(), labels.end(), [&point](const std::string& v) {
            return v.compare(0, point.size() + 1, point + ":") == 0;
        });
        if (!point.empty() && !marked) {
            labels.push_back(point + ":" + label.Label);
        }
    }
    if (labels.empty()) {
        tree_.Remove(node, "LB");
    } else {
        tree_.Set(node, "LB", labels);
    }
}

void TTreeExporter::Put(int node, const char* name, const std::string& utf8)
{
    if (utf8.empty()) {
        tree_.Remove(node, name);
    } else {
        tree_.Set(node, name, {utf8});
    }
}

void TTreeExporter::Header()
{
    const TVRKHeader& b = base_.Header;
    const TVRKHeader& h = record_.Header;
    if (b.TitleOrder != h.TitleOrder || b.Title != h.Title || b.SubTitle != h.SubTitle) {
        Put(0, "GN", Utf8(Trim(h.TitleOrder + " " + h.Title + " " + h.SubTitle)));
    }
    const struct {
        const char* Name;
        const std::string TVRKHeader::*Field;
    } texts[] = {{"PC", &TVRKHeader::Place}, {"CP", &TVRKHeader::Copyright}};
    for (const auto& t : texts) {
        if (b.*t.Field != h.*t.Field) {
            Put(0, t.Name, Utf8(h.*t.Field));
        }
    }
    const struct {
        const char* Name;
        int Person;
        const std::string TPlayer::*Field;
    } players[] = {{"PB", 1, &TPlayer::Name},
                   {"BR", 1, &TPlayer::Rank},
                   {"PW", 2, &TPlayer::Name},
                   {"WR", 2, &TPlayer::Rank}};
    for (const auto& p : players) {
        if (b.Players[p.Person].*p.Field != h.Players[p.Person].*p.Field) {
            Put(0, p.Name, Utf8(h.Players[p.Person].*p.Field));
        }
    }
    if (b.Komi != h.Komi) {
        Put(0, "KM", FormatShortest(h.Komi));
    }
    if (b.Date1 != h.Date1) {
        Put(0, "DT",
            h.Date1 == TDateTime()
                ? std::string()
                : Format("%04d-%02d-%02d", h.Date1.Year, h.Date1.Month, h.Date1.Day));
    }
    if (b.Winner != h.Winner || b.Reason != h.Reason || b.Score != h.Score) {
        Put(0, "RE", ResultValue(h));
    }
    if (b.Handicap != h.Handicap) {
        Put(0, "HA", h.Handicap == 0 ? std::string() : std::to_string(h.Handicap));
    }
    if (b.Size != h.Size) {
        Put(0, "SZ", std::to_string(std::clamp(h.Size, 2, 19)));
    }
    for (const TGameInfoField& f : GameInfoFields()) {
        if (b.GameInfo.*f.Field != h.GameInfo.*f.Field) {
            Put(0, f.Id, Utf8(h.GameInfo.*f.Field));
        }
    }
    if (b.GameInfo.Rules == h.GameInfo.Rules && b.Rule != h.Rule) {
        Put(0, "RU", RulesValue(h).empty() ? Utf8(RulesOfCode(h.Rule)) : Utf8(RulesValue(h)));
    }
}

void TTreeExporter::Setup(const std::vector<int>& segment)
{
    auto stones = [](const TMoveList& moves) {
        std::vector<TMoveInfo> out;
        for (const TMoveInfo& m : moves.SetupEntries()) {
            if (m.Label.empty()) {
                out.push_back(m);
            }
        }
        return out;
    };
    const std::vector<TMoveInfo> now = stones(record_.Moves);
    if (now == stones(base_.Moves)) {
        return;
    }
    for (const int node : segment) {
        for (const char* name : {"AB", "AW", "AE"}) {
            tree_.Remove(node, name);
        }
    }
    std::vector<std::string> black;
    std::vector<std::string> white;
    for (const TMoveInfo& m : now) {
        const std::string point = plain_.Point(m.X, m.Y);
        if (!point.empty() && StoneColor(m.Color) != 0) {
            (StoneColor(m.Color) == 1 ? black : white).push_back(point);
        }
    }
    if (!black.empty()) {
        tree_.Set(0, "AB", black);
    }
    if (!white.empty()) {
        tree_.Set(0, "AW", white);
    }
}

std::vector<std::string> TTreeExporter::CommentLines(int keptNode) const
{
    const TSgfCollection& sgf = record_.SgfTree->Sgf();
    const TSgfNode& n = sgf.Nodes[keptNode];
    std::vector<std::string> lines;
    for (int i = 0; i < n.PropertyCount; ++i) {
        const TSgfProperty& p = sgf.Properties[n.FirstProperty + i];
        if (p.Name == "C" && p.ValueCount > 0) {
            const std::vector<std::string> more = SgfCommentLines(sgf.Value(p.FirstValue));
            lines.insert(lines.end(), more.begin(), more.end());
        }
    }
    return lines;
}

void TTreeExporter::SetComment(int node, const std::vector<std::string>& lines)
{
    tree_.Remove(node, "C");
    if (lines.empty()) {
        return;
    }
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k) {
        text += (k == 0 ? "" : "\n") + Utf8(lines[k]);
    }
    tree_.Set(node, "C", {text});
}

void TTreeExporter::ApplyNodeText(const std::vector<int>& segment,
                                  const std::vector<std::string>& lines)
{
    // segment holds kept nodes. The blocks of lines each node gave, matched from the start
    // and from the end of the new text; what is left between is the edit.
    const size_t count = segment.size();
    std::vector<std::vector<std::string>> blocks(count);
    for (size_t k = 0; k < count; ++k) {
        blocks[k] = CommentLines(segment[k]);
    }
    auto matches = [&](size_t at, const std::vector<std::string>& block) {
        return at + block.size() <= lines.size() &&
               std::equal(block.begin(), block.end(), lines.begin() + static_cast<long>(at));
    };
    size_t from = 0;
    size_t a = 0;
    while (a < count && matches(from, blocks[a])) {
        from += blocks[a].size();
        ++a;
    }
    size_t to = lines.size();
    size_t b = count;  // nodes b.. matched from the end
    while (b > a && blocks[b - 1].size() <= to - from &&
           matches(to - blocks[b - 1].size(), blocks[b - 1])) {
        to -= blocks[b - 1].size();
        --b;
    }
    const std::vector<std::string> middle(lines.begin() + static_cast<long>(from),
                                          lines.begin() + static_cast<long>(to));
    if (a < b) {
        SetComment(Edit(segment[a]), middle);
        for (size_t k = a + 1; k < b; ++k) {
            SetComment(Edit(segment[k]), {});
        }
    } else if (!middle.empty()) {
        // Every node kept its lines: the new ones go after the node before the edit.
        const size_t at = a > 0 ? a - 1 : 0;
        std::vector<std::string> text = blocks[at];
        text.insert(a > 0 ? text.end() : text.begin(), middle.begin(), middle.end());
        SetComment(Edit(segment[at]), text);
    }
}

void TTreeExporter::AddMarks(int node, const std::vector<TLabel>& labels)
{
    const struct {
        const char* label;
        const char* name;
    } shapes[] = {
        {TriangleLabel, "TR"}, {SquareLabel, "SQ"}, {CircleLabel, "CR"}, {CrossLabel, "MA"}};
    std::map<std::string, std::vector<std::string>> values;
    for (const TLabel& l : labels) {
        const std::string point = plain_.Point(l.X, l.Y);
        if (point.empty()) {
            continue;
        }
        const char* name = "LB";
        for (const auto& shape : shapes) {
            if (l.Text == shape.label) {
                name = shape.name;
            }
        }
        values[name].push_back(std::string_view(name) == "LB" ? point + ":" + Utf8(l.Text)
                                                              : point);
    }
    for (auto& [name, list] : values) {
        tree_.Set(node, name, std::move(list));
    }
}

void TTreeExporter::ApplyMarks(const std::vector<int>& segment, const std::vector<TLabel>& labels)
{
    for (const int kept : segment) {
        for (const char* name : {"LB", "TR", "SQ", "CR", "MA"}) {
            tree_.Remove(Edit(kept), name);
        }
    }
    AddMarks(Edit(segment.front()), labels);
}

void TTreeExporter::ApplyLineText(const TSgfLineOrigin& origin, const TVRKFig& figure)
{
    const size_t count = origin.Nodes.size();
    std::vector<std::vector<std::string>> parts(count);
    size_t node = 0;
    bool started = false;
    for (const std::string& line : figure.TextLines) {
        const int n = PrefixMoveno(line);
        size_t to = count;
        for (size_t k = started ? node + 1 : node; n >= 0 && k < count; ++k) {
            if (origin.Nodes[k].second == n) {
                to = k;
                break;
            }
        }
        if (to < count) {
            node = to;
            started = true;
            parts[node].push_back(line.substr(line.find(": ") + 2));
        } else {
            parts[node].push_back(line);
        }
    }
    for (size_t k = 0; k < count; ++k) {
        if (parts[k] != CommentLines(origin.Nodes[k].first)) {
            SetComment(Edit(origin.Nodes[k].first), parts[k]);
        }
    }
}

void TTreeExporter::AddVariation(int node, const TVRKFig& figure)
{
    if (tree_.Nodes[static_cast<size_t>(node)].Children.empty()) {
        tree_.AddNode(node);  // the game goes on here, not in the new line
    }
    tree_.Graft(node, "(" + plain_.Variation(figure) + ")");
}

void TTreeExporter::MergeGroup(int n, const std::vector<int>& segment, const TFigureGroup* base,
                               const TFigureGroup* record)
{
    static const TFigureGroup none;
    const TFigureGroup& b = base != nullptr ? *base : none;
    const TFigureGroup& r = record != nullptr ? *record : none;
    if (b.Text() != r.Text()) {
        ApplyNodeText(segment, r.Text());
    }
    if (b.Labels() != r.Labels()) {
        ApplyMarks(segment, r.Labels());
    }

    // Lines: the same figure keeps its line; a figure of the same moves with another text
    // has its text put into the line; a line whose figure is gone goes; a new figure is
    // a new line.
    std::vector<bool> used(b.Lines.size(), false);
    std::vector<const TVRKFig*> fresh;
    std::vector<std::pair<const TVRKFig*, const TVRKFig*>> kept;  // record, base
    std::vector<const TVRKFig*> unmatched;
    for (const TVRKFig* f : r.Lines) {
        size_t k = 0;
        while (k < b.Lines.size() && (used[k] || !SameFigure(*f, *b.Lines[k]))) {
            ++k;
        }
        if (k < b.Lines.size()) {
            used[k] = true;
            kept.emplace_back(f, b.Lines[k]);
        } else {
            unmatched.push_back(f);
        }
    }
    for (const TVRKFig* f : unmatched) {
        size_t k = 0;
        while (k < b.Lines.size() &&
               (used[k] || f->Name != b.Lines[k]->Name || !SameMoves(f->Moves, b.Lines[k]->Moves))) {
            ++k;
        }
        if (k < b.Lines.size()) {
            used[k] = true;
            kept.emplace_back(f, b.Lines[k]);
            ApplyLineText(*origins_.at(b.Lines[k]), *f);
            continue;
        }
        if (keptContinuation_ && n == branchMoveno_) {
            // Make It the Game keeps the game's old moves as a diagram: the old line is
            // in the tree already.
            const auto& moves = f->Moves.Moves();
            if (f->Moves.SetupEntries().empty() && moves.size() == continuation_.size() &&
                std::equal(moves.begin(), moves.end(), continuation_.begin(),
                           [](const TMoveInfo& x, const TMoveInfo& y) {
                               return x.X == y.X && x.Y == y.Y && x.Color == y.Color &&
                                      x.Moveno == y.Moveno;
                           })) {
                continue;
            }
        }
        fresh.push_back(f);
    }
    std::vector<int> gone;
    for (size_t k = 0; k < b.Lines.size(); ++k) {
        if (!used[k]) {
            const int start = Edit(origins_.at(b.Lines[k])->Start);
            tree_.Detach(start);
            gone.push_back(start);
        }
    }
    if (!gone.empty()) {
        // A kept line nested in a line that went is written anew.
        for (const auto& [f, from] : kept) {
            int top = Edit(origins_.at(from)->Start);
            while (tree_.Nodes[static_cast<size_t>(top)].Parent >= 0) {
                top = tree_.Nodes[static_cast<size_t>(top)].Parent;
            }
            if (top != 0) {
                fresh.push_back(f);
            }
        }
    }
    for (const TVRKFig* f : fresh) {
        AddVariation(Edit(segment.back()), *f);
    }
}

void TTreeExporter::WriteNewGroup(int node, const TFigureGroup* base, const TFigureGroup& record)
{
    // Figures the import made of the old continuation, unchanged, stay there.
    auto inBase = [&](const TVRKFig* f, const std::vector<const TVRKFig*> TFigureGroup::*list) {
        if (!keptContinuation_ || base == nullptr) {
            return false;
        }
        const auto& candidates = (*base).*list;
        return std::any_of(candidates.begin(), candidates.end(),
                           [&](const TVRKFig* b) { return SameFigure(*f, *b); });
    };
    TFigureGroup mine;
    for (const TVRKFig* f : record.Nodes) {
        if (!inBase(f, &TFigureGroup::Nodes)) {
            mine.Nodes.push_back(f);
        }
    }
    SetComment(node, mine.Text());
    AddMarks(node, mine.Labels());
    for (const TVRKFig* f : record.Lines) {
        if (!inBase(f, &TFigureGroup::Lines)) {
            AddVariation(node, *f);
        }
    }
}

std::string TTreeExporter::Run()
{
    const TSgfGameTree& kept = *record_.SgfTree;
    ImportSgfTree(base_, kept, map_);
    tree_ = TSgfEditTree(kept, &index_);
    for (const TSgfLineOrigin& o : map_.Lines) {
        origins_[o.Figure] = &o;
    }
    Header();

    // The moves: the tree's main line up to the first move that differs; the record's
    // moves after it are a new main line there, and the tree's old continuation stays as
    // its first variation. Moves only taken back end the main line there.
    const auto& was = base_.Moves.Moves();
    const auto& now = record_.Moves.Moves();
    size_t same = 0;
    while (same < was.size() && same < now.size() && was[same] == now[same]) {
        ++same;
    }
    const bool changed = same < was.size() || same < now.size();
    const int p = same == 0 ? 0 : was[same - 1].Moveno;
    const int lastBase = base_.Moves.LastMoveno();
    const auto& mainLine = map_.MainLine;
    size_t cut = mainLine.size();
    if (changed) {
        cut = 0;
        while (cut < mainLine.size() && mainLine[cut].second <= p) {
            ++cut;
        }
    }
    std::map<int, int> newNodes;  // move number -> its new node
    if (changed) {
        const int branch = cut < mainLine.size()
                               ? tree_.Nodes[static_cast<size_t>(Edit(mainLine[cut].first))].Parent
                               : Edit(mainLine.back().first);
        branchMoveno_ = p;
        if (same < now.size()) {
            int at = branch;
            for (size_t k = same; k < now.size(); ++k) {
                const TMoveInfo& m = now[k];
                at = tree_.AddNode(at, at == branch ? 0 : -1);
                tree_.Set(at, StoneColor(m.Color) == 2 ? "W" : "B", {plain_.Point(m.X, m.Y)});
                newNodes[m.Moveno] = at;
            }
            keptContinuation_ = cut < mainLine.size();
            continuation_.assign(was.begin() + static_cast<long>(same), was.end());
        } else if (cut < mainLine.size()) {
            tree_.Detach(Edit(mainLine[cut].first));
            if (!tree_.Nodes[static_cast<size_t>(branch)].Children.empty()) {
                tree_.AddNode(branch, 0);  // the variations there stay variations
            }
        }
    }

    // The main line's nodes by the move number they show (the passes that end the game go
    // with the last move, as the import puts them).
    std::map<int, std::vector<int>> segments;
    for (size_t k = 0; k < cut; ++k) {
        segments[std::min(mainLine[k].second, lastBase)].push_back(mainLine[k].first);
    }
    if (segments.count(0) != 0) {
        std::vector<int> root;
        for (const int node : segments[0]) {
            root.push_back(Edit(node));
        }
        Setup(root);
    }
    const std::map<int, TFigureGroup> before = GroupFigures(base_);
    const std::map<int, TFigureGroup> after = GroupFigures(record_);
    auto find = [](const std::map<int, TFigureGroup>& groups, int n) -> const TFigureGroup* {
        const auto it = groups.find(n);
        return it == groups.end() ? nullptr : &it->second;
    };
    for (const auto& [n, segment] : segments) {
        const TFigureGroup* b = find(before, n);
        const TFigureGroup* r = find(after, n);
        if (b != nullptr || r != nullptr) {
            MergeGroup(n, segment, b, r);
        }
    }
    for (const auto& [n, node] : newNodes) {
        if (const TFigureGroup* r = find(after, n)) {
            WriteNewGroup(node, find(before, n), *r);
        }
    }

    // An engine's review: its name on the root, each position on the node of its move (the
    // "[Misc]" lines "Review=1,ENGINE" and "ReviewPos=MOVENO,TEXT"), in place of the kept ones,
    // with the comment line and the labels for other programs.
    const TSgfTreeProperty* keptEngine = tree_.Find(0, "VRKE");
    const std::string oldEngine =
        keptEngine != nullptr && !keptEngine->Values.empty() ? keptEngine->Values.front() : "";
    std::string engine;
    std::map<int, TReviewPosition> positions;
    for (const std::string& line : record_.MiscLines) {
        if (line.rfind("Review=1,", 0) == 0) {
            engine = line.substr(9);
        } else if (line.rfind("ReviewPos=", 0) == 0 && line.find(',') != std::string::npos) {
            ParsePositionText(line.substr(line.find(',') + 1), positions[std::atoi(line.c_str() + 10)]);
        }
    }
    for (const std::string& line : record_.MiscLines) {
        if (line.rfind("Review=1,", 0) == 0) {
            Put(0, "VRKE", Cp932ToUtf8(line.substr(9)));
        } else if (line.rfind("ReviewPos=", 0) == 0) {
            const size_t comma = line.find(',');
            if (comma == std::string::npos) {
                continue;
            }
            const int moveno = std::atoi(line.c_str() + 10);
            int node = moveno == 0 ? 0 : -1;  // the position before the first move: the root
            if (const auto it = newNodes.find(moveno); it != newNodes.end()) {
                node = it->second;
            } else if (const auto seg = segments.find(moveno);
                       moveno > 0 && seg != segments.end() && !seg->second.empty()) {
                node = Edit(seg->second.back());
            }
            if (node >= 0) {
                const auto it = positions.find(moveno);
                const auto before = positions.find(moveno - 1);
                PutReviewNotes(node, oldEngine, Cp932ToUtf8(engine), it->second,
                               before == positions.end() ? nullptr : &before->second,
                               moveno == 0 ? 0 : StoneColor(record_.Moves.GetMove(moveno).Color));
                Put(node, "VRKR", Cp932ToUtf8(line.substr(comma + 1)));
            }
        }
    }

    // The text is UTF-8: a file that named another set says so now, also where a node
    // other than the root names one (readers take the first "CA" of the file, wherever
    // it stands).
    for (size_t n = 1; n < tree_.Nodes.size(); ++n) {
        for (TSgfTreeProperty& p : tree_.Nodes[n].Properties) {
            if (p.Name == "CA" && !IsUtf8Name(p.Values)) {
                p.Values = {"UTF-8"};
            }
        }
    }
    std::string text = tree_.Text();
    const TSgfTreeProperty* ca = tree_.Find(0, "CA");
    const bool utf8 = ca != nullptr && IsUtf8Name(ca->Values);
    // Plain ASCII needs no name, unless it holds the escape of ISO-2022-JP, as which a
    // reader would take it.
    const bool plain = IsAscii(text) && text.find('\x1B') == std::string::npos;
    if ((ca != nullptr && !utf8) || (ca == nullptr && !plain)) {
        tree_.Set(0, "CA", {"UTF-8"});
        text = tree_.Text();
    }
    return text;
}

}  // namespace

std::string ExportSgf(const TVRKFile& record)
{
    if (record.SgfTree) {
        try {
            std::string game = TTreeExporter(record).Run();
            const TSgfCollection& sgf = record.SgfTree->Sgf();
            if (sgf.Games.size() <= 1 || record.SgfTree->GameNumber() == 0) {
                return game;
            }
            // A game of a collection: the whole collection, with this game as edited and
            // the others as read (in UTF-8, as the whole file now is).
            std::string out;
            for (int root : sgf.Games) {
                if (root == record.SgfTree->Root()) {
                    out += game;
                    continue;
                }
                TSgfEditTree other(sgf, root);
                if (other.Find(0, "CA") != nullptr) {
                    other.Set(0, "CA", {"UTF-8"});
                }
                out += other.Text();
            }
            return out;
        } catch (const TRecordError&) {
            // A tree that does not read as a game (damaged lines of a native record): the
            // record alone is written.
        }
    }
    return TExporter(record).Run();
}
