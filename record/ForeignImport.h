#pragma once
// Records in the formats of the Go servers' clients: Tygem's ".gib", WBaduk's ".ngf" and
// Pandanet's ".ugf"/".ugi". Each is read into an SGF game (UTF-8, "CA[UTF-8]") that then
// goes through the SGF import, so that everything that reads SGF reads them too.

#include <string>
#include <vector>

#include "base/Message.h"

class TVRKFile;

enum class TForeignFormat { None, Gib, Ngf, Ugf };

// The format a file's name gives (".gib", ".ngf", ".ugf", ".ugi" in any letter case).
TForeignFormat ForeignFormatOf(const std::string& fileName);

// A foreign record read as SGF: the SGF text and what reading it noted (the place %1 of
// each message already holds the file's name).
struct TForeignGame {
    std::string Sgf;
    std::vector<TMessage> Warnings;
};

// Each importer: bytes of a file of its format as one SGF game. charset, when not empty,
// is the character set the user chose. Throws TRecordError naming the file and the line
// when the file is damaged, or naming the file when it is no record of that format.
TForeignGame GibToSgf(const std::string& bytes, const std::string& fileName,
                      const std::string& charset = std::string());
TForeignGame NgfToSgf(const std::string& bytes, const std::string& fileName,
                      const std::string& charset = std::string());
TForeignGame UgfToSgf(const std::string& bytes, const std::string& fileName,
                      const std::string& charset = std::string());
TForeignGame ForeignToSgf(TForeignFormat format, const std::string& bytes,
                          const std::string& fileName, const std::string& charset = std::string());

// Imports bytes of a file of format into record (reset, FileName set) through the SGF
// import; the warnings of the conversion come first in record.LoadWarnings.
void ImportForeignBytes(TVRKFile& record, TForeignFormat format, const std::string& bytes,
                        const std::string& fileName, const std::string& charset = std::string());
