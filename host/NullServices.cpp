/*
 * Records the fullscreen choice in the host settings and derives the logical width from the client
 * size.
 */
#include "host/NullServices.h"

#include "host/Host.h"

namespace j2mehost {

void NullWindow::setFullscreen(bool on) {
    host_.settings.fullscreen = on;
}

void NullWindow::applyWindowShape() {
    useLogicalWidth(host_, autoWidth(host_.settings.width, clientSize()));
}

} // namespace j2mehost
