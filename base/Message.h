#pragma once
// A message for the user from code that has no window: an English text with the places
// %1, %2, ... and the values that go there. vrktool and the what() of the errors that carry
// one say the English text; the windows look the text up in the translation first (context
// "Messages") and then fill the places, so that the Japanese interface says it in
// Japanese.

#include <string>
#include <utility>
#include <vector>

// Marks a message text for the translation catalogue: lupdate reads it as it reads
// QT_TRANSLATE_NOOP (the context is always "Messages").
#define VRK_MESSAGE(context, text) text

struct TMessage {
    // A note tells what was done and lost nothing (a character set guessed, characters
    // kept as references); a loss tells that something of the file was left out or
    // changed.
    enum TKind { Note, Loss };

    std::string Text;               // English, with the places %1 ... %9
    std::vector<std::string> Args;  // UTF-8
    TKind Kind = Loss;

    TMessage() = default;
    explicit TMessage(std::string text, std::vector<std::string> args = {}, TKind kind = Loss)
        : Text(std::move(text)), Args(std::move(args)), Kind(kind)
    {
    }

    // The English text with its places filled.
    std::string English() const { return FillPlaces(Text, Args); }

    // text with every %1 ... %9 replaced by the argument of that number, in one pass (a
    // "%" inside an argument is never read as a place); a place without an argument stays.
    static std::string FillPlaces(const std::string& text, const std::vector<std::string>& args)
    {
        std::string out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
                const size_t n = static_cast<size_t>(text[i + 1] - '1');
                if (n < args.size()) {
                    out += args[n];
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }
};
