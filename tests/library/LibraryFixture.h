#pragma once
// Record files for the library tests, written by the project's own writer and SGF export:
// a game is described by its players, date, texts and result, and becomes a file.

#include <filesystem>
#include <string>

#include "record/SgfExport.h"
#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"

struct TGamePlan {
    std::string Black;  // UTF-8
    std::string White;
    std::string Date;  // "yyyy/mm/dd", empty for none
    std::string Title;
    std::string Comment;  // the comment of move 1
    std::string Winner = "B";
    std::string Reason = "C";
    int Moves = 3;
};

inline TVRKFile RecordOf(const TGamePlan& plan)
{
    TVRKFile r;
    r.Header.Players[1].Name = Sjis(plan.Black);
    r.Header.Players[2].Name = Sjis(plan.White);
    r.Header.Title = Sjis(plan.Title);
    if (!plan.Date.empty()) {
        r.Header.Date1 = SafeStrToDate(plan.Date);
    }
    r.Header.Winner = plan.Winner;
    r.Header.Reason = plan.Reason;
    for (int n = 1; n <= plan.Moves; ++n) {
        r.Moves.SetMove(n, MakeMove(1 + (n * 7) % 19, 1 + (n * 11) % 19, n % 2 == 1 ? 1 : 2, n, 0));
    }
    if (!plan.Comment.empty()) {
        TVRKFig& fig = r.FindFigure(1, 1);
        fig.TextLines = {Sjis(plan.Comment)};
        r.StoreFigure(fig);
    }
    return r;
}

// Writes the game as a native record (".vrk", ".vrj") or as SGF (any other extension).
inline void WriteGame(const std::filesystem::path& path, const TGamePlan& plan)
{
    std::filesystem::create_directories(path.parent_path());
    TVRKFile r = RecordOf(plan);
    const std::string ext = path.extension().string();
    if (ext == ".vrk" || ext == ".vrj") {
        r.SaveRecord(path.string());
    } else {
        WriteBytes(path, ExportSgf(r));
    }
}
