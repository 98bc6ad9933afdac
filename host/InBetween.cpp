/*
 * Passes pictures from the port layer to the host, presenting the current one together with the
 * overlay text in a single call.
 */
#include "host/GameLink.h"

#include "host/Host.h"
#include "runtime/bridge/Bridge.h"

namespace j2mehost {

bool drawInBetweenPicture(double alpha) {
    return j2me::drawInBetween(alpha);
}

void presentGame(Host& host) {
    const j2me::Picture picture = j2me::currentPicture();
    host.window().present(PictureView{picture.pixels, picture.width, picture.height},
                          host.overlay().overlayText());
}

} // namespace j2mehost
