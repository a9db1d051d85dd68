#include "tests/fuzz/SgfFuzzCheck.h"

#include <algorithm>
#include <vector>

#include "engine/movelist.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/VrkFiles.h"
#include "tests/record/SgfTestUtil.h"

namespace {

std::vector<std::string> Sorted(const std::vector<TMoveInfo>& entries)
{
    std::vector<std::string> lines;
    for (const TMoveInfo& m : entries) {
        lines.push_back(MoveToText(m));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

std::string SgfFuzzProblem(const std::string& bytes)
{
    TVRKFile record;
    try {
        ImportSgfBytes(record, bytes, "fuzz.sgf");
    } catch (const TRecordError&) {
        return std::string();
    }
    if (record.IsModified()) {
        return "the imported record counts as modified";
    }
    for (const std::string& line : record.RecordText()) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            return "a line break inside a line of the record: " + line;
        }
    }

    TVRKFile back;
    try {
        ImportSgfBytes(back, ExportSgf(record), "back.sgf");
    } catch (const TRecordError& e) {
        return std::string("the export does not import: ") + e.what();
    }
    // Komi and score are left out: the export writes them with 15 digits.
    const TVRKHeader& a = record.Header;
    const TVRKHeader& b = back.Header;
    if (a.Size != b.Size || a.Title != b.Title || a.Place != b.Place ||
        a.Copyright != b.Copyright || a.Date1 != b.Date1 || a.Winner != b.Winner ||
        a.Reason != b.Reason || a.Handicap != b.Handicap) {
        return "the header changed in the round trip";
    }
    for (int p = 1; p <= 2; ++p) {
        if (a.Players[p].Name != b.Players[p].Name || a.Players[p].Rank != b.Players[p].Rank) {
            return "a player changed in the round trip";
        }
    }
    // The export writes black stones before white ones.
    if (Sorted(record.Moves.SetupEntries()) != Sorted(back.Moves.SetupEntries()) ||
        record.Moves.Moves() != back.Moves.Moves()) {
        return "the moves changed in the round trip";
    }
    if (Texts(record) != Texts(back)) {
        return "the comments changed in the round trip";
    }
    return std::string();
}

std::string SgfExportFuzzProblem(const std::string& recordBytes)
{
    TVRKFile record;
    record.ReadRecordText(recordBytes);
    const std::string exported = ExportSgf(record);
    const std::string problem = SgfFuzzProblem(exported);
    if (!problem.empty()) {
        return problem;
    }

    // The first import may drop what SGF cannot carry back (labels, a move off the board
    // at the end, which the export writes as a pass); from then on the export is a fixed
    // point.
    TVRKFile imported;
    TVRKFile again;
    try {
        ImportSgfBytes(imported, exported, "export.sgf");
        ImportSgfBytes(again, ExportSgf(imported), "again.sgf");
    } catch (const TRecordError& e) {
        return std::string("the export does not import: ") + e.what();
    }
    if (ExportSgf(again) != ExportSgf(imported)) {
        return "exporting the imported export gives another SGF text";
    }
    return std::string();
}
