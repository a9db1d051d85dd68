#include "gtp/AnalyzeLines.h"

#include <cstdlib>
#include <set>

namespace {

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

double Number(std::string_view word)
{
    std::string text(word);
    return std::strtod(text.c_str(), nullptr);
}

// Keys after which a principal variation ends: the next key of the group or the line.
bool EndsPv(std::string_view word)
{
    static const std::set<std::string_view> keys = {
        "info", "ownership", "ownershipStdev", "pvVisits", "pvEdgeVisits", "movesOwnership",
        "movesOwnershipStdev", "rootInfo"};
    return keys.count(word) > 0;
}

}  // namespace

std::vector<TAnalyzeMove> ParseAnalyzeLine(std::string_view line, TAnalyzeFlavor flavor)
{
    std::vector<TAnalyzeMove> moves;
    std::vector<std::string_view> words = Words(line);
    double scale = flavor == TAnalyzeFlavor::Leela ? 10000.0 : 1.0;
    TAnalyzeMove* current = nullptr;
    bool leadSeen = false;  // of the current group
    size_t i = 0;
    while (i < words.size()) {
        std::string_view key = words[i];
        if (key == "info") {
            moves.emplace_back();
            current = &moves.back();
            leadSeen = false;
            ++i;
            continue;
        }
        if (key == "ownership" || key == "ownershipStdev" || key == "movesOwnership" ||
            key == "movesOwnershipStdev" || key == "rootInfo") {
            break;
        }
        if (current == nullptr) {
            ++i;
            continue;
        }
        if (key == "pv" || key == "pvVisits" || key == "pvEdgeVisits") {
            ++i;
            while (i < words.size() && !EndsPv(words[i])) {
                if (key == "pv") {
                    current->Pv.emplace_back(words[i]);
                }
                ++i;
            }
            continue;
        }
        if (i + 1 >= words.size()) {
            break;
        }
        std::string_view value = words[i + 1];
        if (key == "move") {
            current->Move = std::string(value);
        } else if (key == "visits") {
            current->Visits = static_cast<int>(Number(value));
        } else if (key == "winrate") {
            current->Winrate = Number(value) / scale;
        } else if (key == "prior") {
            current->Prior = Number(value) / scale;
        } else if (key == "scoreLead") {
            current->HasScore = true;
            current->ScoreLead = Number(value);
            leadSeen = true;
        } else if (key == "scoreMean" && !leadSeen) {
            // Older KataGo versions give only the mean; a scoreLead counts over it.
            current->HasScore = true;
            current->ScoreLead = Number(value);
        } else if (key == "order") {
            current->Order = static_cast<int>(Number(value));
        }
        i += 2;
    }
    std::vector<TAnalyzeMove> kept;
    for (TAnalyzeMove& m : moves) {
        if (!m.Move.empty()) {
            kept.push_back(std::move(m));
        }
    }
    return kept;
}
