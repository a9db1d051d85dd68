#pragma once
// Reading the bytes of a record file, native or SGF, with the checks that keep a wrong
// name from hanging or exhausting the program: only regular files are read, up to a size
// far above any real record.

#include <string>

// The largest record file that is read: 1 GiB. A game of a million moves takes about
// 15 MB; anything near the limit is not a record, and reading it would need several
// times its size in memory.
inline constexpr long long MaxRecordFileSize = 1LL << 30;

// The bytes of the file (a link is followed to its target). Throws TRecordError naming
// the file and the reason when it is not a regular file (a folder, a device, a FIFO, a
// socket), when it is larger than MaxRecordFileSize, and when it cannot be opened or read
// (with the system's reason). Never waits on a FIFO or a device.
std::string ReadRecordFile(const std::string& fileName);
