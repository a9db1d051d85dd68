#pragma once
// Record files for the library tests, written by the project's own writer and SGF export:
// a game is described by its players, date, texts and result, and becomes a file.

#include <filesystem>
#include <string>

#include "record/SgfExport.h"
#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"

struct TGameSpec {
    std::string Black;  // UTF-8
    std::string White;
    std::string Date;  // "yyyy/mm/dd", empty for none
    std::string Title;
    std::string Comment;  // the comment of move 1
    std::string Winner = "B";
    std::string Reason = "C";
    int Moves = 3;
};

inline TVRKFile RecordOf(const TGameSpec& spec)
{
    TVRKFile r;
    r.Header.Players[1].Name = Sjis(spec.Black);
    r.Header.Players[2].Name = Sjis(spec.White);
    r.Header.Title = Sjis(spec.Title);
    if (!spec.Date.empty()) {
        r.Header.Date1 = SafeStrToDate(spec.Date);
    }
    r.Header.Winner = spec.Winner;
    r.Header.Reason = spec.Reason;
    for (int n = 1; n <= spec.Moves; ++n) {
        r.Moves.SetMove(n, MakeMove(1 + (n * 7) % 19, 1 + (n * 11) % 19, n % 2 == 1 ? 1 : 2, n, 0));
    }
    if (!spec.Comment.empty()) {
        TVRKFig& fig = r.FindFigure(1, 1);
        fig.TextLines = {Sjis(spec.Comment)};
        r.StoreFigure(fig);
    }
    return r;
}

// Writes the game as a native record (".vrk", ".vrj") or as SGF (any other extension).
inline void WriteGame(const std::filesystem::path& path, const TGameSpec& spec)
{
    std::filesystem::create_directories(path.parent_path());
    TVRKFile r = RecordOf(spec);
    const std::string ext = path.extension().string();
    if (ext == ".vrk" || ext == ".vrj") {
        r.SaveRecord(path.string());
    } else {
        WriteBytes(path, ExportSgf(r));
    }
}
