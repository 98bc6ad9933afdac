/*
 * Turns PNG bytes into 32-bit ARGB pixels, or reports just the image size. Both decoding entry
 * points start with inflateImage, which walks the chunks, vets the header, lays out the passes and
 * inflates the image data into one buffer. unfilterRows then restores that buffer row by row in
 * stream order and hands each row to a callback, where PixelConverter turns it into pixels.
 * decodePng fills a whole picture, while decodePngRows feeds a sink in bands. The converter refers
 * to the InflatedImage and to the caller's input, so both must outlive it.
 */
#include "runtime/io/Png.h"

#include "runtime/io/Inflate.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace j2me {
namespace {

constexpr std::array<uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Bounds both sides and so every buffer size below: at the limit, four 16-bit samples per pixel
// without interlacing take 8192 * (65536 + 1) = 536,879,104 bytes, which still fits 32 bits.
constexpr int32_t largestSide = 8192;

// The bytes are widened before the shift, since a byte promotes to int and one of 128 or more
// shifted by 24 would reach the sign bit. The bytes 0, 0, 1, 2 give 258.
uint32_t readBigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Header {
    // Set only by an IHDR of sufficient length, so isUsable can tell a missing header from one
    // with bad values.
    bool seen = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    uint8_t interlace = 0;
};

// What the chunk walk collects.
struct Chunks {
    Header header;
    // The palette and transparency are views into the input bytes, not copies; the input must stay
    // alive while they are used.
    std::span<const uint8_t> palette;
    std::span<const uint8_t> transparency;
    // Kept apart from the span because a tRNS chunk of length zero leaves the span empty, yet
    // still counts as present.
    bool hasTransparency = false;
    std::vector<uint8_t> imageData; // the IDAT chunks, concatenated
};

// Compares exactly four bytes, so the terminator of `name` plays no part; `type` must have four
// readable bytes.
bool isType(const uint8_t* type, const char* name) {
    return std::equal(type, type + 4, name);
}

void readHeaderChunk(std::span<const uint8_t> data, Header& header) {
    // A shorter IHDR is not usable and is passed over.
    if (data.size() < 13) {
        return;
    }
    // Replaces the whole header, so with several IHDR chunks the last one of sufficient length
    // counts.
    header = {true, readBigEndian32(&data[0]), readBigEndian32(&data[4]), data[8], data[9], data[12]};
}

// Walks the chunks from the signature on. The walk ends at IEND, at a chunk that would run past the
// input, or where too few bytes for another chunk header are left; none of these is an error here.
Chunks walkChunks(std::span<const uint8_t> bytes) {
    Chunks chunks;
    // The image data is never larger than the file; one buffer of that size spares the copies and
    // fresh pages of a buffer that grows chunk by chunk.
    chunks.imageData.reserve(bytes.size());
    std::size_t offset = pngSignature.size();
    // Eight bytes hold the length and type. The unsigned subtraction cannot wrap: callers pass at
    // least 16 bytes, and the check below keeps `offset` from passing the end.
    while (bytes.size() - offset >= 8) {
        uint64_t length = readBigEndian32(&bytes[offset]);
        const uint8_t* type = &bytes[offset + 4];
        // The 12 covers length, type and the trailing CRC. `length` is 64 bits wide so that adding
        // 12 to a length near 2^32 does not wrap round to a small number and pass the test.
        if (12 + length > bytes.size() - offset) {
            break;
        }
        std::span<const uint8_t> data = bytes.subspan(offset + 8, static_cast<std::size_t>(length));
        if (isType(type, "IHDR")) {
            readHeaderChunk(data, chunks.header);
        } else if (isType(type, "PLTE")) {
            chunks.palette = data;
        } else if (isType(type, "tRNS")) {
            chunks.transparency = data;
            chunks.hasTransparency = true;
        } else if (isType(type, "IDAT")) {
            // Appended rather than replaced, since one zlib stream may be split across several
            // IDAT chunks at any byte.
            chunks.imageData.insert(chunks.imageData.end(), data.begin(), data.end());
        } else if (isType(type, "IEND")) {
            break;
        }
        offset += static_cast<std::size_t>(12 + length);
    }
    return chunks;
}

int samplesPerPixel(uint8_t colourType) {
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        // Zero marks an unknown colour type; isUsable relies on it to refuse the header.
        return 0;
    }
}

// The gate for everything after the chunk walk: past it, both sides are 1 to 8192, the colour type
// has a sample count and the depth is at most 16. Later code divides by the width and casts the
// sides to int32_t on the strength of this.
bool isUsable(const Header& header) {
    bool depthKnown = header.bitDepth == 1 || header.bitDepth == 2 || header.bitDepth == 4 ||
                      header.bitDepth == 8 || header.bitDepth == 16;
    return header.seen && header.width >= 1 && header.width <= largestSide && header.height >= 1 &&
           header.height <= largestSide && header.interlace <= 1 && samplesPerPixel(header.colourType) != 0 &&
           depthKnown;
}

struct Pass {
    // Pixel (c, r) of a pass lands at (xStart + c * xStep, yStart + r * yStep) in the image.
    uint32_t xStart, yStart, xStep, yStep;
};
// A plain image is treated as a single pass that covers every pixel, so one code path serves both
// layouts.
constexpr std::array<Pass, 1> progressivePasses = {{{0, 0, 1, 1}}};
// The order is that of the stream and must not change. Together the seven passes cover each pixel
// exactly once.
constexpr std::array<Pass, 7> adam7Passes = {
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

std::span<const Pass> passesOf(const Header& header) {
    if (header.interlace == 1) {
        return adam7Passes;
    }
    return progressivePasses;
}

// Counts the positions start, start + step, ... below `size`, rounding up. Size 10, start 4, step
// 8 gives (6 + 7) / 8 = 1. The test for start < size also keeps the unsigned subtraction from
// wrapping on images too small for a pass.
uint32_t passExtent(uint32_t size, uint32_t start, uint32_t step) {
    return start < size ? (size - start + step - 1) / step : 0;
}

// The layout of one pass in the decoded stream.
struct PassLayout {
    Pass pass;
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::size_t rowBytes = 0; // without the filter byte
};

// Returns the passes that hold pixels, in stream order, and sets `bytesNeeded` to their total
// size, filter bytes included. unfilterRows steps through the buffer by these same figures, so the
// two must agree.
std::vector<PassLayout> layOutPasses(const Header& header, uint64_t& bytesNeeded) {
    std::vector<PassLayout> layouts;
    bytesNeeded = 0;
    const uint64_t bitsPerPixel = static_cast<uint64_t>(samplesPerPixel(header.colourType)) * header.bitDepth;
    for (const Pass& pass : passesOf(header)) {
        PassLayout layout{pass, passExtent(header.width, pass.xStart, pass.xStep),
                          passExtent(header.height, pass.yStart, pass.yStep)};
        // An empty pass has no bytes in the stream, not even filter bytes, so counting one would
        // shift all that follows.
        if (layout.columns == 0 || layout.rows == 0) {
            continue;
        }
        // Rows are padded to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes, and 3
        // with the filter byte.
        layout.rowBytes = static_cast<std::size_t>((layout.columns * bitsPerPixel + 7) / 8);
        bytesNeeded += (layout.rowBytes + 1) * uint64_t{layout.rows};
        layouts.push_back(layout);
    }
    return layouts;
}

// Picks whichever of left `a`, above `b` and upper left `c` is nearest to a + b - c, with ties
// going to `a`, then `b`. For 10, 20 and 12 the distances are 8, 2 and 6, so the result is 20. The
// tie order is part of the format.
uint8_t paethPredictor(int a, int b, int c) {
    int pa = std::abs(b - c);
    int pb = std::abs(a - c);
    int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) {
        return static_cast<uint8_t>(a);
    }
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Reverses the row filter in place. `previous` is the unfiltered row above (all zero for the first
// row of a pass). Filter types above 4 leave the row as it is.
void unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, std::size_t length,
                 std::size_t unit) {
    switch (filter) {
    case 1:
        // The first pixel has no left neighbour and stays as stored. Going upwards matters: row[i
        // - unit] must already be restored. Sums wrap modulo 256, so 200 + 100 becomes 44.
        for (std::size_t i = unit; i < length; ++i) {
            row[i] = static_cast<uint8_t>(row[i] + row[i - unit]);
        }
        break;
    case 2:
        for (std::size_t i = 0; i < length; ++i) {
            row[i] = static_cast<uint8_t>(row[i] + previous[i]);
        }
        break;
    case 3:
        for (std::size_t i = 0; i < length; ++i) {
            // The sum is taken in int so that it keeps its ninth bit: 200 and 100 average to 150,
            // where a byte sum would have wrapped first.
            int left = i >= unit ? row[i - unit] : 0;
            row[i] = static_cast<uint8_t>(row[i] + ((left + previous[i]) >> 1));
        }
        break;
    case 4:
        // The first pixel has neither a left nor an upper left neighbour. With both zero the
        // predictor comes out as the byte above.
        for (std::size_t i = 0; i < unit && i < length; ++i) {
            row[i] = static_cast<uint8_t>(row[i] + paethPredictor(0, previous[i], 0));
        }
        for (std::size_t i = unit; i < length; ++i) {
            row[i] =
                static_cast<uint8_t>(row[i] + paethPredictor(row[i - unit], previous[i], previous[i - unit]));
        }
        break;
    default:
        break;
    }
}

constexpr uint32_t argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// Converts the unfiltered rows of a decoded image to pixels.
class PixelConverter {
public:
    // `header` is a reference into `chunks`, which therefore must stay in place for the
    // converter's lifetime. It is declared before `samples`, whose initialiser reads it.
    explicit PixelConverter(const Chunks& chunks)
        : header(chunks.header), palette(chunks.palette), transparency(chunks.transparency),
          samples(samplesPerPixel(header.colourType)) {
        buildPaletteColours();
    }

    // Row `rowIndex` of the pass goes to its place in `pixels`, whose first row is `firstRow` of the
    // image.
    void convertRow(const uint8_t* row, const PassLayout& layout, uint32_t rowIndex, uint32_t* pixels,
                    uint32_t firstRow) {
        // `firstRow` lets `pixels` be a band instead of the whole image: row 70 of a plain image
        // with firstRow 64 goes to row 6 of the band. It must not exceed the row's own position,
        // as the subtraction is unsigned.
        uint32_t* target =
            pixels +
            (layout.pass.yStart + rowIndex * layout.pass.yStep - firstRow) * std::size_t{header.width} +
            layout.pass.xStart;
        const std::size_t step = layout.pass.xStep;
        if (header.bitDepth == 8) {
            convertRow8(row, layout.columns, target, step);
            return;
        }
        for (uint32_t x = 0; x < layout.columns; ++x) {
            // Neighbours within a pass lie `step` pixels apart in the image; the gaps belong to
            // other passes.
            target[x * step] = convertPixel(row, x);
        }
    }

private:
    const Header& header;
    std::span<const uint8_t> palette;
    std::span<const uint8_t> transparency;
    int samples;
    std::array<uint32_t, 256> paletteColours{};

    void buildPaletteColours() {
        // All 256 entries are filled, so any 8-bit index can be looked up without a check. Indexes
        // past the palette become black, and those past the transparency data opaque.
        for (std::size_t index = 0; index < paletteColours.size(); ++index) {
            uint32_t alpha = transparency.size() > index ? transparency[index] : 255;
            uint32_t colour = 0;
            if (palette.size() >= 3 * index + 3) {
                colour = argb(0, palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]);
            }
            paletteColours[index] = alpha << 24 | colour;
        }
    }

    // Sample `s` of pixel `x` unscaled: a few bits below depth 8, the whole 16-bit value at 16.
    uint32_t rawSample(const uint8_t* row, uint32_t x, int s) const {
        std::size_t index = std::size_t{x} * samples + s;
        switch (header.bitDepth) {
        case 16:
            return static_cast<uint32_t>(row[2 * index] << 8 | row[2 * index + 1]);
        case 8:
            return row[index];
        default: {
            // Samples are packed from the high bits down. At depth 2 with one sample per pixel,
            // pixel 5 starts at bit 10: byte 1, shift 8 - 2 - 2 = 4, mask 3.
            std::size_t bit = index * header.bitDepth;
            unsigned shift = 8 - header.bitDepth - static_cast<unsigned>(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << header.bitDepth) - 1);
        }
        }
    }

    uint32_t sample8(const uint8_t* row, uint32_t x, int s) const {
        uint32_t raw = rawSample(row, x, s);
        return header.bitDepth == 16 ? raw >> 8 : raw & 0xFF;
    }

    // Compares the unscaled sample, since the tRNS value is given at the image's own depth; at
    // depth 2 it would be 0 to 3, not 0 to 255.
    bool greyIsTransparent(uint32_t raw) const {
        return transparency.size() >= 2 &&
               static_cast<uint32_t>(transparency[0] << 8 | transparency[1]) == raw;
    }

    // Each tRNS entry is two bytes, high byte first, so an 8-bit sample is compared with the low
    // bytes at 1, 3 and 5.
    bool rgbIsTransparent(uint32_t red, uint32_t green, uint32_t blue) const {
        return header.bitDepth == 8 && transparency.size() >= 6 && red == transparency[1] &&
               green == transparency[3] && blue == transparency[5];
    }

    uint32_t convertPixel(const uint8_t* row, uint32_t x) const {
        switch (header.colourType) {
        case 0: {
            uint32_t raw = rawSample(row, x, 0);
            // Depths below 8 are stretched to the full range: at depth 2, the sample 2 becomes 2 *
            // 255 / 3 = 170, and the largest, 3, becomes 255.
            uint32_t grey =
                header.bitDepth < 8 ? raw * 255 / ((1u << header.bitDepth) - 1) : sample8(row, x, 0);
            return argb(greyIsTransparent(raw) ? 0 : 255, grey, grey, grey);
        }
        case 2: {
            uint32_t red = sample8(row, x, 0), green = sample8(row, x, 1), blue = sample8(row, x, 2);
            return argb(rgbIsTransparent(red, green, blue) ? 0 : 255, red, green, blue);
        }
        case 3:
            return paletteColours[sample8(row, x, 0)];
        case 4: {
            uint32_t grey = sample8(row, x, 0);
            return argb(sample8(row, x, 1), grey, grey, grey);
        }
        default:
            return argb(sample8(row, x, 3), sample8(row, x, 0), sample8(row, x, 1), sample8(row, x, 2));
        }
    }

    // The common depth 8, one loop per colour type.
    void convertRow8(const uint8_t* row, uint32_t columns, uint32_t* target, std::size_t step) const {
        switch (header.colourType) {
        case 0:
            for (uint32_t x = 0; x < columns; ++x) {
                uint32_t g = row[x];
                target[x * step] = argb(greyIsTransparent(g) ? 0 : 255, g, g, g);
            }
            break;
        case 2:
            for (uint32_t x = 0; x < columns; ++x, row += 3) {
                target[x * step] =
                    argb(rgbIsTransparent(row[0], row[1], row[2]) ? 0 : 255, row[0], row[1], row[2]);
            }
            break;
        case 3:
            for (uint32_t x = 0; x < columns; ++x) {
                target[x * step] = paletteColours[row[x]];
            }
            break;
        case 4:
            for (uint32_t x = 0; x < columns; ++x, row += 2) {
                target[x * step] = argb(row[1], row[0], row[0], row[0]);
            }
            break;
        // Only colour type 6 gets here, because isUsable has refused unknown types.
        default:
            for (uint32_t x = 0; x < columns; ++x, row += 4) {
                target[x * step] = argb(row[3], row[0], row[1], row[2]);
            }
            break;
        }
    }
};

// The image data inflated, checked and ready to be unfiltered row by row.
struct InflatedImage {
    Chunks chunks;
    std::vector<PassLayout> layouts;
    // Rows of all passes back to back, each led by its filter byte. unfilterRows overwrites them
    // in place.
    std::unique_ptr<uint8_t[]> data;
};

sys::Error notAPng() {
    return sys::makeError("not a PNG image");
}

sys::Error unusableHeader() {
    return sys::makeError("the PNG header is missing or not supported");
}

sys::Error damagedImageData() {
    return sys::makeError("damaged or truncated PNG image data");
}

// On success `image.data` holds at least the bytes that `image.layouts` adds up to, which is what
// lets unfilterRows go without bounds checks. On failure `image` may be partly filled.
sys::Result<void> inflateImage(std::span<const uint8_t> bytes, InflatedImage& image) {
    if (bytes.size() < pngSignature.size() ||
        !std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin()) || bytes.size() < 16) {
        return notAPng();
    }
    image.chunks = walkChunks(bytes);
    const Header& header = image.chunks.header;
    if (!isUsable(header)) {
        return unusableHeader();
    }
    uint64_t bytesNeeded = 0;
    image.layouts = layOutPasses(header, bytesNeeded);
    const std::vector<uint8_t>& imageData = image.chunks.imageData;
    // A stream too short to ever produce what the passes need fails either way; refusing it here
    // keeps a few hostile bytes from claiming a large buffer.
    if (imageData.size() < 2 || bytesNeeded > maxInflatedSize(imageData.size() - 2)) {
        return damagedImageData();
    }
    // The decoded stream is only read back row by row, so its buffer need not be zero-filled first.
    const std::size_t needed = static_cast<std::size_t>(bytesNeeded);
    // The working room is added on top because inflateZlibInto subtracts it again, which makes its
    // bound exactly `needed`.
    image.data.reset(new uint8_t[needed + inflateWorkingRoom]);
    const sys::Result<std::size_t> stored = inflateZlibInto(
        imageData, std::span(image.data.get(), needed + inflateWorkingRoom), Overflow::Discard);
    // Surplus output was dropped by `Discard`, but a stream that ends early succeeds with a
    // smaller count and has to be caught here.
    if (!stored || *stored < needed) {
        return damagedImageData();
    }
    return {};
}

// Alpha is reported from the colour type or the mere presence of tRNS; the pixels are not searched
// for transparent ones.
PngImageInfo infoOf(const Header& header, bool hasTransparency) {
    return {static_cast<int32_t>(header.width), static_cast<int32_t>(header.height),
            header.colourType == 4 || header.colourType == 6 || hasTransparency};
}

// Unfilters the rows in stream order, handing each to `take` with its pass and its index there;
// stops early when `take` returns false.
template <typename Take> bool unfilterRows(InflatedImage& image, Take take) {
    const Header& header = image.chunks.header;
    // The distance in bytes to the matching byte of the pixel on the left: 3 for 8-bit RGB, 8 for
    // 16-bit RGBA. Several pixels may share a byte at low depths, where the division gives 0 and
    // the distance becomes 1.
    const std::size_t unit = std::max(1, samplesPerPixel(header.colourType) * header.bitDepth / 8);
    std::vector<uint8_t> zeroRow;
    uint8_t* cursor = image.data.get();
    for (const PassLayout& layout : image.layouts) {
        // Each pass is filtered as an image of its own, so its first row sees zeros above, not the
        // last row of the pass before.
        zeroRow.assign(layout.rowBytes, 0);
        const uint8_t* previous = zeroRow.data();
        for (uint32_t row = 0; row < layout.rows; ++row) {
            uint8_t* data = cursor + 1;
            unfilterRow(cursor[0], data, previous, layout.rowBytes, unit);
            if (!take(data, layout, row)) {
                return false;
            }
            // `previous` points at the restored row in the buffer itself. Rows must therefore be
            // neither skipped nor altered, and the buffer can be run through only once.
            previous = data;
            cursor = data + layout.rowBytes;
        }
    }
    return true;
}

} // namespace

// Never inflates the image data, so a size can come back for a picture that decodePng then
// refuses.
sys::Result<PngSize> readPngSize(std::span<const uint8_t> bytes) {
    if (bytes.size() < 16 || !std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin())) {
        return notAPng();
    }
    const Header header = walkChunks(bytes).header;
    if (!isUsable(header)) {
        return unusableHeader();
    }
    return PngSize{static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)};
}

sys::Result<PngPicture> decodePng(std::span<const uint8_t> bytes) {
    InflatedImage image;
    TRY_VOID(inflateImage(bytes, image));
    const PngImageInfo info = infoOf(image.chunks.header, image.chunks.hasTransparency);
    PngPicture picture{info.width, info.height, {}, info.hasAlpha};
    std::vector<uint32_t>& pixels = picture.pixels;
    pixels.assign(std::size_t{image.chunks.header.width} * image.chunks.header.height, 0);
    PixelConverter converter(image.chunks);
    // The callback never stops the run, so the result of unfilterRows carries no news here.
    unfilterRows(image, [&](const uint8_t* row, const PassLayout& layout, uint32_t index) {
        converter.convertRow(row, layout, index, pixels.data(), 0);
        return true;
    });
    return picture;
}

sys::Result<void> decodePngRows(std::span<const uint8_t> bytes, PngRowSink& sink) {
    InflatedImage image;
    TRY_VOID(inflateImage(bytes, image));
    const sys::Error stopped = sys::makeError(sinkStoppedText);
    const Header& header = image.chunks.header;
    // The sink hears nothing until the image data has been inflated in full, so damaged data fails
    // before `begin`.
    if (!sink.begin(infoOf(header, image.chunks.hasTransparency))) {
        return stopped;
    }
    PixelConverter converter(image.chunks);
    // The passes of an interlaced image each touch every part of it, so it is put together whole.
    const uint32_t bandRows =
        header.interlace == 1 ? header.height
                              : std::max<uint32_t>(1, static_cast<uint32_t>(pngBandPixels / header.width));
    std::vector<uint32_t> band(std::size_t{bandRows} * header.width);
    uint32_t bandStart = 0;
    // Passes on the rows from `bandStart` up to but not including `endRow`, then starts the next
    // band there. The count must be taken before `bandStart` moves. The same buffer is refilled
    // for the next band, so the span's contents last only for the call.
    auto handOver = [&](uint32_t endRow) {
        const std::size_t count = std::size_t{endRow - bandStart} * header.width;
        const bool taken = sink.rows(std::span<const uint32_t>(band.data(), count));
        bandStart = endRow;
        return taken;
    };
    bool taken = false;
    if (header.interlace == 1) {
        taken = unfilterRows(image,
                             [&](const uint8_t* row, const PassLayout& layout, uint32_t index) {
                                 converter.convertRow(row, layout, index, band.data(), 0);
                                 return true;
                             }) &&
                handOver(header.height);
    } else {
        taken = unfilterRows(image, [&](const uint8_t* row, const PassLayout& layout, uint32_t index) {
            converter.convertRow(row, layout, index, band.data(), bandStart);
            const uint32_t next = index + 1;
            // Hands over when the band is full or the image ends. With 64-row bands and a height
            // of 150, the sink gets 64, 64 and 22 rows. A refusal from the sink becomes false here
            // and ends the unfiltering.
            return (next - bandStart < bandRows && next < header.height) || handOver(next);
        });
    }
    if (!taken) {
        return stopped;
    }
    return {};
}

} // namespace j2me
