#pragma once
// The character set of an SGF file: how its bytes become UTF-8 before they are parsed.

#include <string>
#include <utility>
#include <vector>

#include "base/Message.h"

// How the bytes of an SGF file were turned into UTF-8.
struct TSgfDecoding {
    std::string Charset;                // the set the text was read in, such as "CP932"
    int BadCount = 0;                   // byte sequences that did not decode (now U+FFFD)
    // What the user hears; the place %1 is for the file's name, which the reader fills in.
    std::vector<TMessage> Warnings;
};

// The text of an SGF file as UTF-8. A set chosen by the user (any name iconv knows, or a
// usual spelling such as "Shift_JIS" or "ISO8859_1") decides first; then a byte-order
// mark (UTF-8, UTF-16LE, UTF-16BE), then the file's "CA" property; without either the
// text is UTF-8 when it is valid UTF-8, and otherwise the most plausible of the sets that
// GuessCharset tries, named in a warning. A "CA" that iconv does not know, or that the
// bytes plainly contradict, falls back to the same guess and leaves a warning. Text in
// ISO-2022-JP returns to ASCII at the end of every value, also when the file forgets to.
std::string DecodeSgfBytes(const std::string& bytes, TSgfDecoding& decoding,
                           const std::string& chosen = std::string());

// True when name is a set DecodeSgfBytes can read a file in when the user chooses it (any
// name iconv knows, or a usual spelling of one).
bool IsKnownCharset(const std::string& name);

// The character sets the user can choose to read an SGF file in, as (name for iconv,
// name for the user) pairs.
const std::vector<std::pair<std::string, std::string>>& ChoosableSgfCharsets();
