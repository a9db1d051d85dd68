// vrktool convert --to sgf|vrk IN... -o DIR: many records converted on all cores into one
// folder; a folder given as input is read with its sub-folders, whose tree is made again
// under DIR. A bad input does not stop the others: every failure is one line on stderr at
// the end, in the order of the inputs, and the exit code is 1. An existing output file is
// kept (a failure) unless --force; an output that is one of the inputs (the same file, by
// any name or link) is never written. Nothing to convert is a failure too. On a terminal a
// progress bar runs on stderr.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/FileWriter.h"
#include "record/RecordFileRead.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/VrkFiles.h"
#include "tools/vrktool.h"

namespace fs = std::filesystem;

namespace {

const char* const Usage = "convert --to sgf|vrk IN... -o DIR [--force] [-j N] [--charset SET]";

struct TBatchOptions {
    bool ToSgf = false;
    std::vector<std::string> Inputs;
    std::string OutputFolder;
    bool Force = false;
    unsigned Jobs = 0;  // 0: one per core
};

bool IsRecordFile(const fs::path& path)
{
    return IsRecordFileName(path.string());
}

TBatchOptions ParseOptions(const std::vector<std::string>& args)
{
    TBatchOptions o;
    bool haveTo = false;
    auto value = [&args](size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) {
            throw TUsageError("missing value after " + args[i] + " (usage: vrktool " + Usage + ")");
        }
        return args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--to") {
            const std::string& to = value(i);
            if (to != "sgf" && to != "vrk") {
                throw TUsageError("--to takes sgf or vrk, not '" + to + "'");
            }
            o.ToSgf = to == "sgf";
            haveTo = true;
        } else if (a == "-o") {
            o.OutputFolder = value(i);
        } else if (a == "--force") {
            o.Force = true;
        } else if (a == "-j") {
            const std::string& n = value(i);
            char* end = nullptr;
            const long jobs = std::strtol(n.c_str(), &end, 10);
            if (n.empty() || *end != '\0' || jobs < 1 || jobs > 1024) {
                throw TUsageError("-j takes a number of jobs from 1 to 1024, not '" + n + "'");
            }
            o.Jobs = static_cast<unsigned>(jobs);
        } else if (a.size() > 1 && a[0] == '-') {
            throw TUsageError("unknown option '" + a + "' (usage: vrktool " + Usage + ")");
        } else {
            o.Inputs.push_back(a);
        }
    }
    if (!haveTo) {
        throw TUsageError(std::string("missing --to sgf|vrk (usage: vrktool ") + Usage + ")");
    }
    if (o.OutputFolder.empty()) {
        throw TUsageError(std::string("missing -o DIR (usage: vrktool ") + Usage + ")");
    }
    if (o.Inputs.empty()) {
        throw TUsageError(std::string("no input files (usage: vrktool ") + Usage + ")");
    }
    return o;
}

// One file to convert, and what became of it.
struct TJob {
    std::string Input;
    std::string Output;
    std::string Failure;  // empty: converted
};

// A file by device and inode: the same file whatever name or link leads to it.
using TFileId = std::pair<dev_t, ino_t>;

bool FileId(const std::string& path, TFileId& id)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    id = {st.st_dev, st.st_ino};
    return true;
}

// The record files under folder and its sub-folders (links to folders are not followed, so
// that a loop of links cannot trap the walk), and a failure for each folder that cannot be
// read.
void FindRecordFiles(const fs::path& folder, std::vector<std::string>& files,
                     std::vector<TJob>& failures)
{
    std::error_code ec;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (it->is_directory(entryEc) && !it->is_symlink(entryEc)) {
            folders.push_back(it->path());
        } else if (it->is_regular_file(entryEc) && IsRecordFile(it->path())) {
            files.push_back(it->path().string());
        }
    }
    if (ec) {
        TJob job;
        job.Input = folder.string();
        job.Failure = "cannot read '" + folder.string() + "': " + ec.message();
        failures.push_back(job);
        return;
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& sub : folders) {
        FindRecordFiles(sub, files, failures);
    }
}

// The inputs with every folder replaced by the record files in it and its sub-folders, in
// order. A file of a folder goes to the same place under the output folder as it has under
// the input folder.
std::vector<TJob> ExpandInputs(const TBatchOptions& o)
{
    std::vector<TJob> jobs;
    const std::string ext = o.ToSgf ? ".sgf" : ".vrk";
    auto add = [&](const std::string& input, const fs::path& under) {
        TJob job;
        job.Input = input;
        job.Output = (fs::path(o.OutputFolder) / under / fs::path(input).stem()).string() + ext;
        jobs.push_back(job);
    };
    for (const std::string& input : o.Inputs) {
        std::error_code ec;
        if (!fs::is_directory(input, ec)) {
            add(input, fs::path());
            continue;
        }
        std::vector<std::string> files;
        std::vector<TJob> failures;
        FindRecordFiles(input, files, failures);
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            fs::path under = fs::path(f).parent_path().lexically_relative(input);
            add(f, under == "." ? fs::path() : under);
        }
        jobs.insert(jobs.end(), failures.begin(), failures.end());
    }
    // Two inputs of one name would write one file: the first keeps it.
    std::map<std::string, std::string> owners;
    for (TJob& job : jobs) {
        if (!job.Failure.empty()) {
            continue;
        }
        auto [it, added] = owners.emplace(job.Output, job.Input);
        if (!added) {
            job.Failure = "not converting '" + job.Input + "': '" + it->second +
                          "' is converted to the same file '" + job.Output + "'";
        }
    }
    return jobs;
}

// An output that is already one of the inputs (by any name, or through a link, which the
// writer would follow) would replace that record by its conversion: such a job fails,
// whatever --force says. Outputs are new files, so the files there now are all that count.
void RefuseInputsAsOutputs(std::vector<TJob>& jobs)
{
    std::map<TFileId, std::string> inputs;
    for (const TJob& job : jobs) {
        TFileId id;
        // Inputs that are not converted themselves (two of one name) count too.
        if (FileId(job.Input, id)) {
            inputs.emplace(id, job.Input);
        }
    }
    for (TJob& job : jobs) {
        TFileId id;
        if (!job.Failure.empty() || !FileId(job.Output, id)) {
            continue;
        }
        const auto input = inputs.find(id);
        if (input == inputs.end()) {
            continue;
        }
        job.Failure = input->second == job.Input
                          ? "not converting '" + job.Input + "' into itself: the output '" +
                                job.Output + "' is the same file (an input is never overwritten)"
                          : "not converting '" + job.Input + "': the output '" + job.Output +
                                "' is the input '" + input->second +
                                "' (an input is never overwritten)";
    }
}

// Writes bytes to path through the programs' one writer (a complete new file renamed over
// the target). Without force an existing file is kept; the test comes just before the
// write, so a file that another program makes in that moment would be replaced.
void WriteOutput(const std::string& path, const std::string& bytes, bool force)
{
    std::error_code ec;
    if (!force && fs::exists(fs::symlink_status(path, ec))) {
        throw TToolFailure("not overwriting '" + path + "' (use --force)");
    }
    try {
        WriteFileSafely(path, bytes);
    } catch (const TWriteError& e) {
        throw TToolFailure(e.what());
    }
}

// An SGF file converted to native records: one per game, "name-1.vrk", "name-2.vrk", ...
// for a collection, "name.vrk" for a file of one game. A game that does not convert is
// reported; the others are written.
void ConvertGames(TJob& job, const TBatchOptions& o)
{
    std::vector<std::pair<int, std::string>> texts;
    std::string failures;
    int count = 0;
    try {
        ImportSgfGames(ReadRecordFile(job.Input), job.Input, ChosenCharset(),
                       [&](int number, TVRKFile* record, const TRecordError* error) {
                           ++count;
                           if (record != nullptr) {
                               texts.emplace_back(number, record->PlainText());
                           } else {
                               failures += (failures.empty() ? "" : "; ") + std::string(error->what());
                           }
                       });
    } catch (const TRecordError& e) {
        throw TToolFailure(e.what());
    }
    const bool collection = count > 1;
    const std::string stem = job.Output.substr(0, job.Output.size() - 4);  // without ".vrk"
    for (const auto& [number, text] : texts) {
        WriteOutput(collection ? stem + "-" + std::to_string(number) + ".vrk" : job.Output, text,
                    o.Force);
    }
    if (!failures.empty()) {
        throw TToolFailure(failures);
    }
}

void Convert(TJob& job, const TBatchOptions& o)
{
    std::error_code ec;
    const bool games = !o.ToSgf && IsSgfFileName(job.Input);
    if (!games && !o.Force && fs::exists(fs::symlink_status(job.Output, ec))) {
        job.Failure = "not overwriting '" + job.Output + "' (use --force)";
        return;
    }
    try {
        const fs::path folder = fs::path(job.Output).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) {
                throw TToolFailure("cannot write into '" + folder.string() + "': " + ec.message());
            }
        }
        if (!fs::is_regular_file(job.Input, ec)) {
            throw TToolFailure(
                "cannot read '" + job.Input + "': " +
                (fs::exists(job.Input, ec) ? "Not a regular file" : "No such file or directory"));
        }
        if (games) {
            ConvertGames(job, o);
            return;
        }
        TVRKFile record;
        try {
            if (!record.LoadRecord(job.Input, ChosenCharset())) {
                throw TToolFailure("cannot read '" + job.Input + "': No such file or directory");
            }
        } catch (const TRecordError& e) {
            throw TToolFailure(e.what());
        }
        WriteOutput(job.Output, o.ToSgf ? ExportSgf(record) : record.PlainText(), o.Force);
    } catch (const TToolFailure& e) {
        job.Failure = e.what();
    } catch (const std::exception& e) {
        job.Failure = "cannot convert '" + job.Input + "': " + e.what();
    }
}

// "[#######.......]  70/100" on one line of the terminal, redrawn in place.
void DrawProgress(size_t done, size_t total)
{
    constexpr size_t Width = 40;
    const size_t filled = total == 0 ? Width : done * Width / total;
    std::string bar(filled, '#');
    bar.append(Width - filled, '.');
    std::fprintf(stderr, "\r[%s] %zu/%zu", bar.c_str(), done, total);
    std::fflush(stderr);
}

int RunBatchConvert(const std::vector<std::string>& args)
{
    const TBatchOptions options = ParseOptions(args);
    std::vector<TJob> jobs = ExpandInputs(options);
    if (jobs.empty()) {
        throw TToolFailure("nothing to convert: no record file (.vrk, .vrj, .sgf, .mgt, .gib, .ngf, "
                           ".ugf, .ugi) in the inputs or their sub-folders");
    }
    std::error_code ec;
    fs::create_directories(options.OutputFolder, ec);
    if (!fs::is_directory(options.OutputFolder, ec)) {
        throw TToolFailure("cannot write into '" + options.OutputFolder +
                           "': " + (ec ? ec.message() : std::string("Not a directory")));
    }
    RefuseInputsAsOutputs(jobs);

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers =
        static_cast<unsigned>(std::min<size_t>(options.Jobs ? options.Jobs : cores, jobs.size()));
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                if (jobs[i].Failure.empty()) {
                    Convert(jobs[i], options);
                }
                ++done;
            }
        });
    }

    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    if (terminal) {
        while (done.load() < jobs.size()) {
            DrawProgress(done.load(), jobs.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    for (std::thread& t : threads) {
        t.join();
    }
    size_t failed = 0;
    for (const TJob& job : jobs) {
        failed += job.Failure.empty() ? 0 : 1;
    }
    if (terminal) {
        DrawProgress(jobs.size(), jobs.size());
        std::fprintf(stderr, "  %zu converted, %zu failed\n", jobs.size() - failed, failed);
    }
    for (const TJob& job : jobs) {
        if (!job.Failure.empty()) {
            std::cerr << "vrktool: " << job.Failure << "\n";
        }
    }
    if (failed == jobs.size()) {
        std::cerr << "vrktool: nothing was converted\n";
    }
    return failed == 0 ? 0 : 1;
}

bool IsBatchConvert(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--to" || a == "-o" || a == "--force" || a == "-j";
    });
}

const TRegisterCommand batchCommand(
    {"convert", Usage, false, RunBatchConvert, IsBatchConvert});

}  // namespace
