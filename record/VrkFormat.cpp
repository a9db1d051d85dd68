#include "record/VrkFormat.h"

#include <cstring>

#include "base/UsrUtils.h"

namespace {

const char* const SectionNames[] = {"[Header]",  "[Data]", "[Figure]", "[Remote]",
                                    "[Article]", "[Misc]", "[Files]"};

const char* const FigureKeywords[] = {"Fig", "EndFig", "Text", "EndText"};

// The length of the character at position i: 2 for a lead byte followed by another byte.
size_t CharLength(const std::string& text, size_t i)
{
    return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// A CR, LF or NUL byte in text. One pass, not a search of the three-byte set for every
// byte of the text.
bool HasLineBreakOrNul(std::string_view text)
{
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\0') {
            return true;
        }
    }
    return false;
}

// The position of the first byte that trimming keeps, or npos.
size_t FirstKept(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        if (static_cast<unsigned char>(line[i]) > 32) {
            return i;
        }
    }
    return std::string::npos;
}

// The number of dots that start the text and, after them, whether the rest of its first
// comma field is a figure keyword, the rest starts with "#,", or with a blank or control
// character (the form that keeps the leading blanks of a line).
struct TDotForm {
    size_t Dots = 0;
    bool Keyword = false;
    bool Hash = false;
    bool Blank = false;
};

TDotForm ReadDotForm(std::string_view trimmed)
{
    TDotForm form;
    while (form.Dots < trimmed.size() && trimmed[form.Dots] == '.') {
        ++form.Dots;
    }
    if (form.Dots == 0) {
        return form;
    }
    const size_t comma = trimmed.find(',', form.Dots);
    const std::string_view rest = trimmed.substr(
        form.Dots, comma == std::string::npos ? std::string::npos : comma - form.Dots);
    for (const char* keyword : FigureKeywords) {
        if (rest == keyword) {
            form.Keyword = true;
        }
    }
    form.Hash = trimmed.compare(form.Dots, 2, "#,") == 0;
    form.Blank = form.Dots < trimmed.size() && static_cast<unsigned char>(trimmed[form.Dots]) <= 32;
    return form;
}

// The section name that follows the leading blanks of line, with the number of blanks.
bool IsBlanksAndSection(std::string_view line, size_t& blanks)
{
    blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') {
        ++blanks;
    }
    return IsSectionLine(line.substr(blanks));
}

}  // namespace

bool IsSectionLine(std::string_view line)
{
    if (line.empty() || line[0] != '[') {
        return false;
    }
    for (const char* name : SectionNames) {
        if (line == name) {
            return true;
        }
    }
    return false;
}

TFileLines::TFileLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

TFileLines TFileLines::Part(size_t begin, size_t end) const
{
    // The text has no NUL byte any more: no search for one.
    TFileLines part;
    part.text_ = text_.substr(0, end);
    part.next_ = begin;
    return part;
}

bool TFileLines::Next(std::string_view& line)
{
    const size_t size = text_.size();
    if (next_ >= size) {
        return false;
    }
    const size_t start = next_;
    // The line feed first, then a carriage return before it: both searches run at the
    // speed of memchr, not a byte at a time.
    const char* const begin = text_.data() + start;
    const void* feed = std::memchr(begin, '\n', size - start);
    const size_t feedAt =
        feed == nullptr ? size : static_cast<size_t>(static_cast<const char*>(feed) - text_.data());
    const void* ret = std::memchr(begin, '\r', feedAt - start);
    size_t stop = ret == nullptr ? feedAt : static_cast<size_t>(static_cast<const char*>(ret) - text_.data());
    line = text_.substr(start, stop - start);
    if (stop < size && text_[stop] == '\r' && stop + 1 < size && text_[stop + 1] == '\n') {
        ++stop;
    }
    next_ = stop + 1;
    return true;
}

std::vector<std::string> SplitTextLines(const std::string& text)
{
    // Nearly every comment line is one line already: no copy byte by byte.
    if (!HasLineBreakOrNul(text)) {
        return {text};
    }
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += c == '\0' ? ' ' : c;
        }
    }
    return lines;
}

std::string SingleLine(const std::string& text)
{
    if (!HasLineBreakOrNul(text)) {
        return text;
    }
    std::string line = text;
    for (char& c : line) {
        if (c == '\r' || c == '\n' || c == '\0') {
            c = ' ';
        }
    }
    return line;
}

std::vector<std::string> SplitEscaped(const std::string& value, size_t maxFields)
{
    std::vector<std::string> fields(1);
    size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        if (c == ',' && fields.size() >= maxFields) {
            break;
        }
        if (c == ',') {
            fields.emplace_back();
            ++i;
            continue;
        }
        size_t length = CharLength(value, i);
        if (length == 1 && c == '\\' && i + 1 < value.size()) {
            length = 1 + CharLength(value, i + 1);
        }
        fields.back().append(value, i, length);
        i += length;
    }
    return fields;
}

std::string Unescape(const std::string& field)
{
    if (field.find('\\') == std::string::npos) {
        return field;
    }
    std::string result;
    result.reserve(field.size());
    size_t i = 0;
    while (i < field.size()) {
        const size_t length = CharLength(field, i);
        if (length == 1 && field[i] == '\\' && i + 1 < field.size() &&
            (field[i + 1] == '\\' || field[i + 1] == ',')) {
            result += field[i + 1];
            i += 2;
            continue;
        }
        result.append(field, i, length);
        i += length;
    }
    return result;
}

std::string ProtectTextLine(const std::string& line, bool hashLine)
{
    if (IsSectionLine(line)) {
        return " " + line;
    }
    const size_t first = FirstKept(line);
    if (first == std::string::npos) {
        return line;  // blanks only: the reader's trimming leaves the empty line
    }
    // The reader trims every line; a dot in front keeps the leading blanks (an indented
    // comment, a diagram drawn in text). A hash line never starts with a blank.
    if (first > 0 && !hashLine) {
        return "." + line;
    }
    // The reader trims the line before it looks at it; so does this test.
    const std::string trimmed = Trim(line);
    if (trimmed[0] != '.') {
        return line;
    }
    const TDotForm form = ReadDotForm(trimmed);
    const bool protect =
        form.Keyword || (form.Hash && (!hashLine || form.Dots > 1)) || (form.Blank && !hashLine);
    if (!protect) {
        return line;
    }
    std::string result = line;
    result.insert(first, 1, '.');
    return result;
}

std::string UnprotectTextLine(std::string_view trimmed)
{
    const TDotForm form = ReadDotForm(trimmed);
    if (form.Blank || (form.Dots >= 2 && (form.Keyword || form.Hash))) {
        return std::string(trimmed.substr(1));
    }
    return std::string(trimmed);
}

std::string ProtectRawLine(const std::string& line)
{
    size_t blanks = 0;
    return IsBlanksAndSection(line, blanks) ? " " + line : line;
}

std::string UnprotectRawLine(std::string_view line)
{
    size_t blanks = 0;
    if (!line.empty() && line[0] == ' ' && IsBlanksAndSection(line, blanks)) {
        return std::string(line.substr(1));
    }
    return std::string(line);
}
