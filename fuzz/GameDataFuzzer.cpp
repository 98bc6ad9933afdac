// The canvas base's readers of game data on arbitrary bytes: a text table or a level stream, as
// the one entry of resource pack 1. Java exceptions are the expected answer to bad data.
//
// The first byte picks the reader: bit 0 clear reads a text table, set a level stream. The rest
// is the entry. Inputs are shaped so that each one is quick to run, with every reader still in
// reach:
// - a level stream gets zero bytes after the input, because bits read past its end are ones and
//   would make every short input a level of 4095 x 4095 cells and 1023 object groups;
// - a level stream may read its bytes and `bitsPastTheEnd` bits more: past its end every field
//   reads as all ones, and a count of ones would read thousands of positions of 31 bits;
// - its callbacks are counted, since one run of a map's cells may cover 255 of them, so a stream
//   that does ask for a huge level stops after `maxCallbacks`;
// - of a text table only the first `maxTexts` texts are read (its count may say 32767).
#include "game/r.h"
#include "game/s.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t maxCallbacks = 8192;
constexpr int32_t maxTexts = 128;
constexpr std::size_t levelPadding = 32;
constexpr int64_t bitsPastTheEnd = 256;

class FuzzCanvas final : public j2me::s {
public:
    explicit FuzzCanvas(int64_t bitBudget) : s(nullptr), bitBudget(bitBudget) {}
    int32_t a_i(int32_t n) override {
        bitsRead += std::max(n, 0);
        if (bitsRead > bitBudget) {
            stop();
        }
        return s::a_i(n);
    }
    void frameUpdate() override {}
    void drawGame(j2me::Ref<j2me::Graphics>) override {}
    void b(int32_t, int32_t, int32_t) override { countCallback(); }
    void c(int32_t, int32_t, int32_t) override { countCallback(); }
    void d(int32_t, int32_t) override { countCallback(); }
    using s::a_i;
    using s::b;
    using s::c;
    using s::d;

private:
    void countCallback() {
        if (++callbacks > maxCallbacks) {
            stop();
        }
    }
    [[noreturn]] static void stop() { j2me::raise("java.lang.RuntimeException", "enough"); }
    int32_t callbacks = 0;
    int64_t bitBudget;
    int64_t bitsRead = 0;
};

// Flags 0 (two-byte sizes), one entry of type 0 holding `entry`, then the data block.
std::vector<uint8_t> packOf(const std::vector<uint8_t>& entry) {
    const auto size = static_cast<uint16_t>(entry.size());
    std::vector<uint8_t> pack = {0, 0, 1, uint8_t(size >> 8), uint8_t(size),
                                 0, 0, 0, uint8_t(size >> 8), uint8_t(size)};
    pack.insert(pack.end(), entry.begin(), entry.end());
    return pack;
}

void readTexts(const j2me::Ref<FuzzCanvas>& canvas) {
    canvas->h(1024);
    for (int32_t id = 0; canvas->a_Ac && id + 1 < std::min(canvas->a_Ac->length, maxTexts); ++id) {
        canvas->a_LString(id);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0xFFFF - levelPadding) {
        return 0;
    }
    const bool level = (data[0] & 1) != 0;
    std::vector<uint8_t> entry(data + 1, data + size);
    if (level) {
        entry.resize(entry.size() + levelPadding, 0);
    }
    j2me::resourceTable()["RP1"] = packOf(entry);
    j2me::s::clinit();
    j2me::r::clinit();
    j2me::Ref<FuzzCanvas> canvas =
        j2me::make<FuzzCanvas>(8 * static_cast<int64_t>(entry.size()) + bitsPastTheEnd);
    try {
        if (level) {
            canvas->i(1024);
        } else {
            readTexts(canvas);
        }
    } catch (const j2me::JavaThrow&) {
    }
    return 0;
}
