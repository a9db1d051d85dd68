#pragma once
// The character set of an SGF file: how its bytes become UTF-8 before they are parsed.

#include <string>
#include <vector>

// How the bytes of an SGF file were turned into UTF-8.
struct TSgfDecoding {
    std::string Charset;                // the set the text was read in, such as "CP932"
    int BadCount = 0;                   // byte sequences that did not decode (now U+FFFD)
    std::vector<std::string> Warnings;  // UTF-8, without the file name
};

// The text of an SGF file as UTF-8. A byte-order mark (UTF-8, UTF-16LE, UTF-16BE) decides
// first, then the file's "CA" property; without either the text is UTF-8 when it is valid
// UTF-8 and CP932 otherwise. A "CA" that iconv does not know, or that the bytes plainly
// contradict, falls back to the same guess and leaves a warning.
std::string DecodeSgfBytes(const std::string& bytes, TSgfDecoding& decoding);
