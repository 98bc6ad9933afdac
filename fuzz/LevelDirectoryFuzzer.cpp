// The level directory of arbitrary bytes (the first byte picks the level), read by the loading
// screen's steps that open the level and build its layers. Pack 1 holds the directory as entry 1
// and two small layer streams as entries 2 and 3, for the directory's resource ids to name.
#include "game/f.h"
#include "game/n.h"
#include "game/r.h"
#include "game/s.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"
#include "tests/game/NoMidlet.h"

#include <vector>

namespace {

// A layer of 2 x 1 tiles, and one whose map runs past the end of its stream.
const std::vector<uint8_t> smallLayer = {0x00, 0x40, 0x10, 0x00, 0x00, 0x00, 0x80, 0x04, 0x00,
                                         0x20, 0x01, 0x00, 0x00, 0x20, 0x00, 0x10, 0x00, 0x00};
const std::vector<uint8_t> cutLayer = {0xFF};

std::vector<uint8_t> packOf(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> pack = {1, 0, static_cast<uint8_t>(entries.size())};
    std::vector<uint8_t> data;
    for (const std::vector<uint8_t>& entry : entries) {
        const auto size = static_cast<uint32_t>(entry.size());
        pack.insert(pack.end(),
                    {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
        data.insert(data.end(), entry.begin(), entry.end());
    }
    pack.insert(pack.end(), entries.size(), 0);
    const auto length = static_cast<uint32_t>(data.size());
    pack.insert(pack.end(),
                {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)});
    pack.insert(pack.end(), data.begin(), data.end());
    return pack;
}

class LevelCanvas final : public j2me::n {
public:
    LevelCanvas() : n(j2me::make<gametest::NoMidlet>()) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace j2me;
    if (size < 1 || size > 4096) {
        return 0;
    }
    resourceTable()["RP1"] = packOf({{}, std::vector<uint8_t>(data + 1, data + size), smallLayer, cutLayer});
    s::clinit();
    r::clinit();
    n::clinit();
    f::a();
    Ref<LevelCanvas> canvas = make<LevelCanvas>();
    n::level = data[0] % 12;
    n::loadTarget = 6; // the play screen
    try {
        n::levelDirectory = r::b(1025);
        for (int32_t step = 12; step <= 15; ++step) {
            canvas->g(step);
        }
    } catch (const JavaThrow&) {
    }
    return 0;
}
