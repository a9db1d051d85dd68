#pragma once
// The frame of vrktool: its commands register themselves here, each in its own file, and
// share the loading of a record, the errors and the JSON text helpers.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TVRKFile;

// A wrong command line: one line on stderr, exit code 2.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or written: one line on stderr, exit code 1.
class TToolFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TToolCommand {
    const char* Name;
    const char* Usage;  // one line, such as "dump FILE"
    bool NeedsGui;      // paints: the tool starts a Qt application first
    // Gets the arguments after the command name; returns the exit code.
    int (*Run)(const std::vector<std::string>& args);
    // For a second form of a command name (convert IN OUT and the batch convert): whether
    // these arguments are meant for this form. nullptr: any arguments.
    bool (*Accepts)(const std::vector<std::string>& args) = nullptr;
};

// The command's section of the command-line contract (docs/vrktool.md), headed
// "vrktool NAME"; empty when the contract has no section of that name.
std::string CommandHelp(const std::string& name);

// Adds a command to the table; used through a static TRegisterCommand in each file.
void RegisterCommand(const TToolCommand& command);

struct TRegisterCommand {
    explicit TRegisterCommand(const TToolCommand& command) { RegisterCommand(command); }
};

// The character set given with "--charset SET" (every command that reads a record takes
// it, as the editor's Reopen with Encoding), or an empty text.
const std::string& ChosenCharset();

// The game of a collection given with "--game N" (dump, board, render and print take it),
// from 1; 0 when none was given (the first game of Go).
int ChosenGame();

// Loads a record exactly as the editor opens it, in ChosenCharset() when one was given,
// the game ChosenGame() of a collection. Throws TToolFailure naming the file and
// the reason when it does not exist or cannot be read. Import warnings go to stderr.
void LoadForTool(const std::string& fileName, TVRKFile& record);

// True when both paths name one existing file (the same device and inode: through links,
// hard links and other spellings of a name too).
bool SameFile(const std::string& a, const std::string& b);

// A JSON string literal (quotes included) of a UTF-8 text.
std::string JsonString(const std::string& utf8);
// JsonString appended to out: the way to write many values without a string for each.
void AppendJsonString(std::string& out, std::string_view utf8);
// A JSON string literal of a CP932 text; undecodable bytes become U+FFFD.
std::string JsonCp932(const std::string& cp932);
void AppendJsonCp932(std::string& out, const std::string& cp932);
// A JSON number of a real: the shortest form that reads back as the same value.
std::string JsonNumber(double value);

// Writes bytes to fileName with WriteFileSafely (base/FileWriter): the old file or the whole
// new one, never a partial file. Throws TToolFailure with the writer's message.
void WriteFileAtomically(const std::string& fileName, const std::string& bytes);

// The coordinate system that names points in board, render and print: the one chosen in the
// editor (its settings file), or the value of "--coordinate-system western|top-down".
enum class TCoordinateSystem;
// Takes "--coordinate-system VALUE" at args[i] (i moves to the value); false, with i
// unchanged, when args[i] is another argument. A value other than the two is a usage error.
bool TakeCoordinateSystemOption(const std::vector<std::string>& args, size_t& i,
                                TCoordinateSystem& system);
// The choice kept in the editor's settings file; Western when there is none.
TCoordinateSystem EditorCoordinateSystem();
