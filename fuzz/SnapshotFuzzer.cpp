// The snapshot reader on arbitrary bytes, with the game's object types and every static of the
// game as its roots: a snapshot that reads is applied to the statics, and one that writes again
// reads to the same bytes. The statics go back to their initial values after each input.
#include "game/Game.h"
#include "game/GameState.h"
#include "runtime/state/Snapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void walkStatics(j2me::StateCodec& codec) {
    j2me::visitGameStatics(codec);
}

void resetStatics() {
    for (void (*initialise)() : j2me::veyraGame().staticInitialisers) {
        initialise();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        j2me::registerRuntimeObjectTypes();
        j2me::registerGameObjectTypes();
        resetStatics();
        return true;
    }();
    (void)registered;
    const std::string error =
        j2me::StateCodec::read(std::span(data, size), walkStatics, [] { return std::string(); });
    if (error.empty()) {
        std::string writeError;
        const std::vector<uint8_t> again = j2me::StateCodec::write(walkStatics, writeError);
        if (!writeError.empty()) {
            std::abort();
        }
        if (j2me::StateCodec::read(again, walkStatics, [] { return std::string(); }) != "") {
            std::abort();
        }
    }
    resetStatics();
    return 0;
}
