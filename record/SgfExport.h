#pragma once
// The SGF export: a record as an SGF FF[4] file in UTF-8.

#include <string>

class TVRKFile;

// The whole SGF text of the record, UTF-8; for a game of a collection (a record read from
// a file of several games), the whole collection with that game as edited.
std::string ExportSgf(const TVRKFile& record);
