#include "runtime/lcdui/Image.h"

#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/Graphics.h"

#include <gtest/gtest.h>

#include <functional>

namespace j2me {
namespace {

std::string thrownText(const std::function<void()>& action) {
    try {
        action();
    } catch (JavaThrow& thrown) {
        return describe(thrown);
    }
    return "nothing thrown";
}

// A small PNG writer: 8-bit samples, no filtering, the image data in one stored DEFLATE block.
class PngWriter {
public:
    std::vector<uint8_t> write(int32_t width, int32_t height, uint8_t colorType,
                               const std::vector<uint8_t>& samples,
                               const std::vector<uint8_t>& transparency = {}) {
        bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<uint8_t> header;
        put32(header, static_cast<uint32_t>(width));
        put32(header, static_cast<uint32_t>(height));
        header.insert(header.end(), {8, colorType, 0, 0, 0}); // depth, type, deflate, filter, no interlace
        chunk("IHDR", header);
        if (!transparency.empty()) {
            chunk("tRNS", transparency);
        }
        chunk("IDAT", zlibStored(rowsWithFilterBytes(height, samples)));
        chunk("IEND", {});
        return bytes_;
    }

private:
    static void put32(std::vector<uint8_t>& out, uint32_t value) {
        for (int shift : {24, 16, 8, 0}) {
            out.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    static uint32_t crc32(const std::vector<uint8_t>& data) {
        uint32_t crc = 0xFFFFFFFFu;
        for (uint8_t byte : data) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
            }
        }
        return ~crc;
    }
    static std::vector<uint8_t> rowsWithFilterBytes(int32_t height, const std::vector<uint8_t>& samples) {
        const std::size_t rowBytes = samples.size() / static_cast<std::size_t>(height);
        std::vector<uint8_t> raw;
        for (int32_t y = 0; y < height; ++y) {
            raw.push_back(0); // filter type None
            raw.insert(raw.end(), samples.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                       samples.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
        }
        return raw;
    }
    static std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& data) {
        std::vector<uint8_t> out = {0x78, 0x01}; // zlib header: deflate, 32K window
        out.push_back(1);                        // final stored block
        const auto length = static_cast<uint16_t>(data.size());
        out.insert(out.end(), {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)});
        out.insert(out.end(), data.begin(), data.end());
        uint32_t a = 1, b = 0;
        for (uint8_t byte : data) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        put32(out, (b << 16) | a); // Adler-32
        return out;
    }
    void chunk(const char* type, const std::vector<uint8_t>& data) {
        put32(bytes_, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        bytes_.insert(bytes_.end(), typed.begin(), typed.end());
        put32(bytes_, crc32(typed));
    }
    std::vector<uint8_t> bytes_;
};

constexpr uint8_t colorTypeRgb = 2;
constexpr uint8_t colorTypeRgba = 6;

// Red and green side by side.
std::vector<uint8_t> redGreenPng(const std::vector<uint8_t>& transparency = {}) {
    return PngWriter().write(2, 1, colorTypeRgb, {255, 0, 0, 0, 255, 0}, transparency);
}

Arr<int8_t> byteArray(const std::vector<uint8_t>& bytes, std::size_t offset = 0) {
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(bytes.size() + offset));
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
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 3, length); }),
              "java.lang.ArrayIndexOutOfBoundsException: 3 (length " + total + ")");
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 2, -1); }),
              "java.lang.ArrayIndexOutOfBoundsException: 2 (length " + total + ")");
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 2147483647, 2147483647); }),
              "java.lang.ArrayIndexOutOfBoundsException: 2147483647 (length " + total + ")");
    EXPECT_EQ(thrownText([&] { Image::createImage(shifted, 0, length); }),
              "java.io.IOException: PNG decode failed");
    EXPECT_EQ(thrownText([] { Image::createImage(Arr<int8_t>(), 0, 0); }), "java.lang.NullPointerException");
}

TEST(Image, TransparencyComesFromTheFile) {
    const std::vector<uint8_t> withTrns = redGreenPng({0, 0, 0, 255, 0, 0}); // pure green is transparent
    Ref<Image> keyed = Image::createImage(byteArray(withTrns), 0, static_cast<int32_t>(withTrns.size()));
    EXPECT_TRUE(keyed->hasAlpha);
    EXPECT_EQ(keyed->pixels, (std::vector<uint32_t>{0xFFFF0000u, 0x0000FF00u}));

    const std::vector<uint8_t> rgba = PngWriter().write(1, 1, colorTypeRgba, {1, 2, 3, 128});
    Ref<Image> translucent = Image::createImage(byteArray(rgba), 0, static_cast<int32_t>(rgba.size()));
    EXPECT_TRUE(translucent->hasAlpha);
    EXPECT_EQ(translucent->pixels, std::vector<uint32_t>{0x80010203u});

    const std::vector<uint8_t> plain = redGreenPng();
    EXPECT_FALSE(Image::createImage(byteArray(plain), 0, static_cast<int32_t>(plain.size()))->hasAlpha);
}

} // namespace
} // namespace j2me
