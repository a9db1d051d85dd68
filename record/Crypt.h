#pragma once
// The letter scrambler of scrambled record files: a small 16-bit generator and a shift of
// the capital letters A to Z by the values it draws.

#include <cstdint>
#include <string>

class TCrypt {
public:
    // The constant added at every step of the generator. It belongs to the file format:
    // records scrambled with another value cannot be read, and changing it makes every
    // scrambled file written before unreadable.
    static constexpr std::uint16_t StepConstant = 0x4B5D;

    // SetEnabled(enabled), then SetSeed(seed, not swapped).
    explicit TCrypt(std::int32_t seed = 0, bool enabled = false);

    void SetEnabled(bool flag) { Enabled = flag; }
    // Not swapped: WordA the low 16 bits of value, WordB the high 16 bits. Swapped: the
    // other way round.
    void SetSeed(std::int32_t value, bool swapped);
    // One step: the sum of the two words and the constant, modulo 65536; the words move on.
    std::uint16_t NextValue();

    // Undoes Encode. Both walk the text from its start, stop for good at the first byte
    // above 127 (so double-byte text is never touched), and draw one generator value for
    // every capital letter; other bytes stay. While disabled both return the text.
    std::string Decode(const std::string& text);
    std::string Encode(const std::string& text);

    std::uint16_t WordA = 0;  // the older generator word
    std::uint16_t WordB = 0;  // the newer word, the last value drawn
    bool Enabled = false;

private:
    std::string Shift(const std::string& text, bool forward);
};
