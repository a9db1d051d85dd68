#pragma once
// The SGF import: reads the main line of the first game of an SGF file into a record that
// has just been reset.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/SgfDecode.h"

class TRecordError;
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
// game, when not 0, is the number (from 1) of the game of a collection to import; 0 imports
// the first game of Go, with a warning when the file holds more games.
bool ImportSgf(TVRKFile& record, const std::string& fileName,
               const std::string& charset = std::string(), int game = 0);

// Imports a kept tree into record (already reset) as ImportSgf imports its file, without
// warnings and without touching the saved text; map tells where each part came from. Throws
// TRecordError when the tree holds no game the record can show.
void ImportSgfTree(TVRKFile& record, const TSgfGameTree& tree, TSgfImportMap& map);

// The lines the import makes of a comment (a C value, UTF-8): CP932, without empty lines
// at its ends.
std::vector<std::string> SgfCommentLines(std::string_view utf8);

// ImportSgf on the bytes of a file; fileName only names the file in messages.
void ImportSgfBytes(TVRKFile& record, const std::string& bytes, const std::string& fileName,
                    const std::string& charset = std::string(), int game = 0);

// Every game of the SGF bytes imported into a record of its own, the file parsed once (each
// game is imported from its own text, so a record keeps its game alone). each gets the
// number of the game (from 1) and its record, or the error that stopped its import (a game
// of another game type); a file of one game is imported as ImportSgfBytes does. Throws
// TRecordError when the bytes hold no game at all.
void ImportSgfGames(const std::string& bytes, const std::string& fileName,
                    const std::string& charset,
                    const std::function<void(int game, TVRKFile* record, const TRecordError* error)>& each);

// One game of a collection as a list of games shows it (UTF-8).
struct TSgfGameSummary {
    std::string Black, White, Date, Result, Event, Title;
};

// The games of the SGF bytes in file order (every game tree, whatever its game type),
// read in charset when one is given. Parses the file once; imports nothing.
std::vector<TSgfGameSummary> ListSgfGames(const std::string& bytes,
                                          const std::string& charset = std::string());
