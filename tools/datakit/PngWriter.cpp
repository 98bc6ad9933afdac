/*
 * Turns sample arrays into complete PNG files and converts 32-bit pixels into compact images.
 * encodePng first runs checkImage, and the later steps rely on it without checking sizes or ranges
 * again. The samples then go pass by pass through packRow and appendFilteredRow into one stream,
 * which is compressed as a whole and cut into IDAT chunks. Chunks leave through writeChunk, which
 * adds length and CRC, in the order that PNG demands: palette, transparency, image data.
 * paletteChunkData serves both the PLTE chunk and callers who need the palette bytes alone.
 */
#include "tools/datakit/PngWriter.h"

#include "tools/datakit/Checksums.h"
#include "tools/datakit/Deflate.h"
#include "tools/datakit/Errors.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace datakit {
namespace {

// The pixels one pass covers: every xStep-th column from xStart in every yStep-th row from yStart.
struct Pass {
    int32_t xStart, yStart, xStep, yStep;
};

// The seven passes in file order. Together they visit each pixel exactly once; in an 8 × 8 image
// the first takes only the top left pixel, the last all the odd rows.
constexpr std::array<Pass, 7> adam7 = {
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
// Start 0 and step 1 let a plain image run through the same loops as an interlaced one.
constexpr Pass wholeImage = {0, 0, 1, 1};

bool depthAllowed(PngColour colour, int depth) {
    switch (colour) {
    case PngColour::Grey:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case PngColour::Indexed:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default:
        // The colour types with several channels allow only whole-byte samples, so packRow never
        // has to pack their bits.
        return depth == 8 || depth == 16;
    }
}

void writeChunk(ByteWriter& out, const char* type, std::span<const uint8_t> data) {
    out.u32(static_cast<uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.text(std::string_view(type, 4));
    out.append(data);
    // The CRC covers the type and the data but not the length. It is taken over the bytes just
    // written, from typeAt on.
    out.u32(crc32(std::span<const uint8_t>(out.bytes()).subspan(typeAt, 4 + data.size())));
}

// The bytes of one row of a pass before filtering: samples packed most significant bit first
// below 8 bits, big-endian at 16.
Bytes packRow(const PngImage& image, const Pass& pass, int32_t y) {
    int channels = channelCount(image.colour);
    ByteWriter row;
    uint32_t accumulator = 0;
    int filled = 0;
    for (int32_t x = pass.xStart; x < image.width; x += pass.xStep) {
        // The row offset is computed in std::size_t, as width times height can exceed 32 bits.
        std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * channels;
        for (int c = 0; c < channels; ++c) {
            uint16_t sample = image.samples[at + c];
            if (image.bitDepth == 16) {
                row.u16(sample);
            } else if (image.bitDepth == 8) {
                row.u8(sample);
            } else {
                accumulator = accumulator << image.bitDepth | sample;
                filled += image.bitDepth;
                // Depths below 8 are 1, 2 or 4, which all divide 8, so the count meets 8 exactly
                // and no sample straddles two bytes.
                if (filled == 8) {
                    row.u8(accumulator);
                    accumulator = 0;
                    filled = 0;
                }
            }
        }
    }
    // Every row ends on a byte boundary, with its last samples moved to the high bits. Three 2-bit
    // samples 1, 2, 3 accumulate to 27 with 6 bits filled, and 27 << 2 gives 0x6C.
    if (filled > 0) {
        row.u8(accumulator << (8 - filled));
    }
    return row.take();
}

// Picks the neighbour nearest to a + b - c. For a = 10, b = 20, c = 12 the estimate is 18, the
// distances are 8, 2 and 6, and b wins. Ties must resolve in the order a, b, c, because the
// decoder repeats the same choice.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

int predictor(int type, int left, int up, int upLeft) {
    switch (type) {
    case 1:
        return left;
    case 2:
        return up;
    case 3:
        // The sum is formed as int and so keeps its ninth bit: 255 and 255 average to 255.
        return (left + up) / 2;
    case 4:
        return paeth(left, up, upLeft);
    default:
        return 0;
    }
}

// Filters the row with each type, keeps the one whose output, read as signed bytes, has the
// smallest sum of magnitudes (the usual heuristic; ties go to the lower type) and appends its
// type byte and output.
void appendFilteredRow(Bytes& stream, const Bytes& row, const Bytes& previous, std::size_t unit) {
    const uint8_t* current = row.data();
    const uint8_t* above = previous.empty() ? nullptr : previous.data();
    // Predicts from unfiltered bytes, hence `previous` must be the raw row above. Neighbours
    // outside the image count as 0, and the difference wraps modulo 256, which the decoder undoes
    // by adding.
    auto filtered = [&](int type, std::size_t i) {
        int left = i >= unit ? current[i - unit] : 0;
        int up = above ? above[i] : 0;
        int upLeft = i >= unit && above ? above[i - unit] : 0;
        return static_cast<uint8_t>(current[i] - predictor(type, left, up, upLeft));
    };
    int bestType = 0;
    uint64_t bestScore = UINT64_MAX;
    for (int type = 0; type < 5; ++type) {
        uint64_t score = 0;
        // Stops as soon as a type can no longer win. A score equal to the best fails the strict
        // comparison below, which leaves ties with the lower type.
        for (std::size_t i = 0; i < row.size() && score < bestScore; ++i) {
            // Reading the byte as signed makes small negative differences cheap: 0xFF counts 1 and
            // 200 counts 56.
            score +=
                static_cast<uint64_t>(std::abs(static_cast<int>(static_cast<int8_t>(filtered(type, i)))));
        }
        if (score < bestScore) {
            bestScore = score;
            bestType = type;
        }
    }
    stream.push_back(static_cast<uint8_t>(bestType));
    for (std::size_t i = 0; i < row.size(); ++i) {
        stream.push_back(filtered(bestType, i));
    }
}

Bytes filteredImageData(const PngImage& image) {
    // The distance in bytes to the same byte of the pixel on the left. It is 8 for 16-bit RGBA;
    // 1-bit grey would give 1 / 8 = 0, so it is raised to 1.
    std::size_t unit = std::max(1, channelCount(image.colour) * image.bitDepth / 8);
    Bytes stream;
    std::span<const Pass> passes =
        image.interlaced ? std::span<const Pass>(adam7) : std::span<const Pass>(&wholeImage, 1);
    for (const Pass& pass : passes) {
        // A pass without pixels contributes no rows at all, not even filter bytes.
        if (pass.xStart >= image.width || pass.yStart >= image.height) {
            continue;
        }
        // Starts empty for each pass, since a pass is filtered like an image of its own and its
        // rows differ in length from those of other passes.
        Bytes previous;
        for (int32_t y = pass.yStart; y < image.height; y += pass.yStep) {
            Bytes row = packRow(image, pass, y);
            appendFilteredRow(stream, row, previous, unit);
            previous = std::move(row);
        }
    }
    return stream;
}

Result<void> checkImage(const PngImage& image) {
    TRY_VOID(require(image.width > 0 && image.height > 0, "PNG image without pixels"));
    TRY_VOID(
        require(depthAllowed(image.colour, image.bitDepth), "PNG bit depth not allowed for its colour type"));
    std::size_t count = static_cast<std::size_t>(image.width) * image.height * channelCount(image.colour);
    TRY_VOID(require(image.samples.size() == count, "PNG sample count does not match its size"));
    // One above the largest valid sample. Five colours at 4 bits refuse the indices 5 to 15,
    // though they would fit the depth; at 16 bits the limit is 65536 and all samples pass.
    uint32_t limit = image.colour == PngColour::Indexed ? static_cast<uint32_t>(image.palette.size())
                                                        : 1u << image.bitDepth;
    TRY_VOID(require(image.colour != PngColour::Indexed ||
                         (!image.palette.empty() && image.palette.size() <= 256u &&
                          image.palette.size() <= (1u << image.bitDepth)),
                     "PNG palette size does not fit its bit depth"));
    bool inRange =
        std::all_of(image.samples.begin(), image.samples.end(), [&](uint16_t s) { return s < limit; });
    return require(inRange, "PNG sample beyond its bit depth or palette");
}

Bytes headerData(const PngImage& image) {
    ByteWriter header;
    header.u32(static_cast<uint32_t>(image.width));
    header.u32(static_cast<uint32_t>(image.height));
    header.u8(static_cast<uint32_t>(image.bitDepth));
    header.u8(static_cast<uint32_t>(image.colour));
    header.u8(0); // compression: DEFLATE
    header.u8(0); // filter method: adaptive
    header.u8(image.interlaced ? 1 : 0);
    return header.take();
}

void writeTransparency(ByteWriter& out, const PngImage& image) {
    ByteWriter transparency;
    if (image.colour == PngColour::Indexed) {
        // The length of the alpha list up to its last entry that is not opaque; a decoder takes
        // missing entries as opaque. Alphas 255, 0, 255, 255 give 2, so 255 and 0 are written. An
        // opaque palette gives 0 and therefore no chunk.
        std::size_t last = 0;
        for (std::size_t i = 0; i < image.palette.size(); ++i) {
            if ((image.palette[i] >> 24) != 0xFF) {
                last = i + 1;
            }
        }
        for (std::size_t i = 0; i < last; ++i) {
            transparency.u8(image.palette[i] >> 24);
        }
    } else if (image.transparentKey && image.colour == PngColour::Grey) {
        // Grey uses only the first of the three key values.
        transparency.u16((*image.transparentKey)[0]);
    } else if (image.transparentKey && image.colour == PngColour::Rgb) {
        for (uint16_t sample : *image.transparentKey) {
            transparency.u16(sample);
        }
    }
    if (transparency.size() > 0) {
        writeChunk(out, "tRNS", transparency.bytes());
    }
}

} // namespace

int channelCount(PngColour colour) {
    switch (colour) {
    case PngColour::Grey:
    case PngColour::Indexed:
        return 1;
    case PngColour::GreyAlpha:
        return 2;
    case PngColour::Rgb:
        return 3;
    case PngColour::Rgba:
        return 4;
    }
    return 0;
}

Result<Bytes> encodePng(const PngImage& image) {
    TRY_VOID(checkImage(image));
    ByteWriter out;
    static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    out.append(signature);
    writeChunk(out, "IHDR", headerData(image));
    if (image.colour == PngColour::Indexed) {
        Bytes plte = paletteChunkData(image.palette);
        // paletteChunkData ends with a 4-byte CRC, which is cut off here because writeChunk
        // appends its own.
        writeChunk(out, "PLTE", std::span<const uint8_t>(plte).first(plte.size() - 4));
    }
    writeTransparency(out, image);
    Bytes compressed = zlibCompress(filteredImageData(image));
    // The cuts may fall anywhere in the compressed stream, as decoders join the chunks again. With
    // a size of 1000, 2500 bytes become pieces of 1000, 1000 and 500.
    std::size_t piece = image.idatChunkSize == 0 ? compressed.size() : image.idatChunkSize;
    for (std::size_t at = 0; at < compressed.size(); at += piece) {
        writeChunk(out, "IDAT",
                   std::span<const uint8_t>(compressed).subspan(at, std::min(piece, compressed.size() - at)));
    }
    writeChunk(out, "IEND", {});
    return out.take();
}

// The indices are not compared with the palette here; encodePng refuses those beyond it.
PngImage indexedImage(int32_t width, int32_t height, std::vector<uint8_t> indices,
                      std::vector<uint32_t> palette) {
    PngImage image;
    image.width = width;
    image.height = height;
    image.colour = PngColour::Indexed;
    // Must precede the move of the palette below. PNG has no indexed depth between 4 and 8, so 17
    // colours already need 8 bits.
    image.bitDepth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
    image.samples.assign(indices.begin(), indices.end());
    image.palette = std::move(palette);
    return image;
}

PngImage compactImage(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    std::map<uint32_t, uint8_t> indexOf;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    indices.reserve(pixels.size());
    for (uint32_t pixel : pixels) {
        auto found = indexOf.find(pixel);
        if (found == indexOf.end()) {
            // A 257th colour ends the attempt and leaves `indices` shorter than `pixels`, which
            // the test after the loop detects. It also keeps each index within uint8_t.
            if (palette.size() == 256) {
                break;
            }
            found = indexOf.emplace(pixel, static_cast<uint8_t>(palette.size())).first;
            palette.push_back(pixel);
        }
        indices.push_back(found->second);
    }
    if (indices.size() == pixels.size()) {
        return indexedImage(width, height, std::move(indices), std::move(palette));
    }
    bool opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    PngImage image;
    image.width = width;
    image.height = height;
    image.colour = opaque ? PngColour::Rgb : PngColour::Rgba;
    for (uint32_t pixel : pixels) {
        // PNG stores red, green, blue, then alpha, whereas the pixel holds alpha in its top byte.
        image.samples.push_back((pixel >> 16) & 0xFF);
        image.samples.push_back((pixel >> 8) & 0xFF);
        image.samples.push_back(pixel & 0xFF);
        if (!opaque) {
            image.samples.push_back(pixel >> 24);
        }
    }
    return image;
}

Bytes paletteChunkData(const std::vector<uint32_t>& colours) {
    ByteWriter out;
    // The type name is written only so that the CRC covers it, as in a real chunk; the return
    // drops these 4 bytes. Three colours yield 9 + 4 = 13 bytes.
    out.text("PLTE");
    for (uint32_t colour : colours) {
        out.u8(colour >> 16);
        out.u8(colour >> 8);
        out.u8(colour);
    }
    uint32_t crc = crc32(out.bytes());
    out.u32(crc);
    Bytes bytes = out.take();
    return Bytes(bytes.begin() + 4, bytes.end());
}

} // namespace datakit
