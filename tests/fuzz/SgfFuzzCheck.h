#pragma once
// The check that the SGF fuzz target runs on every input, shared with the test that runs
// the saved inputs in the normal build.

#include <string>

// Imports bytes as an SGF file. Any input must either import or be refused with a load
// error; an imported record must not count as modified, and exporting it as SGF and
// importing that again must give the same record. Returns what went wrong, or an empty
// text when all holds.
std::string SgfFuzzProblem(const std::string& bytes);

// Reads bytes as a native record file and exports it as SGF. The export must pass
// SgfFuzzProblem, and exporting the record imported from it must give a text that imports
// and exports to the same text again. Returns what went wrong, or an empty text when all
// holds.
std::string SgfExportFuzzProblem(const std::string& recordBytes);
