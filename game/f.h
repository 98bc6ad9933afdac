#pragma once
// Releases the assets and the world of the level that was played last, so that the next level is
// loaded into a clean world: layers, collision grid, actor lists, regions, zones, limits and the
// actor kinds' sprite sets. The decoration sets, the player's sprite set and the HUD stay loaded.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

namespace j2me {

class f final : public Object {
public:
    static void a();
};

} // namespace j2me
