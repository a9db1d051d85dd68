#pragma once
// One game of the library: what the index keeps of a record file, read through the same
// loaders as Open. Texts are UTF-8 here (the index stores them so), not CP932.

#include <cstdint>
#include <string>
#include <vector>

// What the index keeps of a record's header: filled by indexing, read back by a search.
struct TLibraryHeader {
    std::string Title;
    std::string Event;  // the record's sub-title
    std::string Place;
    std::string Date;  // "yyyy-mm-dd"; empty when the record holds no date
    std::string Black;
    std::string BlackRank;
    std::string White;
    std::string WhiteRank;
    int Handicap = 0;
    double Komi = 0;
    std::string Winner;  // the record's result codes, as in the file
    std::string Reason;
    double Score = 0;
    std::string Result;  // the result as text, in the language of the indexing run
    int Moves = 0;       // number of the last move
    int BoardSize = 19;
};

struct TLibraryGame : TLibraryHeader {
    std::string Path;  // as found while indexing (absolute)
    int Game = 1;      // the game's number in its file (a collection holds several), from 1
    std::int64_t Size = 0;
    std::int64_t MTime = 0;  // modification time in nanoseconds since the epoch
    std::string Format;      // the extension in lower case without the dot: "vrk", "sgf"...
    std::string Error;       // why the file did not load; empty when it did
    std::string Comments;    // every comment text of the record, one block after another
    // The final position, row by row from the top: "." empty, "X" black, "O" white; size
    // times size characters.
    std::string Position;
    // The moves as the position index keeps them (see GamePositions.h).
    std::string MoveData;
};

// Loads path as Open does and fills a game from it; Size, MTime and Path are the caller's.
// Never throws: a file that does not load gives a game with Error set and no other field.
TLibraryGame ReadLibraryGame(const std::string& path);
// Every game of the file at path, in file order: one for a record, one per game of an SGF
// collection (the file read and parsed once). A game that does not import has its Error
// set; a file that does not load gives one game with its Error.
std::vector<TLibraryGame> ReadLibraryGames(const std::string& path);

// The game's result as text ("Black won by resign"), English or Japanese by the Language
// variable, in UTF-8; computed from the codes so that it follows the reader's language.
std::string LibraryResultText(const std::string& winner, const std::string& reason, double score);

// The extension (lower case, no dot) when path is a record the library takes (native, SGF
// or a server's format: IsRecordFileName), else an empty text.
std::string LibraryFormat(const std::string& path);
