#include "tests/fuzz/FuzzChecks.h"

#include <algorithm>

#include "engine/movelist.h"
#include "record/VrkFiles.h"

namespace {

void Require(bool condition, const std::string& what)
{
    if (!condition) {
        throw TFuzzCheckFailure(what);
    }
}

std::string Written(const std::string& bytes)
{
    TVRKFile record;
    record.ReadRecordText(bytes);
    return record.PlainText();
}

}  // namespace

void CheckRecordBytes(const std::string& bytes)
{
    TVRKFile record;
    record.ReadRecordText(bytes);
    Require(!record.IsModified(), "a record counts as modified right after reading");

    const std::vector<std::string> lines = record.RecordText();
    for (const std::string& line : lines) {
        Require(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                "a written line holds a line break or a NUL byte");
    }
    const std::string text = record.PlainText();

    // What the format carries exactly survives a write and a read.
    TVRKFile again;
    again.ReadRecordText(text);
    Require(again.Figures.size() == record.Figures.size(), "a figure was lost or added");
    for (size_t i = 0; i < record.Figures.size(); ++i) {
        const TVRKFig& a = *record.Figures[i];
        const TVRKFig& b = *again.Figures[i];
        Require(a.Moveno == b.Moveno, "a figure moved to another move");
        Require(a.TextLines == b.TextLines, "the text of a figure changed");
        Require(a.HashLines == b.HashLines, "the hash lines of a figure changed");
        // Bounds and name are written with a diagram only.
        Require(a.Moves.Empty() || a.Bounds == b.Bounds, "the bounds of a figure changed");
    }
    Require(again.MiscLines == record.MiscLines, "the misc lines changed");
    Require(again.FilesLines == record.FilesLines, "the files lines changed");
    Require(again.Moves.MoveCount() >= record.Moves.MoveCount(), "moves were lost");

    // The text settles. Each round can turn a label into a move number or an empty-move
    // line into a colourless pass, and strips one pair of quotes from a label, so the
    // number of rounds is bounded by the quotes of the input.
    const size_t rounds = 4 + static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '"'));
    std::string current = again.PlainText();
    for (size_t i = 0;; ++i) {
        const std::string next = Written(current);
        if (next == current) {
            break;
        }
        Require(i < rounds, "reading and writing again never settles");
        current = next;
    }
}

void CheckMoveLine(const std::string& bytes)
{
    TMoveInfo m = MakeMove(-7, -8, 9, -10, -11);
    m.Label = "untouched";
    const TMoveInfo before = m;
    const bool accepted = TextToMove(bytes, m);
    // The reader sizes the move list by this test: it must agree with the reading.
    Require(IsMoveLine(bytes) == accepted, "IsMoveLine and TextToMove disagree");
    if (!accepted) {
        Require(m == before, "a rejected line changed the record");
        return;
    }
    Require(m.Color >= 0 && m.Color <= 4, "a colour code out of range");
    Require(m.Moveno >= 0, "a negative move number");
    Require(m.Label.empty() || m.Moveno == 0, "a label on a move");
    // A label may hold commas (from a quoted field): the line written again keeps it whole.
    TMoveInfo again;
    Require(TextToMove(MoveToText(m), again), "the line of an accepted record is rejected");
    Require(m.Label.empty() || m.X < 1 || m.Y < 1 || again.Label == m.Label,
            "a label changed in the line written again");
}
