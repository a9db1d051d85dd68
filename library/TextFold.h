#pragma once
// Letter case folded away, for finding words in any case: Unicode's simple case folding
// (one character for one: "É" and "é" are "é", "Σ", "σ" and "ς" are "σ", "K" and the
// Kelvin sign are "k"), the same for every kind of search of the library.

#include <cstdint>
#include <string>
#include <string_view>

// The folded form of a code point (itself when it has no case).
std::uint32_t FoldCodePoint(std::uint32_t c);
// utf8 with every character folded; bytes that are not UTF-8 are kept as they are.
std::string FoldCase(std::string_view utf8);
// FoldCase into out (replacing its content), for callers that fold many texts.
void FoldCaseInto(std::string_view utf8, std::string& out);
// FoldCase appended to out.
void FoldCaseAppend(std::string_view utf8, std::string& out);
// Whether utf8, folded, holds word (folded already): the text is folded a piece at a time
// and the search stops at the first find.
bool FoldedContains(std::string_view utf8, std::string_view word);
