// What the importers of the servers' formats share.
#include "record/ForeignText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/UsrUtils.h"
#include "record/SgfDecode.h"
#include "record/VrkFiles.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The first place in text of any of words, or npos.
size_t FirstOf(const std::string& text, std::initializer_list<const char*> words)
{
    size_t best = std::string::npos;
    for (const char* w : words) {
        best = std::min(best, text.find(w));
    }
    return best;
}

bool HasAny(const std::string& text, std::initializer_list<const char*> words)
{
    return FirstOf(text, words) != std::string::npos;
}

}  // namespace

TForeignText DecodeForeignText(const std::string& bytes, const std::string& fileName,
                               const std::string& chosen, const std::string& declared)
{
    TForeignText out;
    TSgfDecoding decoding;
    out.Text = DecodeSgfBytes(bytes, decoding, chosen.empty() ? declared : chosen);
    for (TMessage m : decoding.Warnings) {
        if (!m.Args.empty()) {
            m.Args[0] = fileName;
        }
        out.Warnings.push_back(std::move(m));
    }
    std::string_view text = out.Text;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos) {
            out.Lines.push_back(text.substr(begin));
            break;
        }
        out.Lines.push_back(text.substr(begin, end - begin));
        begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

void ThrowDamagedLine(const std::string& fileName, int line, const std::string& what)
{
    throw TRecordError(TMessage(VRK_MESSAGE("Messages", "%1, line %2: %3"),
                                {fileName, std::to_string(line), what}));
}

void ThrowNotFormat(const std::string& fileName, const std::string& format)
{
    throw TRecordError(TMessage(VRK_MESSAGE("Messages", "%1: not a %2 game record"),
                                {fileName, format}));
}

std::string SgfEscaped(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == ']' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

TSgfGameWriter::TSgfGameWriter() : root_("(;GM[1]FF[4]CA[UTF-8]") {}

void TSgfGameWriter::Root(const char* id, const std::string& value)
{
    const std::string v = Trim(value);
    if (!v.empty()) {
        root_ += id;
        root_ += '[' + SgfEscaped(v) + ']';
    }
}

void TSgfGameWriter::RootPoints(const char* id, const std::vector<std::pair<int, int>>& points)
{
    if (points.empty()) {
        return;
    }
    root_ += id;
    for (const auto& [x, y] : points) {
        root_ += '[';
        root_ += static_cast<char>('a' + x);
        root_ += static_cast<char>('a' + y);
        root_ += ']';
    }
}

void TSgfGameWriter::FlushComment()
{
    if (pendingComment_.empty()) {
        return;
    }
    (inRoot_ ? root_ : moves_) += "C[" + SgfEscaped(pendingComment_) + "]";
    pendingComment_.clear();
}

void TSgfGameWriter::Move(char color, int x, int y)
{
    FlushComment();
    inRoot_ = false;
    moves_ += ';';
    moves_ += color;
    moves_ += '[';
    if (x >= 0) {
        moves_ += static_cast<char>('a' + x);
        moves_ += static_cast<char>('a' + y);
    }
    moves_ += ']';
}

void TSgfGameWriter::Comment(const std::string& text)
{
    if (text.empty()) {
        return;
    }
    if (!pendingComment_.empty()) {
        pendingComment_ += '\n';
    }
    pendingComment_ += text;
}

std::string TSgfGameWriter::Finish()
{
    FlushComment();
    return root_ + moves_ + ")\n";
}

std::string SgfDateOf(std::string_view text)
{
    std::vector<std::string> numbers;
    for (size_t i = 0; i < text.size() && numbers.size() < 3;) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
        }
        numbers.emplace_back(text.substr(i, end - i));
        i = end;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!numbers.empty() && numbers[0].size() == 8) {
        year = std::stoi(numbers[0].substr(0, 4));
        month = std::stoi(numbers[0].substr(4, 2));
        day = std::stoi(numbers[0].substr(6, 2));
    } else if (numbers.size() == 3 && numbers[0].size() == 4 && numbers[1].size() <= 2 &&
               numbers[2].size() <= 2) {
        year = std::stoi(numbers[0]);
        month = std::stoi(numbers[1]);
        day = std::stoi(numbers[2]);
    }
    if (year < 1000 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::string();
    }
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    return date;
}

std::vector<std::pair<int, int>> HandicapPoints(int size, int count, bool tygem)
{
    std::vector<std::pair<int, int>> points;
    if (size < 7 || count < 2) {
        return points;
    }
    const int near = size >= 13 ? 3 : 2;
    const int far = size - 1 - near;
    const int mid = size / 2;
    const bool odd = size % 2 == 1;
    count = std::min(count, odd ? 9 : 4);
    points = {{far, near}, {near, far}};
    if (count >= 3) {
        points.push_back(tygem && count == 3 ? std::pair{near, near} : std::pair{far, far});
    }
    if (count >= 4) {
        points.push_back({near, near});
    }
    if (count >= 6) {
        points.push_back({near, mid});
        points.push_back({far, mid});
    }
    if (count >= 8) {
        points.push_back({mid, near});
        points.push_back({mid, far});
    }
    if (count % 2 == 1 && count >= 5) {
        points.push_back({mid, mid});
    }
    return points;
}

std::string FirstNumber(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            size_t end = i;
            while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) {
                ++end;
            }
            std::string number(text.substr(i, end - i));
            while (!number.empty() && number.back() == '.') {
                number.pop_back();
            }
            return number;
        }
    }
    return std::string();
}

std::string SgfResultFromWords(std::string_view words)
{
    const std::string text = LowerAscii(words);
    if (HasAny(text, {"draw", "jigo", "\xE6\x8C\x81\xE7\xA2\x81" /* 持碁 */,
                      "\xE5\x92\x8C\xE6\xA3\x8B" /* 和棋 */,
                      "\xEB\xAC\xB4\xEC\x8A\xB9\xEB\xB6\x80" /* 무승부 */})) {
        return "0";
    }
    const size_t black = FirstOf(text, {"black", "\xE9\xBB\x91" /* 黑 */, "\xE9\xBB\x92" /* 黒 */,
                                        "\xED\x9D\x91" /* 흑 */});
    const size_t white =
        FirstOf(text, {"white", "\xE7\x99\xBD" /* 白 */, "\xEB\xB0\xB1" /* 백 */});
    if (black == std::string::npos && white == std::string::npos) {
        return std::string();
    }
    char winner = black < white ? 'B' : 'W';
    // "White loses on time": the other side won.
    const size_t lose = FirstOf(text, {"lose", "lost", "\xE8\xB4\x9F" /* 负 */,
                                       "\xE8\xB2\xA0" /* 負 */, "\xED\x8C\xA8" /* 패 */});
    const size_t win = FirstOf(text, {"win", "won", "\xE8\x83\x9C" /* 胜 */,
                                      "\xE5\x8B\x9D" /* 勝 */, "\xEC\x8A\xB9" /* 승 */});
    if (lose != std::string::npos && (win == std::string::npos || lose < win)) {
        winner = winner == 'B' ? 'W' : 'B';
    }
    const std::string who(1, winner);
    if (HasAny(text, {"resign", "resi", "\xE4\xB8\xAD\xE7\x9B\x98" /* 中盘 */,
                      "\xE4\xB8\xAD\xE6\x8A\xBC" /* 中押 */, "\xEB\xB6\x88\xEA\xB3\x84" /* 불계 */})) {
        return who + "+R";
    }
    if (HasAny(text, {"time", "\xE8\xB6\x85\xE6\x97\xB6" /* 超时 */,
                      "\xE6\x99\x82\xE9\x96\x93" /* 時間 */, "\xEC\x8B\x9C\xEA\xB0\x84" /* 시간 */})) {
        return who + "+T";
    }
    if (HasAny(text, {"forfeit"})) {
        return who + "+F";
    }
    std::string number = FirstNumber(text);
    if (!number.empty()) {
        // "3目半", "3집반": and a half.
        const size_t at = text.find(number);
        const std::string after = text.substr(at + number.size(), 8);
        if (number.find('.') == std::string::npos &&
            HasAny(after, {"\xE5\x8D\x8A" /* 半 */, "\xEB\xB0\x98" /* 반 */})) {
            number += ".5";
        }
        return who + "+" + number;
    }
    return who + "+";
}

std::string KomiText(double komi)
{
    return FormatShortest(std::round(komi * 100) / 100);
}
