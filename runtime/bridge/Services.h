#pragma once
// What a host lends the runtime for the run of its game, handed over once when the game starts:
// where log lines go, where sound plays, where record stores keep their bytes, the PC options the
// game's menu shows, where the resources come from, and the save folder. A host implements the
// service interfaces named here and includes nothing else of the runtime below the bridge.
//
// Every service stays owned by the host and must live until the host releases the services
// (releaseServices); a null service leaves the runtime's own default in place.

#include "runtime/bridge/PortOptions.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Log.h"
#include "runtime/media/SoundOutput.h"
#include "runtime/rms/StoreFiles.h"

#include <string>

namespace j2me {

// The game's resources: the table read from the player's JAR, or, while that table is empty, the
// files of an extracted data folder.
struct GameResources {
    ResourceTable jarTable;
    std::string dataFolder; // UTF-8
};

struct RuntimeServices {
    LogSink* log = nullptr;           // default: standard error
    SoundOutput* sound = nullptr;     // default: a playing flag
    StoreFiles* storeFiles = nullptr; // default: one file per store in saveFolder
    PortOptions* options = nullptr;   // default: no rows, no capture
    GameResources resources;
    std::string saveFolder; // UTF-8; empty means the working directory
};

} // namespace j2me
