#include "review/Review.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"

namespace {

const char Columns[] = "ABCDEFGHJKLMNOPQRST";
const std::string ReviewKey = "Review=";
const std::string PositionKey = "ReviewPos=";

// Two decimals with a point, whatever the locale; "-0.00" as "0.00".
std::string Number(double value)
{
    if (!std::isfinite(value)) {
        value = 0;
    }
    char digits[64];
    auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    std::string text(digits, end);
    return text == "-0.00" ? "0.00" : text;
}

bool ReadNumber(const std::string& text, double& value)
{
    if (text.empty()) {
        return false;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+') {
        ++first;
    }
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    return ec == std::errc() && end == last && std::isfinite(value);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool StartsWith(const std::string& line, const std::string& key)
{
    return line.compare(0, key.size(), key) == 0;
}

}  // namespace

bool TReviewPosition::operator==(const TReviewPosition& o) const
{
    return Done == o.Done && Score == o.Score && HasWinrate == o.HasWinrate &&
           Winrate == o.Winrate && Played == o.Played && Best == o.Best;
}

bool TReview::Empty() const
{
    return DoneCount() == 0;
}

int TReview::DoneCount() const
{
    return static_cast<int>(std::count_if(Positions.begin(), Positions.end(),
                                          [](const TReviewPosition& p) { return p.Done; }));
}

bool TReview::Usable(int k) const
{
    return k >= 0 && k < static_cast<int>(Positions.size()) && Positions[k].Done &&
           (StaleFrom < 0 || k < StaleFrom);
}

std::vector<TMistake> FindMistakes(const TReview& review, const TMoveList& moves,
                                   double threshold)
{
    std::vector<TMistake> found;
    for (const TMoveInfo& m : moves.Moves()) {
        const int k = m.Moveno;
        const int color = StoneColor(m.Color);
        if (color == 0 || !review.Usable(k) || !review.Usable(k - 1)) {
            continue;
        }
        const double drop = review.Positions[k - 1].Score - review.Positions[k].Score;
        const double loss = color == 1 ? drop : -drop;
        if (loss >= threshold && loss > 0) {
            TMistake mistake;
            mistake.Moveno = k;
            mistake.Color = color;
            mistake.Loss = loss;
            mistake.Played = review.Positions[k].Played;
            const auto& best = review.Positions[k - 1].Best;
            mistake.Engine = best.empty() ? std::string() : best.front().Vertex;
            found.push_back(mistake);
        }
    }
    return found;
}

std::vector<TMistake> BiggestMistakes(const TReview& review, const TMoveList& moves,
                                      size_t count)
{
    std::vector<TMistake> all = FindMistakes(review, moves, 0);
    std::stable_sort(all.begin(), all.end(),
                     [](const TMistake& a, const TMistake& b) { return a.Loss > b.Loss; });
    if (all.size() > count) {
        all.resize(count);
    }
    return all;
}

std::string VertexOf(const TVRKHeader& header, int x, int y)
{
    const int size = std::clamp(header.Size, 2, 19);
    if (x < 1 || x > size || y < 1 || y > size) {
        return "pass";
    }
    const int row = RowsFromBottom(header) ? y : size + 1 - y;
    return Columns[x - 1] + std::to_string(row);
}

std::string VertexOf(const TVRKHeader& header, const TMoveInfo& move)
{
    return VertexOf(header, move.X, move.Y);
}

bool PointOf(const TVRKHeader& header, const std::string& vertex, int& x, int& y, bool* ok)
{
    if (ok != nullptr) {
        *ok = false;
    }
    std::string v = vertex;
    for (char& c : v) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (v == "PASS") {
        if (ok != nullptr) {
            *ok = true;
        }
        return false;
    }
    const int size = std::clamp(header.Size, 2, 19);
    if (v.size() < 2 || v.size() > 3) {
        return false;
    }
    const char* column = std::char_traits<char>::find(Columns, 19, v[0]);
    if (column == nullptr) {
        return false;
    }
    int row = 0;
    auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), row);
    const int col = static_cast<int>(column - Columns) + 1;
    if (ec != std::errc() || end != v.data() + v.size() || row < 1 || row > size || col > size) {
        return false;
    }
    x = col;
    y = RowsFromBottom(header) ? row : size + 1 - row;
    if (ok != nullptr) {
        *ok = true;
    }
    return true;
}

std::string PositionText(const TReviewPosition& position)
{
    std::string text = position.Played + "," + Number(position.Score) + ",";
    if (position.HasWinrate) {
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, position.Winrate,
                                 std::chars_format::fixed, 4)
                       .ptr;
        text.append(digits, end);
    }
    text += ",";
    for (size_t i = 0; i < position.Best.size(); ++i) {
        text += (i == 0 ? "" : " ") + position.Best[i].Vertex + ":" + Number(position.Best[i].Value);
    }
    return text;
}

bool ParsePositionText(const std::string& text, TReviewPosition& position)
{
    std::vector<std::string> fields = Split(text, ',');
    if (fields.size() != 4) {
        return false;
    }
    TReviewPosition p;
    p.Done = true;
    p.Played = fields[0];
    if (!ReadNumber(fields[1], p.Score)) {
        return false;
    }
    if (!fields[2].empty()) {
        if (!ReadNumber(fields[2], p.Winrate)) {
            return false;
        }
        p.HasWinrate = true;
    }
    if (!fields[3].empty()) {
        for (const std::string& pair : Split(fields[3], ' ')) {
            size_t colon = pair.find(':');
            TReviewCandidate c;
            if (colon == std::string::npos || colon == 0 ||
                !ReadNumber(pair.substr(colon + 1), c.Value)) {
                return false;
            }
            c.Vertex = pair.substr(0, colon);
            p.Best.push_back(c);
        }
    }
    position = std::move(p);
    return true;
}

TReview ReadReview(const TVRKFile& record)
{
    TReview review;
    bool seen = false;
    for (const std::string& line : record.MiscLines) {
        if (StartsWith(line, ReviewKey)) {
            // "Review=1,engine": the version of these lines, then the engine's name.
            size_t comma = line.find(',');
            if (comma != std::string::npos) {
                review.Engine = line.substr(comma + 1);
            }
            seen = true;
        } else if (StartsWith(line, PositionKey)) {
            std::string rest = line.substr(PositionKey.size());
            size_t comma = rest.find(',');
            int k = -1;
            if (comma == std::string::npos) {
                continue;
            }
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + comma, k);
            TReviewPosition p;
            // A line that cannot be read is left out: the position counts as not reviewed.
            if (ec != std::errc() || end != rest.data() + comma || k < 0 || k > 100000 ||
                !ParsePositionText(rest.substr(comma + 1), p)) {
                continue;
            }
            if (static_cast<int>(review.Positions.size()) <= k) {
                review.Positions.resize(static_cast<size_t>(k) + 1);
            }
            review.Positions[static_cast<size_t>(k)] = p;
        }
    }
    if (!seen) {
        review.Positions.clear();
    }
    MarkStale(review, record);
    return review;
}

void WriteReview(TVRKFile& record, const TReview& review)
{
    auto& lines = record.MiscLines;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return StartsWith(line, ReviewKey) ||
                                          StartsWith(line, PositionKey);
                               }),
                lines.end());
    if (review.Empty()) {
        return;
    }
    std::string name = review.Engine;
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    lines.push_back(ReviewKey + "1," + name);
    for (size_t k = 0; k < review.Positions.size(); ++k) {
        if (review.Positions[k].Done) {
            lines.push_back(PositionKey + std::to_string(k) + "," +
                            PositionText(review.Positions[k]));
        }
    }
}

void MarkStale(TReview& review, const TVRKFile& record)
{
    review.StaleFrom = -1;
    const int last = record.Moves.LastMoveno();
    for (size_t k = 1; k < review.Positions.size(); ++k) {
        const TReviewPosition& p = review.Positions[k];
        if (!p.Done) {
            continue;
        }
        const TMoveInfo m = record.Moves.GetMove(static_cast<int>(k));
        const bool present = static_cast<int>(k) <= last && m.X >= 1 && StoneColor(m.Color) != 0;
        if (!present || VertexOf(record.Header, m) != p.Played) {
            review.StaleFrom = static_cast<int>(k);
            return;
        }
    }
}
