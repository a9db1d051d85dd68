#include "record/RecordFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "record/VrkFiles.h"

namespace {

// The reason is the system's own text, or one of the kinds below.
[[noreturn]] void Fail(const std::string& fileName, const std::string& reason)
{
    throw TRecordError(
        TMessage(VRK_MESSAGE("Messages", "cannot read '%1': %2"), {fileName, reason}));
}

[[noreturn]] void FailWithErrno(const std::string& fileName, int error)
{
    Fail(fileName, std::strerror(error != 0 ? error : EIO));
}

// Why a file of this kind is not read; empty for a regular file.
std::string KindProblem(mode_t mode)
{
    if (S_ISREG(mode)) {
        return std::string();
    }
    if (S_ISDIR(mode)) {
        return std::strerror(EISDIR);
    }
    const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a special file";
    return std::string("not a regular file (it is ") + kind + ")";
}

[[noreturn]] void FailTooLarge(const std::string& fileName)
{
    throw TRecordError(TMessage(
        VRK_MESSAGE("Messages",
                    "cannot read '%1': the file is larger than 1 GB, the limit for a record"),
        {fileName}));
}

// Closes the descriptor when it goes out of scope.
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string ReadRecordFile(const std::string& fileName)
{
    // Looked at before it is opened, so that no device is ever opened.
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        FailWithErrno(fileName, errno);
    }
    std::string problem = KindProblem(st.st_mode);
    if (!problem.empty()) {
        Fail(fileName, problem);
    }
    // Without blocking, should the name have become a FIFO since; checked again below.
    const TFd fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        FailWithErrno(fileName, errno);
    }
    if (::fstat(fd.Get(), &st) != 0) {
        FailWithErrno(fileName, errno);
    }
    problem = KindProblem(st.st_mode);
    if (!problem.empty()) {
        Fail(fileName, problem);
    }
    if (st.st_size > MaxRecordFileSize) {
        FailTooLarge(fileName);
    }
    // The descriptor keeps O_NONBLOCK: it names a regular file now, whose reads it does
    // not change, and two more system calls would cost as much as reading a small record.

    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWithErrno(fileName, errno);
        }
        if (n == 0) {
            break;
        }
        // A file that grows while it is read stops at the limit all the same.
        if (static_cast<long long>(bytes.size()) + n > MaxRecordFileSize) {
            FailTooLarge(fileName);
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}
