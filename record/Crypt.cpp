#include "record/Crypt.h"

TCrypt::TCrypt(std::int32_t seed, bool enabled)
{
    SetEnabled(enabled);
    SetSeed(seed, false);
}

void TCrypt::SetSeed(std::int32_t value, bool swapped)
{
    const auto bits = static_cast<std::uint32_t>(value);
    const auto low = static_cast<std::uint16_t>(bits & 0xFFFFu);
    const auto high = static_cast<std::uint16_t>(bits >> 16);
    WordA = swapped ? high : low;
    WordB = swapped ? low : high;
}

std::uint16_t TCrypt::NextValue()
{
    const auto next = static_cast<std::uint16_t>(
        (static_cast<std::uint32_t>(WordA) + WordB + StepConstant) & 0xFFFFu);
    WordA = WordB;
    WordB = next;
    return next;
}

std::string TCrypt::Decode(const std::string& text)
{
    return Shift(text, false);
}

std::string TCrypt::Encode(const std::string& text)
{
    return Shift(text, true);
}

std::string TCrypt::Shift(const std::string& text, bool forward)
{
    if (!Enabled) {
        return text;
    }
    std::string result = text;
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 127) {
            break;
        }
        if (byte < 'A' || byte > 'Z') {
            continue;
        }
        const int place = byte - 'A';
        const int shift = NextValue() % 26;
        const int shifted = forward ? (place + shift) % 26 : (place + 26 - shift) % 26;
        c = static_cast<char>('A' + shifted);
    }
    return result;
}
