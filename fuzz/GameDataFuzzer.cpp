// The canvas base's readers of game data on arbitrary bytes: a text table and a level stream,
// each as the one entry of resource pack 1. Java exceptions are the expected answer to bad data.
#include "game/r.h"
#include "game/s.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"

namespace {
class FuzzCanvas final : public j2me::s {
public:
    FuzzCanvas() : s(nullptr) {}
    void frameUpdate() override {}
    void drawGame(j2me::Ref<j2me::Graphics>) override {}
    // A stream may ask for 4095 x 4095 cells; the fuzzer stops it early to keep its pace.
    void b(int32_t, int32_t, int32_t) override { countCallback(); }
    void c(int32_t, int32_t, int32_t) override { countCallback(); }
    using s::b;
    using s::c;

private:
    void countCallback() {
        if (++callbacks > 50000) {
            j2me::raise("java.lang.RuntimeException", "enough");
        }
    }
    int callbacks = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFF) {
        return 0;
    }
    // flags 0 (two-byte sizes), one entry of `size` bytes with type 0, then the data.
    std::vector<uint8_t> pack = {0, 0, 1, uint8_t(size >> 8), uint8_t(size),
                                 0, 0, 0, uint8_t(size >> 8), uint8_t(size)};
    pack.insert(pack.end(), data, data + size);
    j2me::resourceTable()["RP1"] = pack;
    j2me::s::clinit();
    j2me::r::clinit();
    j2me::Ref<FuzzCanvas> canvas = j2me::make<FuzzCanvas>();
    try {
        canvas->h(1024);
        for (int32_t id = 0; canvas->a_Ac && id + 1 < canvas->a_Ac->length; ++id) {
            canvas->a_LString(id);
        }
    } catch (const j2me::JavaThrow&) {
    }
    try {
        canvas->i(1024);
    } catch (const j2me::JavaThrow&) {
    }
    return 0;
}
