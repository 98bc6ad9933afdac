/*
 * Empties the static world state held by `n` and the collision grid in `q`, going from the layers
 * through the actor and zone lists to the sprite sets of the actor kinds. Arrays and their counts
 * are cleared together, so a loop bounded by a count does not reach into a null array.
 */
#include "game/f.h"

#include "game/a.h"
#include "game/c.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "game/v.h"
#include "runtime/lang/Trace.h"

namespace j2me {

void f::a() {
    trace("f.a()V");
    // The renderers' buffers are released through `n::layers`, so this loop has to run before the
    // list is dropped. Both a null list and null entries are accepted.
    for (int32_t k = 0; n::layers.get() && k < n::layers->length; ++k) {
        if (n::layers[k]) {
            n::layers[k]->renderer->releaseBuffer();
        }
    }
    n::layers = nullptr;
    n::mainLayer = nullptr;
    n::layerCount = 0;
    n::layerIndex = 0;
    q::clear();
    n::scriptedActors = nullptr;
    n::scriptedCount = 0;
    n::ambientActors = nullptr;
    n::ambientCount = 0;
    n::secondActors = nullptr;
    n::secondCount = 0;
    n::thirdActors = nullptr;
    n::thirdCount = 0;
    n::fourthActors = nullptr;
    n::fourthCount = 0;
    n::doors = nullptr;
    n::doorCount = 0;
    n::switches = nullptr;
    n::switchCount = 0;
    n::blocks = nullptr;
    n::blockCount = 0;
    n::zoneX = n::zoneY = n::zoneWidth = n::zoneHeight = nullptr;
    n::zoneFlags = nullptr;
    n::zoneCount = 0;
    n::dataZoneX = n::dataZoneY = n::dataZoneWidth = n::dataZoneHeight = n::dataZoneValues = nullptr;
    n::dataZoneCount = 0;
    n::regionX = n::regionY = n::regionWidth = n::regionHeight = nullptr;
    n::regionScripts = nullptr;
    n::regionCount = 0;
    n::runningRegion = -1;
    n::limitX = n::limitY = n::limitKind = n::limitLength = nullptr;
    n::limitCount = 0;
    n::cutscene = false;
    n::cutsceneFocus = nullptr;
    n::cameraFollow = true;
    // The actor kinds' sets follow the level; the next level loads the kinds it uses.
    for (int32_t kind = 0; kind < n::kindSets->length; ++kind) {
        // These tables stay allocated and only their entries are cleared. The length of `kindSets`
        // bounds all three, so the other two must be at least as long.
        n::kindSets[kind] = nullptr;
        n::kindMeshes[kind] = nullptr;
        n::kindsPresent[kind] = false;
    }
    // Tileset images are shared by slot within one level only.
    for (int32_t slot = 0; slot < n::tilesetSlots->length; ++slot) {
        // A slot left filled would hand the next level this level's tileset image.
        n::tilesetSlots[slot] = nullptr;
    }
    n::kindData = nullptr;
    n::extraSet = nullptr;
    n::extraMesh = nullptr;
    n::releaseScripts();
    n::releaseObjects();
    n::releaseHits();
}

} // namespace j2me
