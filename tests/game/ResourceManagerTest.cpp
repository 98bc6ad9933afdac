/*
 * Checks the static loader r against pack files the tests write themselves, then against the
 * demo's start-up pack. A test writes a pack, asks r for an id and compares the bytes, tables,
 * images or Java exception that come back. An id is pack << 10 | entry, and r holds one pack at a
 * time in static fields, so the order of calls inside a test matters and the fixtures begin by
 * resetting r. The demo's banks are also read by the data kit, as a second reading of the same
 * bytes.
 */
#include "game/r.h"
#include "game/d.h"
#include "game/g.h"
#include "game/j.h"
#include "runtime/io/Resources.h"
#include "tests/game/DrawFixtures.h"
#include "tests/support/ResultChecks.h"
#include "tests/tools/datakit/GameReaders.h"
#include "tools/datakit/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace j2me {
namespace {

using datakit::PackEntry;
using test::DataFolder;
using test::javaBytes;
using test::javaExceptionOf;
using test::plainBytes;

PackEntry entryOf(std::vector<uint8_t> bytes) {
    return {datakit::EntryType::Data, std::move(bytes)};
}

// An entry of `size` bytes, each the entry's own mark, so that a wrong slice shows.
PackEntry markedEntry(int size, uint8_t mark) {
    return entryOf(std::vector<uint8_t>(static_cast<std::size_t>(size), mark));
}

class ResourceManager : public ::testing::Test {
protected:
    // The loader's state is static and outlives a test, so each test begins from clinit and
    // a_z(nullptr). The folder member is already built when this runs and is new for every test.
    void SetUp() override {
        r::clinit();
        r::a_z(nullptr);
    }
    DataFolder folder;
};

// 1026 is 1 << 10 | 2, entry 2 of pack 1, and 0xD803 is 54 << 10 | 3. The cases depend on their
// order: id 1 carries no pack number and reads entry 1 of pack 54 only because the case before it
// loaded that pack.
TEST_F(ResourceManager, IdsNameThePackAndTheEntry) {
    folder.writePack(1, {markedEntry(3, 10), markedEntry(4, 11), markedEntry(5, 12)});
    folder.writePack(54, {markedEntry(1, 20), markedEntry(2, 21), markedEntry(3, 22), markedEntry(6, 23)});
    struct Case {
        int32_t id;
        int32_t pack;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {1026, 1, std::vector<uint8_t>(5, 12)},
        {0xD803, 54, std::vector<uint8_t>(6, 23)},
        {0xD800, 54, std::vector<uint8_t>(1, 20)},
        // Below 1024 an id addresses the pack that is loaded.
        {1, 54, std::vector<uint8_t>(2, 21)},
        {1025, 1, std::vector<uint8_t>(4, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(plainBytes(r::b(c.id)), c.bytes);
        EXPECT_EQ(r::currentPack, c.pack);
    }
}

TEST_F(ResourceManager, EntriesLieOneAfterTheOtherForBothSizeWidths) {
    for (datakit::SizeWidth width : {datakit::SizeWidth::Two, datakit::SizeWidth::Four}) {
        r::a_z(nullptr);
        folder.writePack(3, {markedEntry(10, 1), markedEntry(20, 2), markedEntry(30, 3)}, width);
        r::a_v(3 << 10);
        EXPECT_EQ(r::a_i(0), 0);
        EXPECT_EQ(r::a_i(2), 30);
        EXPECT_EQ(r::entrySizes[2], 30);
        Ref<DataInputStream> in = r::a_LDataInputStream(3 << 10 | 2);
        EXPECT_EQ(in->available(), 30);
        EXPECT_EQ(in->readByte(), 3);
        // A copy stays as it was when the next pack replaces the tables.
        Arr<int8_t> copy = r::b(3 << 10 | 1);
        // This test writes no pack 4, yet the call still moves on from pack 3, so b has to hand
        // out a copy and not a view.
        r::a_v(4 << 10);
        EXPECT_EQ(plainBytes(copy), std::vector<uint8_t>(20, 2));
    }
}

// Loading raises nothing and still records 99 as the current pack. After that the calls differ: b
// and a_LDataInputStream raise, while a_ALj and a_Ab answer null, which their callers have to test
// for.
TEST_F(ResourceManager, MissingPackFailsOnlyAtTheFirstAccess) {
    EXPECT_EQ(javaExceptionOf([] { r::a_v(99 << 10); }), "");
    EXPECT_EQ(r::currentPack, 99);
    EXPECT_EQ(javaExceptionOf([] { r::b(99 << 10 | 1); }), "java.lang.NullPointerException");
    EXPECT_EQ(javaExceptionOf([] { r::a_LDataInputStream(99 << 10 | 1); }), "java.lang.NullPointerException");
    EXPECT_FALSE(r::a_ALj(99 << 10));
    EXPECT_FALSE(r::a_Ab(99 << 10));
}

TEST_F(ResourceManager, DamagedPacksLeaveWhatWasRead) {
    // flags, count 2, sizes 1 and 1, types, a negative data length.
    folder.writeFile("RP5", {0, 0, 2, 0, 1, 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE});
    // The file is one byte of flags, two of count, two per size, one per type and four of length:
    // 1 + 2 + 4 + 2 + 4 = 13. The length reads as -2, so the sizes are kept, packData stays null,
    // and only the access to an entry raises.
    r::a_v(5 << 10);
    EXPECT_EQ(r::currentPack, 5);
    ASSERT_TRUE(r::entrySizes.get());
    EXPECT_EQ(r::entrySizes->length, 2);
    EXPECT_FALSE(r::packData.get());
    EXPECT_EQ(javaExceptionOf([] { r::b(5 << 10); }), "java.lang.NullPointerException");

    folder.writePack(7, {markedEntry(2, 1)});
    EXPECT_EQ(javaExceptionOf([] { r::b(7 << 10 | 1); }), "java.lang.ArrayIndexOutOfBoundsException");
}

// A pack cut short keeps the entries it still holds whole: the data block is only as long as the
// bytes that follow, however long it says it is.
TEST_F(ResourceManager, PackCutShortKeepsTheEntriesItHolds) {
    std::vector<uint8_t> pack =
        datakit::encodePack({markedEntry(30, 1), markedEntry(20, 2), markedEntry(10, 3)}).value();
    // The entries take 30 + 20 + 10 = 60 bytes at the pack's end. Dropping 10 leaves 50, exactly
    // where entry 2 would start: the copy made by b then fails, while the stream opens and reports
    // nothing available.
    pack.resize(pack.size() - 10);
    folder.writeFile("RP8", pack);
    r::a_v(8 << 10);
    ASSERT_TRUE(r::packData.get());
    EXPECT_EQ(r::packData->length, 50);
    EXPECT_EQ(plainBytes(r::b(8 << 10)), std::vector<uint8_t>(30, 1));
    EXPECT_EQ(plainBytes(r::b(8 << 10 | 1)), std::vector<uint8_t>(20, 2));
    EXPECT_EQ(javaExceptionOf([] { r::b(8 << 10 | 2); }), "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(r::a_LDataInputStream(8 << 10 | 2)->available(), 0);

    // A data length far beyond the one byte that follows.
    folder.writeFile("RP6", {0, 0, 1, 0, 1, 0, 0x7F, 0xFF, 0xFF, 0xFF, 42});
    r::a_v(6 << 10);
    ASSERT_TRUE(r::packData.get());
    EXPECT_EQ(r::packData->length, 1);
    EXPECT_EQ(plainBytes(r::b(6 << 10)), std::vector<uint8_t>{42});
}

// Frame tables: which groups are there and how wide each value is decide how the columns read.
TEST_F(ResourceManager, FrameTablesFollowTheirFieldMask) {
    datakit::PngImage sheet =
        datakit::indexedImage(4, 4, std::vector<uint8_t>(16, 1), {0xFF000000, 0xFFFFFFFF});
    using Frames = std::vector<datakit::FrameValues>;
    struct Case {
        const char* name;
        Frames frames;
        std::optional<uint16_t> mask;
        int bytesPerFrame;
    };
    // A frame has ten values, so mask 0, which keeps them all at two bytes, needs 20 bytes a
    // frame, and 0xFFE0 brings that down to 10. Mask 0x7 stores nothing per frame, yet the three
    // frames are still counted and read as zeros. Without a mask the encoder picks one: only
    // values 2 to 5 are non-zero there, and they take one byte each.
    const Case cases[] = {
        {"no groups", {{}, {}, {}}, 0x7, 0},
        {"all two bytes", {{-3, 4, 1, 2, 3, 3, -7, 8, 900, -2}, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0}}, 0, 20},
        // Values 0, 1, 6, 7 read one byte as signed, the others as unsigned.
        {"one byte each", {{-3, -128, 200, 255, 130, 1, -100, 127, 255, 128}}, 0xFFE0, 10},
        {"only the source", {{0, 0, 1, 2, 3, 1, 0, 0, 0, 0}}, std::nullopt, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r::a_z(nullptr);
        std::vector<uint8_t> table = datakit::encodeFrameTable({9 << 10 | 1, c.frames}, c.mask).value();
        EXPECT_EQ(table.size(), 9 + c.frames.size() * static_cast<std::size_t>(c.bytesPerFrame));
        folder.writePack(9, {entryOf(table), entryOf(datakit::encodePng(sheet).value())});
        Arr<Ref<j>> frames = r::a_ALj(9 << 10);
        ASSERT_TRUE(frames);
        ASSERT_EQ(frames->length, static_cast<int32_t>(c.frames.size()));
        for (int32_t k = 0; k < frames->length; ++k) {
            const datakit::FrameValues& v = c.frames[k];
            Ref<j> f = frames[k];
            std::array<int32_t, 10> got = {f->a_s, f->b, f->c, f->d, f->i, f->j, f->e, f->f, f->g, f->h};
            EXPECT_EQ(got, v);
            EXPECT_TRUE(f->a_LImage == frames[0]->a_LImage);
            EXPECT_EQ(f->a_LImage->getWidth(), 4);
        }
    }
}

// The mask and the frame count alone take four bytes, so a block length of 3 cannot hold them, and
// the answer is null instead of an exception.
TEST_F(ResourceManager, FrameTableWithTooShortABlockIsNull) {
    std::vector<uint8_t> sheet = datakit::encodePng(datakit::indexedImage(1, 1, {0}, {0xFF000000})).value();
    // sheet id 0x2401, ignored byte, block length 3, mask, one frame.
    folder.writePack(9, {entryOf({0x24, 0x01, 0, 0, 3, 0, 7, 0, 1}), entryOf(sheet)});
    EXPECT_FALSE(r::a_ALj(9 << 10));
    // The sheet's entry of a frame table may lie in another pack, read after the table.
    folder.writePack(10, {entryOf(datakit::encodeFrameTable({9 << 10 | 1, {{}}}).value())});
    Arr<Ref<j>> frames = r::a_ALj(10 << 10);
    ASSERT_TRUE(frames);
    // Fetching the sheet switches the loaded pack from 10 to 9, so after a_ALj an id below 1024
    // may address another pack than the one the table came from.
    EXPECT_EQ(r::currentPack, 9);
}

// In pack 12 entry 0 is no picture, 1 an indexed picture with the palette own, 2 the chunk data of
// other, and 3 an RGB picture without a palette. The indexed picture's three pixels use indexes 0,
// 1 and 2, so decoded they are the palette's colours in order.
class ResourcePalettes : public ResourceManager {
protected:
    void SetUp() override {
        ResourceManager::SetUp();
        png = datakit::encodePng(datakit::indexedImage(3, 1, {0, 1, 2}, own)).value();
        std::vector<uint8_t> rgb =
            datakit::encodePng({1, 1, datakit::PngColour::Rgb, 8, {1, 2, 3}, {}, {}, false, 0}).value();
        folder.writePack(
            12, {markedEntry(7, 0), entryOf(png), entryOf(datakit::paletteChunkData(other)), entryOf(rgb)});
    }
    const std::vector<uint32_t> own = {0xFF102030, 0xFF405060, 0xFF708090};
    const std::vector<uint32_t> other = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    std::vector<uint8_t> png;
};

TEST_F(ResourcePalettes, PaletteChunksAreFoundOrNull) {
    Arr<int8_t> chunk = r::a_Ab(12 << 10 | 1);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(plainBytes(chunk), datakit::paletteChunkData(own));
    // Signature, then IHDR (8 + 13 + 4), then the PLTE header.
    EXPECT_EQ(r::paletteOffset, 8 + 25 + 8);
    EXPECT_FALSE(r::a_Ab(12 << 10 | 3));
    EXPECT_FALSE(r::a_Ab(12 << 10 | 0));
}

TEST_F(ResourcePalettes, SwappingTwiceRestoresBothArrays) {
    Arr<int8_t> bytes = javaBytes(png);
    Arr<int8_t> palette = r::b(12 << 10 | 2);
    // The call exchanges the palettes in place and changes both arrays: afterwards the palette
    // array holds the picture's own colours, which is why the same call again undoes it.
    r::a(bytes, 0, palette);
    EXPECT_EQ(plainBytes(palette), datakit::paletteChunkData(own));
    r::a(bytes, 0, palette);
    EXPECT_EQ(plainBytes(bytes), png);
    EXPECT_EQ(plainBytes(palette), datakit::paletteChunkData(other));
    // A null palette leaves the picture alone, and so does a picture without a palette.
    r::a(bytes, 0, nullptr);
    EXPECT_EQ(plainBytes(bytes), png);
    Arr<int8_t> rgb = r::b(12 << 10 | 3);
    std::vector<uint8_t> rgbBefore = plainBytes(rgb);
    r::a(rgb, 0, palette);
    EXPECT_EQ(plainBytes(rgb), rgbBefore);
    EXPECT_EQ(plainBytes(palette), datakit::paletteChunkData(other));
}

TEST_F(ResourcePalettes, ImagesTakeTheSwappedPaletteAndThePackKeepsItsOwn) {
    Arr<int8_t> palette = r::b(12 << 10 | 2);
    std::vector<uint8_t> before = plainBytes(r::packData.get());
    // The order matters: if this call left the swapped colours in the pack, the plain image made
    // next would come out in them.
    Ref<Image> recoloured = r::a_LImage(12 << 10 | 1, palette);
    Ref<Image> plain = r::a_LImage(12 << 10 | 1);
    EXPECT_EQ(plainBytes(r::packData.get()), before);
    EXPECT_EQ(plainBytes(palette), datakit::paletteChunkData(other));
    EXPECT_EQ(recoloured->pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
    EXPECT_EQ(plain->pixels, (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFF708090}));
}

TEST_F(ResourceManager, PictureThatFailsToDecodeLeavesThePaletteInThePack) {
    std::vector<uint8_t> png =
        datakit::encodePng(datakit::indexedImage(2, 1, {0, 1}, {0xFF000000, 0xFFFFFFFF})).value();
    // That makes 51 bytes, 6 of them two RGB colours and 4 the chunk's checksum. The palette can
    // still be found and swapped, but no pixel data follows, so decoding raises. The swap has to
    // be undone on that path too, or the pack would keep red and green.
    png.resize(8 + 25 + 8 + 6 + 4); // signature, IHDR, PLTE and nothing more
    folder.writePack(13, {entryOf(png), entryOf(datakit::paletteChunkData({0xFFFF0000, 0xFF00FF00}))});
    Arr<int8_t> palette = r::b(13 << 10 | 1);
    EXPECT_EQ(javaExceptionOf([&] { r::a_LImage(13 << 10, palette); }), "java.io.IOException");
    EXPECT_EQ(plainBytes(r::b(13 << 10)), png);
    EXPECT_EQ(plainBytes(palette), datakit::paletteChunkData({0xFFFF0000, 0xFF00FF00}));
}

// The demo's start-up pack: the image set 8193 over sheet 8195 and the banks 8192 and 8194.
class DemoStartupSprites : public ::testing::Test {
protected:
    // The ids are 8 << 10 plus an entry number, so 8192 to 8195 are entries 0 to 3 of pack 8. The
    // figures expected below belong to the demo's data and change with it.
    void SetUp() override {
        resourceTable().clear();
        dataDir() = VP_DEMO_DATA_DIR;
        r::clinit();
    }
};

TEST_F(DemoStartupSprites, ImageSetHoldsTheSplashEmblemAndTheStrip) {
    Arr<Ref<j>> images = r::a_ALj(8193);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->length, 13);
    EXPECT_EQ(std::vector<int32_t>({images[0]->a_s, images[0]->b, images[0]->i, images[0]->j}),
              std::vector<int32_t>({-100, -100, 200, 200}));
    EXPECT_EQ(std::vector<int32_t>({images[1]->a_s, images[1]->b, images[1]->i, images[1]->j}),
              std::vector<int32_t>({0, 0, 64, 480}));
}

// Compares a bank the game read with the data kit's own reading of the same bytes.
void expectSameBank(g& bank, const datakit::AnimationBank& expected) {
    ASSERT_EQ(bank.a(), static_cast<int32_t>(expected.animations.size()));
    ASSERT_EQ(bank.b(), static_cast<int32_t>(expected.frames.size()));
    for (int32_t a = 0; a < bank.a(); ++a) {
        const datakit::Animation& animation = expected.animations[a];
        EXPECT_EQ(bank.loopCount(a), animation.loops);
        ASSERT_EQ(bank.a_i(a), static_cast<int32_t>(animation.steps.size()));
        for (int32_t k = 0; k < bank.a_i(a); ++k) {
            int32_t s = bank.firstStep(a) + k;
            datakit::AnimationStep step{bank.stepDuration(s), bank.stepKeyLevel(s), bank.stepTween(s),
                                        bank.stepFrame[s],    bank.stepX[s],        bank.stepY[s]};
            EXPECT_EQ(step, animation.steps[k]) << "animation " << a << " step " << k;
        }
    }
    for (int32_t f = 0; f < bank.b(); ++f) {
        datakit::BankFrame frame;
        // Frame f owns the parts from its own first index up to the next frame's, so the table
        // needs one more entry than there are frames, and a frame without parts has two equal
        // values. Boxes work the same way.
        for (int32_t k = bank.frameFirstPart[f]; k < bank.frameFirstPart[f + 1]; ++k) {
            frame.parts.push_back({bank.partImage[k], bank.partX[k], bank.partY[k], bank.partTransform[k]});
        }
        for (int32_t k = bank.frameFirstBox[f]; k < bank.frameFirstBox[f + 1]; ++k) {
            frame.boxes.push_back(
                {bank.boxX[k], bank.boxY[k], bank.boxWidth[k], bank.boxHeight[k], bank.boxKind[k]});
        }
        EXPECT_EQ(frame, expected.frames[f]) << "frame " << f;
    }
}

datakit::AnimationBank readByDataKit(const Arr<int8_t>& bytes) {
    datakit::AnimationBank bank;
    EXPECT_TRUE(vptest::succeeded(datakit::test::readAnimationBank(plainBytes(bytes), bank)));
    return bank;
}

TEST_F(DemoStartupSprites, BanksReadAsTheDataKitReadsThem) {
    for (int32_t id : {8192, 8194}) {
        SCOPED_TRACE(id);
        Ref<g> bank = r::a_Lg(id);
        expectSameBank(*bank, readByDataKit(r::b(id)));
    }
}

// Frame 260, image 300 and duration 1000 do not fit in one byte, and 255 is the last value that
// does. -512 and 511 are the ends of a signed ten-bit range, -1024 and 1023 of eleven bits, -32
// and 31 of six. Frames 0 to 259 are empty and the last animation has no steps, so empty ranges
// are read too.
TEST(AnimationBankReading, WideValuesTakeTheirEscapes) {
    datakit::AnimationBank bank;
    bank.frames.resize(261);
    bank.frames[260].parts = {{300, -512, 511, 3}, {0, 5, -6, 2}, {1, 0, 0, 1}, {2, 0, 0, 0}, {3, 1, 1, 1}};
    bank.frames[260].boxes = {{-1024, 1023, 1023, 600, 63}, {200, -200, 0, 0, 0}};
    bank.animations = {{-5, {{1000, 3, 2, 260, -300, 511}, {255, 1, 1, 0, -512, 200}}},
                       {31, {{0, 0, 0, 1, 0, 0}}},
                       {-32, {}}};
    Ref<g> read = test::bankOf(bank);
    expectSameBank(*read, bank);
    EXPECT_EQ(read->c(), 2);
}

TEST_F(DemoStartupSprites, TitleFrameDrawsIntoAPicture) {
    Ref<d> title = make<d>(8193, 8192);
    Ref<Image> picture = test::pictureOf(800, 480, 0xFF000000);
    Ref<Graphics> graphics = picture->getGraphics();
    title->bank->a(graphics, 6, 400, 240, 0);
    int32_t drawn = 0;
    int32_t left = 800;
    int32_t right = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            if (test::pixelAt(picture, x, y) != 0xFF000000) {
                ++drawn;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // The centring check relies on this one: with nothing drawn left stays 800 and right 0, and
    // their middle of 400 would pass.
    EXPECT_GT(drawn, 1000);
    // The title is centred on the drawing point.
    EXPECT_LT(std::abs((left + right) / 2 - 400), 12);
    int32_t box[4];
    title->bank->frameBounds(6, 0, box);
    EXPECT_GE(left, 400 + box[0]);
    // The box is relative to the drawing point, with the left edge in box[0] and the width in
    // box[2]. A box of -100 and 200 would end at column 400 - 100 + 200 - 1 = 499.
    EXPECT_LE(right, 400 + box[0] + box[2] - 1);
    // The arrows share the start-up images.
    Ref<d> arrows = make<d>(title->images, 8194);
    EXPECT_EQ(arrows->bank->a(), 4);
    EXPECT_TRUE(arrows->bank->images == title->images);
}

} // namespace
} // namespace j2me
