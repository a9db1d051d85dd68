#include "record/VrkEncoding.h"

#include <utility>

#include "base/UsrUtils.h"

namespace {

bool IsAsciiText(const std::string& bytes)
{
    for (unsigned char c : bytes) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

TNativeText Converted(const std::string& bytes, const std::string& charset)
{
    TNativeText t;
    t.Charset = charset;
    t.Converted = true;
    std::string utf8;
    if (charset != "UTF-8") {
        ConvertToUtf8(bytes, charset, utf8);
    }
    t.Text = Utf8ToCp932(charset == "UTF-8" ? bytes : utf8, nullptr, &t.Referenced);
    if (t.Referenced > 0) {
        const size_t at = t.Text.find("&#x");
        t.Example = t.Text.substr(at, t.Text.find(';', at) + 1 - at);
    }
    return t;
}

}  // namespace

TNativeText NativeRecordText(std::string bytes)
{
    auto startsWith = [&](const char* mark, size_t length) {
        return bytes.compare(0, length, mark, length) == 0;
    };
    if (startsWith("\xEF\xBB\xBF", 3)) {
        std::string rest = bytes.substr(3);
        if (!IsAsciiText(rest) && IsValidUtf8(rest)) {
            return Converted(rest, "UTF-8");
        }
        TNativeText t;
        t.Text = std::move(rest);
        t.Charset = "UTF-8";
        return t;
    }
    if (startsWith("\xFF\xFE", 2)) {
        return Converted(bytes.substr(2), "UTF-16LE");
    }
    if (startsWith("\xFE\xFF", 2)) {
        return Converted(bytes.substr(2), "UTF-16BE");
    }
    // CP932 text has no NUL byte in its first character ("[" starts a record).
    if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0) {
        return Converted(bytes, "UTF-16LE");
    }
    if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0) {
        return Converted(bytes, "UTF-16BE");
    }
    TNativeText t;
    t.Text = std::move(bytes);
    t.Charset = "CP932";
    return t;
}

std::vector<std::string> NativeTextWarnings(const std::string& fileName, const TNativeText& text,
                                            bool sectionFound)
{
    std::vector<std::string> w;
    const std::string name = "'" + fileName + "'";
    if (text.Converted) {
        w.push_back(name + " is " + text.Charset +
                    " text, not CP932: it was converted, and is saved as CP932");
    }
    if (text.Referenced > 0) {
        w.push_back(name + ": " + std::to_string(text.Referenced) +
                    (text.Referenced == 1 ? " character" : " characters") +
                    " that CP932 has no place for " + (text.Referenced == 1 ? "is" : "are") +
                    " kept; older programs show them as references such as " + text.Example);
    }
    if (!sectionFound) {
        w.push_back(name +
                    " holds no section of a record ([Header], [Data], ...): it is not a "
                    "record, or not CP932 text, and opens as an empty record");
    }
    return w;
}
