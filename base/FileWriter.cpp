#include "base/FileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

std::function<std::string()> nameSource;
bool namedTemporaries = false;

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t RandomLength = 8;
// Keeps ".NAME.XXXXXXXX.tmp" within the longest name a folder entry may have (255 bytes).
constexpr size_t MaxNameInTemporary = 200;
// Links followed before the target counts as a loop, as the system itself does.
constexpr int MaxLinks = 40;
constexpr int MaxNameAttempts = 100;

// A file descriptor closed when it goes out of scope.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    void Reset(int fd)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& fileName, int error)
{
    throw TWriteError(fileName, std::strerror(error));
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryName(const std::string& base)
{
    std::string random;
    if (nameSource) {
        random = nameSource();
    } else {
        std::random_device device;
        std::uniform_int_distribution<size_t> pick(0, sizeof Alphabet - 2);
        for (size_t i = 0; i < RandomLength; ++i) {
            random += Alphabet[pick(device)];
        }
    }
    return "." + base.substr(0, MaxNameInTemporary) + "." + random + ".tmp";
}

// The name an unnamed file takes for the moment between being named and renamed. It is
// fixed, so that the next write finds what a kill in that moment left without reading the
// whole folder.
std::string SlotName(const std::string& base)
{
    return "." + base.substr(0, MaxNameInTemporary) + "." + std::string(RandomLength, '0') + ".tmp";
}

// Follows the links at fileName to the file they name. Fills st with the state of that
// file and sets exists; a missing file is a new one.
std::string ResolveTarget(const std::string& fileName, struct stat& st, bool& exists)
{
    std::string path = fileName;
    for (int links = 0;; ++links) {
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                Fail(fileName, errno);
            }
            exists = false;
            return path;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return path;
        }
        if (links == MaxLinks) {
            Fail(fileName, ELOOP);
        }
        // As the system guards opening through links: in a sticky folder that everybody
        // may write (the system's temporary folder), a link is followed only when it
        // belongs to the user or to the folder's owner; others may have planted it.
        struct stat folder {};
        if (::stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
            (folder.st_mode & S_IWOTH) != 0 && st.st_uid != ::geteuid() &&
            st.st_uid != folder.st_uid) {
            Fail(fileName, EACCES);
        }
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) {
            Fail(fileName, errno);
        }
        const std::string link(buffer.data(), static_cast<size_t>(n));
        path = link.empty() || link[0] == '/' ? link : FolderOf(path) + "/" + link;
    }
}

// Removes the temporary name of the folder when no writer holds it any more: a writer
// keeps its temporary locked from before it has a name until it is renamed, so an unlocked
// one belongs to a write that was killed. Only the user's own regular files are touched.
void RemoveIfStale(int folder, const char* name)
{
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    TFd fd(::openat(folder, name, O_RDONLY | flags));
    if (fd.Get() < 0) {
        fd.Reset(::openat(folder, name, O_WRONLY | flags));
    }
    struct stat held {};
    struct stat named {};
    if (fd.Get() >= 0 && ::fstat(fd.Get(), &held) == 0 && S_ISREG(held.st_mode) &&
        held.st_uid == ::geteuid() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
        ::unlinkat(folder, name, 0);
    }
}

// Removes every stale temporary of base in the folder. Reading a large folder costs, so
// this runs only where temporaries live under a random name for a whole write.
void RemoveStaleTemporaries(int folder, const std::string& base)
{
    const int listFd = ::dup(folder);
    if (listFd < 0) {
        return;
    }
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return;
    }
    const std::string prefix = "." + base.substr(0, MaxNameInTemporary) + ".";
    while (const dirent* entry = ::readdir(dir)) {
        // Most entries fail the first test; only candidates pay for the whole one.
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 &&
            IsTemporaryNameFor(entry->d_name, base)) {
            RemoveIfStale(folder, entry->d_name);
        }
    }
    ::closedir(dir);
}

void WriteAll(int fd, std::string_view bytes, const std::string& fileName)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(fileName, errno);
        }
        done += static_cast<size_t>(n);
    }
}

// Creates a new file under a fresh temporary name, exclusively (a link or anything else
// already at the name makes it try another), and locks it. Returns the name.
std::string CreateNamed(int folder, const std::string& base, const std::string& fileName, TFd& file)
{
    RemoveStaleTemporaries(folder, base);
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const std::string name = TemporaryName(base);
        file.Reset(::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.Get() < 0) {
            if (errno == EEXIST) {
                continue;
            }
            Fail(fileName, errno);
        }
        // Between creating and locking, another writer may have taken the name for a stale
        // one and removed it; the file is then no longer under the name, so take another.
        struct stat held {};
        struct stat named {};
        while (::flock(file.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::fstat(file.Get(), &held) == 0 &&
            ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            return name;
        }
    }
    Fail(fileName, EEXIST);
}

// Gives the locked, complete unnamed file a temporary name: the target's slot name first,
// else a fresh random one. Returns an empty name when the system cannot name it (the caller
// then writes through a named file).
std::string NameUnnamed(int folder, const std::string& base, const std::string& fileName, int fd)
{
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    const std::string slot = SlotName(base);
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        // The slot is taken while another writer holds it, or when something was planted
        // there; linkat never follows a link at the new name.
        const std::string name = attempt == 0 ? slot : TemporaryName(base);
        if (::linkat(AT_FDCWD, procPath.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            return std::string();
        }
    }
    Fail(fileName, EEXIST);
}

}  // namespace

TWriteError::TWriteError(const std::string& fileName, const std::string& reason)
    : std::runtime_error(Message(fileName, reason).English()), fileName_(fileName), reason_(reason)
{}

TMessage TWriteError::Message() const
{
    return Message(fileName_, reason_);
}

TMessage TWriteError::Message(const std::string& fileName, const std::string& reason)
{
    return TMessage(VRK_MESSAGE("Messages", "cannot write '%1': %2"), {fileName, reason});
}

bool IsTemporaryNameFor(const std::string& fileName, const std::string& target)
{
    const std::string prefix = "." + target.substr(0, MaxNameInTemporary) + ".";
    const std::string suffix = ".tmp";
    if (fileName.size() != prefix.size() + RandomLength + suffix.size() ||
        fileName.compare(0, prefix.size(), prefix) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (size_t i = prefix.size(); i < prefix.size() + RandomLength; ++i) {
        if (std::strchr(Alphabet, fileName[i]) == nullptr || fileName[i] == '\0') {
            return false;
        }
    }
    return true;
}

void WriteFileSafely(const std::string& fileName, const std::string& bytes)
{
    WriteFileSafely(fileName, [&bytes](const TBytesWriter& write) { write(bytes); });
}

void WriteFileSafely(const std::string& fileName,
                     const std::function<void(const TBytesWriter& write)>& produce)
{
    struct stat old {};
    bool exists = false;
    const std::string target = ResolveTarget(fileName, old, exists);
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            Fail(fileName, EISDIR);
        }
        if (!S_ISREG(old.st_mode)) {
            throw TWriteError(fileName, "not a regular file");
        }
        // The rename would replace a file that may not be written.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            Fail(fileName, errno);
        }
    }
    const std::string base = BaseOf(target);
    TFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        Fail(fileName, errno);
    }

    // The new file is best made without a name, so that a write killed before the rename
    // leaves nothing behind; it gets its temporary name only when it is complete.
    TFd file;
    std::string temporary;
    bool unnamed = false;
    if (!namedTemporaries) {
        file.Reset(::openat(folder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        unnamed = file.Get() >= 0;
    }
    if (unnamed) {
        // Only a write killed between naming its file and renaming it leaves a name behind,
        // and that name is the slot.
        RemoveIfStale(folder.Get(), SlotName(base).c_str());
    }
    struct TRemover {
        int folder;
        std::string& name;
        ~TRemover()
        {
            if (!name.empty()) {
                ::unlinkat(folder, name.c_str(), 0);
            }
        }
    } remover{folder.Get(), temporary};
    if (!unnamed) {
        temporary = CreateNamed(folder.Get(), base, fileName, file);
    }

    // The bytes, the old file's owner (where allowed) and mode, all on the disk.
    const auto fill = [&](int fd) {
        produce([fd, &fileName](std::string_view piece) { WriteAll(fd, piece, fileName); });
        if (exists) {
            // The owner first: changing it clears the set-id bits that the mode restores.
            // Only the superuser may give a file away; the mode is kept all the same.
            const bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
            static_cast<void>(ownerKept);
            if (::fchmod(fd, old.st_mode & 07777) != 0) {
                Fail(fileName, errno);
            }
        }
        if (::fsync(fd) != 0) {
            Fail(fileName, errno);
        }
    };
    fill(file.Get());
    if (unnamed) {
        while (::flock(file.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        temporary = NameUnnamed(folder.Get(), base, fileName, file.Get());
        if (temporary.empty()) {
            // Without a way to name it, write the bytes once more through a named file.
            temporary = CreateNamed(folder.Get(), base, fileName, file);
            fill(file.Get());
        }
    }
    if (::renameat(folder.Get(), temporary.c_str(), folder.Get(), base.c_str()) != 0) {
        Fail(fileName, errno);
    }
    temporary.clear();
    // The rename itself reaches the disk with the folder.
    ::fsync(folder.Get());
}

namespace FileWriterTesting {

void SetNameSource(std::function<std::string()> source)
{
    nameSource = std::move(source);
}

void UseNamedTemporaries(bool named)
{
    namedTemporaries = named;
}

}  // namespace FileWriterTesting
