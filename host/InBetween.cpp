#include "host/GameLink.h"

namespace j2mehost {

// FIXME: the runtime bridge does not draw in-between pictures yet; until it does every picture
// is a tick's own, and smooth motion presents only those.
bool drawInBetweenPicture(double) {
    return false;
}

} // namespace j2mehost
