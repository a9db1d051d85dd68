#pragma once
// The SGF import: reads the main line of the first game of an SGF file into a record that
// has just been reset.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/SgfDecode.h"

class TSgfGameTree;
class TVRKFig;
class TVRKFile;

// A line of play that became a diagram: its figure, the node the line starts at, and its
// own nodes with the move number each shows.
struct TSgfLineOrigin {
    const TVRKFig* Figure = nullptr;
    int Start = -1;
    std::vector<std::pair<int, int>> Nodes;
};

// Where the parts of an imported record came from in the tree (node numbers of the
// parsed collection).
struct TSgfImportMap {
    std::vector<std::pair<int, int>> MainLine;  // each main-line node, the move it shows
    std::vector<TSgfLineOrigin> Lines;          // in the order the diagrams were made
};

// Imports fileName into record (already reset by NewRecord, FileName already set).
// Throws TRecordError when the file cannot be read or holds no usable game. Problems that
// lose something without stopping the import go to record.LoadWarnings. charset, when not
// empty, is the character set the user chose to read the file in (see DecodeSgfBytes).
bool ImportSgf(TVRKFile& record, const std::string& fileName,
               const std::string& charset = std::string());

// Imports a kept tree into record (already reset) as ImportSgf imports its file, without
// warnings and without touching the saved text; map tells where each part came from. Throws
// TRecordError when the tree holds no game the record can show.
void ImportSgfTree(TVRKFile& record, const TSgfGameTree& tree, TSgfImportMap& map);

// The lines the import makes of a comment (a C value, UTF-8): CP932, without empty lines
// at its ends.
std::vector<std::string> SgfCommentLines(std::string_view utf8);

// ImportSgf on the bytes of a file; fileName only names the file in messages.
void ImportSgfBytes(TVRKFile& record, const std::string& bytes, const std::string& fileName,
                    const std::string& charset = std::string());
