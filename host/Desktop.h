#pragma once
// The desktop program from start to exit: command line, save folder, settings, game data, window,
// game start, the paced main loop and the orderly shut-down.

#include <string>
#include <vector>

namespace j2me {
struct GameBinding;
}

namespace j2mehost {

class Host;

// Exit codes beyond 0 (a normal shut-down or the help).
inline constexpr int exitNoDataOrWindow = 1;
inline constexpr int exitGameDied = 3; // the game thread ended through an uncaught Java exception

// The log file written when the game dies and no --log names one, in the save folder.
inline constexpr const char* deathLogFileName = "veyraplus.log";

// The moment of the last quit, in the save folder while resume on start is on; the next start
// offers it with the question below.
inline constexpr const char* resumeFileName = "resume.vpstate";
inline constexpr const char* resumeQuestion = "Go on from where you left off last time?";

// Runs the program with its arguments (the first is the program itself) and returns the exit
// code: 0 after a normal shut-down or the help, 1 when there is no game data or no window, 3 when
// the game died of an uncaught exception (the player is told in a box naming it and the log file).
// The host's services must be attached.
int runDesktop(Host& host, const std::vector<std::string>& arguments, const j2me::GameBinding& game);

// The main loop alone, until the game ends or the player quits.
void runMainLoop(Host& host);

} // namespace j2mehost
