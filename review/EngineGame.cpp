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
