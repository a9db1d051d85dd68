#pragma once
// The SGF import: reads the main line of the first game of an SGF file into a record that
// has just been reset.

#include <string>

#include "record/SgfDecode.h"

class TVRKFile;

// Imports fileName into record (already reset by NewRecord, FileName already set).
// Throws TRecordError when the file cannot be read or holds no usable game. Problems that
// lose something without stopping the import go to record.LoadWarnings. charset, when not
// empty, is the character set the user chose to read the file in (see DecodeSgfBytes).
bool ImportSgf(TVRKFile& record, const std::string& fileName,
               const std::string& charset = std::string());

// ImportSgf on the bytes of a file; fileName only names the file in messages.
void ImportSgfBytes(TVRKFile& record, const std::string& bytes, const std::string& fileName,
                    const std::string& charset = std::string());
