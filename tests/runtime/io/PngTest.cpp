/*
 * Tests the PNG decoder through three entry points: decodePng for a whole picture, readPngSize for
 * the header alone, and decodePngRows for delivery to a sink in bands. Expected results come from
 * fixture images with reference pixels beside them and from small files assembled byte by byte
 * with PngBuilder, whose filtered rows pass through zlibStored into an IDAT chunk. The table from
 * failureCases serves both the whole-picture and the row tests, so a case added there must hold
 * for both. The row tests mostly compare what a sink recorded with the result of decodePng, so
 * they lean on the earlier tests for the pixel values themselves.
 */
#include "runtime/io/Png.h"
#include "runtime/sys/Files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace j2me {
namespace {

const std::string fixtureDir = std::string(VP_IO_FIXTURES) + "/png/";

using Decoded = sys::Result<PngPicture>;

Decoded decode(const std::vector<uint8_t>& bytes) {
    return decodePng(bytes);
}

// Reads an RGB_ALPHA PAM file into 0xAARRGGBB pixels.
std::vector<uint32_t> readPam(const std::string& path) {
    sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(path);
    EXPECT_TRUE(read) << path;
    const std::vector<uint8_t> bytes = read ? std::move(read).value() : std::vector<uint8_t>();
    std::string text(bytes.begin(), bytes.end());
    // The pixels start right after the seven characters of the marker. After a failed read the
    // text is empty: npos + 7 wraps to 6, the loop below does not run, and the caller compares
    // against an empty picture.
    std::size_t body = text.find("ENDHDR\n") + 7;
    std::vector<uint32_t> pixels;
    for (std::size_t at = body; at + 4 <= bytes.size(); at += 4) {
        // The file holds R, G, B, A and the pixel wants alpha on top, so bytes 1 2 3 255 become
        // 0xFF010203. The bytes are widened to uint32_t first because a plain uint8_t would be
        // promoted to signed int before the shift by 24.
        pixels.push_back(uint32_t{bytes[at + 3]} << 24 | uint32_t{bytes[at]} << 16 |
                         uint32_t{bytes[at + 1]} << 8 | bytes[at + 2]);
    }
    return pixels;
}

// The images in fixtures/png were written by libpng, and each .pam beside them is what libpng
// decodes from it (make_pngs.c); expected.txt lists sizes and whether the image has alpha.
TEST(Png, ImagesWrittenByLibpngDecodeAsLibpngReadsThem) {
    std::ifstream manifest(fixtureDir + "expected.txt");
    std::string line;
    int images = 0;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string name, size, alpha;
        fields >> name >> size >> alpha;
        SCOPED_TRACE(name);
        const sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(fixtureDir + name + ".png");
        ASSERT_TRUE(read);
        const std::vector<uint8_t>& png = *read;
        Decoded d = decode(png);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(std::to_string(d->width) + "x" + std::to_string(d->height), size);
        EXPECT_EQ(d->hasAlpha, alpha == "alpha=1");
        EXPECT_EQ(d->pixels, readPam(fixtureDir + name + ".pam"));
        ++images;
    }
    // A missing or shortened manifest would end the loop early without a failure of its own; the
    // count catches that. It has to change together with expected.txt, here and in the PngRows
    // test that walks the same list.
    EXPECT_EQ(images, 52);
}

// Hand-built files: chunk CRCs are left zero (wrong), which the decoder does not check; image data
// goes into stored DEFLATE blocks behind a two-byte zlib header.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    // No Adler-32 trailer is written at the end, so these streams suit only a decoder that does
    // without it.
    std::vector<uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs once even for empty input, which gives one final block of length 0 instead of
    // a stream without a final block.
    do {
        // A stored block has a 16-bit length, so longer data is split: 200200 bytes become three
        // blocks of 65535 and a final one of 3595.
        std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        bool final = at + length == raw.size();
        // Bit 0 is the final flag and the two bits above it are block type 0, stored. The rest is
        // padding up to the byte boundary where the length starts. Stored data ends on a byte
        // boundary too, so the next block can begin with a whole byte.
        out.push_back(final ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        // The length is followed by its one's complement, both low byte first: length 5 is written
        // 05 00 FA FF.
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    return out;
}

// Appends chunks in the order of the calls and checks nothing, so tests can leave chunks out,
// repeat them or put them in the wrong order. Calls return the builder itself for chaining, and
// bytes is a usable file after each of them.
struct PngBuilder {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

    PngBuilder& chunk(const char* type, const std::vector<uint8_t>& data) {
        uint32_t length = static_cast<uint32_t>(data.size());
        for (int shift : {24, 16, 8, 0}) {
            bytes.push_back(static_cast<uint8_t>(length >> shift));
        }
        // Exactly four characters are copied, without the terminator, so type must have at least
        // four. The length written before them counts the data alone, not the type or the CRC.
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), 4, 0); // CRC, not checked
        return *this;
    }
    PngBuilder& header(uint32_t width, uint32_t height, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
        std::vector<uint8_t> data;
        for (uint32_t value : {width, height}) {
            for (int shift : {24, 16, 8, 0}) {
                data.push_back(static_cast<uint8_t>(value >> shift));
            }
        }
        // With the eight bytes of width and height this makes the 13 bytes of an IHDR. The two
        // zeros are the compression and filter methods.
        data.insert(data.end(), {depth, type, 0, 0, interlace});
        return chunk("IHDR", data);
    }
    // The caller supplies each row's leading filter byte and does the filtering; the rows are only
    // wrapped here, not checked against the header.
    PngBuilder& image(const std::vector<uint8_t>& filteredRows) {
        return chunk("IDAT", zlibStored(filteredRows));
    }
    PngBuilder& end() { return chunk("IEND", {}); }
};

// A 2 × 1 RGB image: filter byte 0, two pixels.
PngBuilder smallRgb() {
    PngBuilder png;
    png.header(2, 1, 8, 2).image({0, 10, 20, 30, 40, 50, 60}).end();
    return png;
}

TEST(Png, SmallImageDecodesOpaque) {
    Decoded d = decode(smallRgb().bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->width, 2);
    EXPECT_EQ(d->height, 1);
    EXPECT_FALSE(d->hasAlpha);
    EXPECT_EQ(d->pixels, (std::vector<uint32_t>{0xFF0A141E, 0xFF28323C}));
}

struct FailureCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
};

// These texts are spelled out here, so a change of wording in the decoder has to be repeated in
// them.
constexpr const char* notPng = "not a PNG image";
constexpr const char* badHeader = "the PNG header is missing or not supported";
constexpr const char* badData = "damaged or truncated PNG image data";

std::vector<FailureCase> failureCases() {
    std::vector<uint8_t> signature = PngBuilder().bytes;
    auto truncated = smallRgb().bytes;
    // Twelve bytes are the signature and the IHDR length field, cut before the chunk type.
    truncated.resize(12);
    auto withHeader = [](uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace) {
        PngBuilder png;
        // Enough zero rows for any of these headers to decode if it were accepted.
        return png.header(w, h, depth, type, interlace).image(std::vector<uint8_t>(4096, 0)).end().bytes;
    };
    PngBuilder shortHeader;
    // Twelve data bytes: the interlace byte is left out, and the chunk's own length says 12, so
    // the chunk itself is well formed.
    shortHeader.chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0}).image({0, 0}).end();
    PngBuilder noImageData;
    noImageData.header(1, 1, 8, 0).end();
    PngBuilder badStream;
    // After the zlib header, 0x07 has the final bit set and block type 3, which DEFLATE reserves.
    badStream.header(1, 1, 8, 0).chunk("IDAT", {0x78, 0x01, 0x07}).end();
    PngBuilder oneByteShort;
    // Two rows of a filter byte and two samples need 6 bytes; 5 are given.
    oneByteShort.header(2, 2, 8, 0).image({0, 1, 2, 0, 3}).end();
    PngBuilder imageAfterEnd;
    // The image data is intact but follows IEND, so this passes as a failure only if the chunk
    // walk stops at IEND.
    imageAfterEnd.header(1, 1, 8, 0).end().image({0, 7});
    auto wrongSignature = smallRgb().bytes;
    wrongSignature[1] = 'p';
    // The 8193 cases lie one past the width that WidestImageDecodes accepts. The names become test
    // names, so they must be unique and purely alphanumeric.
    return {
        {"sevenBytes", std::vector<uint8_t>(signature.begin(), signature.begin() + 7), notPng},
        {"wrongSignature", wrongSignature, notPng},
        {"twelveBytes", truncated, notPng},
        {"noHeader", PngBuilder().image({0, 1}).end().bytes, badHeader},
        {"headerShorterThan13", shortHeader.bytes, badHeader},
        {"widthZero", withHeader(0, 1, 8, 0, 0), badHeader},
        {"width8193", withHeader(8193, 1, 8, 0, 0), badHeader},
        {"height8193", withHeader(1, 8193, 8, 0, 0), badHeader},
        {"interlace2", withHeader(1, 1, 8, 0, 2), badHeader},
        {"colourType5", withHeader(1, 1, 8, 5, 0), badHeader},
        {"bitDepth3", withHeader(1, 1, 3, 0, 0), badHeader},
        {"noImageData", noImageData.bytes, badData},
        {"damagedImageData", badStream.bytes, badData},
        {"decodedOneByteShort", oneByteShort.bytes, badData},
        {"imageDataAfterEnd", imageAfterEnd.bytes, badData},
        // A huge picture claimed by a few bytes is refused without decoding.
        {"hugeClaim", PngBuilder().header(8192, 8192, 16, 6).image({0, 0, 0}).end().bytes, badData},
    };
}

class PngFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(PngFailures, AreRejectedWithTheirReason) {
    const Decoded d = decode(GetParam().bytes);
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.errorText(), GetParam().error);
    // The size is read from the header alone: damaged image data still has one.
    const sys::Result<PngSize> size = readPngSize(GetParam().bytes);
    // The string_view makes this a comparison of characters; two const char pointers would be
    // compared by address. The badData cases are the ones whose header is good, so the others must
    // fail here with the same text as the full decode.
    if (std::string_view(GetParam().error) == badData) {
        EXPECT_TRUE(size);
    } else {
        ASSERT_FALSE(size);
        EXPECT_EQ(size.errorText(), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(Png, PngFailures, testing::ValuesIn(failureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(Png, WidestImageDecodes) {
    // One filter byte and 1024 bytes of eight one-bit pixels each. The fill sets the filter byte
    // to 0xFF as well, so it is put back to 0 afterwards.
    std::vector<uint8_t> row(1 + 8192 / 8, 0xFF);
    row[0] = 0;
    Decoded d = decode(PngBuilder().header(8192, 1, 1, 0).image(row).end().bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->pixels.size(), 8192u);
    EXPECT_EQ(d->pixels.back(), 0xFFFFFFFF);
}

TEST(Png, TwoBitGreyScalesToFullRange) {
    // One row: filter 0, samples 0 1 2 3 packed most significant first.
    Decoded d = decode(PngBuilder().header(4, 1, 2, 0).image({0, 0b00011011}).end().bytes);
    ASSERT_TRUE(d.ok());
    // A two-bit sample is multiplied by 85 (0x55), so the largest, 3, reaches exactly 255.
    EXPECT_EQ(d->pixels, (std::vector<uint32_t>{0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}));
}

TEST(Png, PaletteIndicesPastThePaletteAreBlackAndTransparencyIsPerIndex) {
    PngBuilder png;
    png.header(4, 1, 8, 3)
        .chunk("PLTE", {255, 0, 0, 0, 255, 0}) // two entries
        .chunk("tRNS", {128, 255, 0})          // entries 0 to 2
        .image({0, 0, 1, 2, 3})
        .end();
    Decoded d = decode(png.bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(d->hasAlpha);
    // Index 0 takes alpha 128 and keeps its full red, not multiplied by alpha. Index 2 is past the
    // palette but has a tRNS entry of 0, so it is transparent black; index 3 is past both, so it
    // is opaque black.
    EXPECT_EQ(d->pixels, (std::vector<uint32_t>{0x80FF0000, 0xFF00FF00, 0x00000000, 0xFF000000}));
}

TEST(Png, PaletteWithoutTransparencyIsOpaque) {
    Decoded d = decode(PngBuilder().header(1, 1, 8, 3).chunk("PLTE", {1, 2, 3}).image({0, 0}).end().bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_FALSE(d->hasAlpha);
    EXPECT_EQ(d->pixels, std::vector<uint32_t>{0xFF010203});
}

TEST(Png, UnknownFilterTypeLeavesTheRowAsItIs) {
    PngBuilder png;
    png.header(2, 2, 8, 0).image({0, 10, 20, /* filter 7 */ 7, 1, 2}).end();
    Decoded d = decode(png.bytes);
    ASSERT_TRUE(d.ok());
    // Adding the row above would have given 0x0B and 0x16; the second row's 1 and 2 come through
    // unchanged.
    EXPECT_EQ(d->pixels, (std::vector<uint32_t>{0xFF0A0A0A, 0xFF141414, 0xFF010101, 0xFF020202}));
}

TEST(Png, EachFilterTypeUndoesItsPrediction) {
    // Grey 3 × 2: first row unfiltered 10 20 30; second row filtered with type `filter` so that it
    // decodes to 40 50 60. a = left, b = above, c = above-left.
    struct Case {
        uint8_t filter;
        std::vector<uint8_t> row;
    };
    // Neighbours outside the picture count as 0. For type 3 the predictions are (0 + 10) / 2 = 5,
    // (40 + 20) / 2 = 30 and (50 + 30) / 2 = 40. For type 4 the middle pixel has a = 40, b = 20, c
    // = 10, so a + b - c = 50, to which a is nearest, and 10 + 40 gives 50.
    for (const Case& c : std::vector<Case>{
             {1, {40, 10, 10}},                                     // minus left
             {2, {30, 30, 30}},                                     // minus above
             {3, {static_cast<uint8_t>(40 - 5), 50 - 30, 60 - 40}}, // minus (left + above) / 2
             {4, {40 - 10, 50 - 40, 60 - 50}},                      // minus Paeth: b, a, a
         }) {
        SCOPED_TRACE(int{c.filter});
        std::vector<uint8_t> data = {0, 10, 20, 30, c.filter};
        data.insert(data.end(), c.row.begin(), c.row.end());
        Decoded d = decode(PngBuilder().header(3, 2, 8, 0).image(data).end().bytes);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d->pixels, (std::vector<uint32_t>{0xFF0A0A0A, 0xFF141414, 0xFF1E1E1E, 0xFF282828,
                                                    0xFF323232, 0xFF3C3C3C}));
    }
}

TEST(Png, OnePixelInterlacedImageUsesOnlyTheFirstPass) {
    // Passes without pixels add nothing to the data, not even a filter byte, so two bytes are the
    // complete image.
    Decoded d = decode(PngBuilder().header(1, 1, 8, 0, 1).image({0, 99}).end().bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->pixels, std::vector<uint32_t>{0xFF636363});
}

TEST(Png, ChunkWalkRules) {
    // A later IHDR replaces an earlier one; unknown critical chunks and a missing IEND are fine.
    PngBuilder png;
    // A 5 × 5 picture would need 30 bytes of rows and only 2 are given, so success shows that the
    // second header is in force.
    png.header(5, 5, 8, 0).chunk("ABCD", {1, 2, 3}).header(1, 1, 8, 0).image({0, 42});
    Decoded d = decode(png.bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->pixels, std::vector<uint32_t>{0xFF2A2A2A});
    // A chunk that runs past the end stops the walk; what came before it is used.
    png.chunk("tEXt", {1, 2, 3, 4});
    // Removes the four CRC bytes and the last two of the four data bytes, so the chunk's declared
    // length reaches past the end of the file.
    png.bytes.resize(png.bytes.size() - 6);
    EXPECT_TRUE(decode(png.bytes).ok());
}

TEST(Png, SurplusImageDataIsIgnoredButADamagedTailFails) {
    PngBuilder surplus;
    surplus.header(1, 1, 8, 0).image({0, 42, 1, 2, 3, 4}).end();
    Decoded d = decode(surplus.bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->pixels, std::vector<uint32_t>{0xFF2A2A2A});
    // The same data with a second stored block whose length runs past the stream.
    PngBuilder damaged;
    // The first stored block, not final, holds 0 and 42, which is already the whole 1 × 1 picture.
    // The second declares 9 bytes and has 1, so the decoder must fail although it has every pixel
    // it needs.
    std::vector<uint8_t> stream = {0x78, 0x01, 0x00, 0x02, 0x00, 0xFD, 0xFF, 0,
                                   42,   0x01, 0x09, 0x00, 0xF6, 0xFF, 1};
    damaged.header(1, 1, 8, 0).chunk("IDAT", stream).end();
    EXPECT_FALSE(decode(damaged.bytes).ok());
}

TEST(Png, GreyColourKeyComparesTheRawSample) {
    PngBuilder png;
    // The key is a 16-bit value, 5. The four-bit samples are 5, 15 and 5, with the last half byte
    // as padding. Sample 5 scales to 0x55, so a comparison after scaling would miss it; a match
    // clears the alpha and leaves the colour.
    png.header(3, 1, 4, 0).chunk("tRNS", {0, 5}).image({0, 0x5F, 0x50}).end();
    Decoded d = decode(png.bytes);
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(d->hasAlpha);
    EXPECT_EQ(d->pixels, (std::vector<uint32_t>{0x00555555, 0xFFFFFFFF, 0x00555555}));
}

// Keeps what a row sink is given, and can stop the decoding at a chosen call.
struct RecordingSink final : PngRowSink {
    // Compared with the number of earlier calls, which is never negative, so -1 lets the decoding
    // run to its end.
    int stopAtCall = -1; // 0 stops at begin, 1 at the first band, ...
    int calls = 0;
    bool begun = false;
    PngImageInfo info;
    // Counted in pixels, not rows.
    std::vector<std::size_t> bandSizes;
    std::vector<uint32_t> pixels;

    bool begin(const PngImageInfo& given) override {
        begun = true;
        info = given;
        // The old count is compared and then raised, so calls includes the call that returned
        // false.
        return calls++ != stopAtCall;
    }
    bool rows(std::span<const uint32_t> band) override {
        bandSizes.push_back(band.size());
        // The span is only a view of the decoder's pixels, so they are copied to be compared after
        // the decoding.
        pixels.insert(pixels.end(), band.begin(), band.end());
        return calls++ != stopAtCall;
    }
};

// Every picture comes to a sink as decodePng gives it: the same size, alpha and pixels.
TEST(PngRows, GiveWhatDecodePngGivesForEveryFixture) {
    std::ifstream manifest(fixtureDir + "expected.txt");
    std::string name;
    int images = 0;
    for (std::string line; std::getline(manifest, line); ++images) {
        std::istringstream(line) >> name;
        SCOPED_TRACE(name);
        const sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(fixtureDir + name + ".png");
        ASSERT_TRUE(read);
        const std::vector<uint8_t>& png = *read;
        const Decoded whole = decode(png);
        ASSERT_TRUE(whole);
        RecordingSink sink;
        ASSERT_TRUE(decodePngRows(png, sink));
        EXPECT_EQ(sink.info.width, whole->width);
        EXPECT_EQ(sink.info.height, whole->height);
        EXPECT_EQ(sink.info.hasAlpha, whole->hasAlpha);
        EXPECT_EQ(sink.pixels, whole->pixels);
    }
    EXPECT_EQ(images, 52);
}

// A grey picture whose pixels all differ in their row and column, with rows of `width` samples.
PngBuilder tallGrey(uint32_t width, uint32_t height, uint8_t interlace) {
    std::vector<uint8_t> rows;
    // Each entry is the first column, first row, column step and row step of a pass; the seven are
    // the Adam7 passes, and a plain picture is one pass over everything. An interlaced picture
    // must be at least 5 columns wide: the second pass starts at column 4, and a narrower one
    // would still get filter bytes for its empty rows.
    const auto passes =
        interlace == 1
            ? std::vector<std::array<uint32_t, 4>>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
            : std::vector<std::array<uint32_t, 4>>{{0, 0, 1, 1}};
    for (const auto& [xStart, yStart, xStep, yStep] : passes) {
        for (uint32_t y = yStart; y < height; y += yStep) {
            rows.push_back(0);
            for (uint32_t x = xStart; x < width; x += xStep) {
                // The value depends on the position alone, so both layouts describe the same
                // picture: column 2, row 1 is 27 in either.
                rows.push_back(static_cast<uint8_t>(x * 7 + y * 13));
            }
        }
    }
    PngBuilder png;
    png.header(width, height, 8, 0, interlace).image(rows).end();
    return png;
}

TEST(PngRows, ComeInBandsOfWholeRowsOrWholeWhenInterlaced) {
    // 1000 columns: 65 rows to a band, so 200 rows come as 65, 65, 65 and 5.
    const PngBuilder plain = tallGrey(1000, 200, 0);
    RecordingSink sink;
    ASSERT_TRUE(decodePngRows(plain.bytes, sink));
    EXPECT_EQ(sink.bandSizes, (std::vector<std::size_t>{65000, 65000, 65000, 5000}));
    EXPECT_EQ(sink.pixels, decode(plain.bytes)->pixels);
    // Rows wider than a band still come one at a time.
    const PngBuilder wide = tallGrey(8192, 9, 0);
    RecordingSink wideSink;
    ASSERT_TRUE(decodePngRows(wide.bytes, wideSink));
    // Eight rows of 8192 make exactly 65536 pixels, the most seen in a band of a plain picture
    // here; the ninth row comes alone.
    EXPECT_EQ(wideSink.bandSizes, (std::vector<std::size_t>{65536, 8192}));
    EXPECT_EQ(wideSink.pixels, decode(wide.bytes)->pixels);
    const PngBuilder interlaced = tallGrey(1000, 200, 1);
    RecordingSink interlacedSink;
    ASSERT_TRUE(decodePngRows(interlaced.bytes, interlacedSink));
    // Later passes fill gaps in rows that earlier ones began, so the picture is handed over in one
    // band once complete.
    EXPECT_EQ(interlacedSink.bandSizes, std::vector<std::size_t>{200000});
    // Compared with the plain picture on purpose: this also checks that the passes put each pixel
    // in its place.
    EXPECT_EQ(interlacedSink.pixels, decode(plain.bytes)->pixels);
}

TEST(PngRows, ADamagedFileFailsBeforeTheSinkBegins) {
    for (const FailureCase& failure : failureCases()) {
        SCOPED_TRACE(failure.name);
        RecordingSink sink;
        const sys::Result<void> decoded = decodePngRows(failure.bytes, sink);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.errorText(), failure.error);
        // A sink can therefore allocate or draw in begin without having to undo it for a damaged
        // file.
        EXPECT_FALSE(sink.begun);
    }
}

TEST(PngRows, TheSinkCanStopTheDecoding) {
    const PngBuilder plain = tallGrey(1000, 200, 0);
    // The picture makes five calls, begin and four bands, so these stop at the first, the second
    // and the last. Stopping at the last band is still reported as a failure, though all the
    // pixels were delivered.
    for (int stopAt : {0, 1, 4}) {
        SCOPED_TRACE(stopAt);
        RecordingSink sink;
        sink.stopAtCall = stopAt;
        const sys::Result<void> decoded = decodePngRows(plain.bytes, sink);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.errorText(), sinkStoppedText);
        EXPECT_EQ(sink.calls, stopAt + 1) << "no call after the one that stopped";
    }
}

} // namespace
} // namespace j2me
