/*
 * Splits argument strings, converts numbers and dates to and from text, and searches and trims
 * text with double-byte characters in it. Parsing uses std::from_chars or plain digit loops and
 * Format runs under the C locale, so the user's decimal settings affect neither. Malformed text
 * gives false, a default or 0 instead of an exception. FindText steps by whole characters, and
 * TArgv::SetArg, ReplaceAll and EscapeText search through it.
 */
#include "base/UsrUtils.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

// ---------------------------------------------------------------------------------------
// TArgv

TArgv::TArgv(std::string delimiters) : delimiters_(std::move(delimiters))
{}

// Index 0 splits text anew; 1 to argc_ replaces that field and leaves the whole text in argv_[0]
// as it was. The first delimiter ends the first field, the second ends the later ones: with " ,"
// the text "cmd a,b" gives "cmd", "a", "b" and argc_ 3.
void TArgv::SetArg(int index, const std::string& text)
{
    if (delimiters_.size() < 2) {
        return;
    }
    if (index >= 1 && index <= argc_) {
        argv_[index] = text;
        return;
    }
    if (index != 0) {
        return;
    }
    argv_[0] = text;
    argc_ = 1;
    std::string delimiter(1, delimiters_[0]);
    size_t from = 0;
    while (argc_ < MaxArgs) {
        size_t at = FindText(text, delimiter, from);
        if (at == std::string::npos) {
            break;
        }
        argv_[argc_] = text.substr(from, at - from);
        from = at + 1;
        ++argc_;
        delimiter[0] = delimiters_[1];
    }
    // At MaxArgs the splitting stops and the last field takes the remaining text, delimiters
    // included, so argv_ needs MaxArgs + 1 elements.
    argv_[argc_] = text.substr(from);
}

std::string TArgv::GetArg(int index) const
{
    if (index < 0 || index > argc_) {
        return std::string();
    }
    return argv_[index];
}

int TArgv::GetArgInt(int index) const
{
    int value = 0;
    if (!TryStrToInt(Trim(GetArg(index)), value)) {
        return 0;
    }
    return value;
}

// ---------------------------------------------------------------------------------------
// Numbers

int MinInt(int a, int b)
{
    return a < b ? a : b;
}

// Takes the leading digits and ignores what follows: "12abc" gives 12, while "-5" and "abc" give
// 0.
int StrToNum(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
    }
    return static_cast<int>(value);
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text between leading and trailing blanks and tabs.
std::string StripBlanks(const std::string& text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsBlank(text[b])) {
        ++b;
    }
    while (e > b && IsBlank(text[e - 1])) {
        --e;
    }
    return text.substr(b, e - b);
}

// The C locale, so that formatting never follows the user's decimal comma.
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The number part of t for std::from_chars, which takes no "+": after one leading "+",
// unless a sign follows it. False when nothing is left.
bool NumberRange(const std::string& t, const char*& first, const char*& last)
{
    first = t.data();
    last = t.data() + t.size();
    if (first != last && *first == '+') {
        ++first;
        // Without this test "+-5" would read as -5 once the plus is dropped.
        if (first != last && *first == '-') {
            return false;
        }
    }
    return first != last;
}

}  // namespace

bool TryStrToInt(const std::string& text, int& value)
{
    std::string t = StripBlanks(text);
    const char* first = nullptr;
    const char* last = nullptr;
    if (!NumberRange(t, first, last)) {
        return false;
    }
    int result = 0;
    auto [end, ec] = std::from_chars(first, last, result, 10);
    // The test of end refuses trailing characters, as in "12x", and a number beyond int sets ec.
    // value is written after both tests; StrToIntDef relies on that for its default.
    if (ec != std::errc() || end != last) {
        return false;
    }
    value = result;
    return true;
}

int StrToIntDef(const std::string& text, int def)
{
    int value = def;
    TryStrToInt(text, value);
    return value;
}

double StrToFloatDef(const std::string& text, double def)
{
    std::string t = StripBlanks(text);
    const char* first = nullptr;
    const char* last = nullptr;
    if (!NumberRange(t, first, last)) {
        return def;
    }
    double result = 0;
    auto [end, ec] = std::from_chars(first, last, result, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || end != last || !std::isfinite(result)) {
        return def;
    }
    return result;
}

double StrToFloatAny(const std::string& text, double def)
{
    // Marks failure: StrToFloatDef hands its default back unchanged, so the exact comparison below
    // tells it from a number that was read.
    constexpr double noNumber = -1.5e308;
    double value = StrToFloatDef(text, noNumber);
    if (value != noNumber) {
        return value;
    }
    // A decimal comma: "6,5". Only a text with no point in it can be meant that way.
    if (text.find('.') != std::string::npos || text.find(',') == std::string::npos) {
        return def;
    }
    // "1,234" is thus read as 1.234, while "1,2,3" becomes "1.2.3", which StrToFloatDef refuses.
    std::string pointed = text;
    for (char& c : pointed) {
        if (c == ',') {
            c = '.';
        }
    }
    return StrToFloatDef(pointed, def);
}

double SafeStrToFloat(const std::string& text)
{
    return StrToFloatAny(text, 0);
}

std::string Format(const char* format, ...)
{
    // uselocale switches the calling thread alone, and the old locale is put back at the end, so
    // add no early return in between.
    locale_t previous = uselocale(CLocale());
    va_list args;
    va_start(args, format);
    char buffer[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string result;
    if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
        result.assign(buffer, static_cast<size_t>(n));
    } else if (n >= 0) {
        // n leaves out the terminating zero: for n = 300 the string grows to 301 bytes for the
        // second pass, then is cut back to 300. That pass needs args unused, which is why the
        // first one took a copy.
        result.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(result.data(), result.size(), format, args);
        result.resize(static_cast<size_t>(n));
    }
    va_end(args);
    uselocale(previous);
    return result;
}

std::string FormatFixed2(double value)
{
    return Format("%.2f", value);
}

std::string FormatShortest(double value)
{
    return Format("%.15g", value);
}

// ---------------------------------------------------------------------------------------
// Dates and times

bool TDateTime::operator==(const TDateTime& o) const
{
    return Year == o.Year && Month == o.Month && Day == o.Day && Hour == o.Hour &&
           Minute == o.Minute && Second == o.Second;
}

bool IsValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int limit = days[month - 1];
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap) {
        limit = 29;
    }
    return day <= limit;
}

namespace {

// Splits text at sep into at most maxFields numbers of 1 to 4 digits each. False when a
// field is empty, too long or not all digits, or the count is outside min..max.
bool ReadNumberFields(const std::string& text, char sep, int minFields, int maxFields, int* fields,
                      int& count)
{
    std::string t = StripBlanks(text);
    count = 0;
    size_t from = 0;
    while (true) {
        size_t at = t.find(sep, from);
        std::string part = t.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // The count test comes before the store below, so room for maxFields numbers is enough. A
        // separator at the end leaves an empty part and fails.
        if (part.empty() || part.size() > 4 || count == maxFields) {
            return false;
        }
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        fields[count++] = value;
        if (at == std::string::npos) {
            break;
        }
        from = at + 1;
    }
    return count >= minFields;
}

}  // namespace

TDateTime SafeStrToDate(const std::string& text)
{
    int f[3] = {0, 0, 0};
    int count = 0;
    TDateTime result;
    if (ReadNumberFields(text, '/', 3, 3, f, count) && IsValidDate(f[0], f[1], f[2])) {
        result.Year = f[0];
        result.Month = f[1];
        result.Day = f[2];
    }
    return result;
}

// Seconds since midnight: "9:05" gives 9 * 3600 + 5 * 60 = 32700. Text that is no time gives 0,
// the same as "0:00".
int SafeStrToTime(const std::string& text)
{
    int f[3] = {0, 0, 0};
    int count = 0;
    if (!ReadNumberFields(text, ':', 2, 3, f, count)) {
        return 0;
    }
    if (f[0] > 23 || f[1] > 59 || f[2] > 59) {
        return 0;
    }
    return f[0] * 3600 + f[1] * 60 + f[2];
}

// Undoes SafeStrToTime: 32700 gives hour 9, minute 545 % 60 = 5 and second 0. Numbers outside one
// day become midnight.
TDateTime WithTimeOfDay(const TDateTime& date, int seconds)
{
    TDateTime result = date;
    if (seconds < 0 || seconds >= 24 * 3600) {
        seconds = 0;
    }
    result.Hour = seconds / 3600;
    result.Minute = seconds / 60 % 60;
    result.Second = seconds % 60;
    return result;
}

bool IsUnknownDate(const TDateTime& value)
{
    return value.Year == 1900 && value.Month == 1 && value.Day == 1;
}

std::string FormatDate(const TDateTime& value)
{
    return Format("%04d/%02d/%02d", value.Year, value.Month, value.Day);
}

std::string FormatTime(const TDateTime& value)
{
    return Format("%02d:%02d:%02d", value.Hour, value.Minute, value.Second);
}

// ---------------------------------------------------------------------------------------
// Texts

bool IsLeadByte(unsigned char byte)
{
    // The lead bytes of CP932. The gap between the ranges matters: half-width katakana lie there
    // and take one byte.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// start must lie on the first byte of a character, or the steps of two run out of phase. In the
// pair 0x95 0x5C the second byte equals a backslash but is not found as one. An empty find gives
// npos, unlike std::string::find.
size_t FindText(const std::string& source, const std::string& find, size_t start)
{
    if (find.empty()) {
        return std::string::npos;
    }
    size_t n = source.size();
    size_t i = start;
    while (i < n && n - i >= find.size()) {
        if (source[i] == find[0] && source.compare(i, find.size(), find) == 0) {
            return i;
        }
        i += (IsLeadByte(static_cast<unsigned char>(source[i])) && i + 1 < n) ? 2 : 1;
    }
    return std::string::npos;
}

std::string ReplaceAll(const std::string& source, const std::string& find,
                       const std::string& replacement)
{
    if (find.empty()) {
        return source;
    }
    std::string result;
    size_t pos = 0;
    while (true) {
        size_t at = FindText(source, find, pos);
        if (at == std::string::npos) {
            break;
        }
        result.append(source, pos, at - pos);
        result += replacement;
        // Goes on behind the match in source, so the replacement is not searched itself and
        // replacing "a" by "aa" ends.
        pos = at + find.size();
    }
    result.append(source, pos, std::string::npos);
    return result;
}

std::string EscapeText(const std::string& text)
{
    // Backslashes first: the other way round, those put before commas would be doubled. "a,b\c"
    // becomes "a\,b\\c".
    return ReplaceAll(ReplaceAll(text, "\\", "\\\\"), ",", "\\,");
}

std::string Trim(const std::string& text)
{
    return std::string(TrimView(text));
}

void AppendNumber(std::string& out, int value)
{
    // Sixteen bytes hold the longest int, "-2147483648" with 11 characters, so to_chars cannot
    // fail.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

std::string_view TrimView(std::string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    // Where char is signed, bytes from 0x80 up are negative and would be trimmed as blanks; the
    // cast prevents that.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') {
        --e;
    }
    return text.substr(b, e - b);
}

// Hands back one of its arguments by reference; a temporary passed in dies with the full
// expression, so copy the result.
const std::string& IfThenStr(bool flag, const std::string& whenTrue, const std::string& whenFalse)
{
    return flag ? whenTrue : whenFalse;
}

// "A" is 65 and gives 1, "Z" gives 26. The range is not checked: "a" gives 33.
int LetterToNum(char letter)
{
    return static_cast<unsigned char>(letter) - 64;
}

char NumToLetter(int number)
{
    return static_cast<char>(number + 64);
}

// ---------------------------------------------------------------------------------------
// Environment

void SetEnvVar(const std::string& name, const std::string& value)
{
    setenv(name.c_str(), value.c_str(), 1);
}

std::string GetEnvVar(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return std::string();
    }
    // At most 1024 bytes, as a copy, because a later setenv may invalidate the pointer.
    return std::string(value, strnlen(value, 1024));
}

bool IsEnglish()
{
    // Looked up on each call and compared exactly, so "english" or an unset variable gives false.
    return GetEnvVar("Language") == "English";
}
