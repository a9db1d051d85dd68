#include "record/TextFingerprint.h"

#include <cstring>

namespace {

uint64_t Rotate(uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

uint64_t Load(const unsigned char* bytes)
{
    // Byte by byte, so that the fingerprint is the same on every byte order.
    uint64_t word = 0;
    for (int i = 7; i >= 0; --i) {
        word = (word << 8) | bytes[i];
    }
    return word;
}

// Spreads every bit of the value over all bits of the result.
uint64_t Finish(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDULL;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ULL;
    value ^= value >> 33;
    return value;
}

}  // namespace

void TFingerprinter::Word(uint64_t word)
{
    // Two lanes with different multipliers and rotations: a change that cancels in one
    // does not cancel in the other.
    a_ = Rotate(a_ ^ (word * 0x9E3779B97F4A7C15ULL), 27) * 0xC2B2AE3D27D4EB4FULL;
    b_ = Rotate(b_ + (word * 0x165667B19E3779F9ULL), 31) * 0x27D4EB2F165667C5ULL + a_;
}

void TFingerprinter::Add(std::string_view piece)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    size_t size = piece.size();
    length_ += size;
    if (carried_ > 0) {
        const size_t take = size < 8 - carried_ ? size : 8 - carried_;
        std::memcpy(carry_ + carried_, bytes, take);
        carried_ += take;
        bytes += take;
        size -= take;
        if (carried_ < 8) {
            return;
        }
        Word(Load(carry_));
        carried_ = 0;
    }
    for (; size >= 8; bytes += 8, size -= 8) {
        Word(Load(bytes));
    }
    std::memcpy(carry_, bytes, size);
    carried_ = size;
}

TTextFingerprint TFingerprinter::Result() const
{
    TFingerprinter last = *this;
    if (carried_ > 0) {
        unsigned char word[8] = {};
        std::memcpy(word, carry_, carried_);
        last.Word(Load(word));
    }
    last.Word(length_);
    TTextFingerprint result;
    result.A = Finish(last.a_ ^ Rotate(last.b_, 17));
    result.B = Finish(last.b_ + last.a_);
    result.Length = length_;
    return result;
}

TTextFingerprint FingerprintOf(std::string_view text)
{
    TFingerprinter f;
    f.Add(text);
    return f.Result();
}
