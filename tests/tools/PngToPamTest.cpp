/*
 * Converts PNG files built in memory and compares the resulting PAM file byte for byte, or the
 * error text when the conversion must fail. The fixture creates one work folder that inputs and
 * outputs share, so each test first writes its PNG there and then hands both paths to
 * convertPngToPam.
 */
#include "tools/veyraplus-tool/PngToPam.h"

#include "runtime/sys/FileOutput.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/Folder.h"
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veyratool {
namespace {

const std::string work = std::string(VP_TOOL_TEST_WORK) + "/png-to-pam";

std::string pamHeader(int width, int height) {
    return "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
           "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
}

// An RGBA picture whose samples (R, G, B, A in each pixel) all differ from their neighbours.
std::vector<uint8_t> rgbaSamples(int width, int height) {
    // The sum wraps at 256 when stored: channel 3 of pixel (3, 2) gives 93 + 34 + 303 + 1 = 431,
    // kept as 175.
    std::vector<uint8_t> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                samples.push_back(static_cast<uint8_t>(x * 31 + y * 17 + channel * 101 + (x ^ y)));
            }
        }
    }
    return samples;
}

class PngToPam : public testing::Test {
protected:
    // A fatal check in SetUp keeps the test body from running when the folder cannot be made.
    void SetUp() override { ASSERT_TRUE(j2me::sys::createDirectories(work)); }

    std::string writeInput(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = work + "/" + name;
        // A fatal ASSERT can only stand in a function returning void, so a failed write is
        // recorded here and the test carries on with the path.
        EXPECT_TRUE(j2me::sys::writeWholeFile(path, bytes));
        return path;
    }
};

// The PAM body of an 8-bit RGBA picture is its samples as they stand, whatever the bands and
// blocks the picture is written in: sizes below one block, across blocks and across bands.
TEST_F(PngToPam, WritesTheSamplesOfAnRgbaPictureUnchanged) {
    for (const auto& [width, height] : {std::pair{13, 9}, std::pair{300, 250}, std::pair{4097, 33}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::vector<uint8_t> samples = rgbaSamples(width, height);
        const std::string in =
            writeInput("rgba.png", testsupport::pngFile(width, height, testsupport::pngRgba, samples));
        const j2me::sys::Result<PamPicture> result = convertPngToPam(in, work + "/rgba.pam");
        // Must be fatal, since the lines below look inside the result.
        ASSERT_TRUE(result) << result.errorText();
        EXPECT_EQ(result->width, width);
        EXPECT_EQ(result->height, height);
        EXPECT_TRUE(result->hasAlpha);
        std::vector<uint8_t> expected;
        const std::string header = pamHeader(width, height);
        expected.insert(expected.end(), header.begin(), header.end());
        expected.insert(expected.end(), samples.begin(), samples.end());
        const j2me::sys::Result<std::vector<uint8_t>> read = j2me::sys::readWholeFile(work + "/rgba.pam");
        ASSERT_TRUE(read);
        const std::vector<uint8_t>& written = *read;
        // Comparing inside EXPECT_TRUE makes a failure report the two sizes instead of listing the
        // contents of the vectors.
        EXPECT_TRUE(written == expected)
            << "the PAM differs; " << written.size() << " bytes written, " << expected.size() << " expected";
    }
}

TEST_F(PngToPam, FailuresSayWhyAndLeaveNoOutput) {
    const std::string png =
        writeInput("small.png", testsupport::pngFile(2, 1, testsupport::pngGrey, {10, 20}));
    std::vector<uint8_t> damaged =
        testsupport::pngFile(40, 40, testsupport::pngGrey, std::vector<uint8_t>(1600));
    // The 40 rows of 40 samples take at least 1600 bytes as they are stored uncompressed, so
    // cutting 400 from the end removes the closing chunk and part of the image data. The picture
    // header at the front stays whole, and the file can still be read but not decoded.
    damaged.resize(damaged.size() - 400);
    const std::string damagedPath = writeInput("damaged.png", damaged);
    // The cases fail at reading, decoding and writing in turn. The last needs a valid picture, or
    // it would stop before it tried to write.
    const struct {
        std::string in, out, error;
    } cases[] = {
        {work + "/missing.png", work + "/missing.pam", "cannot read " + work + "/missing.png"},
        {damagedPath, work + "/damaged.pam", "PNG decode failed"},
        {png, work + "/no-such-folder/small.pam", "cannot write " + work + "/no-such-folder/small.pam"},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.in);
        const j2me::sys::Result<PamPicture> result = convertPngToPam(failure.in, failure.out);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.errorText(), failure.error);
        // The damaged case matters most here: its output folder exists, so a half-written picture
        // would be found.
        EXPECT_FALSE(j2me::sys::isRegularFile(failure.out));
    }
}

} // namespace
} // namespace veyratool
