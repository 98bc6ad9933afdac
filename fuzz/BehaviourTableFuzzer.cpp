// An enemy behaviour table of arbitrary bytes, as the level loader reads it, driving an enemy of
// the kind the first byte picks next to the player through the play tick.
#include "fuzz/SmallWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace j2me;
    if (size < 1 || size > 1024) {
        return 0;
    }
    Ref<fuzzworld::EmptyTextCanvas> canvas = fuzzworld::freshWorld();
    const int32_t kind = data[0] % 11;
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(size - 1));
    std::copy(data + 1, data + size, reinterpret_cast<uint8_t*>(bytes->data()));
    Arr<Arr<int8_t>> table = canvas->a_AAb(bytes);
    for (Arr<Arr<int8_t>>* slot :
         {&canvas->behaviourTable0, &canvas->behaviourTable1, &canvas->behaviourTable2,
          &canvas->behaviourTable3, &canvas->behaviourTable4, &canvas->behaviourTable5,
          &canvas->behaviourTable6}) {
        *slot = table;
    }
    try {
        fuzzworld::addEnemy(*canvas, 1, kind, 200 + 2 * fuzzworld::cell);
    } catch (const JavaThrow&) {
        return 0;
    }
    fuzzworld::play(*canvas, 200);
    return 0;
}
