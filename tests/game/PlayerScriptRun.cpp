// Runs the player's key script once and writes one game digest per tick, in hexadecimal, one per
// line, to the file named on the command line: the second run of the player's determinism test,
// in a process of its own.
#include "tests/game/PlayerScript.h"

#include <cinttypes>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: player_script_run OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        return 1;
    }
    for (const veyratest::PlayerTick& tick : veyratest::runPlayerScript().ticks) {
        std::fprintf(out, "%016" PRIx64 "\n", tick.digest);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
