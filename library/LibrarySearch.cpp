// The library's query: filters into SQL with bound parameters, and the rows of a page.
#include "library/LibrarySearch.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_set>

#include "library/LibraryDb.h"
#include "library/TextFold.h"

namespace {

// Characters (not bytes) of a UTF-8 text.
size_t CharCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Blanks and the other control characters (a NUL would end the full-text query early)
// separate words.
bool IsBlank(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b <= ' ' || b == 0x7F;
}

// The words of text, each once (a word that differs from an earlier one only in letter
// case is the same word), in their order.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::unordered_set<std::string> folded;
    size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !IsBlank(text[end])) {
            ++end;
        }
        std::string word = text.substr(at, end - at);
        if (folded.insert(FoldCase(word)).second) {
            words.push_back(std::move(word));
        }
        at = end;
    }
    return words;
}

// text without the blanks at its ends, and its other control characters made blanks.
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
    for (char& c : trimmed) {
        if (IsBlank(c)) {
            c = ' ';
        }
    }
    return trimmed;
}

// An FTS5 phrase that matches text literally: in double quotes, with its own double
// quotes doubled, so that no character of it is query syntax.
std::string Phrase(const std::string& text)
{
    std::string phrase = "\"";
    for (char c : text) {
        phrase += c;
        if (c == '"') {
            phrase += '"';
        }
    }
    return phrase + "\"";
}

// The trigram index finds texts of three characters and more; shorter ones are looked for
// row by row.
constexpr size_t TrigramLength = 3;

// Builds the WHERE clause, collecting the values to bind in order.
class TWhere {
public:
    // A numbered parameter for value, to use in the SQL as often as needed.
    std::string Param(const std::string& value)
    {
        values_.push_back(value);
        return "?" + std::to_string(values_.size());
    }
    void Add(const std::string& condition) { sql_ += " AND " + condition; }
    const std::string& Sql() const { return sql_; }
    const std::vector<std::string>& Values() const { return values_; }

private:
    std::string sql_;
    std::vector<std::string> values_;
};

// Texts shorter than a trigram are looked for row by row, with letter case folded on both
// sides exactly as the trigram index folds it (folded_contains, made by TLibraryDb).
std::string FoundIn(TWhere& where, const std::string& text, const std::vector<const char*>& columns)
{
    const std::string p = where.Param(FoldCase(text));
    std::string any;
    for (const char* column : columns) {
        any += (any.empty() ? "(" : " OR ") + std::string("folded_contains(") + column + ", " +
               p + ")";
    }
    return any + ")";
}

// The conditions on the searchable texts of a game, as a condition on the rows of
// game_text whose values go to text (empty: none); a player's name shorter than a trigram
// is a condition on the games, added to where.
std::string TextConditions(const TLibraryDb& db, const TLibraryQuery& query, TWhere& text, TWhere& where)
{
    static const std::vector<const char*> all = {"black", "white", "title",
                                                 "event", "place", "comments"};
    static const std::vector<const char*> names = {"black", "white"};
    std::string match;
    std::vector<std::string> conditions;
    const std::vector<std::string> words = Words(query.Text);
    if (words.size() > MaxSearchWords) {
        throw TLibraryQueryError(LibraryQueryProblem(query));
    }
    for (const std::string& word : words) {
        if (db.HasFullText() && CharCount(word) >= TrigramLength) {
            match += (match.empty() ? "" : " AND ") + Phrase(word);
        } else {
            conditions.push_back(FoundIn(text, word, all));
        }
    }
    const std::string player = Trimmed(query.Player);
    if (!player.empty()) {
        if (db.HasFullText() && CharCount(player) >= TrigramLength) {
            match +=
                (match.empty() ? "" : " AND ") + std::string("{black white} : ") + Phrase(player);
        } else {
            // The names are in the games table too, whose rows are shorter to scan.
            where.Add(FoundIn(where, player, names));
        }
    }
    if (!match.empty()) {
        conditions.push_back("game_text MATCH " + text.Param(match));
    }
    std::string sub;
    for (size_t i = 0; i < conditions.size(); ++i) {
        sub += (i == 0 ? "" : " AND ") + conditions[i];
    }
    return sub;
}

// With filters, "+column" keeps SQLite from walking the whole index of the sort column and
// looking up every row; it sorts the matching rows instead, which is far less work.
std::string OrderBy(TLibraryColumn column, bool descending, bool filtered)
{
    static const char* const keys[lcColumnCount] = {"black COLLATE NOCASE",
                                                    "black_rank",
                                                    "white COLLATE NOCASE",
                                                    "white_rank",
                                                    "date",
                                                    "winner, score",
                                                    "moves",
                                                    "title COLLATE NOCASE",
                                                    "event COLLATE NOCASE",
                                                    "place COLLATE NOCASE",
                                                    "handicap",
                                                    "komi",
                                                    "board_size",
                                                    "format",
                                                    "path",
                                                    "error"};
    const char* key = column >= 0 && column < lcColumnCount ? keys[column] : "date";
    const std::string direction = descending ? " DESC" : " ASC";
    std::string order;
    std::string part;
    for (const char* c = key;; ++c) {
        if (*c == ',' || *c == '\0') {
            order +=
                std::string(order.empty() ? "" : ", ") + (filtered ? "+" : "") + part + direction;
            part.clear();
            if (*c == '\0') {
                break;
            }
            ++c;  // the blank after the comma
        } else {
            part += *c;
        }
    }
    // Ties in the order of the rows, which every index of the table holds already.
    return " ORDER BY " + order + ", id" + direction;
}

bool Digits(const std::string& text, size_t at, size_t count)
{
    if (at + count > text.size()) {
        return false;
    }
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

TMessage LibraryQueryProblem(const TLibraryQuery& query)
{
    const size_t count = Words(query.Text).size();
    if (count <= MaxSearchWords) {
        return TMessage();
    }
    return TMessage(VRK_MESSAGE("Messages", "the search has %1 different words; at most %2 are "
                                            "looked for at once"),
                    {std::to_string(count), std::to_string(MaxSearchWords)});
}

bool LibraryDateBound(const std::string& text, bool last, std::string& bound)
{
    std::string t = text;
    for (char& c : t) {
        if (c == '/' || c == '.') {
            c = '-';
        }
    }
    if (!Digits(t, 0, 4)) {
        return false;
    }
    std::string year = t.substr(0, 4);
    std::string month = last ? "12" : "01";
    std::string day = last ? "31" : "01";
    if (t.size() == 4) {
        bound = year + "-" + month + "-" + day;
        return true;
    }
    // Months and days of one or two digits.
    size_t at = 5;
    if (t[4] != '-') {
        return false;
    }
    size_t end = t.find('-', at);
    std::string m = t.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (m.empty() || m.size() > 2 || !Digits(m, 0, m.size())) {
        return false;
    }
    month = (m.size() == 1 ? "0" : "") + m;
    if (month < "01" || month > "12") {
        return false;
    }
    if (end != std::string::npos) {
        std::string d = t.substr(end + 1);
        if (d.empty() || d.size() > 2 || !Digits(d, 0, d.size())) {
            return false;
        }
        day = (d.size() == 1 ? "0" : "") + d;
        if (day < "01" || day > "31") {
            return false;
        }
    }
    // "-31" as the last day of any month still compares right: no stored date is later.
    bound = year + "-" + month + "-" + day;
    return true;
}

namespace {

TLibraryError NotADate(const std::string& text)
{
    return TLibraryError(TMessage(
        VRK_MESSAGE("Messages", "not a date: '%1' (use yyyy, yyyy-mm or yyyy-mm-dd)"), {text}));
}

}  // namespace

std::vector<std::int64_t> SearchGames(const TLibraryDb& db, const TLibraryQuery& query)
{
    TWhere where;
    TWhere text;
    const std::string textSql = TextConditions(db, query, text, where);
    std::string bound;
    if (!query.From.empty()) {
        if (!LibraryDateBound(query.From, false, bound)) {
            throw NotADate(query.From);
        }
        where.Add("date <> '' AND date >= " + where.Param(bound));
    }
    if (!query.To.empty()) {
        if (!LibraryDateBound(query.To, true, bound)) {
            throw NotADate(query.To);
        }
        where.Add("date <> '' AND date <= " + where.Param(bound));
    }
    switch (query.Result) {
    case TResultFilter::Any:
        break;
    case TResultFilter::BlackWon:
        where.Add("winner = 'B'");
        break;
    case TResultFilter::WhiteWon:
        where.Add("winner = 'W'");
        break;
    case TResultFilter::Draw:
        where.Add("winner = 'D'");
        break;
    case TResultFilter::Other:
        where.Add("error = '' AND winner NOT IN ('B', 'W', 'D')");
        break;
    }
    // One snapshot for the steps below.
    TSqlReadTransaction snapshot(db.Handle());
    auto run = [&db, &where](const std::string& sql, const std::string& extra, std::vector<std::int64_t>& ids,
                             const std::vector<bool>* keep) {
        TSqlStatement q(db.Handle(), sql);
        for (size_t i = 0; i < where.Values().size(); ++i) {
            q.Bind(static_cast<int>(i + 1), where.Values()[i]);
        }
        if (!extra.empty()) {
            q.Bind(static_cast<int>(where.Values().size() + 1), extra);
        }
        while (q.Step()) {
            const std::int64_t id = q.Int64(0);
            if (keep == nullptr || (id >= 0 && static_cast<size_t>(id) < keep->size() && (*keep)[static_cast<size_t>(id)])) {
                ids.push_back(id);
            }
        }
    };
    std::vector<std::int64_t> ids;
    if (textSql.empty()) {
        run("SELECT id FROM games WHERE 1" + where.Sql() + OrderBy(query.SortColumn, query.Descending, !where.Sql().empty()),
            std::string(), ids, nullptr);
        return ids;
    }
    // The games whose texts match first, from the text index alone.
    std::vector<std::int64_t> matching;
    {
        TSqlStatement q(db.Handle(), "SELECT rowid FROM game_text WHERE " + textSql);
        for (size_t i = 0; i < text.Values().size(); ++i) {
            q.Bind(static_cast<int>(i + 1), text.Values()[i]);
        }
        while (q.Step()) {
            matching.push_back(q.Int64(0));
        }
    }
    if (matching.empty()) {
        return ids;
    }
    std::sort(matching.begin(), matching.end());
    std::int64_t last = 0;
    {
        TSqlStatement q(db.Handle(), "SELECT max(id) FROM games");
        last = q.Step() ? q.Int64(0) : 0;
    }
    // The games in the query's order (through the sort column's index when it has one),
    // those that match kept, rather than sorting the matches.
    auto keepInQueryOrder = [&]() {
        std::vector<bool> keep(static_cast<size_t>(std::max<std::int64_t>(last, matching.back()) + 1), false);
        for (std::int64_t id : matching) {
            if (id >= 0) {
                keep[static_cast<size_t>(id)] = true;
            }
        }
        run("SELECT id FROM games WHERE 1" + where.Sql() + OrderBy(query.SortColumn, query.Descending, !where.Sql().empty()),
            std::string(), ids, &keep);
        return ids;
    };
    if (matching.size() >= 1024 && static_cast<std::int64_t>(matching.size()) * 8 >= last) {
        // Most games match.
        return keepInQueryOrder();
    }
    // Few games match: those games, sorted.
    std::string list = "[";
    for (size_t i = 0; i < matching.size(); ++i) {
        list += (i == 0 ? "" : ",") + std::to_string(matching[i]);
    }
    list += "]";
    const std::string param = "?" + std::to_string(where.Values().size() + 1);
    std::unique_ptr<TSqlStatement> probe;
    try {
        // SQLite built without its JSON functions (before 3.38) takes the way above.
        probe = std::make_unique<TSqlStatement>(db.Handle(), "SELECT value FROM json_each('[]')");
    } catch (const TLibraryError&) {
        return keepInQueryOrder();
    }
    run("SELECT id FROM games WHERE id IN (SELECT value FROM json_each(" + param + "))" + where.Sql() +
            OrderBy(query.SortColumn, query.Descending, true),
        list, ids, nullptr);
    return ids;
}

std::vector<TLibraryRow> FetchGames(const TLibraryDb& db, const std::vector<std::int64_t>& ids)
{
    std::vector<TLibraryRow> rows;
    rows.reserve(ids.size());
    TSqlStatement q(db.Handle(),
                    "SELECT id, path, format, error, title, event, place, date, black, black_rank, "
                    "white, white_rank, handicap, komi, winner, reason, score, result, moves, "
                    "board_size, (SELECT position FROM positions p WHERE p.id = games.id), game "
                    "FROM games WHERE id = ?1");
    for (std::int64_t id : ids) {
        q.Reset();
        q.Bind(1, id);
        if (!q.Step()) {
            continue;
        }
        TLibraryRow r;
        r.Id = q.Int64(0);
        r.Path = q.Text(1);
        r.Format = q.Text(2);
        r.Error = q.Text(3);
        r.Title = q.Text(4);
        r.Event = q.Text(5);
        r.Place = q.Text(6);
        r.Date = q.Text(7);
        r.Black = q.Text(8);
        r.BlackRank = q.Text(9);
        r.White = q.Text(10);
        r.WhiteRank = q.Text(11);
        r.Handicap = q.Int(12);
        r.Komi = q.Real(13);
        r.Winner = q.Text(14);
        r.Reason = q.Text(15);
        r.Score = q.Real(16);
        r.Result = q.Text(17);
        r.Moves = q.Int(18);
        r.BoardSize = q.Int(19);
        r.Position = q.Text(20);
        r.Game = q.Int(21);
        rows.push_back(std::move(r));
    }
    return rows;
}
