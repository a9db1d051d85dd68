#include "review/EngineGame.h"

#include <algorithm>

#include "base/UsrUtils.h"
#include "gtp/GtpEngine.h"
#include "record/VrkFiles.h"
#include "review/Review.h"

int ColorToMove(const TVRKHeader& header, const TMoveList& moves, int moveno)
{
    auto next = moves.MovesAfter(moveno);
    for (; next != moves.Moves().end(); ++next) {
        if (StoneColor(next->Color) != 0) {
            return StoneColor(next->Color);
        }
    }
    for (auto m = moves.Moves().rbegin(); m != moves.Moves().rend(); ++m) {
        if (m->Moveno <= moveno && StoneColor(m->Color) != 0) {
            return OtherColor(StoneColor(m->Color));
        }
    }
    return header.Handicap >= 2 ? 2 : 1;
}

const char* GtpColor(int color)
{
    return color == 2 ? "W" : "B";
}

void SetUpEngine(TGtpEngine& engine, const TVRKHeader& header, const TMoveList& moves,
                 int moveno, int timeoutMs)
{
    engine.Send("boardsize " + std::to_string(std::clamp(header.Size, 2, 19)), timeoutMs);
    engine.Send("clear_board", timeoutMs);
    engine.Send("komi " + FormatShortest(header.Komi), timeoutMs);
    for (const TMoveInfo& m : moves.SetupEntries()) {
        const int color = StoneColor(m.Color);
        if (color == 0) {
            continue;
        }
        const std::string vertex = VertexOf(header, m);
        if (vertex == "pass") {
            continue;
        }
        try {
            engine.Send(std::string("play ") + GtpColor(color) + " " + vertex, timeoutMs);
        } catch (const TGtpError& e) {
            if (e.Kind != TGtpFailure::Refused) {
                throw;
            }
        }
    }
    for (const TMoveInfo& m : moves.Moves()) {
        if (m.Moveno > moveno) {
            break;
        }
        PlayRecordMove(engine, header, moves, m.Moveno, timeoutMs);
    }
}

void PlayRecordMove(TGtpEngine& engine, const TVRKHeader& header, const TMoveList& moves,
                    int moveno, int timeoutMs)
{
    const TMoveInfo m = moves.GetMove(moveno);
    const int color = StoneColor(m.Color);
    if (m.X < 1 || color == 0) {
        return;
    }
    try {
        engine.Send(std::string("play ") + GtpColor(color) + " " + VertexOf(header, m), timeoutMs);
    } catch (const TGtpError& e) {
        if (e.Kind != TGtpFailure::Refused) {
            throw;
        }
        throw TGtpError(e.Kind, std::string(e.what()) + " (move " + std::to_string(moveno) + ")");
    }
}

std::string GenerateMove(TGtpEngine& engine, int color, int timeoutMs)
{
    std::string vertex = engine.Send(std::string("genmove ") + GtpColor(color), timeoutMs);
    for (char& c : vertex) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    while (!vertex.empty() && (vertex.back() == ' ' || vertex.back() == '\n')) {
        vertex.pop_back();
    }
    return vertex;
}

TMoveList EngineLine(TGtpEngine& engine, const TVRKHeader& header, const TMoveList& moves,
                     int moveno, int count, int timeoutMs)
{
    SetUpEngine(engine, header, moves, moveno, timeoutMs);
    TMoveList line;
    int color = ColorToMove(header, moves, moveno);
    for (int i = 0; i < count; ++i) {
        const std::string vertex = GenerateMove(engine, color, timeoutMs);
        const int number = moveno + 1 + i;
        if (vertex == "RESIGN") {
            break;
        }
        int x = 0;
        int y = 0;
        bool ok = false;
        if (PointOf(header, vertex, x, y, &ok)) {
            line.SetMove(number, MakeMove(x, y, color, number, 0));
        } else if (ok) {
            line.SetMove(number, MakePass(color, number, 0));
            break;
        } else {
            break;
        }
        color = OtherColor(color);
    }
    return line;
}

namespace {

// The "play" commands that bring an empty board to the position after the last of moves:
// the setup stones, then every move (passes too, so that the engine knows whose turn it is
// and that the game may end).
std::vector<std::string> PlayCommands(const TVRKHeader& header, const TMoveList& moves)
{
    std::vector<std::string> commands;
    for (const TMoveInfo& m : moves.SetupEntries()) {
        const int color = StoneColor(m.Color);
        const std::string vertex = VertexOf(header, m);
        if (color != 0 && vertex != "pass") {
            commands.push_back(std::string("play ") + GtpColor(color) + " " + vertex);
        }
    }
    for (const TMoveInfo& m : moves.Moves()) {
        const int color = StoneColor(m.Color);
        if (m.X >= 1 && color != 0) {
            commands.push_back(std::string("play ") + GtpColor(color) + " " + VertexOf(header, m) +
                               "#" + std::to_string(m.Moveno));
        }
    }
    return commands;
}

}  // namespace

TEngineOpponent::TEngineOpponent(const std::string& name, const std::string& commandLine)
    : name_(name), commandLine_(commandLine)
{
}

TEngineOpponent::~TEngineOpponent() = default;

void TEngineOpponent::Interrupt()
{
    interrupted_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (engine_) {
        engine_->Interrupt();
    } else if (starting_ != nullptr) {
        starting_->Interrupt();
    }
}

TGtpEngine& TEngineOpponent::Engine()
{
    if (interrupted_) {
        throw TGtpError(TGtpFailure::Cancelled, name_ + " was stopped.");
    }
    if (!engine_) {
        // Interrupt reaches the engine while it starts too.
        auto starting = [this](TGtpEngine& engine) {
            std::lock_guard<std::mutex> lock(mutex_);
            starting_ = &engine;
            if (interrupted_) {
                engine.Interrupt();
            }
        };
        std::unique_ptr<TGtpEngine> engine;
        try {
            engine = std::make_unique<TGtpEngine>(name_, commandLine_, 20000, starting);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            starting_ = nullptr;
            throw;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        starting_ = nullptr;
        engine_ = std::move(engine);
    }
    return *engine_;
}

void TEngineOpponent::Follow(const TVRKHeader& header, const TMoveList& moves, int timeoutMs)
{
    TGtpEngine& engine = Engine();
    const std::string board =
        std::to_string(std::clamp(header.Size, 2, 19)) + " " + FormatShortest(header.Komi);
    const std::vector<std::string> commands = PlayCommands(header, moves);
    const bool continues = board == board_ && played_.size() <= commands.size() &&
                           std::equal(played_.begin(), played_.end(), commands.begin());
    if (!continues) {
        played_.clear();
        board_.clear();
        engine.Send("boardsize " + std::to_string(std::clamp(header.Size, 2, 19)), timeoutMs);
        engine.Send("clear_board", timeoutMs);
        engine.Send("komi " + FormatShortest(header.Komi), timeoutMs);
        board_ = board;
    }
    for (size_t i = played_.size(); i < commands.size(); ++i) {
        const std::string& command = commands[i];
        const size_t hash = command.find('#');
        try {
            engine.Send(command.substr(0, hash), timeoutMs);
        } catch (const TGtpError& e) {
            if (e.Kind != TGtpFailure::Refused) {
                throw;
            }
            // A refused move leaves the engine where it was, so that the next call tries
            // again; a refused setup stone is left out, as SetUpEngine does.
            if (hash != std::string::npos) {
                throw TGtpError(e.Kind, std::string(e.what()) + " (move " +
                                            command.substr(hash + 1) + ")");
            }
        }
        played_.push_back(command);
    }
}

std::string TEngineOpponent::Answer(const TVRKHeader& header, const TMoveList& moves, int color,
                                    int timeoutMs)
{
    Follow(header, moves, timeoutMs);
    const std::string vertex = GenerateMove(Engine(), color, timeoutMs);
    // The engine played its move on its board; the record gets it as the next move.
    const int next = moves.LastMoveno() + 1;
    int x = 0;
    int y = 0;
    bool ok = false;
    const bool point = PointOf(header, vertex, x, y, &ok);
    // A resignation leaves the engine's board as it was.
    if (ok) {
        played_.push_back(std::string("play ") + GtpColor(color) + " " +
                          (point ? VertexOf(header, x, y) : std::string("pass")) + "#" +
                          std::to_string(next));
    }
    return vertex;
}

std::string TEngineOpponent::FinalScore(const TVRKHeader& header, const TMoveList& moves,
                                        int timeoutMs)
{
    Follow(header, moves, timeoutMs);
    if (!Engine().Supports("final_score")) {
        return std::string();
    }
    return Engine().Send("final_score", timeoutMs);
}
