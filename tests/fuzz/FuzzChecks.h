#pragma once
// The checks that the fuzz targets run on every input, shared with the regression test
// that runs the saved inputs in the normal build. A failed check throws
// TFuzzCheckFailure with a description.

#include <stdexcept>
#include <string>

class TFuzzCheckFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Reads bytes as a native record file and writes it again: the written text holds no
// line break inside a line, it does not count as modified, reading it back keeps every
// comment, hash, misc and files line and every figure, and repeated reading and writing
// settles on one text.
void CheckRecordBytes(const std::string& bytes);

// Parses bytes as a move line: a rejected line leaves the record untouched; an accepted
// one gives a record whose line is accepted again.
void CheckMoveLine(const std::string& bytes);
