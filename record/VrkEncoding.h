#pragma once
// The character set of a native record's bytes. Records are CP932 text; a file saved by
// another editor as UTF-8 with a byte-order mark, or as UTF-16, would otherwise read as a
// record without a header, or as nothing at all, without a word.

#include <string>
#include <vector>

#include "base/Message.h"

struct TNativeText {
    std::string Text;        // the CP932 text to read
    std::string Charset;     // "CP932", "UTF-8" (after a mark), "UTF-16LE" or "UTF-16BE"
    bool Converted = false;  // Text was converted from Charset
    int Referenced = 0;      // characters CP932 cannot hold, kept as references
    std::string Example;     // the first such reference, "&#xC774;"
};

// The CP932 text of a native record's bytes. A UTF-8 byte-order mark is dropped, and the
// text after it converted when it is valid UTF-8 beyond ASCII. UTF-16 (with a mark, or
// without one when the first character holds a NUL byte) is converted. Anything else is
// taken as CP932 as it stands, without a copy.
TNativeText NativeRecordText(std::string bytes);

// What the user should hear about loading fileName (shown as given): the conversion of
// another character set, and characters kept as references. Notes; the place %1 is the
// file's name.
std::vector<TMessage> NativeTextWarnings(const std::string& fileName, const TNativeText& text);
// Why fileName, whose text is text, is no record: it is empty, or it holds neither a
// [Header] section nor a move.
TMessage NotARecordMessage(const std::string& fileName, const TNativeText& text);
// The note that count characters of the game read from fileName, which CP932 cannot hold,
// are kept as references such as example ("&#xC774;"), in a player's words: nothing is
// lost, older programs show them as codes.
TMessage KeptAsReferencesMessage(const std::string& fileName, int count,
                                 const std::string& example);
