#pragma once
// Pieces of the record file format that the reader and the writer share: section lines,
// the splitting of lines and escaped fields, and the protection of free text lines, so
// that a comment can never be read back as structure.

#include <string>
#include <string_view>
#include <vector>

// A gap in the move numbers is written with one empty-move line per missing number, as
// the format has always done, but only up to this many missing numbers: a longer gap is
// written without them, so that a few bytes of a damaged file (one move numbered two
// billion) cannot grow into billions of lines. Records made by playing have no gaps.
inline constexpr int MaxFilledGap = 10;

// Exactly one of "[Header]", "[Data]", "[Figure]", "[Remote]", "[Article]", "[Misc]" and
// "[Files]" (case counts, no blanks).
bool IsSectionLine(std::string_view line);

// The lines of a file's text, one at a time, as views into it: a NUL byte ends the text;
// CR LF, a bare CR and a bare LF each end a line; a last line without a line end counts,
// an empty one after the last line end does not. A part of the text that starts at a
// line's start and ends after a line end splits into the same lines as it does in the
// whole text.
class TFileLines {
public:
    explicit TFileLines(std::string_view text);
    // The lines of the part of this text from begin to end (offsets), which must start at
    // a line's start and end after a line end or at the end of the text.
    TFileLines Part(size_t begin, size_t end) const;
    // The next line; false at the end.
    bool Next(std::string_view& line);
    // Where the next line starts, an offset into the text.
    size_t Position() const { return next_; }
    // The text, up to a NUL byte.
    std::string_view Text() const { return text_; }

private:
    TFileLines() = default;

    std::string_view text_;
    size_t next_ = 0;
};

// A text that may hold line breaks, as the lines it stands for: split at CR LF, CR and LF
// (a trailing break gives an empty last line); NUL bytes become blanks. An empty text
// gives one empty line.
std::vector<std::string> SplitTextLines(const std::string& text);

// A header or move value on one line: CR, LF and NUL become blanks.
std::string SingleLine(const std::string& text);

// The fields of an escaped value ("Title", persons): a comma ends a field unless a
// backslash stands before it; a backslash and the character after it stay together.
// Double-byte characters count as one (their second byte is never a backslash or comma).
// At most maxFields fields; the rest of the value is dropped, so that a value of a million
// commas costs what the caller reads, not a million fields.
std::vector<std::string> SplitEscaped(const std::string& value,
                                      size_t maxFields = std::string::npos);
// "\\" becomes "\" and "\," becomes ","; other backslash pairs stay. Undoes EscapeText.
std::string Unescape(const std::string& field);

// Comment lines of a figure's text block. A line that would read back as a figure keyword
// (".Fig", ".EndFig", ".Text", ".EndText" as its first field), as a hash line (".#,"
// start; not for hash lines themselves), or that has already been protected (the same
// with more leading dots) gets one more leading dot; so does a comment line that starts
// with blanks, which the reader's trimming would drop, and one that starts with dots and
// a blank. A line that is a section name gets a leading blank, which the reader's
// trimming removes. UnprotectTextLine (on the trimmed line read inside a text block)
// removes the dot again.
std::string ProtectTextLine(const std::string& line, bool hashLine);
std::string UnprotectTextLine(std::string_view trimmed);

// Lines of "[Misc]" and "[Files]", which are kept verbatim: a section name, with or
// without leading blanks, gets one more leading blank; the reader removes it again.
std::string ProtectRawLine(const std::string& line);
std::string UnprotectRawLine(std::string_view line);

// A text as the value of one "[Misc]" line: "\" as "\\", LF as "\n", CR as "\r" (byte by
// byte, the same both ways, so a CP932 byte 0x5C comes back as it was).
std::string EscapeMiscText(const std::string& text);
std::string UnescapeMiscText(std::string_view value);
