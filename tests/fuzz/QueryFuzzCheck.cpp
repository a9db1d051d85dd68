// The library query under fuzzing: a fixed index in memory, every search compared with the
// games found by reading them one by one.
#include "tests/fuzz/QueryFuzzCheck.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "library/LibraryDb.h"
#include "library/LibrarySearch.h"
#include "library/TextFold.h"

namespace {

std::vector<TLibraryGame> FixtureGames()
{
    struct TTexts {
        const char* Black;
        const char* White;
        const char* Title;
        const char* Event;
        const char* Place;
        const char* Comments;
        const char* Date;
        const char* Winner;
    };
    // Letters of several scripts in both cases, the sigmas, signs that SQL and the query
    // syntax treat specially, Japanese without case.
    static const TTexts texts[] = {
        {"Élan Dupré", "ÀBEL", "Coupe d'été", "Finale", "Paris", "Él juega: 50% \"fuerte\"",
         "2019-05-01", "B"},
        {"ΩMEGA Σίσυφος", "Ωm", "ΚΥΠΕΛΛΟ", "", "Αθήνα", "ΣΟΦΟΣ σοφος ΟΔΟΣ", "2020-12-31", "W"},
        {"Иван", "ПЁТР", "Кубок", "final", "", "ёлка ЁЛКА", "", "D"},
        {"本因坊秀策", "井上幻庵因碩", "耳赤の一局", "御城碁", "江戸", "黒127は耳赤の一手。", "1846-09-11",
         "B"},
        {"Lee_Sedol", "AlphaGo", "Match 1", "Google DeepMind Challenge", "Seoul",
         "a\\b %_ 'quote' NEAR AND OR NOT * ^ : {black} (x)", "2016-03-09", "W"},
        {"ab", "AB", "Ab", "aB", "", "x", "2016", ""},
        {"", "", "", "", "", "", "", ""},
    };
    std::vector<TLibraryGame> games;
    int n = 0;
    for (const TTexts& t : texts) {
        TLibraryGame g;
        g.Path = "/games/" + std::to_string(++n) + ".sgf";
        g.Format = "sgf";
        g.Black = t.Black;
        g.White = t.White;
        g.Title = t.Title;
        g.Event = t.Event;
        g.Place = t.Place;
        g.Comments = t.Comments;
        g.Date = t.Date;
        g.Winner = t.Winner;
        games.push_back(g);
    }
    return games;
}

struct TFixture {
    std::unique_ptr<TLibraryDb> Db;
    std::vector<TLibraryGame> Games;
    std::vector<std::int64_t> Ids;  // of Games, in order
};

TFixture& Fixture()
{
    static TFixture fixture = [] {
        TFixture f;
        f.Db = std::make_unique<TLibraryDb>(":memory:");
        f.Games = FixtureGames();
        f.Db->Store(f.Games);
        for (const TLibraryGame& g : f.Games) {
            TSqlStatement q(f.Db->Handle(), "SELECT id FROM games WHERE path = ?1");
            q.Bind(1, g.Path);
            f.Ids.push_back(q.Step() ? q.Int64(0) : -1);
        }
        return f;
    }();
    return fixture;
}

// Blanks and control characters separate words.
bool IsBlank(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b <= ' ' || b == 0x7F;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (IsBlank(c)) {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

size_t CharCount(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Texts whose folding SQLite's trigram tokenizer is known to share: ASCII and the letters
// of the Latin, Greek and Cyrillic blocks, and the scripts without case of the fixture.
// (Longer words are found through that tokenizer; elsewhere its folding is its own.)
bool SharedFolding(const std::string& text)
{
    if (text.find('\0') != std::string::npos || FoldCase(text) != FoldCase(FoldCase(text))) {
        return false;
    }
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            cp = c & 0x0F;
        } else {
            return false;
        }
        if (i + n > text.size()) {
            return false;
        }
        for (size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        const bool shared = cp < 0x80 || (cp >= 0xC0 && cp <= 0x24F && cp != 0xDF) ||
                            (cp >= 0x391 && cp <= 0x3C9 && cp != 0x3C2) ||
                            (cp >= 0x400 && cp <= 0x45F) || (cp >= 0x3040 && cp <= 0x30FF) ||
                            (cp >= 0x4E00 && cp <= 0x9FFF);
        if (!shared || (n == 3 && cp < 0x800)) {
            return false;
        }
        i += n;
    }
    return true;
}

bool Holds(const std::string& text, const std::string& word)
{
    return FoldCase(text).find(FoldCase(word)) != std::string::npos;
}

bool Matches(const TLibraryGame& g, const std::vector<std::string>& words,
             const std::string& player, const std::string& from, const std::string& to,
             TResultFilter result)
{
    for (const std::string& w : words) {
        if (!Holds(g.Black, w) && !Holds(g.White, w) && !Holds(g.Title, w) &&
            !Holds(g.Event, w) && !Holds(g.Place, w) && !Holds(g.Comments, w)) {
            return false;
        }
    }
    if (!player.empty() && !Holds(g.Black, player) && !Holds(g.White, player)) {
        return false;
    }
    if ((!from.empty() || !to.empty()) && g.Date.empty()) {
        return false;
    }
    if ((!from.empty() && g.Date < from) || (!to.empty() && g.Date > to)) {
        return false;
    }
    switch (result) {
    case TResultFilter::Any:
        return true;
    case TResultFilter::BlackWon:
        return g.Winner == "B";
    case TResultFilter::WhiteWon:
        return g.Winner == "W";
    case TResultFilter::Draw:
        return g.Winner == "D";
    case TResultFilter::Other:
        return g.Winner != "B" && g.Winner != "W" && g.Winner != "D";
    }
    return true;
}

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    std::string trimmed = text.substr(first, last - first);
    std::replace_if(trimmed.begin(), trimmed.end(), IsBlank, ' ');
    return trimmed;
}

}  // namespace

std::string QueryFuzzProblem(const std::string& bytes)
{
    std::vector<std::string> fields(5);
    size_t field = 0;
    for (char c : bytes) {
        if (c == '\n' && field + 1 < fields.size()) {
            ++field;
        } else {
            fields[field] += c;
        }
    }
    TLibraryQuery query;
    query.Text = fields[0];
    query.Player = fields[1];
    query.From = fields[2];
    query.To = fields[3];
    const unsigned options = fields[4].empty() ? 0 : static_cast<unsigned char>(fields[4][0]);
    query.Result = static_cast<TResultFilter>(options % 5);
    query.SortColumn = static_cast<TLibraryColumn>((options / 5) % lcColumnCount);
    query.Descending = (options & 0x80) != 0;

    TFixture& f = Fixture();
    std::string from;
    std::string to;
    const bool datesValid = (query.From.empty() || LibraryDateBound(query.From, false, from)) &&
                            (query.To.empty() || LibraryDateBound(query.To, true, to));
    std::vector<std::int64_t> ids;
    try {
        ids = SearchGames(*f.Db, query);
    } catch (const TLibraryQueryError& e) {
        if (LibraryQueryProblem(query).Text.empty()) {
            return std::string("refused as too many words, which it is not: ") + e.what();
        }
        return {};
    } catch (const TLibraryError& e) {
        if (!datesValid) {
            return {};
        }
        return std::string("the search failed as if the index were broken: ") + e.what();
    }
    if (!datesValid) {
        return "a date that is none was accepted";
    }
    if (!LibraryQueryProblem(query).Text.empty()) {
        return "a query of too many words was run";
    }
    const std::set<std::int64_t> found(ids.begin(), ids.end());
    if (found.size() != ids.size()) {
        return "a game was found twice";
    }
    const std::vector<std::string> words = SplitWords(query.Text);
    const std::string player = Trimmed(query.Player);
    for (const std::string& w : words) {
        if (CharCount(w) >= 3 && !SharedFolding(w)) {
            return {};  // found through the trigram tokenizer's own folding
        }
    }
    if (CharCount(player) >= 3 && !SharedFolding(player)) {
        return {};
    }
    for (size_t i = 0; i < f.Games.size(); ++i) {
        const bool expected = Matches(f.Games[i], words, player, from, to, query.Result);
        if (expected != (found.count(f.Ids[i]) > 0)) {
            return "game " + std::to_string(i + 1) + (expected ? " was not found" : " was found") +
                   " for the words '" + query.Text + "' and the player '" + query.Player + "'";
        }
    }
    return {};
}
