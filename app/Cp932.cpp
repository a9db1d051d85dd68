// The one converter between the record's CP932 bytes and Unicode (UTF-8), through iconv.
#include "app/UsrUtils.h"

#include <cerrno>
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
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r != static_cast<size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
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

std::string Cp932ToUtf8(const std::string& cp932, int* badCount)
{
    thread_local TIconv cd("UTF-8", "CP932");
    int bad = 0;
    std::string out;
    Convert(cd.Get(), cp932, out, [&](size_t position, std::string& o) {
        ++bad;
        o += Replacement;
        // A lead byte with an unusable second byte: skip only the lead, so that an ASCII
        // byte after it survives.
        (void)position;
        return size_t(1);
    });
    if (badCount != nullptr) {
        *badCount = bad;
    }
    return out;
}

std::string Utf8ToCp932(const std::string& utf8, std::vector<std::string>* lost)
{
    thread_local TIconv cd("CP932", "UTF-8");
    std::string out;
    Convert(cd.Get(), utf8, out, [&](size_t position, std::string& o) {
        o += '?';
        size_t n = Utf8Length(static_cast<unsigned char>(utf8[position]));
        if (position + n > utf8.size() || !IsValidUtf8(utf8.substr(position, n))) {
            n = 1;
        }
        if (lost != nullptr) {
            std::string ch = IsValidUtf8(utf8.substr(position, n)) ? utf8.substr(position, n)
                                                                   : std::string(Replacement);
            bool seen = false;
            for (const std::string& s : *lost) {
                seen = seen || s == ch;
            }
            if (!seen) {
                lost->push_back(ch);
            }
        }
        return n;
    });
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
