// The animation bank reader on arbitrary bytes, then a sprite playing every animation it holds.
#include "game/g.h"
#include "game/o.h"
#include "runtime/lang/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace j2me;
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(size));
    std::copy(data, data + size, reinterpret_cast<uint8_t*>(bytes->data()));
    try {
        Ref<g> bank = make<g>();
        bank->read(make<DataInputStream>(make<ByteArrayInputStream>(bytes)));
        Ref<o> sprite = make<o>();
        sprite->a(bank);
        for (int32_t animation = 0; animation < bank->a(); ++animation) {
            sprite->a_v(animation);
            sprite->a_z(1000);
            sprite->a_z(0);
        }
    } catch (const JavaThrow&) {
    }
    return 0;
}
