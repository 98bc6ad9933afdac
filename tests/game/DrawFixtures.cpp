/*
 * Makes the inputs of the drawing tests and reads back their results, using the data kit's
 * encoders so that packs and banks pass through the game's own readers. A DataFolder has to exist
 * before a test looks up resources: making one empties the process-wide resource table and points
 * the shared data directory at the new folder. Its destructor removes only the files. The other
 * helpers keep no state and turn plain C++ values into Java arrays, banks, sprites and pictures,
 * or back again.
 */
#include "tests/game/DrawFixtures.h"

#include "runtime/io/Resources.h"

#include <fstream>
#include <random>

namespace j2me::test {

DataFolder::DataFolder() {
    std::random_device random;
    path = std::filesystem::temp_directory_path() /
           ("vp-draw-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
    resourceTable().clear();
    dataDir() = path.string();
}

DataFolder::~DataFolder() {
    std::error_code ignored;
    // With an error code, a removal that fails is passed over; a filesystem exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(path, ignored);
}

void DataFolder::writePack(int number, const std::vector<datakit::PackEntry>& entries,
                           datakit::SizeWidth width) {
    writeFile("RP" + std::to_string(number), datakit::encodePack(entries, width).value());
}

void DataFolder::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Arr<int8_t> javaBytes(const std::vector<uint8_t>& bytes) {
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(bytes.size()));
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // The cast keeps the bits: 200 is stored as -56, and plainBytes turns it back into 200.
        array[static_cast<int32_t>(k)] = static_cast<int8_t>(bytes[k]);
    }
    return array;
}

std::vector<uint8_t> plainBytes(const Arr<int8_t>& bytes) {
    std::vector<uint8_t> plain;
    for (int8_t b : *bytes.get()) {
        plain.push_back(static_cast<uint8_t>(b));
    }
    return plain;
}

Ref<g> bankOf(const datakit::AnimationBank& bank, Arr<Ref<j>> images) {
    Ref<g> read = make<g>();
    read->read(make<DataInputStream>(
        make<ByteArrayInputStream>(javaBytes(datakit::encodeAnimationBank(bank).value()))));
    read->images = images;
    return read;
}

Ref<j> spriteOf(Ref<Image> sheet, std::array<int16_t, 10> values) {
    Ref<j> sprite = make<j>();
    sprite->a_LImage = sheet;
    Arr<int16_t> array = newArray<int16_t>(10);
    for (int32_t k = 0; k < 10; ++k) {
        array[k] = values[k];
    }
    sprite->a(array);
    return sprite;
}

Ref<Image> pictureOf(int32_t width, int32_t height, uint32_t colour) {
    Ref<Image> picture = Image::createImage(width, height);
    std::fill(picture->pixels.begin(), picture->pixels.end(), colour);
    // Passes true only when the top byte is 0xFF: 0xFF102030 gives true, 0x80102030 gives false.
    picture->pixelsChanged(colour >> 24 == 0xFF);
    return picture;
}

uint32_t pixelAt(const Ref<Image>& image, int32_t x, int32_t y) {
    // Pixels lie row by row, so (3, 2) in a picture 10 wide is index 23. Nothing checks the range:
    // x and y must lie inside the picture.
    return image->pixels[static_cast<std::size_t>(y * image->width + x)];
}

std::string javaExceptionOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JavaThrow& thrown) {
        // Only a JavaThrow is turned into a name; another C++ exception passes on to the caller.
        return thrown.exception->className;
    }
    return "";
}

Arr<int8_t> scriptOf(const std::vector<int32_t>& words) {
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(words.size()) * 2);
    for (std::size_t k = 0; k < words.size(); ++k) {
        // 300 becomes the bytes 1 and 44; bits above the low 16 are lost.
        bytes[static_cast<int32_t>(2 * k)] = static_cast<int8_t>(words[k] >> 8);
        bytes[static_cast<int32_t>(2 * k + 1)] = static_cast<int8_t>(words[k]);
    }
    return bytes;
}

datakit::AnimationBank standingPlayerBank() {
    datakit::AnimationBank bank;
    datakit::BankFrame body;
    body.parts = {{0, 0, 0, 0}};
    body.boxes = {{-15, -50, 30, 50, 0}};
    bank.frames = {body};
    bank.animations.assign(104, datakit::Animation{-1, {datakit::AnimationStep{100, 0, 0, 0, 0, 0}}});
    return bank;
}

} // namespace j2me::test
