// The resource pack parser on arbitrary bytes, then every entry read as a sprite-frame table.
#include "game/r.h"
#include "game/j.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace j2me;
    // A table that is not empty keeps the sheet lookups of the frame tables away from any folder.
    resourceTable()["RP1"] = {};
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(size));
    std::copy(data, data + size, reinterpret_cast<uint8_t*>(bytes->data()));
    r::a_z(make<DataInputStream>(make<ByteArrayInputStream>(bytes)));
    r::currentPack = 0;
    for (int32_t index = 0; r::entrySizes.get() && index < r::entrySizes->length && index < 64; ++index) {
        try {
            r::b(index);
        } catch (const JavaThrow&) {
        }
        r::a_ALj(index);
    }
    return 0;
}
