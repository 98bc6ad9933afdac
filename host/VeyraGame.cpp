/*
 * Gives the host its game by returning veyraGame() as the binding.
 */
#include "game/Game.h"
#include "host/GameLink.h"

namespace j2mehost {

const j2me::GameBinding& translatedGame() {
    return j2me::veyraGame();
}

} // namespace j2mehost
