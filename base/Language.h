#pragma once
// The language the programs speak: the choice of Option > Language kept in OAK.INI, and,
// when the choice is System, the language of the environment's locale. The editor and
// vrktool settle it by this one rule.

#include <string>

class TRefs;

// The choice of Option > Language, kept in OAK.INI as "Language" in section "VRK Editor".
enum class TLanguageChoice { System, English, Japanese };

// "System", "English", "Japanese" in OAK.INI; anything else reads as System.
TLanguageChoice LanguageChoiceFromText(const std::string& text);
std::string LanguageChoiceText(TLanguageChoice choice);
// The choice stored in refs (System when missing).
TLanguageChoice StoredLanguageChoice(const TRefs& refs);

// The locale of the environment's messages: LC_ALL, else LC_MESSAGES, else LANG (the order
// in which the C library reads them); empty when none is set.
std::string MessagesLocale();
// Whether the program speaks Japanese: the Japanese choice, or System with a locale of the
// Japanese language ("ja", "ja_JP", "ja_JP.UTF-8").
bool SpeaksJapanese(TLanguageChoice choice, const std::string& locale);
// The rule itself: the choice in refs' settings, then the environment's locale.
bool ProgramSpeaksJapanese(const TRefs& refs);
