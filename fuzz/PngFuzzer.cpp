// PNG decoding of arbitrary bytes.
#include "runtime/io/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool hasAlpha = false;
    j2me::decodePng(std::span(data, size), width, height, pixels, hasAlpha);
    return 0;
}
