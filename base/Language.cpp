/*
 * Turns the stored setting and the environment into one yes-or-no answer. The setting's text
 * becomes a choice, the environment yields a locale name, and SpeaksJapanese decides from these
 * two values alone. Nothing is kept between calls.
 */
#include "base/Language.h"

#include <cstdlib>

#include "base/Ref.h"

TLanguageChoice LanguageChoiceFromText(const std::string& text)
{
    // The match is exact, so "japanese" in small letters reads as System.
    if (text == "English") {
        return TLanguageChoice::English;
    }
    if (text == "Japanese") {
        return TLanguageChoice::Japanese;
    }
    return TLanguageChoice::System;
}

std::string LanguageChoiceText(TLanguageChoice choice)
{
    switch (choice) {
    case TLanguageChoice::English:
        return "English";
    case TLanguageChoice::Japanese:
        return "Japanese";
    case TLanguageChoice::System:
        break;
    }
    return "System";
}

TLanguageChoice StoredLanguageChoice(const TRefs& refs)
{
    return LanguageChoiceFromText(refs.ReadString(TRefs::EditorSection, "Language", "System"));
}

std::string MessagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty value is passed over like a missing one.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return std::string();
}

bool SpeaksJapanese(TLanguageChoice choice, const std::string& locale)
{
    switch (choice) {
    case TLanguageChoice::English:
        return false;
    case TLanguageChoice::Japanese:
        return true;
    // Only this choice reaches the locale test, where "ja_JP" passes and "jam" or an empty locale
    // does not.
    case TLanguageChoice::System:
        break;
    }
    // "ja" alone or followed by a territory, a character set or a modifier.
    return locale.compare(0, 2, "ja") == 0 &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

bool ProgramSpeaksJapanese(const TRefs& refs)
{
    return SpeaksJapanese(StoredLanguageChoice(refs), MessagesLocale());
}
