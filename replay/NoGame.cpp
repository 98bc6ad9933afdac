#include "replay/GameLink.h"

namespace j2mehost {

// This build carries no translated game.
const j2me::GameBinding* replayedGame() {
    return nullptr;
}

} // namespace j2mehost
