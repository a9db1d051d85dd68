#include "record/SgfExport.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/UsrUtils.h"
#include "app/Version.h"
#include "engine/movelist.h"
#include "record/VrkFiles.h"

namespace {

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
    void Root(std::string& out) const;
    void Setup(std::string& out) const;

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
    // The title as the window caption shows it.
    AddText(out, "GN", Trim(h.TitleOrder + " " + h.Title + " " + h.SubTitle));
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

void TExporter::Setup(std::string& out) const
{
    std::string black;
    std::string white;
    std::string labels;
    for (const TMoveInfo& m : record_.Moves.SetupEntries()) {
        const std::string point = Point(m.X, m.Y);
        if (point.empty()) {
            continue;
        }
        if (!m.Label.empty()) {
            labels += "[" + point + ":" + Escape(m.Label, true) + "]";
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
    if (!labels.empty()) {
        out += "LB" + labels;
    }
}

std::string TExporter::Run()
{
    // Nodes: the root, then one per move in order of move numbers.
    std::vector<int> movenos{0};
    std::vector<std::string> nodes(1);
    Root(nodes[0]);
    Setup(nodes[0]);
    for (const auto& entry : record_.Moves.Moves()) {
        const TMoveInfo& m = entry.second;
        const int color = StoneColor(m.Color);
        if (color == 0) {
            continue;
        }
        movenos.push_back(m.Moveno);
        nodes.push_back(std::string(color == 1 ? ";B[" : ";W[") + Point(m.X, m.Y) + "]");
    }

    // Figure texts go to the node of their move number; a number without a node of its
    // own (no move there) gives its text to the move before it.
    std::map<size_t, std::vector<std::string>> comments;
    for (const auto& figure : record_.Figures) {
        if (figure->TextLines.empty() || figure->Moveno < 0) {
            continue;
        }
        const size_t node =
            std::upper_bound(movenos.begin(), movenos.end(), figure->Moveno) - movenos.begin() - 1;
        std::vector<std::string>& lines = comments[node];
        lines.insert(lines.end(), figure->TextLines.begin(), figure->TextLines.end());
    }

    std::string out;
    for (size_t i = 0; i < nodes.size(); ++i) {
        out += nodes[i];
        auto c = comments.find(i);
        if (c != comments.end()) {
            out += "C[";
            for (size_t k = 0; k < c->second.size(); ++k) {
                out += (k == 0 ? "" : "\n") + Escape(c->second[k]);
            }
            out += "]";
        }
        out += '\n';
    }
    out += ")\n";
    return out;
}

}  // namespace

std::string ExportSgf(const TVRKFile& record)
{
    return TExporter(record).Run();
}
