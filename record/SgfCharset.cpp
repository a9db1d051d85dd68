// Guessing the character set of an SGF file, and closing unterminated ISO-2022-JP text.
#include "record/SgfCharset.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "base/UsrUtils.h"

namespace {

// Characters that fill much of ordinary text, and the words of Go, in each script that
// the guess chooses among. A wrong decoding gives characters spread over the whole table
// of its set, few of which are among these.
const char CommonSimplified[] =
    "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之"
    "年过发后作里用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样理"
    "心她本前开但因只从想实日者意无力它与长把机十民第公此已工使情明性知全三又关点正业外将两高间"
    "由问很最重并物手应战向头文体政美相见被利什二等产或新己制身果加西月话合回特代内信表化老给世"
    "位次度门任常先海通教儿原东声提立及比员解水名真论处走义各入几口认条平系气题活更别打女变四神"
    "总何电数安少报才结反受目太量再感建务做接必场件计管期市直资命山金指许统区保至队形社便空决治"
    "展马科司五基眼书非则听白却界达光放强即像难且权思王象完设式色路记南品住告类求据程北边死张该"
    "交规万取格望觉术领共确传师观清今切让识带导争运笑飞风步改收根干造言联持组每济车亲极林服快办"
    "议往元证近失转夫令准布始怎呢存未远叫台单影具字爱击流备连调深商算质团集百需价花城石级整离况"
    "黑棋局围劫活杀赢输段胜负盘目吃断冲跳挡扳粘点眼";
const char CommonTraditional[] =
    "這個們來為國說時會對發後裡過經麼學現當動進還種開從實軍與長機點業將兩問們無關應戰頭體見"
    "間當總電數報結與難設計區隊寫讓識導爭運飛風勝負盤殺贏輸圍劫變黑棋局段";
const char CommonHangul[] =
    "이의다는에을하고가지기한로서대도국으사리자수인정어일시나니전아상해주들바둑흑백돌집패수선"
    "를은게있것되그거내보면만우제부요계없와경위중성화적생과원분동장말라구비무소여마연방그"
    "오조신진관치행간모유물실세당공안용업현민문모두더때던까지했습니다했다또한";

const std::unordered_set<uint32_t>& CommonCharacters()
{
    static const std::unordered_set<uint32_t> set = [] {
        std::unordered_set<uint32_t> s;
        for (const char* text : {CommonSimplified, CommonTraditional, CommonHangul}) {
            const std::string t(text);
            for (size_t i = 0; i < t.size();) {
                const unsigned char c = static_cast<unsigned char>(t[i]);
                const size_t n = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                uint32_t cp = c & (n == 3 ? 0x0F : 0x07);
                for (size_t k = 1; k < n; ++k) {
                    cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
                }
                s.insert(cp);
                i += n;
            }
        }
        return s;
    }();
    return set;
}

std::vector<uint32_t> CodePoints(const std::string& utf8)
{
    std::vector<uint32_t> out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (c >= 0x80 && c < 0xC0) {
            n = 1;  // not UTF-8: never produced by the converter
        }
        uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool IsAsciiLetter(uint32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters of the Latin scripts beyond ASCII (Latin-1 and Latin Extended-A and -B).
bool IsLatinLetter(uint32_t c)
{
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool IsCjk(uint32_t c)
{
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || c >= 0x20000;
}

double Score(uint32_t c)
{
    if (c == '\t' || c == '\r' || c == '\n') {
        return 0;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        return -10;  // control characters are no text
    }
    if (c < 0x7F) {
        return 0;
    }
    if (c == 0xFFFD) {
        return -10;
    }
    if (c >= 0xE000 && c <= 0xF8FF) {
        return -5;
    }
    if (c >= 0xA1 && c <= 0xBF) {
        // Symbols of Latin-1: the text of a double-byte set read as CP1252 is full of them.
        const bool usual = c == 0xB0 || c == 0xAB || c == 0xBB || c == 0xA9 || c == 0xB7;
        return usual ? 0 : -0.5;
    }
    if (c >= 0x3041 && c <= 0x30FF) {
        return 2;  // kana: Japanese
    }
    if (c >= 0xFF61 && c <= 0xFF9F) {
        return -1;  // half-width katakana: Latin-1 bytes read as CP932
    }
    if (CommonCharacters().count(c) != 0) {
        return 3;
    }
    if ((c >= 0x3400 && c <= 0x4DBF) || c >= 0x20000) {
        return -1;  // the rare extensions: four-byte sequences of GB18030 read from noise
    }
    return 0;
}

}  // namespace

const std::vector<std::string>& GuessableCharsets()
{
    static const std::vector<std::string> sets = {"CP932", "GB18030", "BIG5", "CP949", "CP1252"};
    return sets;
}

double TextPlausibility(const std::string& utf8)
{
    const std::vector<uint32_t> cps = CodePoints(utf8);
    double score = 0;
    size_t i = 0;
    while (i < cps.size()) {
        const uint32_t c = cps[i];
        if (IsAsciiLetter(c) || IsLatinLetter(c)) {
            // A word: accented letters belong to it when it has plain letters too.
            size_t end = i;
            int ascii = 0;
            int latin = 0;
            while (end < cps.size() && (IsAsciiLetter(cps[end]) || IsLatinLetter(cps[end]))) {
                (IsAsciiLetter(cps[end]) ? ascii : latin) += 1;
                ++end;
            }
            score += ascii > 0 ? latin : -0.5 * latin;
            // An ideograph wedged between the letters of a word is an accented letter
            // misread as the lead byte of a double-byte character.
            if (end < cps.size() && IsCjk(cps[end]) && end + 1 < cps.size() &&
                IsAsciiLetter(cps[end + 1])) {
                score -= 3;
            }
            i = end;
            continue;
        }
        score += Score(c);
        ++i;
    }
    return score;
}

std::string GuessCharset(const std::string& bytes, std::string& charset, int& badCount)
{
    // The sets are told apart on the first 256 KB, which hold plenty of text; only the
    // chosen one reads the whole file. The sample ends before a blank or a line break, which
    // none of the sets uses inside a character.
    constexpr size_t SampleSize = 256 * 1024;
    size_t cut = std::min(bytes.size(), SampleSize);
    while (cut < bytes.size() && bytes[cut] != ' ' && bytes[cut] != '\n' && bytes[cut] != '\r') {
        ++cut;
    }
    const std::string sample = bytes.substr(0, cut);
    const auto brackets = [](const std::string& t) {
        return static_cast<double>(std::count(t.begin(), t.end(), ']'));
    };
    std::string best;
    double bestScore = 0;
    int bestBad = 0;
    bool first = true;
    for (const std::string& set : GuessableCharsets()) {
        std::string text;
        int bad = 0;
        if (!ConvertToUtf8(sample, set, text, &bad)) {
            continue;
        }
        // A set that takes the SGF brackets for the second bytes of its characters breaks
        // the file's structure; a true reading rarely does.
        const double score = TextPlausibility(text) - 2 * (brackets(sample) - brackets(text));
        if (first || bad < bestBad || (bad == bestBad && score > bestScore)) {
            best = std::move(text);
            bestScore = score;
            bestBad = bad;
            charset = set;
            first = false;
        }
    }
    badCount = bestBad;
    if (cut < bytes.size()) {
        ConvertToUtf8(bytes, charset, best, &badCount);
    }
    return best;
}

std::string NormalizedCharsetName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ' || c == '.') {
            continue;
        }
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

bool IsIso2022Jp(const std::string& normalizedName)
{
    return normalizedName.rfind("ISO2022JP", 0) == 0 || normalizedName == "CSISO2022JP" ||
           normalizedName == "JIS";
}

namespace {

const char Esc = '\x1B';
const std::string ToAscii = "\x1B(B";

bool IsGraphic(char c)
{
    return c >= 0x21 && c <= 0x7E;
}

// True when the text after the "]" at position at reads as SGF structure.
bool EndsValue(const std::string& b, size_t at)
{
    size_t p = at + 1;
    if (p >= b.size()) {
        return true;
    }
    const char c = b[p];
    if (c == ';' || c == '(' || c == ')' || c == '[' || !IsGraphic(c)) {
        return true;
    }
    while (p < b.size() && IsAsciiLetter(static_cast<unsigned char>(b[p]))) {
        ++p;
    }
    return p > at + 1 && p < b.size() && b[p] == '[';
}

}  // namespace

std::string CloseIso2022Values(const std::string& b)
{
    std::string out;
    out.reserve(b.size() + 16);
    bool inValue = false;
    bool wide = false;  // a set other than ASCII or JIS-Roman is designated
    size_t width = 1;   // bytes per character in that set
    size_t i = 0;
    while (i < b.size()) {
        const char c = b[i];
        if (c == Esc && i + 2 < b.size()) {
            // ESC ( B, ESC ( J: one-byte ASCII sets; ESC ( I: half-width katakana;
            // ESC $ @, ESC $ B, ESC $ ( D and the like: double-byte sets.
            const char c1 = b[i + 1];
            const char c2 = b[i + 2];
            size_t length = 3;
            if (c1 == '(') {
                wide = c2 == 'I';
                width = 1;
            } else if (c1 == '$') {
                if ((c2 == '(' || c2 == ')') && i + 3 < b.size()) {
                    length = 4;
                }
                wide = true;
                width = 2;
            } else {
                length = 1;
            }
            out.append(b, i, length);
            i += length;
            continue;
        }
        if (!wide) {
            if (c == '\\' && inValue && i + 1 < b.size()) {
                out.append(b, i, 2);
                i += 2;
                continue;
            }
            if (c == '[') {
                inValue = true;
            } else if (c == ']') {
                inValue = false;
            }
            out += c;
            ++i;
            continue;
        }
        // Inside a wide set. A line must end in ASCII, and so must a value.
        const bool whole =
            i + width <= b.size() && IsGraphic(c) && (width == 1 || IsGraphic(b[i + 1]));
        if (!whole || (c == ']' && EndsValue(b, i))) {
            out += ToAscii;
            wide = false;
            continue;  // the byte is read again as ASCII
        }
        out.append(b, i, width);
        i += width;
    }
    if (wide) {
        out += ToAscii;
    }
    return out;
}
