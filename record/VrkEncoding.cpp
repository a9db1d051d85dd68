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

std::vector<TMessage> NativeTextWarnings(const std::string& fileName, const TNativeText& text)
{
    std::vector<TMessage> w;
    if (text.Converted) {
        w.push_back(TMessage(VRK_MESSAGE("Messages", "'%1' is %2 text, not CP932: it was converted, "
                                                     "and is saved as CP932"),
                             {fileName, text.Charset}, TMessage::Note));
    }
    if (text.Referenced > 0) {
        w.push_back(KeptAsReferencesMessage(fileName, text.Referenced, text.Example));
    }
    return w;
}

TMessage NotARecordMessage(const std::string& fileName, const TNativeText& text)
{
    if (text.Text.empty()) {
        return TMessage(VRK_MESSAGE("Messages", "'%1' is empty: it is not a game record"),
                        {fileName});
    }
    return TMessage(VRK_MESSAGE("Messages", "'%1' is not a game record: it holds no [Header] "
                                            "section and no moves"),
                    {fileName});
}

TMessage KeptAsReferencesMessage(const std::string& fileName, int count,
                                 const std::string& example)
{
    if (count == 1) {
        return TMessage(VRK_MESSAGE("Messages", "%1: a character in this game is kept in a form "
                                                "that older programs show as a code (%3)"),
                        {fileName, "1", example}, TMessage::Note);
    }
    return TMessage(VRK_MESSAGE("Messages", "%1: some characters in this game (%2) are kept in a "
                                            "form that older programs show as codes, such as %3"),
                    {fileName, std::to_string(count), example}, TMessage::Note);
}
