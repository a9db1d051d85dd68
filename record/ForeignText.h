#pragma once
// What the importers of the servers' formats share: the file's text as numbered lines,
// the error that names a damaged line, and the SGF game that each of them writes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Message.h"

// The text of a foreign record, decoded to UTF-8, and its lines without their line ends.
struct TForeignText {
    std::string Text;
    std::vector<std::string_view> Lines;  // Lines[0] is line 1
    std::vector<TMessage> Warnings;       // of the decoding, %1 filled with the file's name
};

// bytes as UTF-8 text: in chosen when the user chose a set, else in declared when the
// file names one (a name as DecodeSgfBytes takes it), else UTF-8 when valid, else the
// most plausible set (a note says which).
TForeignText DecodeForeignText(const std::string& bytes, const std::string& fileName,
                               const std::string& chosen, const std::string& declared);

// The error of a damaged file: "FILE, line N: what".
[[noreturn]] void ThrowDamagedLine(const std::string& fileName, int line, const std::string& what);
// The error of a file that holds no record of the format.
[[noreturn]] void ThrowNotFormat(const std::string& fileName, const std::string& format);

// One game written as SGF, root first.
class TSgfGameWriter {
public:
    TSgfGameWriter();
    // A root property (also after moves have been written); an empty value is left out.
    void Root(const char* id, const std::string& value);
    // Setup stones of the root ("AB"), x and y from the upper-left corner, from 0.
    void RootPoints(const char* id, const std::vector<std::pair<int, int>>& points);
    // A move node: color 'B' or 'W', x and y from the upper-left corner; a pass when x < 0.
    void Move(char color, int x, int y);
    // A comment on the last node written (the root before any move); lines joined.
    void Comment(const std::string& text);
    std::string Finish();

private:
    std::string root_;
    std::string moves_;
    std::string pendingComment_;
    bool inRoot_ = true;
    void FlushComment();
};

// SGF's escaped value.
std::string SgfEscaped(std::string_view value);
// "2015-08-29" from the first date in text: eight digits "20151122", or the year, month
// and day as the first three numbers ("2015- 8-29-22-56", "2006-9-5", "2019/03/08");
// empty when there is none.
std::string SgfDateOf(std::string_view text);
// The handicap stones of count on a board of size, x and y from the upper-left corner, as
// the servers place them. Tygem puts the third stone on the upper left (tygem true), the
// others on the lower right.
std::vector<std::pair<int, int>> HandicapPoints(int size, int count, bool tygem = false);
// An SGF result from the words of a result line in English, Korean, Chinese or Japanese
// ("Black wins by 0.5!", "White wins by resign!", "White loses on time", "黑中盘胜",
// "백 불계승", "白 3目半勝"): "B+0.5", "W+R", "B+T"...; empty when it names no winner.
std::string SgfResultFromWords(std::string_view text);
// The number in text that follows the words: "16.5" of "by 16.5 points", or empty.
std::string FirstNumber(std::string_view text);
// The komi text of a number, "6.5", "-5.5", "0".
std::string KomiText(double komi);
