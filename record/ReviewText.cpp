#include "record/ReviewText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"

namespace {

const char Columns[] = "ABCDEFGHJKLMNOPQRST";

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

}  // namespace

bool TReviewPosition::operator==(const TReviewPosition& o) const
{
    return Done == o.Done && Score == o.Score && HasWinrate == o.HasWinrate &&
           HasBestScore == o.HasBestScore && BestScore == o.BestScore &&
           Winrate == o.Winrate && Played == o.Played && Best == o.Best;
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
    if (position.HasBestScore) {
        text += "," + Number(position.BestScore);
    }
    return text;
}

bool ParsePositionText(const std::string& text, TReviewPosition& position)
{
    std::vector<std::string> fields = Split(text, ',');
    if (fields.size() != 4 && fields.size() != 5) {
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
    if (fields.size() == 5) {
        if (!ReadNumber(fields[4], p.BestScore)) {
            return false;
        }
        p.HasBestScore = true;
    }
    position = std::move(p);
    return true;
}

double MoveLoss(const TReviewPosition& before, const TReviewPosition& after, int color)
{
    const double drop = (before.HasBestScore ? before.BestScore : before.Score) - after.Score;
    double loss = color == 1 ? drop : -drop;
    // A move the engine named among its own is measured by the engine's own values of the
    // two moves too, and the smaller loss counts: two estimates of the score differ by
    // more than the moves do (GNU Go's estimate puts two corner moves of equal value
    // points apart).
    for (const TReviewCandidate& c : before.Best) {
        if (!after.Played.empty() && c.Vertex == after.Played) {
            loss = std::min(loss, before.Best.front().Value - c.Value);
            break;
        }
    }
    return loss;
}

namespace {

std::string ScoreText(double blackLead)
{
    char text[32];
    if (std::fabs(blackLead) < 0.05) {
        return "0";
    }
    std::snprintf(text, sizeof text, "%c+%.1f", blackLead > 0 ? 'B' : 'W', std::fabs(blackLead));
    return text;
}

}  // namespace

std::string ReviewComment(const std::string& engine, const TReviewPosition& position,
                          const TReviewPosition* before, int color)
{
    std::string line = engine + ": " + ScoreText(position.Score);
    if (before != nullptr && before->Done && color != 0) {
        const double loss = MoveLoss(*before, position, color);
        if (loss >= ReviewCommentLoss) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", loss);
            line += std::string(" (loses ") + text;
            if (!before->Best.empty()) {
                line += "; best " + before->Best.front().Vertex;
            }
            line += ")";
        }
    }
    return line;
}

bool IsReviewComment(const std::string& engine, const std::string& line)
{
    const std::string prefix = engine + ": ";
    if (line.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    std::string score = line.substr(prefix.size());
    score = score.substr(0, score.find(' '));
    if (score == "0") {
        return true;
    }
    double value = 0;
    return score.size() > 2 && (score[0] == 'B' || score[0] == 'W') && score[1] == '+' &&
           ReadNumber(score.substr(2), value);
}

std::vector<TMoveInfo> ReviewLabels(const TVRKHeader& header, const TReviewPosition& position)
{
    std::vector<TMoveInfo> labels;
    for (size_t i = 0; i < position.Best.size() && i < ReviewLabelCount; ++i) {
        int x = 0;
        int y = 0;
        if (PointOf(header, position.Best[i].Vertex, x, y, nullptr)) {
            TMoveInfo m = MakeMove(x, y, 0, 0, 0);
            m.Label = std::string(1, static_cast<char>('A' + i));
            labels.push_back(m);
        }
    }
    return labels;
}
