// PNG decoding of arbitrary bytes, whole and in bands of rows: both ways give the same picture.
#include "runtime/io/Png.h"

#include <cstdlib>

namespace {

// Bands are appended in the order they arrive, so pixels ends up as one run of rows that compares
// directly with the whole picture's.
struct CollectingSink final : j2me::PngRowSink {
    j2me::PngImageInfo info;
    std::vector<uint32_t> pixels;

    bool begin(const j2me::PngImageInfo& given) override {
        info = given;
        return true;
    }
    bool rows(std::span<const uint32_t> band) override {
        pixels.insert(pixels.end(), band.begin(), band.end());
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const j2me::sys::Result<j2me::PngPicture> whole = j2me::decodePng(std::span(data, size));
    CollectingSink sink;
    const bool banded = j2me::decodePngRows(std::span(data, size), sink).ok();
    // Both decoders must agree on success first. The pictures are compared only when whole holds
    // one, since a banded decoding that fails midway may already have left rows in the sink.
    if (whole.ok() != banded ||
        (whole && (sink.info.width != whole->width || sink.info.height != whole->height ||
                   sink.info.hasAlpha != whole->hasAlpha || sink.pixels != whole->pixels))) {
        std::abort();
    }
    return 0;
}
