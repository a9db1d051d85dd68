#include "tests/fuzz/ForeignFuzzCheck.h"

#include "record/SgfImport.h"
#include "record/VrkFiles.h"
#include "tests/fuzz/SgfFuzzCheck.h"

std::string ForeignFuzzProblem(TForeignFormat format, const std::string& bytes)
{
    TForeignGame game;
    try {
        game = ForeignToSgf(format, bytes, "fuzz");
    } catch (const TRecordError&) {
        return std::string();
    }
    const std::string problem = SgfFuzzProblem(game.Sgf);
    if (!problem.empty()) {
        return problem;
    }
    TVRKFile direct;
    TVRKFile viaSgf;
    try {
        ImportForeignBytes(direct, format, bytes, "fuzz");
        ImportSgfBytes(viaSgf, game.Sgf, "fuzz");
    } catch (const TRecordError& e) {
        // SgfFuzzProblem refused nothing: a game that converts must import.
        return std::string("the converted game does not import: ") + e.what();
    }
    if (direct.PlainText() != viaSgf.PlainText()) {
        return "the import differs from the import of its SGF";
    }
    return std::string();
}
