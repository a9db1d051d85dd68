#pragma once
// Small helpers shared by every part of the program: the field splitter of record lines,
// forgiving conversions of text to numbers, dates and times, text helpers that know
// Shift-JIS (CP932) double-byte characters, and the one converter between CP932 and UTF-8.
//
// Texts are byte strings in CP932 unless a name says UTF-8. Positions count bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------------------
// Splitter of delimited lines.

// Cuts a line into at most 64 pieces. The first delimiter character ends the first piece,
// the second character ends every later piece. No quoting; a backslash protects nothing.
class TArgv {
public:
    static constexpr int MaxArgs = 64;

    // Delimiters of fewer than two characters make a splitter that never splits.
    explicit TArgv(std::string delimiters);

    // Index 0 splits Text; 1..Argc() replaces that piece; anything else is ignored.
    void SetArg(int index, const std::string& text);
    // 0 gives the whole text of the last split; outside 0..Argc() an empty text.
    std::string GetArg(int index) const;
    // GetArg trimmed of blanks and control characters, read as a signed decimal integer;
    // 0 when it is empty, not an integer or outside 32 bits.
    int GetArgInt(int index) const;
    int Argc() const { return argc_; }
    const std::string& Delimiters() const { return delimiters_; }

private:
    int argc_ = 0;
    std::string argv_[MaxArgs + 1];
    std::string delimiters_;
};

// ---------------------------------------------------------------------------------------
// Numbers.

int MinInt(int a, int b);

// The unsigned decimal number at the start of text, after blanks and tabs; 0 when there
// is none (a minus sign gives 0). Saturates at 2147483647.
int StrToNum(const std::string& text);

// Reads a whole text (blanks around it allowed) as an optionally signed decimal integer.
// False, and value untouched, when it is not one or does not fit in 32 bits.
bool TryStrToInt(const std::string& text, int& value);
// TryStrToInt, or def.
int StrToIntDef(const std::string& text, int def);

// A decimal real with a point as separator ("6.5", "-0.25", "1e3"); def when the whole
// text (blanks around it allowed) is not one. The locale never matters.
double StrToFloatDef(const std::string& text, double def);
// StrToFloatDef, then a second try that takes a comma as the decimal separator, so that a
// number typed with a decimal comma is read too: "6.5" and "6,5" both give 6.5.
double StrToFloatAny(const std::string& text, double def);
// StrToFloatAny(text, 0).
double SafeStrToFloat(const std::string& text);

// printf-like formatting in the C locale ("%f" gives "5.50" only if asked with "%.2f").
std::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// The record format's "%f": two decimals and a point. 5.5 gives "5.50".
std::string FormatFixed2(double value);
// The shortest decimal form of a real, as "%g" with enough precision: 6.5 gives "6.5",
// 6 gives "6", -5.5 gives "-5.5", 0.1 gives "0.1".
std::string FormatShortest(double value);

// ---------------------------------------------------------------------------------------
// Dates and times. The file forms are fixed: "yyyy/mm/dd" and "hh:nn:ss".

struct TDateTime {
    int Year = 1900;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const TDateTime& o) const;
    bool operator!=(const TDateTime& o) const { return !(*this == o); }
};

bool IsValidDate(int year, int month, int day);
// The date in "y/m/d" form (1 to 4 digits each, blanks around allowed) at 00:00:00;
// 1 January 1900 when text is not a valid date.
TDateTime SafeStrToDate(const std::string& text);
// 1 January 1900, the date of a record that does not know its date (and the fallback of
// SafeStrToDate); shown as no date at all.
bool IsUnknownDate(const TDateTime& value);
// The time of day in "h:n:s" or "h:n" form as seconds since midnight; 0 when text is not a
// valid time.
int SafeStrToTime(const std::string& text);
// The date part of date with the time of day given in seconds since midnight.
TDateTime WithTimeOfDay(const TDateTime& date, int seconds);
// "yyyy/mm/dd".
std::string FormatDate(const TDateTime& value);
// "hh:nn:ss".
std::string FormatTime(const TDateTime& value);

// ---------------------------------------------------------------------------------------
// Texts.

// True when the byte starts a double-byte CP932 character.
bool IsLeadByte(unsigned char byte);
// The first position (0-based) at or after start where find occurs in source and does not
// begin on the second byte of a double-byte character; std::string::npos when none.
// An empty find is never found.
size_t FindText(const std::string& source, const std::string& find, size_t start = 0);
// Every occurrence of find replaced, double-byte aware, left to right, no overlaps.
// An empty find returns source unchanged.
std::string ReplaceAll(const std::string& source, const std::string& find,
                       const std::string& replacement);
// Every backslash doubled, then a backslash before every comma.
std::string EscapeText(const std::string& text);
// Text without leading and trailing blanks and control characters (bytes up to 32).
std::string Trim(const std::string& text);
// Trim as a view into text, for readers that look at many lines without copying them.
std::string_view TrimView(std::string_view text);
// The decimal digits of value appended to out: the writers' way, no string per number.
void AppendNumber(std::string& out, int value);
const std::string& IfThenStr(bool flag, const std::string& whenTrue, const std::string& whenFalse);
// The byte's code minus 64 ("A" is 1). No range check.
int LetterToNum(char letter);
// The byte whose code is number plus 64 (1 is "A"). No range check.
char NumToLetter(int number);

// ---------------------------------------------------------------------------------------
// Environment of the running process.

void SetEnvVar(const std::string& name, const std::string& value);
// At most 1024 bytes of the value; empty when the variable is not set.
std::string GetEnvVar(const std::string& name);
// True when the record texts are to be English: the variable Language is exactly "English".
bool IsEnglish();

// ---------------------------------------------------------------------------------------
// Character sets. The core keeps CP932 bytes; the user interface, JSON and SGF output
// convert here and nowhere else.

// Characters that CP932 cannot hold (Korean, simplified Chinese, accented Latin letters...)
// live in the record's CP932 text as numeric character references "&#xHHHH;" (the code
// point in hexadecimal, upper case, at least four digits), so that nothing typed or
// imported is lost and the record stays plain CP932 for older programs.

// CP932 to UTF-8. A byte sequence that does not decode becomes U+FFFD; badCount, when
// given, receives how many did so. A reference "&#xHHHH;" (hex digits in either case)
// becomes its character only when CP932 cannot hold that character: a reference to a
// character that CP932 holds can only have been typed as such, so it stays as typed.
std::string Cp932ToUtf8(const std::string& cp932, int* badCount = nullptr);
// UTF-8 to CP932. A character that CP932 cannot hold becomes its reference; referenced,
// when given, receives how many did so. An invalid UTF-8 sequence becomes "?", and lost,
// when given, receives U+FFFD once for them. Linear in the length of the text.
std::string Utf8ToCp932(const std::string& utf8, std::vector<std::string>* lost = nullptr,
                        int* referenced = nullptr);
// Any character set iconv knows (such as "UTF-16LE", "EUC-KR", "GBK") to UTF-8. False
// when iconv does not know the set. Undecodable bytes become U+FFFD, counted in badCount.
bool ConvertToUtf8(const std::string& bytes, const std::string& charset, std::string& utf8,
                   int* badCount = nullptr);
// True when bytes are valid UTF-8.
bool IsValidUtf8(const std::string& bytes);
// Appends the UTF-8 form of code point cp (at most U+10FFFF) to out.
void AppendUtf8(uint32_t cp, std::string& out);
