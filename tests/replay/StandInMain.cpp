// The replay program around the stand-in game, so that tests can run it as a program: twice for
// byte-identical outputs, and from a working directory of their choice.

#include "replay/Replay.h"
#include "tests/replay/StandInGame.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    j2mehost::StandardConsole console;
    return j2mehost::replayMain(arguments, standin::standInGame(), standin::standInDigest, console);
}
