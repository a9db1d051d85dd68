#include "record/SgfExport.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/UsrUtils.h"
#include "base/Version.h"
#include "engine/movelist.h"
#include "record/Figures.h"
#include "record/SgfVariations.h"
#include "record/VrkFiles.h"

namespace {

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

class TExporter {
public:
    explicit TExporter(const TVRKFile& record)
        : record_(record),
          size_(std::clamp(record.Header.Size, 2, 19)),
          qmt_(record.Header.CoordinateType == "QMT")
    {}

    std::string Run();

private:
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
    for (const std::string& line : record_.MiscLines) {
        if (line.rfind("Review=1,", 0) == 0) {
            AddText(nodes[0], "VRKE", line.substr(9));
        } else if (line.rfind("ReviewPos=", 0) == 0) {
            const size_t comma = line.find(',');
            const int moveno = comma == std::string::npos ? -1 : std::atoi(line.c_str() + 10);
            auto at = std::lower_bound(movenos.begin(), movenos.end(), moveno);
            if (at != movenos.end() && *at == moveno) {
                review[static_cast<size_t>(at - movenos.begin())] =
                    "VRKR[" + Escape(line.substr(comma + 1)) + "]";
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

}  // namespace

std::string ExportSgf(const TVRKFile& record)
{
    return TExporter(record).Run();
}
