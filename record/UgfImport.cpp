// Pandanet's ".ugf" and ".ugi" records read as SGF.
//
// Sections "[Name]" of lines. "[Header]" holds "KEY=VALUE" lines: Lang (the character
// set), Title, Place, Date ("2019/03/08,22:09:00,..."), Rule, Size, Hdcp ("HANDICAP,KOMI"),
// Winner ("B,7.50": the side and the score), PlayerB and PlayerW ("NAME,RANK,..."),
// Comment. "[Data]" holds the moves "QP,B1,1,0": the point as two letters (column from
// the left, row from the bottom, "A" the first; "YA" a pass), the colour, the number,
// the time. "[ReviewComment]" holds comments ".Comment,N" followed by their lines, N
// counting the game's nodes from 1 (the position before the first move).
#include <algorithm>
#include <map>
#include <tuple>

#include "base/UsrUtils.h"
#include "record/ForeignImport.h"
#include "record/ForeignText.h"
#include "record/SgfText.h"

namespace {

// The set that "Lang" names, as DecodeSgfBytes takes it.
std::string CharsetOfLang(const std::string& lang)
{
    const std::string l = Upper(Trim(lang));
    if (l == "SJIS" || l == "JPN" || l == "JP" || l == "JA" || l == "JAPANESE") {
        return "CP932";
    }
    if (l == "KOR" || l == "KR" || l == "KO" || l == "KOREAN") {
        return "CP949";
    }
    if (l == "CHN" || l == "CN" || l == "GB" || l == "ZH" || l == "CHINESE") {
        return "GB18030";
    }
    if (l == "UTF8" || l == "UTF-8") {
        return "UTF-8";
    }
    return std::string();
}

// The value of "Lang=" in the raw bytes (ASCII in every set a file names).
std::string DeclaredLang(const std::string& bytes)
{
    const size_t header = bytes.find("[Header]");
    size_t at = bytes.find("\nLang=", header == std::string::npos ? 0 : header);
    if (at == std::string::npos) {
        return std::string();
    }
    at += 6;
    const size_t end = bytes.find_first_of("\r\n", at);
    return bytes.substr(at, std::min<size_t>(end == std::string::npos ? bytes.size() : end, at + 16) - at);
}

std::vector<std::string> Split(std::string_view text, char sep)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(sep, begin);
        parts.emplace_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

std::string Field(const std::vector<std::string>& fields, size_t k)
{
    return k < fields.size() ? Trim(fields[k]) : std::string();
}

}  // namespace

TForeignGame UgfToSgf(const std::string& bytes, const std::string& fileName,
                      const std::string& charset)
{
    TForeignText text =
        DecodeForeignText(bytes, fileName, charset, CharsetOfLang(DeclaredLang(bytes)));
    TForeignGame game;
    game.Warnings = std::move(text.Warnings);

    std::map<std::string, std::string> header;
    std::map<std::string, int> headerLine;
    struct TMoveLine {
        char Color;
        int X, Y;
        int Line;
    };
    std::vector<TMoveLine> moves;
    std::vector<std::pair<int, std::string>> comments;  // node number, text
    std::string section;
    bool sawHeader = false;
    int lineNo = 0;
    for (std::string_view raw : text.Lines) {
        ++lineNo;
        std::string line(raw);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        if (line.empty() || (section.empty() && line[0] == '#')) {
            continue;
        }
        if (line[0] == '[' && line.back() == ']' && line.find(',') == std::string::npos) {
            section = line.substr(1, line.size() - 2);
            sawHeader = sawHeader || section == "Header";
            continue;
        }
        if (section == "Header") {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) {
                ThrowDamagedLine(fileName, lineNo, "a header line is not NAME=VALUE");
            }
            header[Trim(line.substr(0, eq))] = line.substr(eq + 1);
            headerLine[Trim(line.substr(0, eq))] = lineNo;
        } else if (section == "Data") {
            const std::vector<std::string> f = Split(line, ',');
            const std::string point = Field(f, 0);
            const std::string color = Field(f, 1);
            if (f.size() < 2 || point.size() != 2 || color.empty() ||
                (color[0] != 'B' && color[0] != 'W')) {
                ThrowDamagedLine(fileName, lineNo, "the move is not POINT,COLOUR,NUMBER,TIME");
            }
            auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
            if (!letter(point[0]) || !letter(point[1])) {
                ThrowDamagedLine(fileName, lineNo, "the move's point is not two letters");
            }
            moves.push_back({color[0], point[0] - 'A', point[1] - 'A', lineNo});
        } else if (section == "ReviewComment") {
            if (line.compare(0, 9, ".Comment,") == 0) {
                int node = 0;
                if (!TryStrToInt(Trim(line.substr(9)), node) || node < 1) {
                    ThrowDamagedLine(fileName, lineNo, "the comment's node is not a number");
                }
                comments.emplace_back(node, std::string());
            } else if (!comments.empty()) {
                std::string& c = comments.back().second;
                c += (c.empty() ? "" : "\n") + Trim(line);
            }
        }
    }
    if (!sawHeader) {
        ThrowNotFormat(fileName, "Pandanet (.ugf, .ugi)");
    }
    auto value = [&](const char* key) {
        auto it = header.find(key);
        return it == header.end() ? std::string() : Trim(it->second);
    };

    int size = 19;
    if (!value("Size").empty() && (!TryStrToInt(value("Size"), size) || size < 2 || size > 19)) {
        ThrowDamagedLine(fileName, headerLine["Size"], "the board size is not a number from 2 to 19");
    }
    TSgfGameWriter sgf;
    sgf.Root("SZ", std::to_string(size));
    for (const auto& [key, pb, br] : {std::tuple{"PlayerB", "PB", "BR"},
                                      std::tuple{"PlayerW", "PW", "WR"}}) {
        const std::vector<std::string> f = Split(value(key), ',');
        sgf.Root(pb, Field(f, 0));
        sgf.Root(br, Field(f, 1));
    }
    std::string title;
    for (const std::string& part : Split(value("Title"), ',')) {
        if (!Trim(part).empty()) {
            title += (title.empty() ? "" : ", ") + Trim(part);
        }
    }
    sgf.Root("GN", title);
    sgf.Root("PC", value("Place"));
    sgf.Root("DT", SgfDateOf(value("Date")));
    const std::string rule = Upper(value("Rule"));
    sgf.Root("RU", rule == "JPN" ? "Japanese" : rule == "CHN" ? "Chinese" : value("Rule"));
    const std::vector<std::string> hdcp = Split(value("Hdcp"), ',');
    int handicap = 0;
    TryStrToInt(Field(hdcp, 0), handicap);
    if (!Field(hdcp, 1).empty()) {
        sgf.Root("KM", KomiText(StrToFloatAny(Field(hdcp, 1), 0)));
    }
    if (handicap >= 2) {
        sgf.Root("HA", std::to_string(handicap));
        sgf.RootPoints("AB", HandicapPoints(size, handicap));
    }
    const std::vector<std::string> winner = Split(value("Winner"), ',');
    const std::string side = Upper(Field(winner, 0));
    if (side == "B" || side == "W") {
        const double score = StrToFloatAny(Field(winner, 1), 0);
        sgf.Root("RE", side + "+" + (score > 0 ? KomiText(score) : std::string("R")));
    } else if (side == "D" || side == "J") {
        sgf.Root("RE", "0");
    }
    sgf.Root("GC", value("Comment"));

    // Comments by node: node 1 is the position before the first move, node n + 1 the
    // move n; a comment beyond the game goes with its last move.
    std::map<int, std::string> byMove;
    for (const auto& [node, comment] : comments) {
        const int move = std::min<int>(node - 1, static_cast<int>(moves.size()));
        std::string& c = byMove[move];
        c += (c.empty() ? "" : "\n") + comment;
    }
    auto comment = [&](int move) {
        auto it = byMove.find(move);
        if (it != byMove.end()) {
            sgf.Comment(it->second);
        }
    };
    comment(0);
    int number = 0;
    for (const TMoveLine& m : moves) {
        const int x = m.X;
        const int y = size - 1 - m.Y;  // rows from the bottom
        if (x >= 0 && x < size && y >= 0 && y < size) {
            sgf.Move(m.Color, x, y);
        } else {
            sgf.Move(m.Color, -1, -1);  // "YA": a pass
        }
        comment(++number);
    }
    game.Sgf = sgf.Finish();
    return game;
}
