// mkcollection DIR [COUNT]: writes a generated collection of COUNT records (default 10000)
// under DIR, two thirds native records and one third SGF, for the library's benchmark.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/CollectionWriter.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: mkcollection DIR [COUNT]\n");
        return 2;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : 10000;
    try {
        const int written = collection::WriteCollection(argv[1], count);
        std::printf("%d records written under %s\n", written, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkcollection: %s\n", e.what());
        return 1;
    }
    return 0;
}
