#include "host/GameLink.h"

namespace j2mehost {

// This build carries no translated game; the program says so once the game data is found.
const j2me::GameBinding* translatedGame() {
    return nullptr;
}

} // namespace j2mehost
