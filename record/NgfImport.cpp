// WBaduk's ".ngf" records read as SGF.
//
// Twelve lines of header: the game's kind, the board size, White's and Black's name and
// rank, the server, the handicap, an unknown number, the komi (a whole number, the half
// point understood), the date, an unknown number, the result in words and the number of
// moves. Then one line per move, "PMxxCabba": PM, a counter in two letters, the colour
// (B or W) and the point as two letters, twice (column then row, "B" the first line from
// the upper-left corner). Another kind of file starts every header line with "GI" (event,
// two players, two empty lines, date, size, handicap, an unknown number, komi, moves)
// and ends with "IDB[N] result[EndTxt]".
#include <cmath>

#include "base/UsrUtils.h"
#include "record/ForeignImport.h"
#include "record/ForeignText.h"

namespace {

// "LQC         9DP": the name and the rank after the blanks.
void SplitNameRank(std::string_view text, std::string& name, std::string& rank)
{
    const std::string t = Trim(std::string(text));
    const size_t gap = t.find_last_of(" \t");
    if (gap == std::string::npos) {
        name = t;
        rank.clear();
        return;
    }
    name = Trim(t.substr(0, gap));
    rank = t.substr(gap + 1);
}

std::string KomiOf(const std::string& text)
{
    const std::string t = Trim(text);
    double komi = StrToFloatAny(t, 0);
    if (t.find('.') == std::string::npos) {
        komi += komi < 0 ? -0.5 : 0.5;  // the half point is not written
    }
    return KomiText(komi);
}

}  // namespace

TForeignGame NgfToSgf(const std::string& bytes, const std::string& fileName,
                      const std::string& charset)
{
    TForeignText text = DecodeForeignText(bytes, fileName, charset, std::string());
    TForeignGame game;
    game.Warnings = std::move(text.Warnings);
    const std::vector<std::string_view>& lines = text.Lines;

    const bool gi = !lines.empty() && lines[0].compare(0, 2, "GI") == 0;
    // The header lines, without "GI".
    std::vector<std::string> head;
    size_t first = 0;
    const size_t headCount = gi ? 11 : 12;
    for (; first < lines.size() && head.size() < headCount; ++first) {
        std::string_view l = lines[first];
        if (gi) {
            if (l.compare(0, 2, "GI") != 0) {
                break;
            }
            l.remove_prefix(2);
        }
        head.emplace_back(l);
    }
    if (head.size() < headCount) {
        if (head.size() < 2 || lines.size() < 2) {
            ThrowNotFormat(fileName, "WBaduk (.ngf)");
        }
        ThrowDamagedLine(fileName, static_cast<int>(first + 1),
                         "the header ends before its twelve lines");
    }
    // Index of each field in head.
    const int sizeAt = gi ? 6 : 1;
    const int whiteAt = gi ? 1 : 2;
    const int blackAt = gi ? 2 : 3;
    const int handicapAt = gi ? 7 : 5;
    const int komiAt = gi ? 9 : 7;
    const int dateAt = gi ? 5 : 8;
    int size = 0;
    if (!TryStrToInt(Trim(head[sizeAt]), size) || size < 2 || size > 19) {
        if (!gi && lines.size() > 1 && Trim(head[1]).empty()) {
            ThrowNotFormat(fileName, "WBaduk (.ngf)");
        }
        ThrowDamagedLine(fileName, sizeAt + 1, "the board size is not a number from 2 to 19");
    }
    int handicap = 0;
    if (!TryStrToInt(Trim(head[handicapAt]), handicap) || handicap < 0 || handicap > 9) {
        ThrowDamagedLine(fileName, handicapAt + 1, "the handicap is not a number from 0 to 9");
    }

    TSgfGameWriter sgf;
    sgf.Root("SZ", std::to_string(size));
    std::string name;
    std::string rank;
    SplitNameRank(head[blackAt], name, rank);
    sgf.Root("PB", name);
    sgf.Root("BR", rank);
    SplitNameRank(head[whiteAt], name, rank);
    sgf.Root("PW", name);
    sgf.Root("WR", rank);
    sgf.Root("DT", SgfDateOf(head[dateAt]));
    if (gi) {
        sgf.Root("EV", head[0]);
    } else {
        sgf.Root("GN", head[0]);
        sgf.Root("PC", head[4]);
        sgf.Root("RE", SgfResultFromWords(head[10]));
    }
    sgf.Root("KM", KomiOf(head[komiAt]));
    if (handicap >= 2) {
        sgf.Root("HA", std::to_string(handicap));
        sgf.RootPoints("AB", HandicapPoints(size, handicap));
    }

    std::string result;
    for (size_t i = first; i < lines.size(); ++i) {
        const std::string line = Trim(std::string(lines[i]));
        const int lineNo = static_cast<int>(i + 1);
        if (line.empty()) {
            continue;
        }
        if (gi && line.compare(0, 2, "GI") == 0) {
            continue;
        }
        if (gi && line.compare(0, 3, "IDB") == 0) {
            // "IDB[211] 黑中盘胜(...)[EndTxt]"
            std::string words = line.substr(line.find(']') == std::string::npos
                                                 ? 3
                                                 : line.find(']') + 1);
            const size_t end = words.find("[EndTxt]");
            words = Trim(words.substr(0, end));
            result = SgfResultFromWords(words);
            if (result.empty()) {
                sgf.Comment(words);
            }
            continue;
        }
        if (line.size() < 9 || line.compare(0, 2, "PM") != 0) {
            ThrowDamagedLine(fileName, lineNo, "not a move line PMxxCabba");
        }
        const char color = line[4];
        if (color != 'B' && color != 'W') {
            ThrowDamagedLine(fileName, lineNo, "the move's colour is not B or W");
        }
        auto letter = [&](char c) { return c >= 'A' && c <= 'Z'; };
        if (!letter(line[5]) || !letter(line[6])) {
            ThrowDamagedLine(fileName, lineNo, "the move's point is not two letters");
        }
        const int x = line[5] - 'B';
        const int y = line[6] - 'B';
        if (x >= 0 && x < size && y >= 0 && y < size) {
            sgf.Move(color, x, y);
        } else {
            sgf.Move(color, -1, -1);  // "AAAA" or beyond the board: a pass
        }
    }
    // The result of the other kind comes at the end of the file: a root property all the same.
    sgf.Root("RE", result);
    game.Sgf = sgf.Finish();
    return game;
}
