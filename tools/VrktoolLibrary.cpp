// The library commands of vrktool: index (folders into the library's index) and search
// (games of the index by player, words and dates), over the same index as the editor's.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/ProgramFolders.h"
#include "base/Ref.h"
#include "base/UsrUtils.h"
#include "library/LibraryDb.h"
#include "library/LibraryIndexer.h"
#include "library/LibrarySearch.h"
#include "library/PositionSearch.h"
#include "engine/PointNames.h"
#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"
#include "tools/vrktool.h"

namespace {

// The index the editor uses: "library.db" in the data folder that the folder rule gives
// this program (the user's data folder when installed, beside the program when portable);
// or the file given with --db.
std::string DefaultIndexPath()
{
    TRefs refs(ProgramFoldersOf(RunningProgramFolder()));
    return LibraryIndexPath(refs.DataFolder);
}

std::unique_ptr<TLibraryDb> OpenIndex(const std::string& given)
{
    const std::string path = given.empty() ? DefaultIndexPath() : given;
    try {
        auto db = std::make_unique<TLibraryDb>(path);
        if (!db->Notice().empty()) {
            std::cerr << "vrktool: " << db->Notice() << "\n";
        }
        return db;
    } catch (const TLibraryError& e) {
        throw TToolFailure(e.what());
    }
}

// The value after an option, or a usage error.
const std::string& OptionValue(const std::vector<std::string>& args, size_t& i)
{
    if (i + 1 >= args.size()) {
        throw TUsageError("missing value after " + args[i]);
    }
    return args[++i];
}

int RunIndex(const std::vector<std::string>& args)
{
    std::string dbPath;
    std::vector<std::string> folders;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db") {
            dbPath = OptionValue(args, i);
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            throw TUsageError("index: unknown option '" + args[i] + "'");
        } else {
            folders.push_back(args[i]);
        }
    }
    if (folders.empty()) {
        throw TUsageError("index: missing DIR");
    }
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            throw TToolFailure("cannot read '" + folder + "': " +
                               (std::filesystem::exists(folder, ec) ? "Not a directory"
                                                                    : "No such file or directory"));
        }
    }
    std::unique_ptr<TLibraryDb> db = OpenIndex(dbPath);
    TLibraryIndexer indexer(*db);
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    bool progressShown = false;
    indexer.OnProgress = [&](int done, int total) {
        if (terminal && total > 0) {
            std::cerr << "\rindexing: " << done << " of " << total << " files" << std::flush;
            progressShown = true;
        }
    };
    indexer.OnFailure = [&](const std::string& path, const std::string& error) {
        std::cerr << (progressShown ? "\n" : "") << "vrktool: not loaded: '" << path
                  << "': " << error << "\n";
        progressShown = false;
    };
    TIndexSummary s;
    try {
        s = indexer.Index(folders);
    } catch (const TLibraryError& e) {
        throw TToolFailure("cannot write the library index '" + db->Path() + "': " + e.what());
    }
    if (progressShown) {
        std::cerr << "\n";
    }
    for (const std::string& problem : s.Problems) {
        std::cerr << "vrktool: " << problem << "\n";
    }
    std::cout << "indexed " << s.Found << " files: " << s.Added << " added, " << s.Updated
              << " updated, " << s.Unchanged << " unchanged, " << s.Removed << " removed, "
              << s.Failed << " not loaded\n";
    return s.Problems.empty() ? 0 : 1;
}

std::string ShownResult(const TLibraryRow& r)
{
    if (!r.Error.empty()) {
        return "not loaded: " + r.Error;
    }
    return LibraryResultText(r.Winner, r.Reason, r.Score);
}

// Texts of the index are UTF-8 already; a file name that is not gets U+FFFD for its
// stray bytes, so the JSON stays valid.
std::string JsonUtf8(const std::string& text)
{
    if (IsValidUtf8(text)) {
        return JsonString(text);
    }
    std::string clean;
    ConvertToUtf8(text, "UTF-8", clean);
    return JsonString(clean);
}

std::string GameJson(const TLibraryRow& r)
{
    return "{\"path\": " + JsonUtf8(r.Path) + ", \"format\": " + JsonString(r.Format) +
           ", \"date\": " + JsonString(r.Date) + ", \"black\": " + JsonString(r.Black) +
           ", \"blackRank\": " + JsonString(r.BlackRank) + ", \"white\": " + JsonString(r.White) +
           ", \"whiteRank\": " + JsonString(r.WhiteRank) +
           ", \"result\": " + JsonString(r.Error.empty() ? ShownResult(r) : std::string()) +
           ", \"winner\": " + JsonString(r.Winner) + ", \"moves\": " + std::to_string(r.Moves) +
           ", \"title\": " + JsonString(r.Title) + ", \"event\": " + JsonString(r.Event) +
           ", \"place\": " + JsonString(r.Place) + ", \"error\": " + JsonUtf8(r.Error) + "}";
}

// The board a position or pattern search starts from: the record's position after a move,
// with the names of its points as the record is shown.
struct TSearchStart {
    TSearchBoard Board;
    TMngMove Names;  // names points through PointName
};

TSearchStart LoadSearchStart(const std::string& file, bool hasMove, int move)
{
    TVRKFile record;
    LoadForTool(file, record);
    TSearchStart start;
    const TGameMoves game = GameMovesOf(record.Header.Size, record.Moves);
    const int last = record.Moves.LastMoveno();
    if (hasMove && (move < 0 || move > last)) {
        throw TUsageError("search: " + file + " has moves 0 to " + std::to_string(last) +
                          ", no move " + std::to_string(move));
    }
    start.Board = BoardAfter(game, hasMove ? move : last);
    start.Names.SetSize(game.Size);
    start.Names.MapMirror = ShownMirror(record.Header, mapaNone, 0);
    return start;
}

// The point named text ("D4", any letter case) as a column and row from 0; false when the
// board has no such point.
bool FindPoint(const TMngMove& names, const std::string& text, int& x, int& y)
{
    std::string wanted;
    for (char c : text) {
        wanted += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    for (int py = 1; py <= names.Size(); ++py) {
        for (int px = 1; px <= names.Size(); ++px) {
            if (PointName(names, px, py) == wanted) {
                x = px - 1;
                y = py - 1;
                return true;
            }
        }
    }
    return false;
}

std::string NameOf(const TMngMove& names, int point)
{
    if (point < 0) {
        return std::string();
    }
    return PointName(names, point % names.Size() + 1, point / names.Size() + 1);
}

// Position search (--position FILE) and pattern search (--pattern FILE --area A1:F6).
int RunBoardSearch(const std::vector<std::string>& args)
{
    std::string dbPath;
    std::string file;
    std::string area;
    std::string dontCare;
    bool pattern = false;
    bool hasMove = false;
    int move = 0;
    bool anywhere = false;
    bool swap = false;
    bool json = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--position" || a == "--pattern") {
            if (!file.empty()) {
                throw TUsageError("search: give one of --position FILE and --pattern FILE");
            }
            pattern = a == "--pattern";
            file = OptionValue(args, i);
        } else if (a == "--move") {
            const std::string& text = OptionValue(args, i);
            if (!TryStrToInt(text, move)) {
                throw TUsageError("search: bad number for --move: '" + text + "'");
            }
            hasMove = true;
        } else if (a == "--area") {
            area = OptionValue(args, i);
        } else if (a == "--any") {
            dontCare = OptionValue(args, i);
        } else if (a == "--anywhere") {
            anywhere = true;
        } else if (a == "--swap-colours" || a == "--swap-colors") {
            swap = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--db") {
            dbPath = OptionValue(args, i);
        } else {
            throw TUsageError("search: unexpected argument '" + a + "'");
        }
    }
    if (pattern && area.empty()) {
        throw TUsageError("search: --pattern needs --area (for example --area A1:F6)");
    }
    if (!pattern && (!area.empty() || anywhere || !dontCare.empty())) {
        throw TUsageError("search: --area, --anywhere and --any belong to --pattern");
    }
    TSearchStart start = LoadSearchStart(file, hasMove, move);
    const int size = start.Board.Size;
    TSearchResult result;
    std::unique_ptr<TLibraryDb> db = OpenIndex(dbPath);
    try {
        if (pattern) {
            TPatternQuery query;
            query.Board = start.Board;
            const size_t colon = area.find(':');
            int x1 = 0;
            int y1 = 0;
            int x2 = 0;
            int y2 = 0;
            if (colon == std::string::npos || !FindPoint(start.Names, area.substr(0, colon), x1, y1) ||
                !FindPoint(start.Names, area.substr(colon + 1), x2, y2)) {
                throw TUsageError("search: not an area of a " + std::to_string(size) + " x " +
                                  std::to_string(size) + " board: '" + area + "' (use two corners, A1:F6)");
            }
            query.Area = TSearchArea{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            query.DontCare.assign(static_cast<size_t>(size * size), false);
            std::string name;
            for (size_t k = 0; k <= dontCare.size(); ++k) {
                if (k < dontCare.size() && dontCare[k] != ',') {
                    name += dontCare[k];
                    continue;
                }
                int x = 0;
                int y = 0;
                if (!name.empty() && !FindPoint(start.Names, name, x, y)) {
                    throw TUsageError("search: not a point of the board: '" + name + "'");
                }
                if (!name.empty()) {
                    query.DontCare[static_cast<size_t>(y * size + x)] = true;
                }
                name.clear();
            }
            query.Anchor = anywhere ? TPatternAnchor::Anywhere : DefaultAnchor(size, query.Area);
            query.SwapColors = swap;
            TGameStore store;
            result = SearchPattern(*db, store, query);
        } else {
            TPositionQuery query;
            query.Board = start.Board;
            query.SwapColors = swap;
            result = SearchPosition(*db, query);
        }
    } catch (const TLibraryError& e) {
        throw TToolFailure("cannot read the library index '" + db->Path() + "': " + e.what());
    }
    std::vector<std::int64_t> ids;
    for (const TSearchHit& hit : result.Hits) {
        ids.push_back(hit.Game);
    }
    std::map<std::int64_t, TLibraryRow> byId;
    for (TLibraryRow& r : FetchGames(*db, ids)) {
        byId[r.Id] = std::move(r);
    }
    std::vector<TLibraryRow> rows;
    std::vector<TSearchHit> hits;
    for (const TSearchHit& hit : result.Hits) {
        auto row = byId.find(hit.Game);
        if (row != byId.end()) {
            rows.push_back(row->second);
            hits.push_back(hit);
        }
    }
    result.Hits = hits;
    if (json) {
        std::string text = "{\"count\": " + std::to_string(rows.size()) +
                           ", \"searched\": " + std::to_string(result.Searched) + ", \"games\": [";
        for (size_t i = 0; i < rows.size() && i < result.Hits.size(); ++i) {
            const TSearchHit& hit = result.Hits[i];
            std::string game = GameJson(rows[i]);
            game.pop_back();
            text += (i == 0 ? "" : ", ") + game + ", \"move\": " + std::to_string(hit.Move) +
                    ", \"swapped\": " + (hit.Swapped ? "true" : "false") +
                    ", \"next\": " + JsonString(NameOf(start.Names, hit.NextPoint)) +
                    ", \"nextMove\": " + std::to_string(hit.NextPoint < 0 ? 0 : hit.NextMove) + "}";
        }
        text += "], \"continuations\": [";
        for (size_t i = 0; i < result.Continuations.size(); ++i) {
            const TContinuation& c = result.Continuations[i];
            text += std::string(i == 0 ? "" : ", ") + "{\"letter\": " + JsonString(std::string(1, c.Letter)) +
                    ", \"point\": " + JsonString(NameOf(start.Names, c.Point)) +
                    ", \"color\": " + JsonString(c.Color == 1 ? "B" : "W") +
                    ", \"count\": " + std::to_string(c.Count) +
                    ", \"blackWins\": " + std::to_string(c.BlackWins) +
                    ", \"whiteWins\": " + std::to_string(c.WhiteWins) + "}";
        }
        std::cout << text << "]}\n";
        return 0;
    }
    for (size_t i = 0; i < rows.size() && i < result.Hits.size(); ++i) {
        const TLibraryRow& r = rows[i];
        std::cout << r.Path << "\t" << result.Hits[i].Move << (result.Hits[i].Swapped ? " (colours swapped)" : "")
                  << "\t" << r.Black << " - " << r.White << "\t" << ShownResult(r) << "\n";
    }
    for (const TContinuation& c : result.Continuations) {
        const int decided = c.BlackWins + c.WhiteWins;
        std::cout << "next\t" << c.Letter << "\t" << NameOf(start.Names, c.Point) << "\t"
                  << (c.Color == 1 ? "Black" : "White") << "\t" << c.Count
                  << (c.Count == 1 ? " game" : " games") << "\tBlack won " << c.BlackWins;
        if (decided > 0) {
            std::cout << " of " << decided << " (" << (100 * c.BlackWins + decided / 2) / decided << "%)";
        }
        std::cout << "\n";
    }
    return 0;
}

bool BoardSearch(const std::vector<std::string>& args)
{
    return std::find(args.begin(), args.end(), "--position") != args.end() ||
           std::find(args.begin(), args.end(), "--pattern") != args.end();
}

int RunSearch(const std::vector<std::string>& args)
{
    if (BoardSearch(args)) {
        return RunBoardSearch(args);
    }
    std::string dbPath;
    TLibraryQuery query;
    bool json = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--player") {
            query.Player = OptionValue(args, i);
        } else if (a == "--text") {
            query.Text = OptionValue(args, i);
        } else if (a == "--from") {
            query.From = OptionValue(args, i);
        } else if (a == "--to") {
            query.To = OptionValue(args, i);
        } else if (a == "--json") {
            json = true;
        } else if (a == "--db") {
            dbPath = OptionValue(args, i);
        } else {
            throw TUsageError("search: unexpected argument '" + a + "'");
        }
    }
    std::string bound;
    for (const std::string* date : {&query.From, &query.To}) {
        if (!date->empty() && !LibraryDateBound(*date, false, bound)) {
            throw TUsageError("search: not a date: '" + *date +
                              "' (use YYYY, YYYY-MM or YYYY-MM-DD)");
        }
    }
    const TMessage problem = LibraryQueryProblem(query);
    if (!problem.Text.empty()) {
        throw TUsageError("search: " + problem.English());
    }
    std::unique_ptr<TLibraryDb> db = OpenIndex(dbPath);
    std::vector<TLibraryRow> rows;
    try {
        rows = FetchGames(*db, SearchGames(*db, query));
    } catch (const TLibraryError& e) {
        throw TToolFailure("cannot read the library index '" + db->Path() + "': " + e.what());
    }
    if (json) {
        std::string text = "{\"count\": " + std::to_string(rows.size()) + ", \"games\": [";
        for (size_t i = 0; i < rows.size(); ++i) {
            text += (i == 0 ? "" : ", ") + GameJson(rows[i]);
        }
        std::cout << text << "]}\n";
        return 0;
    }
    for (const TLibraryRow& r : rows) {
        std::cout << r.Path << "\t" << r.Date << "\t" << r.Black << " - " << r.White << "\t"
                  << ShownResult(r) << "\n";
    }
    return 0;
}

const TRegisterCommand indexCommand({"index", "index DIR... [--db FILE]", false, RunIndex});
const TRegisterCommand searchCommand(
    {"search",
     "search [--player NAME] [--text WORDS] [--from DATE] [--to DATE] [--json] [--db FILE]\n"
     "  vrktool search --position FILE [--move N] [--swap-colours] [--charset SET] [--json] [--db FILE]\n"
     "  vrktool search --pattern FILE [--move N] --area A1:F6 [--any POINT,...] [--anywhere] [--swap-colours] [--charset SET] [--json] [--db FILE]",
     false, RunSearch});

}  // namespace
