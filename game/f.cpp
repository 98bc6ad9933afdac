/*
 * Drops the renderer buffers of the last level's layers, then clears q and releases the level.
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
    // Both the layer array and its single entries may be null.
    for (int32_t k = 0; n::layers.get() && k < n::layers->length; ++k) {
        if (n::layers[k]) {
            n::layers[k]->renderer->releaseBuffer();
        }
    }
    q::clear();
    n::releaseLevel();
}

} // namespace j2me
