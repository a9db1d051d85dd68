#pragma once
// The one way the programs put a file on disk: native records, SGF, PNG and PDF exports and
// the settings file all go through WriteFileSafely.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Message.h"

// A file that could not be written. what() is "cannot write 'NAME': REASON", the reason
// being the system's own text for the call that failed.
class TWriteError : public std::runtime_error {
public:
    TWriteError(const std::string& fileName, const std::string& reason);
    const std::string& Reason() const { return reason_; }
    // The same for the translation: "cannot write '%1': %2".
    TMessage Message() const;

private:
    static TMessage Message(const std::string& fileName, const std::string& reason);
    std::string fileName_;
    std::string reason_;
};

// Makes bytes the whole content of the file fileName, so that at every moment the file is
// either the old one or the complete new one, also with other writers at the same time:
// - a symbolic link at fileName is followed, and the file it names is replaced (the link
//   stays); a loop of links is an error, and so is a link of another user in a sticky
//   folder that everybody may write (the system's own rule for opening through links);
// - an existing target must be a regular file that the user may write; a device, a FIFO,
//   a folder or a read-only file is refused and left as it was;
// - the bytes go to a new, unnamed or exclusively created, unpredictably named file in the
//   target's folder (never through a link planted there), get the old file's permissions
//   (and owner, where allowed), reach the disk (fsync), and are then renamed over the
//   target; on any failure the old file stays and nothing of the new one is left;
// - temporary files of earlier writes of the same target that were killed are removed
//   (a write with a random name reads the folder for them; one through the slot needs
//   only the slot).
// Throws TWriteError.
void WriteFileSafely(const std::string& fileName, const std::string& bytes);

// Hands on the bytes of a file a piece at a time.
using TBytesWriter = std::function<void(std::string_view)>;
// WriteFileSafely with the bytes that produce hands to its writer, so that a huge file is
// never held whole. produce may be called more than once (each time from the start) and
// must give the same bytes each time; an exception from it leaves the old file.
void WriteFileSafely(const std::string& fileName,
                     const std::function<void(const TBytesWriter& write)>& produce);

// The temporary names that WriteFileSafely may give the new file of target: ".NAME.XXXXXXXX.tmp"
// in the target's folder, XXXXXXXX being eight letters or digits. A new file made without a
// name takes the slot ".NAME.00000000.tmp" for the moment between being named and renamed
// (a random name when the slot is taken); a file named from the start takes a random name.
// True when fileName (a name without folder) is one for target (a name without folder).
bool IsTemporaryNameFor(const std::string& fileName, const std::string& target);

// Seams for the fault tests; the programs never call them.
namespace FileWriterTesting {
// Replaces the random part of temporary names by what source returns (eight letters or
// digits); an empty function restores random names.
void SetNameSource(std::function<std::string()> source);
// With true, the new file is always created under its temporary name (as on file systems
// without unnamed files) instead of being named only once it is complete.
void UseNamedTemporaries(bool named);
}  // namespace FileWriterTesting
