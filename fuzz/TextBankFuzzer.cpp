// A resource pack of arbitrary bytes, with its size fields, read as the game's text banks: the
// first byte picks the entry, the rest is pack 1. Every text of the bank is then decoded.
#include "game/r.h"
#include "game/s.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"

#include <algorithm>

namespace {

class TextCanvas final : public j2me::s {
public:
    TextCanvas() : s(nullptr) {}
    void frameUpdate() override {}
    void drawGame(j2me::Ref<j2me::Graphics>) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace j2me;
    if (size < 1) {
        return 0;
    }
    resourceTable()["RP1"] = std::vector<uint8_t>(data + 1, data + size);
    s::clinit();
    r::clinit();
    Ref<TextCanvas> canvas = make<TextCanvas>();
    canvas->h(1024 + (data[0] & 3));
    for (int32_t id = 0; canvas->a_Ac && id + 1 < std::min(canvas->a_Ac->length, 256); ++id) {
        try {
            canvas->a_LString(id);
        } catch (const JavaThrow&) {
        }
    }
    return 0;
}
