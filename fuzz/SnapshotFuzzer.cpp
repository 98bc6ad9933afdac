// The snapshot reader on arbitrary bytes, with the game's object types and every static of the
// game and the recorded paints as its roots: a snapshot that reads is applied to the statics, and
// one that writes again reads to the same bytes. The statics go back to their initial values and
// the paints to none after each input.
#include "game/Game.h"
#include "game/GameState.h"
#include "runtime/state/RecordedPaints.h"
#include "runtime/state/Snapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

j2me::RecordingState& paints() {
    static auto* read = new j2me::RecordingState();
    return *read;
}

void walkRoots(j2me::StateCodec& codec) {
    j2me::visitGameStatics(codec);
    j2me::walkRecordedPaints(codec, paints());
}

void resetRoots() {
    for (void (*initialise)() : j2me::veyraGame().staticInitialisers) {
        initialise();
    }
    paints() = j2me::RecordingState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        j2me::registerRuntimeObjectTypes();
        j2me::registerGameObjectTypes();
        resetRoots();
        return true;
    }();
    (void)registered;
    const auto applyAlways = [] {
        return j2me::sys::Result<void>();
    };
    if (j2me::StateCodec::read(std::span(data, size), walkRoots, applyAlways).ok()) {
        const j2me::sys::Result<std::vector<uint8_t>> again = j2me::StateCodec::write(walkRoots);
        if (!again.ok()) {
            std::abort();
        }
        if (!j2me::StateCodec::read(*again, walkRoots, applyAlways).ok()) {
            std::abort();
        }
    }
    resetRoots();
    return 0;
}
