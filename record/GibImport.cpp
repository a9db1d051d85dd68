// Tygem's ".gib" records read as SGF.
//
// A header between "\HS" and "\HE" of lines "\[KEY=VALUE\]" (a value may run over several
// lines), then the game between "\GS" and "\GE": "INI 0 1 H ..." gives the handicap H,
// "STO 0 N C X Y" is move N by C (1 Black, 2 White) at X, Y (from 0, from the upper-left
// corner), "SKI 0 N" a pass. GAMEINFOMAIN holds the result (GRLT: 0 Black by ZIPSU/10
// points, 1 White by points, 3 and 4 by resignation, 7 and 8 on time) and the komi
// (GONGJE/10).
#include <map>

#include "base/UsrUtils.h"
#include "record/ForeignImport.h"
#include "record/ForeignText.h"

namespace {

constexpr int GibSize = 19;

// The fields of a value "KEY:VALUE,KEY:VALUE,...".
std::map<std::string, std::string> Fields(const std::string& value)
{
    std::map<std::string, std::string> fields;
    size_t begin = 0;
    while (begin <= value.size()) {
        size_t end = value.find(',', begin);
        if (end == std::string::npos) {
            end = value.size();
        }
        const std::string field = Trim(value.substr(begin, end - begin));
        const size_t colon = field.find(':');
        if (colon != std::string::npos) {
            fields.emplace(field.substr(0, colon), field.substr(colon + 1));
        }
        begin = end + 1;
    }
    return fields;
}

// The words of a line separated by blanks.
std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            ++end;
        }
        if (end > i) {
            words.emplace_back(line.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

bool ToInt(const std::string& text, int& value)
{
    return TryStrToInt(text, value);
}

// "dongjik (1)": the name and the rank in brackets.
void SplitNameRank(const std::string& text, std::string& name, std::string& rank)
{
    const std::string t = Trim(text);
    const size_t open = t.rfind('(');
    if (open != std::string::npos && !t.empty() && t.back() == ')') {
        name = Trim(t.substr(0, open));
        rank = Trim(t.substr(open + 1, t.size() - open - 2));
    } else {
        name = t;
        rank.clear();
    }
}

std::string ResultOf(int grlt, int zipsu)
{
    switch (grlt) {
    case 0:
    case 1: {
        const std::string who = grlt == 0 ? "B+" : "W+";
        return zipsu > 0 ? who + KomiText(zipsu / 10.0) : who;
    }
    case 3:
        return "B+R";
    case 4:
        return "W+R";
    case 7:
        return "B+T";
    case 8:
        return "W+T";
    default:
        return std::string();
    }
}

}  // namespace

TForeignGame GibToSgf(const std::string& bytes, const std::string& fileName,
                      const std::string& charset)
{
    TForeignText text = DecodeForeignText(bytes, fileName, charset, std::string());
    TForeignGame game;
    game.Warnings = std::move(text.Warnings);

    std::map<std::string, std::string> header;
    enum { Before, Header, AfterHeader, Game, Done } part = Before;
    std::string openKey;  // a value that runs on to the next line
    int openLine = 0;
    int handicap = 0;
    bool sawMove = false;
    TSgfGameWriter sgf;
    std::vector<std::pair<char, std::pair<int, int>>> moves;
    char last = 0;
    int lineNo = 0;
    for (std::string_view raw : text.Lines) {
        ++lineNo;
        const std::string line = Trim(std::string(raw));
        if (part == Header && !openKey.empty()) {
            const bool closes = line.size() >= 2 && line.compare(line.size() - 2, 2, "\\]") == 0;
            header[openKey] += "\n" + (closes ? line.substr(0, line.size() - 2) : line);
            if (closes) {
                openKey.clear();
            }
            continue;
        }
        if (line == "\\HS") {
            part = Header;
            continue;
        }
        if (line == "\\HE") {
            part = AfterHeader;
            continue;
        }
        if (line == "\\GS") {
            part = Game;
            continue;
        }
        if (line == "\\GE") {
            part = Done;
            break;
        }
        if (line.empty()) {
            continue;
        }
        if (part == Header) {
            if (line.compare(0, 2, "\\[") != 0 || line.find('=') == std::string::npos) {
                ThrowDamagedLine(fileName, lineNo, "a header line is not \\[NAME=VALUE\\]");
            }
            const size_t eq = line.find('=');
            const std::string key = line.substr(2, eq - 2);
            const bool closes = line.size() >= eq + 3 && line.compare(line.size() - 2, 2, "\\]") == 0;
            header[key] = line.substr(eq + 1, line.size() - eq - 1 - (closes ? 2 : 0));
            if (!closes) {
                openKey = key;
                openLine = lineNo;
            }
            continue;
        }
        if (part != Game) {
            continue;
        }
        const std::vector<std::string> w = Words(line);
        if (w[0] == "INI") {
            if (w.size() < 4 || !ToInt(w[3], handicap) || handicap < 0 || handicap > 9) {
                ThrowDamagedLine(fileName, lineNo, "the handicap line is not INI 0 1 HANDICAP");
            }
        } else if (w[0] == "STO") {
            int color = 0;
            int x = 0;
            int y = 0;
            int number = 0;
            if (w.size() < 6 || !ToInt(w[2], number) || !ToInt(w[3], color) ||
                !ToInt(w[4], x) || !ToInt(w[5], y)) {
                ThrowDamagedLine(fileName, lineNo, "the move is not STO 0 NUMBER COLOR X Y");
            }
            if (color != 1 && color != 2) {
                ThrowDamagedLine(fileName, lineNo, "the move's colour is not 1 or 2");
            }
            if (x < 0 || x >= GibSize || y < 0 || y >= GibSize) {
                ThrowDamagedLine(fileName, lineNo, "the move's point is off the board");
            }
            last = color == 1 ? 'B' : 'W';
            moves.push_back({last, {x, y}});
            sawMove = true;
        } else if (w[0] == "SKI") {
            last = last == 'B' ? 'W' : (last == 'W' ? 'B' : (handicap >= 2 ? 'W' : 'B'));
            moves.push_back({last, {-1, -1}});
            sawMove = true;
        }
    }
    if (!openKey.empty()) {
        ThrowDamagedLine(fileName, openLine, "the header value does not end (\\])");
    }
    if (part == Before || (header.empty() && !sawMove)) {
        ThrowNotFormat(fileName, "Tygem (.gib)");
    }
    if (part != Done) {
        game.Warnings.push_back(TMessage(
            VRK_MESSAGE("Messages", "%1: the file ends at line %2 before the end of the game "
                                    "(\\GE); the moves up to there were read"),
            {fileName, std::to_string(lineNo)}));
    }

    auto value = [&](const char* key) {
        auto it = header.find(key);
        return it == header.end() ? std::string() : Trim(it->second);
    };
    const auto main = Fields(value("GAMEINFOMAIN"));
    auto mainField = [&](const char* key, int def) {
        auto it = main.find(key);
        int v = def;
        return it != main.end() && TryStrToInt(Trim(it->second), v) ? v : def;
    };

    sgf.Root("SZ", std::to_string(GibSize));
    std::string name;
    std::string rank;
    SplitNameRank(value("GAMEBLACKNAME"), name, rank);
    sgf.Root("PB", name.empty() ? value("GAMEBLACKNICK") : name);
    sgf.Root("BR", rank);
    SplitNameRank(value("GAMEWHITENAME"), name, rank);
    sgf.Root("PW", name.empty() ? value("GAMEWHITENICK") : name);
    sgf.Root("WR", rank);
    std::string date = SgfDateOf(value("GAMEDATE"));
    if (date.empty()) {
        date = SgfDateOf(Fields(value("GAMEINFOSUB"))["GDATE"]);
    }
    sgf.Root("DT", date);
    sgf.Root("PC", value("GAMEPLACE"));
    sgf.Root("EV", value("GAMENAME"));
    sgf.Root("OT", value("GAMETIME"));
    int gongje = mainField("GONGJE", -1);
    if (gongje < 0 && !TryStrToInt(value("GAMEGONGJE"), gongje)) {
        gongje = 0;
    }
    sgf.Root("KM", KomiText(gongje / 10.0));
    if (handicap >= 2) {
        sgf.Root("HA", std::to_string(handicap));
        sgf.RootPoints("AB", HandicapPoints(GibSize, handicap, true));
    }
    sgf.Root("RE", ResultOf(mainField("GRLT", -1), mainField("ZIPSU", 0)));
    sgf.Root("GC", value("GAMECOMMENT"));
    for (const auto& [color, point] : moves) {
        sgf.Move(color, point.first, point.second);
    }
    game.Sgf = sgf.Finish();
    return game;
}
