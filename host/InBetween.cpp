/*
 * Connects the bridge's pictures to the host: one function draws them, the other presents them.
 */
#include "host/GameLink.h"

#include "host/Host.h"
#include "runtime/bridge/Bridge.h"

namespace j2mehost {

bool drawInBetweenPicture(double alpha) {
    return j2me::drawInBetween(alpha);
}

void presentGame(Host& host) {
    host.window().present(j2me::currentPicture(), host.overlay().overlayText());
}

} // namespace j2mehost
