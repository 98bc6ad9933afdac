// veyraplus-replay: runs the game headless from a key script and checks or records what it does.
// Usage and exit codes are in the README.

#include "game/GameDigest.h"
#include "replay/GameLink.h"
#include "replay/Replay.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    j2mehost::StandardConsole console;
    j2mehost::CommandLineResult parsed = j2mehost::parseCommandLine(arguments);
    if (!parsed.ok) {
        console.err(parsed.error);
        return j2mehost::exitUsage;
    }
    const j2me::GameBinding* game = j2mehost::replayedGame();
    if (game == nullptr) {
        console.err("this build of veyraplus-replay does not contain the game\n");
        return j2mehost::exitVerificationFailed;
    }
    return j2mehost::runReplay(parsed.options, *game, j2me::takeGameDigest, console);
}
