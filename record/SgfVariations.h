#pragma once
// The SGF import's variations and markup. Every line of play that leaves the main line
// becomes a diagram at the move where it leaves it; a nested line holds the moves of the
// lines around it from that move on. Its name is the line's first N[] or "Variation k";
// the comments of its nodes become its text as lines "n: comment" (n the move number the
// node shows). Setup stones of its nodes (AB, AW, AE) become the diagram's setup entries,
// its labels and marks label entries.
//
// Labels and marks of main-line nodes become markup at their move, joined to the move's
// comment figure when it has one: LB keeps its text; the marks become one-character
// labels TR "△", SQ "□", CR "○", MA "×" (in CP932), which the export writes back as
// the same marks.
//
// The walk uses no recursion and visits every node once, so deep and wide trees cost
// time linear in the file (a nested line copies the moves of the lines around it).
// At most MaxImportedFigures figures and MaxImportedDiagramEntries diagram entries come
// out of one file; the lines beyond are not shown, with a warning that names the limit and
// counts them (nested lines included). The record's kept tree holds them all.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Message.h"
#include "engine/movelist.h"

class TSgfCollection;
class TVRKFile;
struct TSgfLineOrigin;

inline constexpr int MaxImportedFigures = 10000;
// Nested lines copy the moves of the lines around them, so a file of n nodes could ask for
// n * n moves; the diagrams of one file hold at most this many entries.
inline constexpr long long MaxImportedDiagramEntries = 500000;

// The labels of the SGF marks, in CP932.
inline constexpr const char* TriangleLabel = "\x81\xa2";  // △
inline constexpr const char* SquareLabel = "\x81\xa0";    // □
inline constexpr const char* CircleLabel = "\x81\x9b";    // ○
inline constexpr const char* CrossLabel = "\x81\x7e";     // ×

// What the import lends the reading of variations: its point reader (false for a
// malformed point, pass set for a pass), its comment lines and simple texts in CP932.
struct TSgfTextReader {
    std::function<bool(std::string_view, int&, int&, bool&)> ReadPoint;
    std::function<void(std::string_view, std::vector<std::string>&)> CommentLines;
    std::function<std::string(std::string_view)> SimpleText;
    // When set: false for a label of a main-line node that the file's review made (the
    // engine's best moves), which is no mark of the record's.
    std::function<bool(int node, const TMoveInfo& label)> KeepLabel;
};

// Adds the diagrams and markup of the game to record, whose main line, comments and
// figures the import has already stored. mainLine lists the main line's nodes with the
// move number each shows. Warnings (lines and marks not shown, with the limit and the
// count) go to warnings, naming fileName. origins, when given, receives the line of each
// diagram.
void ImportSgfVariations(const TSgfCollection& sgf,
                         const std::vector<std::pair<int, int>>& mainLine,
                         const TSgfTextReader& reader, TVRKFile& record,
                         const std::string& fileName, std::vector<TMessage>& warnings,
                         std::vector<TSgfLineOrigin>* origins = nullptr);
