// vrktool: the record code of the editor for scripts. docs/vrktool.md is its contract, and
// `vrktool COMMAND --help` prints the command's part of it.
#include "tools/vrktool.h"

#include <QApplication>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sys/stat.h>

#include "base/FileWriter.h"
#include "base/Language.h"
#include "base/ProgramFolders.h"
#include "base/Ref.h"
#include "base/UsrUtils.h"
#include "base/Version.h"
#include "record/SgfDecode.h"
#include "record/VrkFiles.h"

// The text of docs/vrktool.md, built into the program.
extern const char VrktoolContract[];

namespace {

std::vector<TToolCommand>& Commands()
{
    static std::vector<TToolCommand> commands;
    return commands;
}

std::string& Charset()
{
    static std::string charset;
    return charset;
}

int& Game()
{
    static int game = 0;
    return game;
}

// The commands that show one game, which take "--game N".
bool ShowsOneGame(const std::string& name)
{
    return name == "dump" || name == "board" || name == "render" || name == "print";
}

// Takes "--game N" (or "--game=N") out of args into Game().
void TakeGameOption(std::vector<std::string>& args)
{
    for (size_t i = 1; i < args.size(); ++i) {
        std::string value;
        if (args[i] == "--game") {
            if (i + 1 >= args.size()) {
                throw TUsageError(args[0] + ": --game needs a number");
            }
            value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else if (args[i].rfind("--game=", 0) == 0) {
            value = args[i].substr(7);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            continue;
        }
        int game = 0;
        if (!TryStrToInt(value, game) || game < 1) {
            throw TUsageError(args[0] + ": --game counts the games of the file from 1, not '" +
                              value + "'");
        }
        Game() = game;
        --i;
    }
}

// The commands that read a record, which take "--charset SET".
bool ReadsRecords(const std::string& name)
{
    for (const char* reader :
         {"dump", "text", "convert", "board", "render", "print", "search", "review"}) {
        if (name == reader) {
            return true;
        }
    }
    return false;
}

// Takes "--charset SET" (or "--charset=SET") out of args into Charset().
void TakeCharsetOption(std::vector<std::string>& args)
{
    for (size_t i = 1; i < args.size(); ++i) {
        std::string set;
        if (args[i] == "--charset") {
            if (i + 1 >= args.size()) {
                throw TUsageError(args[0] + ": --charset needs a character set");
            }
            set = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else if (args[i].rfind("--charset=", 0) == 0) {
            set = args[i].substr(10);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            continue;
        }
        if (!IsKnownCharset(set)) {
            throw TUsageError(args[0] + ": unknown character set '" + set + "'");
        }
        Charset() = set;
        --i;
    }
}

// Qt's notes on the environment ("XDG_RUNTIME_DIR not set", font warnings) are not the
// tool's output: scripts get only the tool's own lines on stderr.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "vrktool: " << message.toStdString() << "\n";
    }
}

void PrintUsage(std::ostream& out)
{
    out << "usage: vrktool COMMAND [ARGS]\n\ncommands:\n";
    for (const TToolCommand& c : Commands()) {
        out << "  vrktool " << c.Usage << "\n";
    }
    out << "  vrktool --help\n  vrktool --version\n";
}

}  // namespace

std::string CommandHelp(const std::string& name)
{
    const std::string_view contract(VrktoolContract);
    const std::string heading = "\n## " + name + "\n";
    const size_t at = contract.find(heading);
    if (at == std::string_view::npos) {
        return std::string();
    }
    const size_t start = at + heading.size();
    size_t end = contract.find("\n## ", start);
    if (end == std::string_view::npos) {
        end = contract.size();
    }
    std::string_view body = contract.substr(start, end - start);
    while (!body.empty() && body.front() == '\n') {
        body.remove_prefix(1);
    }
    while (!body.empty() && body.back() == '\n') {
        body.remove_suffix(1);
    }
    return "vrktool " + name + "\n\n" + std::string(body) + "\n";
}

namespace {

// The command of that name; of two forms of one name, the one that accepts the arguments.
const TToolCommand* FindCommand(const std::string& name, const std::vector<std::string>& args)
{
    const TToolCommand* plain = nullptr;
    for (const TToolCommand& c : Commands()) {
        if (name != c.Name) {
            continue;
        }
        if (c.Accepts == nullptr) {
            plain = plain ? plain : &c;
        } else if (c.Accepts(args)) {
            return &c;
        }
    }
    return plain;
}

// Result and komi texts speak the editor's language: the variable Language when a script
// sets it to English or Japanese, else the editor's own rule (the choice in the settings,
// then the environment's locale) with the settings the folder rule finds for this program.
void SettleLanguage()
{
    const std::string given = GetEnvVar("Language");
    if (given == "English" || given == "Japanese") {
        return;
    }
    const TRefs refs(ProgramFoldersOf(RunningProgramFolder()));
    SetEnvVar("Language", ProgramSpeaksJapanese(refs) ? "Japanese" : "English");
}

}  // namespace

const std::string& ChosenCharset()
{
    return Charset();
}

int ChosenGame()
{
    return Game();
}

void RegisterCommand(const TToolCommand& command)
{
    Commands().push_back(command);
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void LoadForTool(const std::string& fileName, TVRKFile& record)
{
    // The reason is the system's own: a folder without search permission, a loop of links
    // or an over-long name is not a missing file.
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        throw TToolFailure("cannot read '" + fileName + "': " + std::strerror(errno));
    }
    try {
        if (!record.LoadRecord(fileName, ChosenCharset(), ChosenGame())) {
            throw TToolFailure("cannot read '" + fileName + "': No such file or directory");
        }
    } catch (const TRecordError& e) {
        throw TToolFailure(e.what());
    }
    for (const TMessage& w : record.LoadWarnings) {
        std::cerr << "vrktool: warning: " << w.English() << "\n";
    }
}

std::string JsonString(const std::string& utf8)
{
    std::string out;
    AppendJsonString(out, utf8);
    return out;
}

void AppendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    size_t plain = 0;  // the start of the bytes that need no escape
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const char* escape = nullptr;
        switch (c) {
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        default:
            if (c >= 0x20 && c != 0x7f) {
                continue;
            }
        }
        out.append(utf8, plain, i - plain);
        if (escape != nullptr) {
            out += escape;
        } else {
            out += Format("\\u%04x", c);
        }
        plain = i + 1;
    }
    out.append(utf8, plain, utf8.size() - plain);
    out += '"';
}

std::string JsonCp932(const std::string& cp932)
{
    return JsonString(Cp932ToUtf8(cp932));
}

void AppendJsonCp932(std::string& out, const std::string& cp932)
{
    AppendJsonString(out, Cp932ToUtf8(cp932));
}

std::string JsonNumber(double value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    for (int precision = 1; precision <= 17; ++precision) {
        std::string text = Format("%.*g", precision, value);
        if (std::strtod(text.c_str(), nullptr) == value) {
            return text;
        }
    }
    return Format("%.17g", value);
}

void WriteFileAtomically(const std::string& fileName, const std::string& bytes)
{
    try {
        WriteFileSafely(fileName, bytes);
    } catch (const TWriteError& e) {
        throw TToolFailure(e.what());
    }
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "vrktool: missing command (try vrktool --help)\n";
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "vrktool " << VrkVersion << "\n";
        return 0;
    }
    const bool help = std::find_if(args.begin() + 1, args.end(), [](const std::string& a) {
                          return a == "--help" || a == "-h";
                      }) != args.end();
    const bool known = std::any_of(Commands().begin(), Commands().end(),
                                   [&args](const TToolCommand& c) { return args[0] == c.Name; });
    if (help && known) {
        std::cout << CommandHelp(args[0]);
        return 0;
    }
    if (known && ReadsRecords(args[0])) {
        try {
            TakeCharsetOption(args);
            if (ShowsOneGame(args[0])) {
                TakeGameOption(args);
            }
        } catch (const TUsageError& e) {
            std::cerr << "vrktool: " << e.what() << "\n";
            return 2;
        }
    }
    const TToolCommand* command =
        FindCommand(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    if (command == nullptr) {
        std::cerr << "vrktool: unknown command '" << args[0] << "' (try vrktool --help)\n";
        return 2;
    }
    args.erase(args.begin());
    SettleLanguage();

    std::unique_ptr<QApplication> app;
    if (command->NeedsGui) {
        // Painting needs a Qt application; without a screen the offscreen platform serves.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
            std::getenv("WAYLAND_DISPLAY") == nullptr) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        qInstallMessageHandler(QuietQtMessages);
        app = std::make_unique<QApplication>(argc, argv);
    }
    try {
        return command->Run(args);
    } catch (const TUsageError& e) {
        std::cerr << "vrktool: " << e.what() << "\n";
        return 2;
    } catch (const TToolFailure& e) {
        std::cerr << "vrktool: " << e.what() << "\n";
        return 1;
    }
}
