// A level script of arbitrary bytes: read as the region the player stands in, then run by the
// play tick for a few seconds of play, with one enemy of id 1 on the floor for its actor
// instructions to act on.
#include "fuzz/SmallWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace j2me;
    if (size > 4096) {
        return 0;
    }
    Ref<fuzzworld::EmptyTextCanvas> canvas = fuzzworld::freshWorld();
    try {
        fuzzworld::addEnemy(*canvas, 1, 0, 20 * fuzzworld::cell);
    } catch (const JavaThrow&) {
        return 0;
    }
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(size));
    std::copy(data, data + size, reinterpret_cast<uint8_t*>(bytes->data()));
    Ref<c> script = make<c>();
    script->a(bytes);
    n::regionX = newArray<int32_t>(1);
    n::regionY = newArray<int32_t>(1);
    n::regionWidth = newArray<int32_t>(1);
    n::regionHeight = newArray<int32_t>(1);
    n::regionScripts = newArray<Ref<c>>(1);
    n::regionX[0] = 150;
    n::regionY[0] = fuzzworld::floorY - 3 * fuzzworld::cell;
    n::regionWidth[0] = 4 * fuzzworld::cell;
    n::regionHeight[0] = 3 * fuzzworld::cell;
    n::regionScripts[0] = script;
    n::regionCount = 1;
    fuzzworld::play(*canvas, 150);
    return 0;
}
