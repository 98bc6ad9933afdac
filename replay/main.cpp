// veyraplus-replay: runs the game headless from a key script and checks or records what it does.
// The options, outputs and exit codes are in the README.

#include "game/Game.h"
#include "game/GameDigest.h"
#include "replay/Replay.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    j2mehost::StandardConsole console;
    return j2mehost::replayMain(arguments, j2me::veyraGame(), j2me::takeGameDigest, console);
}
