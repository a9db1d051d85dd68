#pragma once
// Guessing the character set of an SGF file that does not name one, and mending the
// stateful ISO-2022-JP text of files that forget to switch back to ASCII.

#include <string>
#include <vector>

// The sets a file without "CA" that is not UTF-8 is tried in, as iconv names them, in the
// order that wins a tie: CP932, GB18030, BIG5, CP949 (EUC-KR and its extension), CP1252.
const std::vector<std::string>& GuessableCharsets();

// How plausible utf8 is as text that people wrote: characters common in Japanese, Chinese
// or Korean text and accented letters inside Latin words count for it; control
// characters, U+FFFD, private-use characters, half-width katakana and lone ideographs
// between Latin letters count against it. Only differences between scores mean anything.
double TextPlausibility(const std::string& utf8);

// The text of bytes read in the most plausible of GuessableCharsets(): the one that
// decodes with the fewest undecodable sequences and, among those, the highest
// TextPlausibility less a penalty for each "]" it takes into a double-byte character,
// judged on the first 256 KB. charset receives its name, badCount the undecodable
// sequences of the whole text.
std::string GuessCharset(const std::string& bytes, std::string& charset, int& badCount);

// True for the names of the ISO-2022-JP family ("ISO-2022-JP", "ISO-2022-JP-2", ...),
// after NormalizedCharsetName.
bool IsIso2022Jp(const std::string& normalizedName);

// bytes, in an ISO-2022-JP set, with every SGF value ended in ASCII: a value whose text
// does not switch back (an unterminated escape) is closed at its "]", and a line is
// closed at its end, so that the rest of the file is not read as double-byte text.
// A "]" inside double-byte text counts as the value's end only where what follows looks
// like SGF (the end of the file, a blank, ";", "(", ")" or a property name and "[").
std::string CloseIso2022Values(const std::string& bytes);

// A character set's name in upper case without "-", "_", " " and ".": "ISO8859_1" and
// "iso-8859-1" both give "ISO88591".
std::string NormalizedCharsetName(const std::string& name);
