#include "review/ReviewRun.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <thread>

#include "gtp/AnalyzeLines.h"
#include "gtp/GtpEngine.h"
#include "review/EngineGame.h"

namespace {

bool ReadReal(std::string_view text, double& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = text.find_first_not_of(" \t\n", i);
        if (start == std::string::npos) {
            break;
        }
        size_t end = text.find_first_of(" \t\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        words.push_back(text.substr(start, end - start));
        i = end;
    }
    return words;
}

std::string Upper(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

}  // namespace

TReviewMethod MethodOf(const TGtpEngine& engine)
{
    if (engine.Supports("kata-analyze")) {
        return TReviewMethod::KataAnalyze;
    }
    if (engine.Supports("lz-analyze")) {
        return TReviewMethod::LzAnalyze;
    }
    if (engine.Supports("estimate_score")) {
        return TReviewMethod::EstimateScore;
    }
    if (engine.Supports("final_score")) {
        return TReviewMethod::FinalScore;
    }
    return TReviewMethod::None;
}

bool ParseScoreText(const std::string& text, double& blackLead)
{
    std::vector<std::string> words = Words(text);
    if (words.empty()) {
        return false;
    }
    std::string w = Upper(words[0]);
    if (w == "0" || w == "JIGO" || w == "DRAW") {
        blackLead = 0;
        return true;
    }
    if (w.size() < 3 || (w[0] != 'B' && w[0] != 'W') || w[1] != '+') {
        return false;
    }
    double points = 0;
    std::string number = w.substr(2);
    if (number == "R" || number == "RESIGN") {
        points = 100;
    } else if (!ReadReal(number, points)) {
        return false;
    }
    blackLead = w[0] == 'B' ? points : -points;
    return true;
}

TReviewPosition AnalyzePosition(TGtpEngine& engine, TReviewMethod method, int color,
                                const TReviewSettings& settings, const std::string& next)
{
    TReviewPosition p;
    const double sign = color == 1 ? 1.0 : -1.0;
    const size_t keep = static_cast<size_t>(std::max(settings.Candidates, 1));
    if (method == TReviewMethod::KataAnalyze || method == TReviewMethod::LzAnalyze) {
        const bool kata = method == TReviewMethod::KataAnalyze;
        std::vector<TAnalyzeMove> last;
        // Reports every tenth of the analysis time; the last one counts.
        int interval = std::max(10, settings.AnalyzeMs / 100);
        engine.Stream(std::string(kata ? "kata-analyze " : "lz-analyze ") + GtpColor(color) + " " +
                          std::to_string(interval),
                      settings.AnalyzeMs, settings.CommandMs, [&](const std::string& line) {
                          auto moves = ParseAnalyzeLine(
                              line, kata ? TAnalyzeFlavor::Kata : TAnalyzeFlavor::Leela);
                          if (!moves.empty()) {
                              last = std::move(moves);
                          }
                          return true;
                      });
        if (last.empty()) {
            return p;
        }
        const TAnalyzeMove& best = last.front();
        p.HasWinrate = true;
        p.Winrate = color == 1 ? best.Winrate : 1 - best.Winrate;
        p.Score = best.HasScore ? sign * best.ScoreLead : (p.Winrate - 0.5) * 100;
        for (size_t i = 0; i < last.size() && i < keep; ++i) {
            const TAnalyzeMove& m = last[i];
            p.Best.push_back({Upper(m.Move), m.HasScore ? m.ScoreLead : m.Winrate * 100});
        }
        p.Done = true;
        return p;
    }
    if (method == TReviewMethod::EstimateScore || method == TReviewMethod::FinalScore) {
        const std::string command =
            method == TReviewMethod::EstimateScore ? "estimate_score" : "final_score";
        double lead = 0;
        if (!ParseScoreText(engine.Send(command, settings.CommandMs), lead)) {
            return p;
        }
        p.Score = lead;
        const std::string top = color == 1 ? "top_moves_black" : "top_moves_white";
        if (engine.Supports(top)) {
            std::vector<std::string> words = Words(engine.Send(top, settings.CommandMs));
            for (size_t i = 0; i + 1 < words.size() && p.Best.size() < keep; i += 2) {
                double value = 0;
                if (ReadReal(words[i + 1], value)) {
                    p.Best.push_back({Upper(words[i]), value});
                }
            }
            // The game's move among all the moves the engine valued (none: it found no
            // value in it).
            const std::string played = Upper(next);
            const bool listed = std::any_of(p.Best.begin(), p.Best.end(),
                                            [&played](const TReviewCandidate& c) {
                                                return c.Vertex == played;
                                            });
            if (!played.empty() && played != "PASS" && !p.Best.empty() && !listed &&
                engine.Supports("all_move_values")) {
                std::vector<std::string> all = Words(engine.Send("all_move_values", settings.CommandMs));
                for (size_t i = 0; i + 1 < all.size(); i += 2) {
                    double value = 0;
                    if (Upper(all[i]) == played && ReadReal(all[i + 1], value) &&
                        value <= p.Best.back().Value) {
                        p.Best.push_back({played, value});
                        break;
                    }
                }
            }
        }
        // The estimate counts the tempo for the player who just moved; the score after the
        // engine's own move is what the game's next move is measured against.
        if (!p.Best.empty() && p.Best.front().Vertex != "PASS" && engine.Supports("undo")) {
            try {
                engine.Send(std::string("play ") + GtpColor(color) + " " + p.Best.front().Vertex,
                            settings.CommandMs);
                double after = 0;
                if (ParseScoreText(engine.Send(command, settings.CommandMs), after)) {
                    p.HasBestScore = true;
                    p.BestScore = after;
                }
                engine.Send("undo", settings.CommandMs);
            } catch (const TGtpError& e) {
                if (e.Kind != TGtpFailure::Refused) {
                    throw;
                }
            }
        }
        p.Done = true;
    }
    return p;
}

TReviewRun::TReviewRun(const TVRKFile& record, const TReviewSettings& settings)
    : header_(record.Header), moves_(record.Moves), settings_(settings)
{
    const int last = std::max(moves_.LastMoveno(), 0);
    from_ = std::clamp(settings_.From, 0, last);
    to_ = settings_.To < 0 ? last : std::clamp(settings_.To, from_, last);
    int jobs = settings_.Jobs > 0 ? settings_.Jobs
                                  : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min(jobs, PositionCount());
    settings_.Jobs = jobs;
    // Slices of a few positions each, several per engine, taken in order: the engines end
    // at about the same time, and the positions are done roughly from the start.
    const int count = PositionCount();
    const int size = std::clamp(count / (jobs * 4), 4, 40);
    for (int a = from_; a <= to_; a += size) {
        slices_.emplace_back(a, std::min(a + size - 1, to_));
    }
}

TReviewRun::~TReviewRun() = default;

void TReviewRun::Run(const std::function<void(int, const TReviewPosition&)>& onPosition)
{
    std::vector<std::thread> threads;
    for (int i = 1; i < settings_.Jobs; ++i) {
        threads.emplace_back([this, &onPosition] { Work(onPosition); });
    }
    Work(onPosition);
    for (std::thread& t : threads) {
        t.join();
    }
}

void TReviewRun::Cancel()
{
    cancelled_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    for (TGtpEngine* engine : engines_) {
        engine->Interrupt();
    }
}

std::vector<std::string> TReviewRun::Errors() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

void TReviewRun::Work(const std::function<void(int, const TReviewPosition&)>& onPosition)
{
    auto fail = [this](const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(errors_.begin(), errors_.end(), message) == errors_.end()) {
            errors_.push_back(message);
        }
    };
    std::unique_ptr<TGtpEngine> engine;
    try {
        engine = std::make_unique<TGtpEngine>(settings_.EngineName, settings_.CommandLine);
    } catch (const TGtpError& e) {
        fail(e.what());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (cancelled_) {
            return;
        }
        engines_.push_back(engine.get());
    }
    const TReviewMethod method = MethodOf(*engine);
    if (method == TReviewMethod::None) {
        fail(settings_.EngineName +
             " offers no command that scores a position (estimate_score, final_score, "
             "kata-analyze or lz-analyze).");
    }
    while (method != TReviewMethod::None && !cancelled_) {
        const size_t slice = nextSlice_++;
        if (slice >= slices_.size()) {
            break;
        }
        const auto [a, b] = slices_[slice];
        try {
            SetUpEngine(*engine, header_, moves_, a, settings_.CommandMs);
            for (int k = a; k <= b && !cancelled_; ++k) {
                const TMoveInfo nextMove = moves_.GetMove(k + 1);
                const std::string next = k < moves_.LastMoveno() && nextMove.X >= 1 &&
                                                 StoneColor(nextMove.Color) != 0
                                             ? VertexOf(header_, nextMove)
                                             : std::string();
                TReviewPosition p = AnalyzePosition(*engine, method, ColorToMove(header_, moves_, k),
                                                    settings_, next);
                if (k > 0) {
                    const TMoveInfo m = moves_.GetMove(k);
                    p.Played = m.X >= 1 && StoneColor(m.Color) != 0 ? VertexOf(header_, m) : "";
                }
                if (p.Done) {
                    std::lock_guard<std::mutex> lock(reportMutex_);
                    onPosition(k, p);
                }
                if (k < b) {
                    PlayRecordMove(*engine, header_, moves_, k + 1, settings_.CommandMs);
                }
            }
        } catch (const TGtpError& e) {
            if (e.Kind == TGtpFailure::Cancelled || cancelled_) {
                break;
            }
            fail(e.what());
            if (e.Kind != TGtpFailure::Refused) {
                break;
            }
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    engines_.erase(std::find(engines_.begin(), engines_.end(), engine.get()));
}
