#pragma once
// Shared pieces of the drawable and resource tests: a data folder of hand-made packs, banks read
// straight from the data kit's encoding, small pictures to draw into, and Java exception names.

#include "game/g.h"
#include "game/j.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Streams.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/ResourcePack.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace j2me::test {

// A fresh data folder for one test; the resource lookup reads it (the resource table stays empty).
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    // Writes pack `number` as "RP" + number.
    void writePack(int number, const std::vector<datakit::PackEntry>& entries,
                   datakit::SizeWidth width = datakit::SizeWidth::Smallest);
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);

private:
    std::filesystem::path path;
};

Arr<int8_t> javaBytes(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> plainBytes(const Arr<int8_t>& bytes);

// A bank read from the data kit's encoding of `bank`, drawing with `images`.
Ref<g> bankOf(const datakit::AnimationBank& bank, Arr<Ref<j>> images = nullptr);

// A sprite image over `sheet` with the ten values in frame-table order.
Ref<j> spriteOf(Ref<Image> sheet, std::array<int16_t, 10> values);

// A mutable picture filled with one colour, and the Graphics drawing into it.
Ref<Image> pictureOf(int32_t width, int32_t height, uint32_t colour);
uint32_t pixelAt(const Ref<Image>& image, int32_t x, int32_t y);

// A level script from its instruction words, each as two bytes, high byte first.
Arr<int8_t> scriptOf(const std::vector<int32_t>& words);

// The player's bank of the small worlds: one frame with the 30 x 50 body box on the feet, and
// all 104 animations repeating one step of 100 ms.
datakit::AnimationBank standingPlayerBank();

// The Java class name of the exception `action` raises, or "" when it raises none.
std::string javaExceptionOf(const std::function<void()>& action);

} // namespace j2me::test
