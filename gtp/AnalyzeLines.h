#pragma once
// The lines that the analysis commands lz-analyze (Leela Zero, KataGo) and kata-analyze
// (KataGo) send while they search: one line per report, each a run of
// "info move M visits V winrate W ... pv M1 M2 ..." groups, one per candidate move, and
// from kata-analyze optionally "ownership" with one value per point at the end.

#include <string>
#include <string_view>
#include <vector>

// How the line's numbers are scaled: lz-analyze gives win rates and priors in hundredths of
// a percent (0..10000), kata-analyze as fractions (0..1).
enum class TAnalyzeFlavor { Leela, Kata };

// One candidate move of a report. Values are from the view of the player to move.
struct TAnalyzeMove {
    std::string Move;  // a GTP vertex ("Q16") or "pass"
    int Visits = 0;
    double Winrate = 0;  // 0..1
    double Prior = 0;    // 0..1
    bool HasScore = false;
    double ScoreLead = 0;  // points ahead, from kata-analyze (or an lz-analyze that has it)
    int Order = 0;
    std::vector<std::string> Pv;  // the principal variation, starting with Move
};

// The candidates of one line, in the order the line gives them. Unknown keys and their
// values are skipped; a group without a move is dropped; "ownership" and what follows it
// end the line's candidates. A line without "info" gives none.
std::vector<TAnalyzeMove> ParseAnalyzeLine(std::string_view line, TAnalyzeFlavor flavor);
