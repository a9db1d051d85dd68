#pragma once
// A fingerprint of a text: 128 bits and the length, made in one pass over pieces of any
// size. The modified test compares fingerprints of the file text instead of keeping the
// text that was loaded or saved, so that a huge record is not held twice.
//
// Not a cryptographic hash: it tells apart texts that differ by accident (an edit), which
// is all the modified test asks. Two texts with equal fingerprints are taken as equal.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TTextFingerprint {
    uint64_t A = 0;
    uint64_t B = 0;
    uint64_t Length = 0;

    bool operator==(const TTextFingerprint& o) const
    {
        return A == o.A && B == o.B && Length == o.Length;
    }
    bool operator!=(const TTextFingerprint& o) const { return !(*this == o); }
};

class TFingerprinter {
public:
    // Adds the next piece of the text.
    void Add(std::string_view piece);
    // The fingerprint of everything added; the fingerprinter can go on after it.
    TTextFingerprint Result() const;

private:
    void Word(uint64_t word);

    uint64_t a_ = 0x243F6A8885A308D3ULL;
    uint64_t b_ = 0x13198A2E03707344ULL;
    uint64_t length_ = 0;
    // The bytes of a word not yet complete.
    unsigned char carry_[8] = {};
    size_t carried_ = 0;
};

TTextFingerprint FingerprintOf(std::string_view text);
