#pragma once
// The check that the fuzz targets of the servers' formats run on every input, shared with
// the test that runs the saved inputs in the normal build.

#include <string>

#include "record/ForeignImport.h"

// Reads bytes as a file of format. Any input must either be refused with a load error or
// give an SGF game that passes SgfFuzzProblem (it imports, is not modified, and exports and
// imports again to the same record); the import of the file itself must give the record
// that importing that SGF gives. Returns what went wrong, or an empty text when all holds.
std::string ForeignFuzzProblem(TForeignFormat format, const std::string& bytes);
