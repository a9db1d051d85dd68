// The library commands of vrktool: index (folders into the library's index) and search
// (games of the index by player, words and dates), over the same index as the editor's.
#include <unistd.h>

#include <filesystem>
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

int RunSearch(const std::vector<std::string>& args)
{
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
     "search [--player NAME] [--text WORDS] [--from DATE] [--to DATE] [--json] [--db FILE]", false,
     RunSearch});

}  // namespace
