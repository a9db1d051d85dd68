#pragma once
// An engine's command line split into a program and its arguments the way a shell splits
// words, without anything else a shell does: no variables, no wildcards, no pipes, no
// redirection. The words go to the program exactly as split.

#include <stdexcept>
#include <string>
#include <vector>

// A command line that cannot be split: an unclosed quote, or no word at all.
class TCommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Words separated by blanks (space, tab, line breaks). Single quotes keep everything up to
// the next single quote; double quotes keep everything but a backslash before ", \ or $
// (which is dropped); outside quotes a backslash keeps the next character. Throws
// TCommandLineError on an unclosed quote, a backslash at the end, or no word.
std::vector<std::string> SplitCommandLine(const std::string& line);

// The words joined back into one line that SplitCommandLine splits into the same words
// (quoted where needed), for messages and settings.
std::string JoinCommandLine(const std::vector<std::string>& words);

// The full path of an installed program: the first executable file of that name in PATH, or
// in the games folders that Debian keeps outside a root user's PATH (/usr/games,
// /usr/local/games). Empty when there is none.
std::string FindProgram(const std::string& name);

// The command line of GNU Go as the engine that works without setting up ("gnugo --mode gtp
// --level 1" with gnugo's full path), or empty when it is not installed.
std::string DefaultEngineCommand();
