#include "review/Review.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"

namespace {

const std::string ReviewKey = "Review=";
const std::string PositionKey = "ReviewPos=";

bool StartsWith(const std::string& line, const std::string& key)
{
    return line.compare(0, key.size(), key) == 0;
}

}  // namespace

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
        const double loss = MoveLoss(review.Positions[k - 1], review.Positions[k], color);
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
    MarkStale(review, record.Header, record.Moves);
}

void MarkStale(TReview& review, const TVRKHeader& header, const TMoveList& moves)
{
    review.StaleFrom = -1;
    const int last = moves.LastMoveno();
    for (size_t k = 1; k < review.Positions.size(); ++k) {
        const TReviewPosition& p = review.Positions[k];
        if (!p.Done) {
            continue;
        }
        const TMoveInfo m = moves.GetMove(static_cast<int>(k));
        const bool present = static_cast<int>(k) <= last && m.X >= 1 && StoneColor(m.Color) != 0;
        if (!present || VertexOf(header, m) != p.Played) {
            review.StaleFrom = static_cast<int>(k);
            return;
        }
    }
}
