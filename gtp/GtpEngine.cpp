#include "gtp/GtpEngine.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gtp/CommandLine.h"

extern char** environ;

namespace {

// Standard error is kept up to this many bytes (the newest) and shown as this many lines.
constexpr size_t ErrorKeepBytes = 8192;
constexpr int ErrorTailLines = 8;

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Seconds(int ms)
{
    if (ms % 1000 == 0) {
        return std::to_string(ms / 1000) + " s";
    }
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
}

void CloseFd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// The command as messages quote it: its first line, shortened.
std::string Quoted(const std::string& command)
{
    std::string s = command.substr(0, command.find('\n'));
    if (s.size() > 60) {
        s = s.substr(0, 57) + "...";
    }
    return "\"" + s + "\"";
}

}  // namespace

TGtpEngine::TGtpEngine(const std::string& name, const std::string& commandLine, int startMs,
                       const std::function<void(TGtpEngine&)>& starting)
    : name_(name)
{
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw TGtpError(TGtpFailure::NotStarted,
                        name_ + " could not be started: " + std::strerror(errno));
    }
    try {
        if (starting) {
            starting(*this);
        }
        Start(commandLine, startMs);
    } catch (...) {
        Stop(false);
        CloseFd(wake_[0]);
        CloseFd(wake_[1]);
        throw;
    }
}

TGtpEngine::~TGtpEngine()
{
    Stop(true);
    CloseFd(wake_[0]);
    CloseFd(wake_[1]);
}

void TGtpEngine::Start(const std::string& commandLine, int startMs)
{
    std::vector<std::string> words;
    try {
        words = SplitCommandLine(commandLine);
    } catch (const TCommandLineError& e) {
        throw TGtpError(TGtpFailure::BadCommandLine, name_ + ": " + e.what());
    }
    int inPair[2];
    int outPipe[2];
    int errPipe[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inPair) != 0) {
        throw TGtpError(TGtpFailure::NotStarted,
                        name_ + " could not be started: " + std::strerror(errno));
    }
    in_ = inPair[0];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        close(inPair[1]);
        throw TGtpError(TGtpFailure::NotStarted,
                        name_ + " could not be started: " + std::strerror(errno));
    }
    out_ = outPipe[0];
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(inPair[1]);
        close(outPipe[1]);
        throw TGtpError(TGtpFailure::NotStarted,
                        name_ + " could not be started: " + std::strerror(errno));
    }
    err_ = errPipe[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPair[1], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that ending the engine ends what it started (a script's
    // children too); default signal handling, so that SIGPIPE and SIGTERM work as usual.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(inPair[1]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        std::string reason = rc == ENOENT ? "the program " + words[0] + " was not found"
                                          : words[0] + ": " + std::strerror(rc);
        throw TGtpError(TGtpFailure::NotStarted, name_ + " could not be started: " + reason);
    }
    pid_ = pid;
    fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
    fcntl(err_, F_SETFL, fcntl(err_, F_GETFL) | O_NONBLOCK);

    starting_ = true;
    std::string list = Send("list_commands", startMs);
    starting_ = false;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        std::string word = list.substr(start, end - start);
        while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) {
            word.pop_back();
        }
        if (!word.empty()) {
            commands_.insert(word);
        }
        start = end + 1;
    }
}

void TGtpEngine::WriteLine(const std::string& line)
{
    std::string data = line + "\n";
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = send(in_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail(TGtpFailure::Exited, starting_ ? "exited at once" : "stopped reading its commands");
        }
        done += static_cast<size_t>(n);
    }
}

void TGtpEngine::TakeError(const char* data, size_t size)
{
    errBuffer_.append(data, size);
    if (errBuffer_.size() > ErrorKeepBytes) {
        errBuffer_.erase(0, errBuffer_.size() - ErrorKeepBytes);
    }
}

void TGtpEngine::DrainError(int waitMs)
{
    long long deadline = NowMs() + waitMs;
    while (err_ >= 0) {
        char buffer[4096];
        ssize_t n = read(err_, buffer, sizeof buffer);
        if (n > 0) {
            TakeError(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) {
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        long long left = deadline - NowMs();
        if (errno != EAGAIN || left <= 0) {
            return;
        }
        pollfd p{err_, POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}

std::string TGtpEngine::ErrorTail() const
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < errBuffer_.size()) {
        size_t end = errBuffer_.find('\n', start);
        if (end == std::string::npos) {
            end = errBuffer_.size();
        }
        std::string line = errBuffer_.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    std::string tail;
    size_t first = lines.size() > ErrorTailLines ? lines.size() - ErrorTailLines : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        tail += (tail.empty() ? "" : "\n") + lines[i];
    }
    return tail;
}

std::string TGtpEngine::Stop(bool polite)
{
    if (pid_ > 0) {
        if (polite && in_ >= 0) {
            send(in_, "quit\n", 5, MSG_NOSIGNAL);
        }
        CloseFd(in_);
        int status = 0;
        pid_t done = 0;
        // A polite end gives the engine a moment to leave by itself.
        for (int i = 0; i < (polite ? 50 : 0) && done == 0; ++i) {
            done = waitpid(pid_, &status, WNOHANG);
            if (done == 0) {
                usleep(10000);
            }
        }
        if (done == 0) {
            done = waitpid(pid_, &status, WNOHANG);
        }
        if (done == 0) {
            kill(-pid_, SIGTERM);
            for (int i = 0; i < 20 && done == 0; ++i) {
                usleep(5000);
                done = waitpid(pid_, &status, WNOHANG);
            }
        }
        if (done == 0) {
            kill(-pid_, SIGKILL);
            done = waitpid(pid_, &status, 0);
        } else {
            // The engine is gone; whatever it started goes with it.
            kill(-pid_, SIGKILL);
        }
        if (done == pid_ && exitText_.empty()) {
            if (WIFEXITED(status)) {
                exitText_ = "exit status " + std::to_string(WEXITSTATUS(status));
            } else if (WIFSIGNALED(status)) {
                exitText_ = std::string("signal ") + strsignal(WTERMSIG(status));
            }
        }
        pid_ = -1;
    }
    DrainError(0);
    CloseFd(in_);
    CloseFd(out_);
    CloseFd(err_);
    return exitText_;
}

void TGtpEngine::Fail(TGtpFailure kind, const std::string& what)
{
    if (kind == TGtpFailure::Exited) {
        // Let the engine finish its last words on standard error and be reaped.
        DrainError(300);
        for (int i = 0; i < 30 && pid_ > 0; ++i) {
            int status = 0;
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                exitText_ = WIFEXITED(status)
                                ? "exit status " + std::to_string(WEXITSTATUS(status))
                                : std::string("signal ") + strsignal(WTERMSIG(status));
                kill(-pid_, SIGKILL);
                pid_ = -1;
                break;
            }
            usleep(10000);
        }
    }
    std::string how = Stop(false);
    std::string message = name_ + " " + what;
    if (kind == TGtpFailure::Exited && !how.empty()) {
        message += " (" + how + ")";
    }
    message += ".";
    std::string tail = ErrorTail();
    if (!tail.empty()) {
        message += "\nIts last messages:\n" + tail;
    }
    throw TGtpError(kind, message);
}

std::string TGtpEngine::ReadLine(long long deadlineMs, const std::string& what)
{
    std::string line;
    if (!TryReadLine(deadlineMs, what, line)) {
        Fail(TGtpFailure::TimedOut, "did not answer " + what + " within " + Seconds(limitMs_));
    }
    return line;
}

bool TGtpEngine::TryReadLine(long long deadlineMs, const std::string& what, std::string& line)
{
    for (;;) {
        size_t end = outBuffer_.find('\n');
        if (end != std::string::npos) {
            line = outBuffer_.substr(0, end);
            outBuffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        if (interrupted_) {
            Fail(TGtpFailure::Cancelled, "was stopped during " + what);
        }
        long long left = deadlineMs - NowMs();
        if (left <= 0) {
            return false;
        }
        pollfd fds[3] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        int n = poll(fds, 3, static_cast<int>(left > 1000000 ? 1000000 : left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(TGtpFailure::Exited, "could not be read: " + std::string(std::strerror(errno)));
        }
        if (fds[1].revents != 0) {
            char buffer[4096];
            ssize_t got = read(err_, buffer, sizeof buffer);
            if (got > 0) {
                TakeError(buffer, static_cast<size_t>(got));
            } else if (got == 0) {
                CloseFd(err_);
            }
        }
        if (fds[0].revents != 0) {
            char buffer[8192];
            ssize_t got = read(out_, buffer, sizeof buffer);
            if (got > 0) {
                outBuffer_.append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                Fail(TGtpFailure::Exited,
                     starting_ ? "exited at once" : "exited during " + what);
            }
        }
    }
}

std::string TGtpEngine::ReadAnswer(long long deadlineMs, const std::string& what)
{
    std::string line;
    do {
        line = ReadLine(deadlineMs, what);
    } while (line.find_first_not_of(" \t") == std::string::npos);
    // "=", or "=" with a command number, then the text.
    char mark = line[0];
    size_t text = 1;
    while (text < line.size() && line[text] >= '0' && line[text] <= '9') {
        ++text;
    }
    if ((mark != '=' && mark != '?')) {
        Fail(TGtpFailure::Exited, "answered " + what + " with something other than GTP: \"" +
                                      line.substr(0, 80) + "\"");
    }
    if (text < line.size() && line[text] == ' ') {
        ++text;
    }
    std::string answer = line.substr(text);
    for (;;) {
        std::string more = ReadLine(deadlineMs, what);
        if (more.empty()) {
            break;
        }
        answer += "\n" + more;
    }
    if (mark == '?') {
        std::string reason = answer.empty() ? "" : ": " + answer;
        if (starting_) {
            Fail(TGtpFailure::Refused, "refused " + what + reason + " (is it a GTP engine?)");
        }
        throw TGtpError(TGtpFailure::Refused, name_ + " refused " + what + reason);
    }
    return answer;
}

std::string TGtpEngine::Send(const std::string& command, int timeoutMs)
{
    std::string what = Quoted(command);
    if (pid_ <= 0) {
        throw TGtpError(TGtpFailure::Exited,
                        name_ + " is no longer running; " + what + " was not sent.");
    }
    limitMs_ = timeoutMs;
    long long deadline = NowMs() + timeoutMs;
    WriteLine(command);
    return ReadAnswer(deadline, what);
}

void TGtpEngine::Stream(const std::string& command, int durationMs, int timeoutMs,
                        const std::function<bool(const std::string&)>& onLine)
{
    std::string what = Quoted(command);
    if (pid_ <= 0) {
        throw TGtpError(TGtpFailure::Exited,
                        name_ + " is no longer running; " + what + " was not sent.");
    }
    limitMs_ = timeoutMs;
    WriteLine(command);
    long long start = NowMs();
    long long stopAt = start + durationMs;
    std::string first;
    do {
        first = ReadLine(start + timeoutMs, what);
    } while (first.empty());
    if (first[0] == '?') {
        std::string reason = first.size() > 2 ? ": " + first.substr(2) : "";
        while (!ReadLine(start + timeoutMs, what).empty()) {
        }
        throw TGtpError(TGtpFailure::Refused, name_ + " refused " + what + reason);
    }
    bool ended = false;  // the engine ended the stream by itself (an empty line)
    bool wanted = true;
    size_t text = first.find_first_not_of("=0123456789 ");
    for (std::string rest = text == std::string::npos ? std::string() : first.substr(text);;) {
        if (!rest.empty() && wanted) {
            wanted = onLine(rest);
        }
        if (!wanted || NowMs() >= stopAt) {
            break;
        }
        // Lines come every interval; wait for the next until the stream's time is up.
        if (!TryReadLine(stopAt, what, rest)) {
            break;
        }
        if (rest.empty()) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        // Any command stops the stream; its end is an empty line, then the command's answer.
        WriteLine("protocol_version");
        long long deadline = NowMs() + timeoutMs;
        while (!ReadLine(deadline, what).empty()) {
        }
        ReadAnswer(deadline, "\"protocol_version\"");
    }
}

void TGtpEngine::Interrupt()
{
    interrupted_ = true;
    if (wake_[1] >= 0) {
        char c = 1;
        ssize_t ignored = write(wake_[1], &c, 1);
        (void)ignored;
    }
}
