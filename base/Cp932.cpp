// The one converter between the record's CP932 bytes and Unicode (UTF-8), through iconv.
#include "base/UsrUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace {

const char Replacement[] = "\xEF\xBF\xBD";  // U+FFFD

// An iconv descriptor for one direction, opened once per thread and reset before use.
class TIconv {
public:
    TIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~TIconv()
    {
        if (Ok()) {
            iconv_close(cd_);
        }
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get()
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

// The length of the UTF-8 sequence that starts with lead, 1 for a stray byte.
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    if (lead >= 0xC2) {
        return 2;
    }
    return 1;
}

// The most bytes handed to iconv at once. A character that the second step of a two-step
// conversion (UTF-8 to CP932 goes through UCS-4) cannot take makes glibc convert the whole
// piece again up to it, so a text full of such characters would cost the square of its
// length in one piece; in short pieces it costs at most a piece per character.
constexpr size_t IconvPiece = 64;

// Converts in with cd; at a sequence that cannot be converted, onBad(position) tells how
// many input bytes to skip and appends its own replacement to out.
template <class OnBad>
void Convert(iconv_t cd, const std::string& in, std::string& out, OnBad onBad)
{
    out.clear();
    out.reserve(in.size() * 3 / 2 + 16);
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t piece = std::min(left, IconvPiece);
        size_t pieceLeft = piece;
        size_t r = iconv(cd, &src, &pieceLeft, &dst, &room);
        left -= piece - pieceLeft;
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r != static_cast<size_t>(-1)) {
            continue;
        }
        // A character cut by the end of the piece, or a full buffer: the next piece goes
        // on from where this one stopped.
        if (errno == E2BIG || (errno == EINVAL && left > pieceLeft && pieceLeft < piece)) {
            continue;
        }
        size_t position = in.size() - left;
        size_t skip = onBad(position, out);
        if (skip > left) {
            skip = left;
        }
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t room = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
}

}  // namespace

namespace {

// The code point of the UTF-8 sequence of length n at p (already known to be valid).
uint32_t CodePoint(const char* p, size_t n)
{
    const auto b = [&](size_t k) {
        return static_cast<uint32_t>(static_cast<unsigned char>(p[k]));
    };
    switch (n) {
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
        return b(0);
    }
}


TIconv& ToCp932()
{
    thread_local TIconv cd("CP932", "UTF-8");
    return cd;
}

// Characters that iconv writes into CP932 as another one, which reads back changed: the
// Latin-1 signs become their full-width forms, and the yen sign and the overline the
// backslash and the tilde. They are kept as references. (The dashes and the wave dash that
// iconv maps onto their CP932 forms are the same JIS characters and stay mapped.)
const char* const OneWay[] = {"\xC2\xA2", "\xC2\xA3", "\xC2\xA5", "\xC2\xAC", "\xE2\x80\xBE"};

bool IsOneWay(const char* p, size_t n)
{
    for (const char* c : OneWay) {
        if (std::strlen(c) == n && std::memcmp(c, p, n) == 0) {
            return true;
        }
    }
    return false;
}

// The reference of the UTF-8 character of length n at p.
std::string Reference(const char* p, size_t n)
{
    char ref[16];
    std::snprintf(ref, sizeof ref, "&#x%04X;", static_cast<unsigned>(CodePoint(p, n)));
    return ref;
}

// utf8 with the characters of OneWay replaced by their references, counted in references.
std::string ReferOneWay(const std::string& utf8, int& references)
{
    std::string out;
    size_t done = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c != 0xC2 && c != 0xE2) {
            continue;
        }
        const size_t n = c == 0xC2 ? 2 : 3;
        if (i + n <= utf8.size() && IsOneWay(utf8.data() + i, n)) {
            out.append(utf8, done, i - done);
            out += Reference(utf8.data() + i, n);
            ++references;
            done = i + n;
            i += n - 1;
        }
    }
    if (done == 0) {
        return utf8;
    }
    out.append(utf8, done, std::string::npos);
    return out;
}

// True when CP932 has a place for the character (given in UTF-8) that reads back as it.
bool Cp932Holds(const std::string& utf8)
{
    if (IsOneWay(utf8.data(), utf8.size())) {
        return false;
    }
    char buffer[16];
    char* src = const_cast<char*>(utf8.data());
    size_t left = utf8.size();
    char* dst = buffer;
    size_t room = sizeof buffer;
    return iconv(ToCp932().Get(), &src, &left, &dst, &room) != static_cast<size_t>(-1) && left == 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Turns the references "&#xHHHH;" in utf8 back into their characters, where CP932 has no
// place for the character: a reference to a character CP932 holds was typed as such.
std::string ResolveReferences(const std::string& utf8)
{
    size_t at = utf8.find("&#");
    if (at == std::string::npos) {
        return utf8;
    }
    std::string out;
    out.reserve(utf8.size());
    size_t done = 0;
    for (; at != std::string::npos; at = utf8.find("&#", at + 1)) {
        if (at < done) {
            continue;
        }
        size_t p = at + 2;
        if (p >= utf8.size() || (utf8[p] != 'x' && utf8[p] != 'X')) {
            continue;
        }
        ++p;
        uint32_t cp = 0;
        size_t digits = 0;
        int d = 0;
        while (p < utf8.size() && digits < 7 && (d = HexDigit(utf8[p])) >= 0) {
            cp = cp * 16 + static_cast<uint32_t>(d);
            ++digits;
            ++p;
        }
        if (digits == 0 || digits > 6 || p >= utf8.size() || utf8[p] != ';' || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            continue;
        }
        std::string ch;
        AppendUtf8(cp, ch);
        if (Cp932Holds(ch)) {
            continue;
        }
        out.append(utf8, done, at - done);
        out += ch;
        done = p + 1;
    }
    out.append(utf8, done, std::string::npos);
    return out;
}

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932, int* badCount)
{
    // Plain ASCII without references is the same text in both: most texts of a record
    // (numbers, names in Latin letters, keys) need no converter.
    if (std::all_of(cp932.begin(), cp932.end(),
                    [](char c) { return c != '&' && c > 0; })) {
        if (badCount != nullptr) {
            *badCount = 0;
        }
        return cp932;
    }
    thread_local TIconv cd("UTF-8", "CP932");
    int bad = 0;
    std::string out;
    Convert(cd.Get(), cp932, out, [&](size_t, std::string& o) {
        ++bad;
        o += Replacement;
        // A lead byte with an unusable second byte: skip only the lead, so that an ASCII
        // byte after it survives.
        return size_t(1);
    });
    if (badCount != nullptr) {
        *badCount = bad;
    }
    return ResolveReferences(out);
}

std::string Utf8ToCp932(const std::string& utf8, std::vector<std::string>* lost, int* referenced)
{
    int references = 0;
    // A reference typed in another spelling (lower case, fewer or more digits) stands for
    // its character already, since reading resolves it: it is written in the one form
    // the converter writes, so that what is read back is stored again byte for byte.
    const std::string in = ReferOneWay(ResolveReferences(utf8), references);
    std::string out;
    bool reported = false;
    Convert(ToCp932().Get(), in, out, [&](size_t position, std::string& o) {
        size_t n = Utf8Length(static_cast<unsigned char>(in[position]));
        if (n > 1 && position + n <= in.size() && IsValidUtf8(in.substr(position, n))) {
            o += Reference(in.data() + position, n);
            ++references;
            return n;
        }
        // Not a character at all: nothing to keep.
        o += '?';
        if (lost != nullptr && !reported) {
            lost->push_back(Replacement);
            reported = true;
        }
        return size_t(1);
    });
    if (referenced != nullptr) {
        *referenced = references;
    }
    return out;
}

bool ConvertToUtf8(const std::string& bytes, const std::string& charset, std::string& utf8,
                   int* badCount)
{
    TIconv cd("UTF-8", charset.c_str());
    if (!cd.Ok()) {
        return false;
    }
    int bad = 0;
    // Units of two bytes must be skipped whole in UTF-16, or every later one is misread.
    size_t unit = (charset.rfind("UTF-16", 0) == 0 || charset.rfind("UCS-2", 0) == 0) ? 2 : 1;
    Convert(cd.Get(), bytes, utf8, [&](size_t, std::string& o) {
        ++bad;
        o += Replacement;
        return unit;
    });
    if (badCount != nullptr) {
        *badCount = bad;
    }
    return true;
}

bool IsValidUtf8(const std::string& bytes)
{
    size_t i = 0;
    size_t n = bytes.size();
    while (i < n) {
        // Runs of ASCII, most of a game record, are passed eight bytes at a time.
        for (uint64_t word; i + sizeof word <= n; i += sizeof word) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
        }
        if (i >= n) {
            break;
        }
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = Utf8Length(c);
        if (len == 1 || i + len > n) {
            return false;
        }
        unsigned char c1 = static_cast<unsigned char>(bytes[i + 1]);
        // Reject overlong forms, surrogates and code points above U+10FFFF.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 > 0x8F)) {
            return false;
        }
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += len;
    }
    return true;
}

void AppendUtf8(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
