#pragma once
// A Go engine spoken to over the Go Text Protocol: a child process started without a shell,
// fed commands on its standard input and read on its standard output, with a time limit on
// every answer. Its standard error is kept (the last lines) to explain a failure. The calls
// block; a program with a window makes them from a thread of their own.

#include <atomic>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

// Why talking to the engine failed. After any kind but Refused the engine is gone: the
// process was ended and every later command fails at once.
enum class TGtpFailure {
    NotStarted,  // the program was not found or could not be run
    Exited,      // the engine ended (at once, or during a command)
    Refused,     // the engine answered "?" (the engine stays usable)
    TimedOut,    // no answer within the time limit; the engine was ended
    Cancelled,   // Interrupt was called during the command; the engine was ended
    BadCommandLine,
};

// The message names the engine, says what went wrong and ends with the last lines of its
// standard error, ready to be shown to the user (UTF-8).
class TGtpError : public std::runtime_error {
public:
    TGtpError(TGtpFailure kind, const std::string& message)
        : std::runtime_error(message), Kind(kind)
    {
    }
    TGtpFailure Kind;
};

class TGtpEngine {
public:
    // Starts commandLine (split as SplitCommandLine splits it; the program is looked up in
    // PATH) and asks list_commands, within startMs. name is what messages call the engine.
    // Throws TGtpError when it does not start, exits, refuses or does not answer.
    // starting, when given, is called with the engine before it is started, so that another
    // thread may Interrupt the start (until the constructor returns or throws).
    TGtpEngine(const std::string& name, const std::string& commandLine, int startMs = 20000,
               const std::function<void(TGtpEngine&)>& starting = {});
    // Says quit and waits a moment, then ends the engine (and anything it started).
    ~TGtpEngine();
    TGtpEngine(const TGtpEngine&) = delete;
    TGtpEngine& operator=(const TGtpEngine&) = delete;

    // Sends one command line and returns the answer's text (after "= ", lines joined by
    // "\n", no trailing blank line). Throws TGtpError; on Refused the message includes the
    // engine's own reason.
    std::string Send(const std::string& command, int timeoutMs);
    // The command is one of those list_commands named.
    bool Supports(const std::string& command) const { return commands_.count(command) > 0; }
    // For analysis commands that answer with a stream of lines (lz-analyze, kata-analyze):
    // sends command, hands every line after the "=" to onLine for durationMs (or until
    // onLine returns false), then stops the stream with another command and reads both
    // answers to their ends within timeoutMs.
    void Stream(const std::string& command, int durationMs, int timeoutMs,
                const std::function<bool(const std::string&)>& onLine);

    // Makes a command running in another thread fail soon with Cancelled; the engine is then
    // ended. Safe to call from any thread, any number of times.
    void Interrupt();

    const std::string& Name() const { return name_; }
    bool Alive() const { return pid_ > 0; }
    // The last lines the engine wrote to its standard error, joined by "\n".
    std::string ErrorTail() const;

private:
    void Start(const std::string& commandLine, int startMs);
    void WriteLine(const std::string& line);
    // The next line of standard output (without its line end) before the deadline, reading
    // standard error meanwhile. Throws TGtpError (the engine is ended first) when the
    // engine exits, the deadline passes or Interrupt was called.
    std::string ReadLine(long long deadlineMs, const std::string& what);
    // ReadLine that returns false at the deadline and leaves the engine running.
    bool TryReadLine(long long deadlineMs, const std::string& what, std::string& line);
    // Reads an answer: skips blank lines before it, returns its text or throws on "?".
    std::string ReadAnswer(long long deadlineMs, const std::string& what);
    void DrainError(int waitMs);
    void TakeError(const char* data, size_t size);
    // Ends the process group, reaps the child and closes the pipes; returns a text such as
    // "exit status 1" describing how it ended.
    std::string Stop(bool polite);
    [[noreturn]] void Fail(TGtpFailure kind, const std::string& what);

    std::string name_;
    pid_t pid_ = -1;
    int in_ = -1;   // the engine's standard input (a socket, so a dead reader raises no signal)
    int out_ = -1;  // its standard output
    int err_ = -1;  // its standard error
    int wake_[2] = {-1, -1};  // Interrupt writes here
    std::atomic<bool> interrupted_{false};
    bool starting_ = false;
    int limitMs_ = 0;  // the time limit of the command being read, for messages
    std::string outBuffer_;
    std::string errBuffer_;  // the latest part of standard error, at most a few kilobytes
    std::string exitText_;
    std::set<std::string> commands_;
};
