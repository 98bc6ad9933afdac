#pragma once
// Finding the game's data: an extracted folder, or the player's JAR, which is unpacked into a
// resource table and checked for the game's resources and against the verified build's digest.

#include "runtime/sys/Result.h"

#include <array>
#include <string>
#include <string_view>

namespace j2mehost {

class Host;
class Platform;

inline constexpr std::string_view buildTitle =
    "Veyra+ (trell_veyraplus_sonye_x1_de_en_es_fr_it_pt_v1_0_0_full.jar)";

// The resources whose presence marks the game's data. There is no RP40 and no RP53.
inline constexpr std::array<std::string_view, 42> requiredResources = {
    "RP1",  "RP10", "RP11", "RP12", "RP13", "RP14", "RP15", "RP16",     "RP17",      "RP18", "RP19",
    "RP2",  "RP20", "RP21", "RP22", "RP23", "RP24", "RP25", "RP26",     "RP27",      "RP28", "RP29",
    "RP3",  "RP30", "RP4",  "RP41", "RP42", "RP43", "RP44", "RP45",     "RP46",      "RP47", "RP48",
    "RP49", "RP5",  "RP50", "RP51", "RP52", "RP54", "RP55", "dual.png", "brand0.png"};

// The file in the save folder that lists the digests of JARs the player chose to use although
// they are not the verified build, one per line.
inline constexpr std::string_view acceptedJarsFileName = "accepted-jars.txt";

enum class Interactive { No, Yes };

// Does the folder hold every required resource?
bool hasLayout(Platform& platform, const std::string& folder);

// Imports a JAR into the host's game resources; a failure carries the text to show. A JAR of
// another build is used only after the player agrees in an interactive import; without asking it
// is skipped: the result is a success and the table stays as it was.
j2me::sys::Result<void> importJar(Host& host, const std::string& path, Interactive interactive);

// Finds the game data for the run and keeps it in the host's game resources: --data, else --jar, else the
// search next to the program, the remembered JAR and the known folders, else a JAR of another build that
// the search passed over once the player agrees to use it, else the player's choice. False when there is
// none (the player cancelled or every attempt failed).
bool locateGameData(Host& host, const std::string& dataArg, const std::string& jarArg);

} // namespace j2mehost
