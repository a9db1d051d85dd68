// vrktool review FILE: the game's positions scored by a GTP engine (GNU Go unless --engine
// names another), the reviewed record written with -o, the mistakes printed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "base/UsrUtils.h"
#include "gtp/CommandLine.h"
#include "record/SgfExport.h"
#include "record/VrkFiles.h"
#include "review/Review.h"
#include "review/ReviewRun.h"
#include "tools/vrktool.h"

namespace {

const char* const Usage =
    "review FILE [--engine \"CMD\"] [--name NAME] [--jobs N] [--from M] [--to M] "
    "[--threshold P] [-o OUT] [--json] [--charset SET]";

struct TReviewOptions {
    std::string Input;
    std::string Output;
    std::string Engine;
    std::string Name;
    int Jobs = 0;
    int From = 0;
    int To = -1;
    double Threshold = 5;
    bool Json = false;
};

int Integer(const std::string& option, const std::string& text, int low, int high)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < low || n > high) {
        throw TUsageError(option + " takes a number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not '" + text + "'");
    }
    return static_cast<int>(n);
}

TReviewOptions ParseOptions(const std::vector<std::string>& args)
{
    TReviewOptions o;
    auto value = [&args](size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) {
            throw TUsageError("missing value after " + args[i] + " (usage: vrktool " + Usage + ")");
        }
        return args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--engine") {
            o.Engine = value(i);
        } else if (a == "--name") {
            o.Name = value(i);
        } else if (a == "--jobs" || a == "-j") {
            o.Jobs = Integer(a, value(i), 1, 64);
        } else if (a == "--from") {
            o.From = Integer(a, value(i), 0, 1000000);
        } else if (a == "--to") {
            o.To = Integer(a, value(i), 0, 1000000);
        } else if (a == "--threshold") {
            const std::string& t = value(i);
            o.Threshold = StrToFloatAny(t, -1);
            if (o.Threshold <= 0) {
                throw TUsageError("--threshold takes a number of points above 0, not '" + t + "'");
            }
        } else if (a == "-o") {
            o.Output = value(i);
        } else if (a == "--json") {
            o.Json = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw TUsageError("unknown option '" + a + "' (usage: vrktool " + Usage + ")");
        } else if (o.Input.empty()) {
            o.Input = a;
        } else {
            throw TUsageError("more than one FILE (usage: vrktool " + std::string(Usage) + ")");
        }
    }
    if (o.Input.empty()) {
        throw TUsageError(std::string("missing FILE (usage: vrktool ") + Usage + ")");
    }
    if (o.To >= 0 && o.To < o.From) {
        throw TUsageError("--to " + std::to_string(o.To) + " is before --from " +
                          std::to_string(o.From));
    }
    return o;
}

std::string Clock(long seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

std::string Points(double value)
{
    return Format("%.1f", value);
}

int RunReview(const std::vector<std::string>& args)
{
    TReviewOptions o = ParseOptions(args);
    TVRKFile record;
    LoadForTool(o.Input, record);

    TReviewSettings settings;
    if (o.Engine.empty()) {
        settings.CommandLine = DefaultEngineCommand();
        if (settings.CommandLine.empty()) {
            throw TToolFailure("GNU Go (gnugo) is not installed; name an engine with --engine");
        }
        settings.EngineName = o.Name.empty() ? "GNU Go" : o.Name;
    } else {
        settings.CommandLine = o.Engine;
        std::string program;
        try {
            program = SplitCommandLine(o.Engine).front();
        } catch (const TCommandLineError& e) {
            throw TUsageError(std::string("--engine: ") + e.what());
        }
        settings.EngineName = o.Name.empty() ? program.substr(program.rfind('/') + 1) : o.Name;
    }
    settings.Jobs = o.Jobs;
    settings.From = o.From;
    settings.To = o.To;

    // A review by the same engine goes on from what the record holds; another engine's
    // review is replaced.
    TReview review = ReadReview(record);
    const std::string engineName = Utf8ToCp932(settings.EngineName);
    if (review.Engine != engineName) {
        review = TReview();
    }
    review.Engine = engineName;

    TReviewRun run(record, settings);
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    const auto start = std::chrono::steady_clock::now();
    int done = 0;
    run.Run([&](int k, const TReviewPosition& p) {
        if (static_cast<int>(review.Positions.size()) <= k) {
            review.Positions.resize(static_cast<size_t>(k) + 1);
        }
        review.Positions[static_cast<size_t>(k)] = p;
        ++done;
        if (terminal) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const long left = static_cast<long>(elapsed / done * (run.PositionCount() - done) + 0.5);
            std::fprintf(stderr, "\rreviewing: %d/%d positions, %s left ", done,
                         run.PositionCount(), Clock(left).c_str());
            std::fflush(stderr);
        }
    });
    if (terminal) {
        std::fprintf(stderr, "\n");
    }
    for (const std::string& error : run.Errors()) {
        std::fprintf(stderr, "vrktool: %s\n", error.c_str());
    }
    if (done == 0) {
        return 1;
    }
    MarkStale(review, record);
    WriteReview(record, review);

    if (!o.Output.empty()) {
        if (IsSgfFileName(o.Output)) {
            WriteFileAtomically(o.Output, ExportSgf(record));
        } else {
            try {
                record.SaveRecord(o.Output);
            } catch (const TRecordError& e) {
                throw TToolFailure(e.what());
            }
        }
    }

    const std::vector<TMistake> mistakes = FindMistakes(review, record.Moves, o.Threshold);
    std::string out;
    if (o.Json) {
        out += "{\"engine\": ";
        AppendJsonString(out, settings.EngineName);
        out += ", \"positions\": " + std::to_string(run.PositionCount());
        out += ", \"reviewed\": " + std::to_string(done);
        out += ", \"scores\": [";
        bool first = true;
        for (int k = run.FirstPosition(); k <= run.LastPosition(); ++k) {
            if (!review.Usable(k)) {
                continue;
            }
            const TReviewPosition& p = review.Positions[static_cast<size_t>(k)];
            out += std::string(first ? "" : ", ") + "{\"move\": " + std::to_string(k) +
                   ", \"score\": " + JsonNumber(p.Score) + ", \"best\": ";
            AppendJsonString(out, p.Best.empty() ? std::string() : p.Best.front().Vertex);
            out += "}";
            first = false;
        }
        out += "], \"mistakes\": [";
        for (size_t i = 0; i < mistakes.size(); ++i) {
            const TMistake& m = mistakes[i];
            out += std::string(i == 0 ? "" : ", ") + "{\"move\": " + std::to_string(m.Moveno) +
                   ", \"color\": \"" + (m.Color == 1 ? "B" : "W") + "\", \"played\": ";
            AppendJsonString(out, m.Played);
            out += ", \"loss\": " + JsonNumber(m.Loss) + ", \"engine\": ";
            AppendJsonString(out, m.Engine);
            out += "}";
        }
        out += "]}\n";
    } else {
        for (const TMistake& m : mistakes) {
            out += "move " + std::to_string(m.Moveno) + "\t" + (m.Color == 1 ? "B " : "W ") +
                   m.Played + "\tloses " + Points(m.Loss) + "\tengine: " +
                   (m.Engine.empty() ? "-" : m.Engine) + "\n";
        }
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

const TRegisterCommand reviewCommand({"review", Usage, false, RunReview});

}  // namespace
