// libFuzzer target: bytes read as a native record file, written and read again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        CheckRecordBytes(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const TFuzzCheckFailure& e) {
        std::fprintf(stderr, "check failed: %s\n", e.what());
        std::abort();
    }
    return 0;
}
