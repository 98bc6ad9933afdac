/*
 * Exercises the ways an Image is created: blank by size, from a named resource, and from a slice
 * of a byte array. PNG input is built in memory, and expected pixels are 0xAARRGGBB words in row
 * order. Failures are compared as text, the Java exception name followed by its message if there
 * is one.
 */
#include "runtime/lcdui/Image.h"

#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/Graphics.h"
#include "tests/support/PngWriter.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

namespace j2me {
namespace {

using testsupport::thrownText;

// Red and green side by side.
std::vector<uint8_t> redGreenPng(const std::vector<uint8_t>& transparency = {}) {
    return testsupport::pngFile(2, 1, testsupport::pngRgb, {255, 0, 0, 0, 255, 0}, transparency);
}

// Puts the bytes after `offset` leading elements, so a test can check that decoding starts where
// it is told to.
Arr<int8_t> byteArray(const std::vector<uint8_t>& bytes, std::size_t offset = 0) {
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(bytes.size() + offset));
    // The copy goes through uint8_t because the elements are signed; the bit patterns survive, so
    // the PNG signature's 0x89 is stored as -119.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(array->data()) + offset);
    return array;
}

TEST(Image, BlankImagesAreOpaqueWhiteAndMutable) {
    Ref<Image> image = Image::createImage(1, 1);
    EXPECT_EQ(image->pixels, std::vector<uint32_t>{0xFFFFFFFFu});
    EXPECT_TRUE(image->isMutable());
    EXPECT_FALSE(image->hasAlpha);
    EXPECT_EQ(image->getWidth(), 1);
    EXPECT_EQ(image->getHeight(), 1);
    // Zero and negative sizes are refused alike, and one valid dimension does not make up for the
    // other.
    for (const std::pair<int32_t, int32_t>& size : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -7}}) {
        EXPECT_EQ(thrownText([&] { Image::createImage(size.first, size.second); }),
                  "java.lang.IllegalArgumentException: image size");
    }
}

TEST(Image, GraphicsDrawIntoMutableImagesOnly) {
    Ref<Image> blank = Image::createImage(3, 2);
    Ref<Graphics> first = blank->getGraphics();
    Ref<Graphics> second = blank->getGraphics();
    EXPECT_NE(first.get(), second.get());
    first->fillRect(0, 0, 1, 1);
    second->fillRect(2, 1, 1, 1);
    // Both Graphics write to the same pixels, in black as no colour was set. In a picture 3 wide,
    // (2, 1) is index 1 * 3 + 2 = 5.
    EXPECT_EQ(blank->pixels, (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                    0xFFFFFFFFu, 0xFF000000u}));

    Ref<Image> decoded =
        Image::createImage(byteArray(redGreenPng()), 0, static_cast<int32_t>(redGreenPng().size()));
    EXPECT_FALSE(decoded->isMutable());
    EXPECT_EQ(thrownText([&] { decoded->getGraphics(); }),
              "java.lang.IllegalStateException: immutable image");
}

TEST(Image, ResourcesAreFoundWithOrWithoutLeadingSlashes) {
    resourceTable()["i.png"] = redGreenPng();
    // Three bytes are shorter than the PNG signature, so this entry is found but cannot be
    // decoded, which must read differently from a missing one.
    resourceTable()["bad.png"] = {1, 2, 3};
    for (const char16_t* name : {u"/i.png", u"i.png", u"//i.png"}) {
        Ref<Image> image = Image::createImage(make<String>(name));
        EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u}));
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 1);
    }
    EXPECT_EQ(thrownText([] { Image::createImage(make<String>(u"/x.png")); }),
              "java.io.IOException: missing resource x.png");
    EXPECT_EQ(thrownText([] { Image::createImage(make<String>(u"bad.png")); }),
              "java.io.IOException: PNG decode failed");
    EXPECT_EQ(thrownText([] { Image::createImage(Ref<String>()); }), "java.lang.NullPointerException");
}

TEST(Image, ByteArraysAreDecodedFromTheirOffset) {
    const std::vector<uint8_t> png = redGreenPng();
    const auto length = static_cast<int32_t>(png.size());
    Ref<Image> image = Image::createImage(byteArray(png, 2), 2, length);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u}));

    Arr<int8_t> shifted = byteArray(png, 2);
    const std::string total = std::to_string(length + 2);
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, -1, 3); }),
              "java.lang.ArrayIndexOutOfBoundsException: -1 (length " + total + ")");
    // One element too far: 3 + length passes the end at length + 2. The message gives the offset,
    // not the end of the range.
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 3, length); }),
              "java.lang.ArrayIndexOutOfBoundsException: 3 (length " + total + ")");
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 2, -1); }),
              "java.lang.ArrayIndexOutOfBoundsException: 2 (length " + total + ")");
    // Added as 32-bit integers these two wrap round to -2, so a plain offset + length comparison
    // would let them through.
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 2147483647, 2147483647); }),
              "java.lang.ArrayIndexOutOfBoundsException: 2147483647 (length " + total + ")");
    // The range lies within the array but starts two elements before the signature, so the failure
    // comes from the decoder and not from the bounds check.
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 0, length); }),
              "java.io.IOException: PNG decode failed");
    EXPECT_EQ(thrownText([] { Image::createImage(Arr<int8_t>(), 0, 0); }), "java.lang.NullPointerException");
}

TEST(Image, TransparencyComesFromTheFile) {
    const std::vector<uint8_t> withTrns = redGreenPng({0, 0, 0, 255, 0, 0}); // pure green is transparent
    Ref<Image> keyed = Image::createImage(byteArray(withTrns), 0, static_cast<int32_t>(withTrns.size()));
    EXPECT_TRUE(keyed->hasAlpha);
    // The transparent pixel keeps its green and loses just its alpha.
    EXPECT_EQ(keyed->pixels, (std::vector<uint32_t>{0xFFFF0000u, 0x0000FF00u}));

    const std::vector<uint8_t> rgba = testsupport::pngFile(1, 1, testsupport::pngRgba, {1, 2, 3, 128});
    Ref<Image> translucent = Image::createImage(byteArray(rgba), 0, static_cast<int32_t>(rgba.size()));
    EXPECT_TRUE(translucent->hasAlpha);
    // Alpha 128 becomes the top byte 0x80, and the colour bytes 1, 2, 3 are not scaled by it.
    EXPECT_EQ(translucent->pixels, std::vector<uint32_t>{0x80010203u});

    const std::vector<uint8_t> plain = redGreenPng();
    EXPECT_FALSE(Image::createImage(byteArray(plain), 0, static_cast<int32_t>(plain.size()))->hasAlpha);
}

} // namespace
} // namespace j2me
