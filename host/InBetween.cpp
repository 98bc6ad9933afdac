#include "host/GameLink.h"

#include "runtime/bridge/Bridge.h"

namespace j2mehost {

bool drawInBetweenPicture(double alpha) { return j2me::drawInBetween(alpha); }

} // namespace j2mehost
