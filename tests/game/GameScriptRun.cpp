// Runs the digest script once and writes one digest per tick, in hexadecimal, one per line, to the
// file named on the command line: the second run of the determinism test, in a process of its own.
#include "tests/game/GameRig.h"

#include <cinttypes>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: game_script_run OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        return 1;
    }
    for (uint64_t digest : veyratest::runDigestScript()) {
        std::fprintf(out, "%016" PRIx64 "\n", digest);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
