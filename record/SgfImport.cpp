#include "record/SgfImport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/UsrUtils.h"
#include "engine/movelist.h"
#include "record/SgfDecode.h"
#include "record/ReviewText.h"
#include "record/SgfParser.h"
#include "record/RecordFileRead.h"
#include "record/SgfText.h"
#include "record/SgfTree.h"
#include "record/SgfVariations.h"
#include "record/VrkEncoding.h"
#include "record/VrkFiles.h"

namespace {

// ---------------------------------------------------------------------------------------
// The import proper

// One SGF line break: CR LF, LF CR, CR or LF. Returns its length at i, 0 when none.
size_t LineBreakAt(std::string_view text, size_t i)
{
    const char c = text[i];
    if (c != '\r' && c != '\n') {
        return 0;
    }
    const char pair = c == '\r' ? '\n' : '\r';
    return i + 1 < text.size() && text[i + 1] == pair ? 2 : 1;
}

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// The end of the run of characters from i on that are not control characters: they are
// copied as they are, in one step.
size_t PlainRunEnd(std::string_view text, size_t i)
{
    while (i < text.size() && !IsControl(text[i])) {
        ++i;
    }
    return i;
}

// The lines of a comment, each converted by toCp932, without empty lines at its ends.
template <class Convert>
void AppendCommentLines(std::string_view utf8, std::vector<std::string>& lines, Convert toCp932)
{
    // Empty lines at the start are dropped, and those at the end: an empty line is kept
    // back until a line with text follows it.
    std::string line;
    bool started = false;
    size_t emptyLines = 0;
    auto endLine = [&]() {
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        if (line.empty()) {
            emptyLines += started ? 1 : 0;
            return;
        }
        lines.insert(lines.end(), emptyLines, std::string());
        emptyLines = 0;
        lines.push_back(toCp932(std::move(line)));
        line.clear();
        started = true;
    };
    for (size_t i = 0; i < utf8.size();) {
        const size_t end = PlainRunEnd(utf8, i);
        line.append(utf8, i, end - i);
        if (end == utf8.size()) {
            break;
        }
        // A line break of one or two characters ends the line; another control character
        // becomes a blank.
        if (const size_t br = LineBreakAt(utf8, end)) {
            endLine();
            i = end + br;
        } else {
            line += ' ';
            i = end + 1;
        }
    }
    endLine();
}

class TImporter {
public:
    TImporter(TVRKFile& record, const std::string& fileName, const std::string& charset,
              int game = 0)
        : record_(record), fileName_(fileName), charset_(charset), game_(game)
    {
        for (auto& column : setupIndex_) {
            column.fill(-1);
        }
    }

    void Run(const std::string& bytes);
    // Imports the kept tree, telling map where each part came from; no warnings.
    void RunOnTree(const TSgfGameTree& tree, TSgfImportMap& map);

private:
    void Import(int root);
    int ChooseGame() const;
    int ReadSize(int root) const;
    void ReadHeader(int root);
    void ReadResult(const std::string& value);
    double ReadKomi(const std::string& value);
    // Reads a main-line node that follows moveno moves and returns the move number it
    // shows: moveno + 1 when it holds a move, otherwise moveno.
    int ReadNode(int node, int moveno);
    void ReadSetup(const TSgfProperty& p, int color);
    void AddSetupStone(int x, int y, int color);
    void ReadMove(const TSgfProperty& p, int moveno);
    void ReadComments(int node, int moveno);
    // An engine's review kept by the editor: "VRKE" on the root names the engine, "VRKR"
    // on the node of a position holds it; both become the record's "[Misc]" lines
    // "Review=1,ENGINE" and "ReviewPos=MOVENO,TEXT".
    void ReadReview(int root);
    void StoreComments();
    // The lines that leave the main line and the marks of its nodes, as figures.
    void ReadVariations();
    void AddWarnings(int root);

    // A point value: false when malformed; a pass sets pass.
    bool ReadPoint(std::string_view value, int& x, int& y, bool& pass) const;
    // The corners of a point or a rectangle "aa:cc" (a pass or an unreadable point: false).
    bool ReadPointRange(std::string_view value, int& x1, int& y1, int& x2, int& y2) const;
    // The points a setup property names, a rectangle "aa:cc" counted point by point.
    int SetupPointCount(const TSgfProperty& p) const;
    // A value of simple text (names, places) in CP932: one line, trimmed.
    std::string SimpleText(std::string_view utf8);
    // The lines of a comment, each in CP932, without empty lines at its ends.
    void AppendLines(std::string_view utf8, std::vector<std::string>& lines);
    std::string ToCp932(std::string utf8);

    TVRKFile& record_;
    const std::string& fileName_;
    const std::string& charset_;  // chosen by the user; empty: the file's own or a guess
    int game_ = 0;  // the number of the game to import, from 1; 0: the first game of Go
    const TSgfCollection* sgf_ = nullptr;
    TSgfImportMap* map_ = nullptr;  // where the parts came from, when asked
    TSgfDecoding decoding_;
    int size_ = 19;
    std::string reviewEngine_;  // the engine of the file's review (VRKE), as the record keeps it

    std::vector<TMoveInfo> setup_;
    std::array<std::array<int, 19>, 19> setupIndex_;  // of each point in setup_, or -1
    // The comment lines of each move number that has any, in ascending order.
    std::vector<std::pair<int, std::vector<std::string>>> comments_;
    std::vector<std::pair<int, int>> mainLine_;  // each main-line node and its move number

    int referencedCount_ = 0;  // characters kept as references "&#xHHHH;"
    std::string referenceExample_;
    int badPoints_ = 0;
    int lateSetup_ = 0;
    int lateEmpty_ = 0;
    int offBoardMoves_ = 0;
    double scaledKomi_ = 0;  // the komi as written, when it was on a scale of 50 or 100
};

void TImporter::Run(const std::string& bytes)
{
    const std::string text = DecodeSgfBytes(bytes, decoding_, charset_);
    TSgfCollection parsed = ParseSgf(text);
    sgf_ = &parsed;
    if (sgf_->Games.empty()) {
        throw TRecordError(
            TMessage(VRK_MESSAGE("Messages", "%1: not an SGF game record"), {fileName_}));
    }
    const int root = ChooseGame();
    Import(root);
    AddWarnings(root);
    // The tree is kept whole: the record's moves and figures are what the editor shows of
    // it, and saving writes it back with the record's edits.
    record_.SgfTree = std::make_unique<TSgfGameTree>(std::move(parsed), root);
    sgf_ = &record_.SgfTree->Sgf();
    // The saved text is made from the bytes when the modified test first needs it.
    record_.SetSavedTextSource(bytes, fileName_, charset_, game_);
}

void TImporter::RunOnTree(const TSgfGameTree& tree, TSgfImportMap& map)
{
    sgf_ = &tree.Sgf();
    map_ = &map;
    Import(tree.Root());
    map.MainLine = mainLine_;
}

void TImporter::Import(int root)
{
    size_ = ReadSize(root);

    TVRKHeader& h = record_.Header;
    h.Size = size_;
    ReadHeader(root);

    if (sgf_->FindProperty(root, "VRKE") != nullptr) {
        reviewEngine_ = ToCp932(std::string(sgf_->FirstValue(root, "VRKE")));
        std::replace_if(reviewEngine_.begin(), reviewEngine_.end(),
                        [](char c) { return c == '\r' || c == '\n'; }, ' ');
    }
    {
        // The moves arrive in order and nothing reads the list before the end: collected,
        // then checked once, instead of a change noted per move.
        TMoveList::TBulkLoad load(record_.Moves);
        int moveno = 0;
        mainLine_.reserve(sgf_->Nodes.size());
        for (int node = root; node >= 0; node = sgf_->Nodes[node].FirstChild) {
            moveno = ReadNode(node, moveno);
            mainLine_.emplace_back(node, moveno);
        }
        for (const TMoveInfo& stone : setup_) {
            if (stone.Color != 0) {  // 0: taken away again by "AE"
                record_.Moves.SetMove(0, stone);
            }
        }
    }
    record_.TrimTrailingPasses();
    ReadReview(root);
    StoreComments();
    ReadVariations();
}

// The game asked for, or the first game of Go in the file (GM 1 or no GM).
int TImporter::ChooseGame() const
{
    if (game_ > 0) {
        if (game_ > static_cast<int>(sgf_->Games.size())) {
            throw TRecordError(TMessage(
                VRK_MESSAGE("Messages", "%1: the file holds %2 games; there is no game %3"),
                {fileName_, std::to_string(sgf_->Games.size()), std::to_string(game_)}));
        }
        const int root = sgf_->Games[static_cast<size_t>(game_ - 1)];
        int type = 1;
        const std::string gm = Trim(std::string(sgf_->FirstValue(root, "GM")));
        if (TryStrToInt(gm, type) && type != 1) {
            throw TRecordError(TMessage(
                VRK_MESSAGE("Messages", "%1: not a game of Go (the SGF game type is %2)"),
                {fileName_, gm}));
        }
        return root;
    }
    for (int root : sgf_->Games) {
        int game = 1;
        if (!TryStrToInt(Trim(std::string(sgf_->FirstValue(root, "GM"))), game) || game == 1) {
            return root;
        }
    }
    const std::string gm = Trim(std::string(sgf_->FirstValue(sgf_->Games.front(), "GM")));
    throw TRecordError(TMessage(
        VRK_MESSAGE("Messages", "%1: not a game of Go (the SGF game type is %2)"), {fileName_, gm}));
}

int TImporter::ReadSize(int root) const
{
    const std::string text = Trim(std::string(sgf_->FirstValue(root, "SZ")));
    int size = 19;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        // "columns:rows": only a square board fits a record.
        int columns = 0;
        int rows = 0;
        if (TryStrToInt(text.substr(0, colon), columns) &&
            TryStrToInt(text.substr(colon + 1), rows)) {
            if (columns != rows) {
                throw TRecordError(TMessage(
                    VRK_MESSAGE("Messages", "%1: board size %2 is not supported (square boards "
                                            "of 2 to 19 only)"),
                    {fileName_, text}));
            }
            size = columns;
        }
    } else {
        TryStrToInt(text, size);
    }
    if (size < 2 || size > 19) {
        throw TRecordError(
            TMessage(VRK_MESSAGE("Messages", "%1: board size %2 is not supported (2 to 19)"),
                     {fileName_, std::to_string(size)}));
    }
    return size;
}

void TImporter::ReadHeader(int root)
{
    TVRKHeader& h = record_.Header;
    auto text = [&](const char* name) { return SimpleText(sgf_->FirstValue(root, name)); };
    auto raw = [&](const char* name) { return Trim(std::string(sgf_->FirstValue(root, name))); };

    h.Title = text("GN");
    h.Place = text("PC");
    h.Komi = ReadKomi(raw("KM"));

    // The first date of the value: "2003-05-10,11" is 10 May 2003, and
    // "2017-04-03T20:19:36+00:00" is 3 April 2017.
    std::string date = raw("DT");
    date = date.substr(0, date.find_first_of(", T"));
    TArgv fields("--");
    fields.SetArg(0, date);
    const int year = fields.GetArgInt(1);
    const int month = fields.GetArgInt(2);
    const int day = fields.GetArgInt(3);
    h.Date1 = TDateTime();
    if (fields.Argc() >= 3 && IsValidDate(year, month, day)) {
        h.Date1.Year = year;
        h.Date1.Month = month;
        h.Date1.Day = day;
    }
    h.Date2 = h.Date1;

    // "CoPyright" of old files reads as "CP": the parser drops the lower-case letters.
    h.Copyright = text("CP");
    h.CoordinateType = "QMT";
    h.Players[1].Name = text("PB");
    h.Players[1].Rank = text("BR");
    h.Players[2].Name = text("PW");
    h.Players[2].Rank = text("WR");
    ReadResult(raw("RE"));
    h.Handicap = StrToIntDef(raw("HA"), 0);

    // The game information the header has no key for.
    for (const TGameInfoField& f : GameInfoFields()) {
        const std::string_view id = f.Id;
        if (id == "GC") {
            std::vector<std::string> lines;
            AppendLines(sgf_->FirstValue(root, "GC"), lines);
            std::string text;
            for (size_t k = 0; k < lines.size(); ++k) {
                text += (k == 0 ? "" : "\n") + lines[k];
            }
            h.GameInfo.GameComment = text;
        } else {
            h.GameInfo.*f.Field = text(f.Id);
        }
    }
    // Japanese and Chinese rules have codes of their own; any other rules are "others",
    // their name kept as written.
    if (sgf_->FindProperty(root, "RU") != nullptr) {
        h.Rule = RuleCodeOf(h.GameInfo.Rules);
    }
}

// One Chinese server writes the komi 7.5 and 6.5 as 375 and 325 (fifty times) or as 750
// and 650 (a hundred times): a whole number of a hundred or more that gives a usual komi
// (a multiple of one half, 10 at most) on one of these scales is read on it.
double TImporter::ReadKomi(const std::string& value)
{
    const double komi = StrToFloatAny(value, 0);
    if (std::fabs(komi) < 100 || komi != std::floor(komi)) {
        return komi;
    }
    for (double scale : {100.0, 50.0}) {
        const double k = komi / scale;
        if (std::fabs(k) <= 10 && k * 2 == std::floor(k * 2)) {
            scaledKomi_ = komi;
            return k;
        }
    }
    return komi;
}

void TImporter::ReadResult(const std::string& value)
{
    TVRKHeader& h = record_.Header;
    const std::string v = Upper(value);
    if (v == "0" || v == "DRAW" || v == "D" || v == "JIGO") {
        h.Winner = "D";
        return;
    }
    if (v == "VOID") {
        h.Winner = "N1";
        return;
    }
    if (v.size() < 2 || (v[0] != 'B' && v[0] != 'W') || v[1] != '+') {
        return;  // "?" and texts of other kinds keep the new record's result
    }
    h.Winner = std::string(1, v[0]);
    const std::string how = Trim(v.substr(2));
    if (how == "R" || how == "RESIGN") {
        h.Reason = "C";
    } else if (how == "T" || how == "TIME") {
        h.Reason = "T";
    } else if (how == "F" || how == "FORFEIT") {
        h.Reason = "G";
    } else if (!how.empty() && ((how[0] >= '0' && how[0] <= '9') || how[0] == '.')) {
        // The number at the start: "B+3.5 points" is a win by 3.5.
        size_t end = 0;
        while (end < how.size() &&
               ((how[end] >= '0' && how[end] <= '9') || how[end] == '.' || how[end] == ',')) {
            ++end;
        }
        h.Reason = "0";
        h.Score = StrToFloatAny(how.substr(0, end), 0);
    }
}

bool TImporter::ReadPoint(std::string_view value, int& x, int& y, bool& pass) const
{
    // Trimmed as Trim does, without a copy: every move of a game comes through here.
    std::string_view v = value;
    while (!v.empty() && static_cast<unsigned char>(v.front()) <= ' ') {
        v.remove_prefix(1);
    }
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') {
        v.remove_suffix(1);
    }
    pass = false;
    if (v.empty()) {
        pass = true;
        return true;
    }
    if (v.size() != 2) {
        return false;
    }
    if ((v[0] == 't' && v[1] == 't') || (v[0] == 'T' && v[1] == 'T')) {
        pass = true;  // "tt" is the pass of old files on boards up to 19
        return true;
    }
    // A letter of either case: its upper-case code minus 64 is its number ("A" is 1).
    auto index = [](char c) {
        const unsigned lower = static_cast<unsigned char>(c) | 0x20u;
        return lower >= 'a' && lower <= 'z' ? static_cast<int>(lower - 'a') + 1 : 0;
    };
    const int column = index(v[0]);
    const int row = index(v[1]);
    if (column < 1 || column > size_ || row < 1 || row > size_) {
        return false;
    }
    x = column;
    y = size_ + 1 - row;
    return true;
}

// A point holds one stone: a later setup stone on it replaces the earlier one.
void TImporter::AddSetupStone(int x, int y, int color)
{
    int& index = setupIndex_[x - 1][y - 1];
    if (index < 0 && color == 0) {
        return;  // an empty point emptied
    }
    if (index < 0) {
        index = static_cast<int>(setup_.size());
        setup_.push_back(MakeMove(x, y, color, 0, 0));
    } else {
        setup_[index].Color = color;
    }
}

// One pass over the node's properties; the comments, which go with the move the node
// shows, follow in a second one when there are any.
int TImporter::ReadNode(int node, int moveno)
{
    const TSgfNode& n = sgf_->Nodes[node];
    const TSgfProperty* const properties = sgf_->Properties.data() + n.FirstProperty;
    const TSgfProperty* move = nullptr;
    bool comment = false;
    bool counted[3] = {false, false, false};  // AE, AB, AW after the first move
    for (int i = 0; i < n.PropertyCount; ++i) {
        const TSgfProperty& p = properties[i];
        const std::string_view id = p.Name;
        if (id.size() == 1) {
            if ((id[0] == 'B' || id[0] == 'W') && move == nullptr) {
                move = &p;
            } else if (id[0] == 'C') {
                comment = true;
            }
            continue;
        }
        // "AE" empties points: before the first move it takes setup stones away again.
        const int color = id == "AB" ? 1 : id == "AW" ? 2 : id == "AE" ? 0 : -1;
        if (color < 0) {
            continue;
        }
        if (moveno == 0) {
            // Setup stones belong before the first move; the record has no place for later
            // ones, which are counted once per kind and node.
            ReadSetup(p, color);
        } else if (!counted[color]) {
            counted[color] = true;
            (color == 0 ? lateEmpty_ : lateSetup_) += SetupPointCount(p);
        }
    }
    // A node without a move keeps its comment with the move before it.
    if (move != nullptr) {
        ReadMove(*move, ++moveno);
    }
    if (comment) {
        ReadComments(node, moveno);
    }
    return moveno;
}

bool TImporter::ReadPointRange(std::string_view value, int& x1, int& y1, int& x2,
                               int& y2) const
{
    // A rectangle "aa:cc" stands for every point in it.
    const size_t colon = value.find(':');
    const std::string_view from = value.substr(0, colon);
    const std::string_view to = colon == std::string_view::npos ? from : value.substr(colon + 1);
    bool pass1 = false;
    bool pass2 = false;
    return ReadPoint(from, x1, y1, pass1) && ReadPoint(to, x2, y2, pass2) && !pass1 && !pass2;
}

int TImporter::SetupPointCount(const TSgfProperty& p) const
{
    int count = 0;
    for (int k = 0; k < p.ValueCount; ++k) {
        const std::string_view value = sgf_->Value(p.FirstValue + k);
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        if (ReadPointRange(value, x1, y1, x2, y2)) {
            count += (std::abs(x2 - x1) + 1) * (std::abs(y2 - y1) + 1);
        } else if (!TrimView(value).empty()) {
            ++count;
        }
    }
    return count;
}

void TImporter::ReadSetup(const TSgfProperty& p, int color)
{
    for (int k = 0; k < p.ValueCount; ++k) {
        const std::string_view value = sgf_->Value(p.FirstValue + k);
        if (TrimView(value).empty()) {
            continue;  // blank
        }
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        if (!ReadPointRange(value, x1, y1, x2, y2)) {
            ++badPoints_;
            continue;
        }
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
            for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
                AddSetupStone(x, y, color);
            }
        }
    }
}

// Stores the move of property p (B or W) as number moveno.
void TImporter::ReadMove(const TSgfProperty& p, int moveno)
{
    const int color = p.Name == "B" ? 1 : 2;
    int x = 0;
    int y = 0;
    bool pass = false;
    if (!ReadPoint(p.ValueCount > 0 ? sgf_->Value(p.FirstValue) : "", x, y, pass)) {
        // Some programs write "plays elsewhere" as a point off the board: a pass keeps
        // the numbers of the later moves those of every other program.
        ++offBoardMoves_;
        pass = true;
    }
    record_.Moves.SetMove(moveno,
                          pass ? MakePass(color, moveno, 0) : MakeMove(x, y, color, moveno, 0));
}

void TImporter::ReadReview(int root)
{
    const TSgfProperty* engine = sgf_->FindProperty(root, "VRKE");
    if (engine == nullptr) {
        return;
    }
    // Each becomes one line: a name with line breaks would break the record's lines.
    std::string name = ToCp932(std::string(sgf_->FirstValue(root, "VRKE")));
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::vector<std::string>& misc = record_.MiscLines;
    misc.push_back("Review=1," + name);
    for (const auto& [node, moveno] : mainLine_) {
        const std::string_view value = sgf_->FirstValue(node, "VRKR");
        // A position's text is printable ASCII; anything else is not one of ours.
        const bool plain = std::all_of(value.begin(), value.end(),
                                       [](char c) { return c >= ' ' && c <= '~'; });
        if (!value.empty() && plain) {
            misc.push_back("ReviewPos=" + std::to_string(moveno) + "," + std::string(value));
        }
    }
}

void TImporter::ReadComments(int node, int moveno)
{
    const TSgfNode& n = sgf_->Nodes[node];
    for (int i = 0; i < n.PropertyCount; ++i) {
        const TSgfProperty& p = sgf_->Properties[n.FirstProperty + i];
        const std::string_view id = p.Name;
        if (id != "C" || p.ValueCount == 0) {
            continue;
        }
        if (comments_.empty() || comments_.back().first != moveno) {
            comments_.emplace_back(moveno, std::vector<std::string>());
        }
        std::vector<std::string>& lines = comments_.back().second;
        const size_t from = lines.size();
        AppendLines(sgf_->Value(p.FirstValue), lines);
        // The line the review wrote for other programs is no comment of the record's: the
        // review comes back from VRKR.
        if (!reviewEngine_.empty() && !sgf_->FirstValue(node, "VRKR").empty()) {
            lines.erase(std::remove_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                                       [this](const std::string& line) {
                                           return IsReviewComment(reviewEngine_, line);
                                       }),
                        lines.end());
        }
    }
}

// The comments become figure texts. Those of passes that the end of the game lost go to
// the last move that is left, where the editor still shows them (a server's closing words
// often stand on the final pass). Figures arrive in ascending order of move numbers, so
// each is appended at the end of the store: what StoreFigure would do, without its walk
// over the store, which would make a long game with many comments quadratic.
void TImporter::StoreComments()
{
    const int last = record_.Moves.LastMoveno();
    for (auto& [moveno, lines] : comments_) {
        if (lines.empty()) {
            continue;
        }
        const int at = std::min(moveno, last);
        if (!record_.Figures.empty() && record_.Figures.back()->Moveno == at && moveno > last) {
            std::vector<std::string>& text = record_.Figures.back()->TextLines;
            text.insert(text.end(), lines.begin(), lines.end());
            continue;
        }
        auto figure = std::make_unique<TVRKFig>(++record_.FigureCount, at, size_);
        figure->Name = "(no name)";  // as StoreFigure names a copy of the work figure
        figure->TextLines = std::move(lines);
        record_.Figures.push_back(std::move(figure));
    }
    comments_.clear();
}

void TImporter::ReadVariations()
{
    TSgfTextReader reader;
    reader.ReadPoint = [this](std::string_view v, int& x, int& y, bool& pass) {
        return ReadPoint(v, x, y, pass);
    };
    reader.CommentLines = [this](std::string_view v, std::vector<std::string>& lines) {
        AppendLines(v, lines);
    };
    reader.SimpleText = [this](std::string_view v) { return SimpleText(v); };
    // The labels of the engine's best moves that the review wrote for other programs.
    reader.KeepLabel = [this](int node, const TMoveInfo& label) {
        const std::string_view value = sgf_->FirstValue(node, "VRKR");
        TReviewPosition position;
        if (reviewEngine_.empty() || value.empty() ||
            !ParsePositionText(std::string(value), position)) {
            return true;
        }
        for (const TMoveInfo& own : ReviewLabels(record_.Header, position)) {
            if (own.X == label.X && own.Y == label.Y && own.Label == label.Label) {
                return false;
            }
        }
        return true;
    };
    ImportSgfVariations(*sgf_, mainLine_, reader, record_, fileName_, record_.LoadWarnings,
                        map_ != nullptr ? &map_->Lines : nullptr);
}

std::string TImporter::ToCp932(std::string utf8)
{
    if (IsAscii(utf8)) {
        return utf8;  // the same bytes in both: moved on, not copied
    }
    int referenced = 0;
    std::string out = Utf8ToCp932(utf8, nullptr, &referenced);
    if (referenced > 0 && referencedCount_ == 0) {
        const size_t at = out.find("&#x");
        referenceExample_ = out.substr(at, out.find(';', at) + 1 - at);
    }
    referencedCount_ += referenced;
    return out;
}

std::string TImporter::SimpleText(std::string_view utf8)
{
    std::string line;
    line.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t end = PlainRunEnd(utf8, i);
        line.append(utf8, i, end - i);
        if (end == utf8.size()) {
            break;
        }
        // A line break of one or two characters, or another control character: a blank.
        line += ' ';
        const size_t br = LineBreakAt(utf8, end);
        i = end + (br > 0 ? br : 1);
    }
    return ToCp932(Trim(line));
}

void TImporter::AppendLines(std::string_view utf8, std::vector<std::string>& lines)
{
    AppendCommentLines(utf8, lines, [this](std::string line) { return ToCp932(std::move(line)); });
}

void TImporter::AddWarnings(int)
{
    std::vector<TMessage>& w = record_.LoadWarnings;
    // "3 stones placed ...": one warning for all the entries a rule left out or changed.
    auto counted = [&](int count, const char* one, const char* many) {
        if (count == 1) {
            w.push_back(TMessage(one, {fileName_}));
        } else if (count > 1) {
            w.push_back(TMessage(many, {fileName_, std::to_string(count)}));
        }
    };
    for (TMessage m : decoding_.Warnings) {
        m.Args.at(0) = fileName_;
        w.push_back(std::move(m));
    }
    if (referencedCount_ > 0) {
        w.push_back(KeptAsReferencesMessage(fileName_, referencedCount_, referenceExample_));
    }
    counted(offBoardMoves_,
            VRK_MESSAGE("Messages", "%1: 1 move with a point off the board or unreadable read "
                                    "as a pass"),
            VRK_MESSAGE("Messages", "%1: %2 moves with a point off the board or unreadable read "
                                    "as passes"));
    counted(badPoints_,
            VRK_MESSAGE("Messages", "%1: 1 stone with a point off the board or unreadable left "
                                    "out"),
            VRK_MESSAGE("Messages", "%1: %2 stones with a point off the board or unreadable left "
                                    "out"));
    if (scaledKomi_ != 0) {
        w.push_back(TMessage(VRK_MESSAGE("Messages", "%1: the komi %2 was read as %3"),
                             {fileName_, FormatShortest(scaledKomi_),
                              FormatShortest(record_.Header.Komi)}));
    }
    // The tree keeps them: only the board does not show them.
    counted(lateSetup_,
            VRK_MESSAGE("Messages", "%1: 1 stone placed after the first move is not shown: the "
                                    "editor places stones only before the first move; the "
                                    "file keeps it, and saving keeps it"),
            VRK_MESSAGE("Messages", "%1: %2 stones placed after the first move are not shown: "
                                    "the editor places stones only before the first move; the "
                                    "file keeps them, and saving keeps them"));
    counted(lateEmpty_,
            VRK_MESSAGE("Messages", "%1: 1 point emptied after the first move (AE) is not "
                                    "shown: the editor empties points only before the first "
                                    "move; the file keeps it, and saving keeps it"),
            VRK_MESSAGE("Messages", "%1: %2 points emptied after the first move (AE) are not "
                                    "shown: the editor empties points only before the first "
                                    "move; the file keeps them, and saving keeps them"));
    if (sgf_->Games.size() > 1 && game_ == 0) {
        w.push_back(TMessage(
            VRK_MESSAGE("Messages", "%1: the file holds %2 games: only one is imported"),
            {fileName_, std::to_string(sgf_->Games.size())}));
    }
}

}  // namespace

std::vector<std::string> SgfCommentLines(std::string_view utf8)
{
    std::vector<std::string> lines;
    AppendCommentLines(utf8, lines, [](std::string line) {
        return IsAscii(line) ? line : Utf8ToCp932(line);
    });
    return lines;
}

void ImportSgfTree(TVRKFile& record, const TSgfGameTree& tree, TSgfImportMap& map)
{
    const std::string fileName;
    const std::string charset;
    TImporter(record, fileName, charset).RunOnTree(tree, map);
}

void ImportSgfBytes(TVRKFile& record, const std::string& bytes, const std::string& fileName,
                    const std::string& charset, int game)
{
    TImporter(record, fileName, charset, game).Run(bytes);
}

bool ImportSgf(TVRKFile& record, const std::string& fileName, const std::string& charset,
               int game)
{
    ImportSgfBytes(record, ReadRecordFile(fileName), fileName, charset, game);
    return true;
}

void ImportSgfGames(const std::string& bytes, const std::string& fileName,
                    const std::string& charset,
                    const std::function<void(int, TVRKFile*, const TRecordError*)>& each)
{
    TSgfDecoding decoding;
    const TSgfCollection sgf = ParseSgf(DecodeSgfBytes(bytes, decoding, charset));
    if (sgf.Games.size() <= 1) {
        TVRKFile record;
        ImportSgfBytes(record, bytes, fileName, charset);
        each(1, &record, nullptr);
        return;
    }
    int number = 0;
    for (int root : sgf.Games) {
        ++number;
        // The game alone, in the UTF-8 it now is.
        TSgfEditTree game(sgf, root);
        game.Set(0, "CA", {"UTF-8"});
        TVRKFile record;
        try {
            ImportSgfBytes(record, game.Text(), fileName);
        } catch (const TRecordError& e) {
            each(number, nullptr, &e);
            continue;
        }
        each(number, &record, nullptr);
    }
}

std::vector<TSgfGameSummary> ListSgfGames(const std::string& bytes, const std::string& charset)
{
    TSgfDecoding decoding;
    const TSgfCollection sgf = ParseSgf(DecodeSgfBytes(bytes, decoding, charset));
    std::vector<TSgfGameSummary> games;
    games.reserve(sgf.Games.size());
    for (int root : sgf.Games) {
        auto value = [&](const char* id) { return Trim(std::string(sgf.FirstValue(root, id))); };
        TSgfGameSummary g;
        g.Black = value("PB");
        g.White = value("PW");
        g.Date = value("DT");
        g.Result = value("RE");
        g.Event = value("EV");
        g.Title = value("GN");
        games.push_back(std::move(g));
    }
    return games;
}
