/*
 * Checks the canvas base class through a probe subclass whose fields and recorded callbacks the
 * tests read directly. Each test starts with an empty resource table, initialised base classes and
 * a new canvas; tests that need data encode it with the datakit writers, store it as a pack and
 * let the canvas load it back, so writer and reader are checked against each other. The save tests
 * add an in-memory store in place of real files. Much of the state lies in statics that the
 * canvas, the port hooks and the tests share, so the order of set-up inside a test matters.
 */
#include "game/PortConfig.h"
#include "game/j.h"
#include "game/l.h"
#include "game/n.h"
#include "game/r.h"
#include "game/s.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Trace.h"
#include "runtime/lcdui/Recording.h"
#include "runtime/rms/RecordStore.h"
#include "runtime/rms/StoreFiles.h"
#include "tests/game/ProbeCanvas.h"
#include "tools/datakit/LevelData.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace j2me::testing {
namespace {

// The resource table outlives a single test, so it is emptied both before and after; packs left
// behind would otherwise be found by a later test that expects a resource to be missing.
class CanvasBase : public ::testing::Test {
protected:
    void SetUp() override {
        resourceTable().clear();
        // This comes before the canvas is made, so that the canvas is constructed on initialised
        // statics.
        initialiseBaseClasses();
        canvas = make<ProbeCanvas>(make<ProbeMIDlet>());
    }
    void TearDown() override { resourceTable().clear(); }

    // Puts a resource pack into the resource table under "RP" + number.
    static void addPack(int pack, const std::vector<datakit::PackEntry>& entries) {
        // A pack stored under a number already in use replaces the old one, which the level stream
        // test relies on in its second round.
        resourceTable()["RP" + std::to_string(pack)] = datakit::encodePack(entries).value();
    }

    Ref<ProbeCanvas> canvas;
};

Arr<int32_t> intArray(const std::vector<int32_t>& values) {
    Arr<int32_t> array = newArray<int32_t>(static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), array->begin());
    return array;
}

Arr<int8_t> byteArray(const std::vector<uint8_t>& values) {
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(values.size()));
    // Bytes from 0x80 up become negative, as in a Java byte array: 0xA5 is stored as -91.
    std::transform(values.begin(), values.end(), array->begin(),
                   [](uint8_t b) { return static_cast<int8_t>(b); });
    return array;
}

// ---------------------------------------------------------------------------------------------
// Keys

// One step of a key script: press or release a code, take the frame's snapshot, or reset.
struct KeyStep {
    // Press and Release go through the public key events; RawPress and RawRelease call the slot
    // update underneath them directly, which treats counts and releases differently. Snapshot and
    // Reset ignore the code.
    enum Kind { Press, Release, Snapshot, Reset, RawPress, RawRelease } kind;
    int32_t code = 0;
};

// A slot packs three things in a byte: 0x40 means held, 0x80 means released, and the low six bits
// count presses. So 0x41 is a held key with one press and 0x81 a released key with one press.
struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
    int32_t slot;
    int32_t snapshot;          // d_Ab[slot] afterwards
    int32_t live;              // e_Ab[slot] afterwards
    bool pressedSinceSnapshot; // k_z
};

// Key codes are negative while slots are positive indexes, and the two don't follow each other by
// a formula: -1 goes to slot 1, -3 to slot 2 and -5 to slot 8. Each pair below must stay matched
// to the slot table.
constexpr int32_t up = -1, left = -3, fire = -5;
constexpr int32_t upSlot = 1, leftSlot = 2, fireSlot = 8;

void runKeySteps(ProbeCanvas& canvas, const std::vector<KeyStep>& steps) {
    for (const KeyStep& step : steps) {
        switch (step.kind) {
        case KeyStep::Press:
            canvas.keyPressed(step.code);
            break;
        case KeyStep::Release:
            canvas.keyReleased(step.code);
            break;
        case KeyStep::Snapshot:
            canvas.l();
            break;
        case KeyStep::Reset:
            canvas.a_v();
            break;
        case KeyStep::RawPress:
            canvas.a(step.code, true);
            break;
        case KeyStep::RawRelease:
            canvas.a(step.code, false);
            break;
        }
    }
}

TEST_F(CanvasBase, KeyStateFollowsPressesReleasesAndSnapshots) {
    using K = KeyStep;
    // A snapshot moves the live byte into the readable one and keeps just the held bit live.
    // Traced for "held at the snapshot, then released": the press makes the live byte 0x41, the
    // snapshot copies that and leaves 0x40, the release turns it into 0x80, and the second
    // snapshot copies 0x80 and leaves 0.
    const KeyCase cases[] = {
        {"a press reads as pressed and held", {{K::Press, up}, {K::Snapshot}}, upSlot, 0x41, 0x40, false},
        {"a second press of a held key keeps the count",
         {{K::Press, up}, {K::Press, up}, {K::Snapshot}},
         upSlot,
         0x41,
         0x40,
         false},
        {"a held key keeps reading held without a new press",
         {{K::Press, up}, {K::Snapshot}, {K::Snapshot}},
         upSlot,
         0x40,
         0x40,
         false},
        {"held at the snapshot, then released, reads released",
         {{K::Press, up}, {K::Snapshot}, {K::Release, up}, {K::Snapshot}},
         upSlot,
         0x80,
         0,
         false},
        {"pressed and released between snapshots leaves no trace",
         {{K::Snapshot}, {K::Press, up}, {K::Release, up}, {K::Snapshot}},
         upSlot,
         0,
         0,
         false},
        {"a release marks every key held at the snapshot as released",
         {{K::Press, up}, {K::Press, left}, {K::Snapshot}, {K::Release, left}},
         upSlot,
         0,
         0x80,
         false},
        {"a release wipes a key pressed since the snapshot",
         {{K::Press, up}, {K::Snapshot}, {K::Press, fire}, {K::Release, up}},
         fireSlot,
         0,
         0,
         false},
        {"a code outside the slot table still counts as a press", {{K::Press, 99}}, upSlot, 0, 0, true},
        {"letters are remapped before the table is searched",
         {{K::Press, 'u'}, {K::Snapshot}},
         17,
         0x41,
         0x40,
         false},
        {"the first remap pair of a letter wins", {{K::Press, 'Q'}, {K::Snapshot}}, 18, 0x41, 0x40, false},
        {"a soft key reached through a letter", {{K::Press, 'q'}, {K::Snapshot}}, 27, 0x41, 0x40, false},
        {"the raw update counts presses while the key is not held",
         {{K::RawPress, fire}, {K::RawRelease, fire}, {K::RawPress, fire}},
         fireSlot,
         0,
         0x42,
         true},
        {"the raw release keeps the count and marks the release",
         {{K::RawPress, fire}, {K::RawRelease, fire}},
         fireSlot,
         0,
         0x81,
         true},
        {"a reset clears the snapshot and releases held keys",
         {{K::Press, left}, {K::Snapshot}, {K::Reset}},
         leftSlot,
         0,
         0x80,
         false},
    };
    for (const KeyCase& c : cases) {
        // Every case gets its own canvas, so keys still held at the end of one case can't change
        // the bytes expected in the next.
        SetUp();
        runKeySteps(*canvas, c.steps);
        // The mask reads the slot as an unsigned byte; without it a release mark in a signed byte
        // would compare as a negative number and not as 0x80.
        EXPECT_EQ(canvas->d_Ab[c.slot] & 0xFF, c.snapshot) << c.name;
        EXPECT_EQ(canvas->e_Ab[c.slot] & 0xFF, c.live) << c.name;
        EXPECT_EQ(canvas->k_z, c.pressedSinceSnapshot) << c.name;
    }
}

TEST_F(CanvasBase, PressCountStopsAt63) {
    // Seventy presses are more than six bits can count. If the count went on past 63, it would
    // carry into 0x40 and make a released key look held.
    for (int k = 0; k < 70; ++k) {
        canvas->a(fire, true);
        canvas->a(fire, false);
    }
    EXPECT_EQ(canvas->e_Ab[fireSlot] & 0xFF, 0x80 | 63);
    canvas->a(fire, true);
    // The new press swaps the release mark for the held bit and leaves the full count alone: 0xBF
    // becomes 0x7F.
    EXPECT_EQ(canvas->e_Ab[fireSlot] & 0xFF, 0x40 | 63);
}

TEST_F(CanvasBase, KeyQueriesReadTheSnapshotAndRejectSlotsOutside1To63) {
    canvas->keyPressed(up);
    canvas->l();
    EXPECT_TRUE(canvas->a_z(int8_t{upSlot}));
    EXPECT_TRUE(canvas->b(int8_t{upSlot}));
    EXPECT_FALSE(canvas->c(int8_t{upSlot}));
    EXPECT_TRUE(canvas->a(int8_t{upSlot}, int8_t{0x40}));
    EXPECT_TRUE(canvas->b_z());
    // Slot 0 is filled by hand so that the queries below have something to find there: false for
    // key 0 then shows that the range check refused it, not that the slot was empty.
    canvas->d_Ab[0] = 0x41;
    for (int8_t key : {int8_t{0}, int8_t{64}, int8_t{-1}}) {
        EXPECT_FALSE(canvas->a_z(key));
        EXPECT_FALSE(canvas->b(key));
        EXPECT_FALSE(canvas->c(key));
        // The mask -1 has all bits set, so any mark in a slot would match it.
        EXPECT_FALSE(canvas->a(key, int8_t{-1}));
    }
}

TEST_F(CanvasBase, WrongOrientationIgnoresKeys) {
    // The flag is static, so the test puts it back at the end. The checks in between are EXPECTs,
    // which carry on after a failure, so the reset is still reached.
    s::wrongOrientation = true;
    canvas->keyPressed(up);
    canvas->l();
    EXPECT_FALSE(canvas->k_z);
    EXPECT_EQ(canvas->d_Ab[upSlot], 0);
    s::wrongOrientation = false;
}

TEST_F(CanvasBase, KeySequencesSetTheirDoneFlagsOnlyWhenSwitchedOn) {
    // With the switch off, these codes must leave the first sequence's done flag unset; it is
    // still unset after the second sequence has been completed below.
    for (int32_t code : {-1, -1, -2, -2, -5}) {
        canvas->keyPressed(code);
    }
    EXPECT_FALSE(s::sequenceDone[0]);

    // The codes that follow begin -3, -4 and then break off with -1. The last five, -3, -4, -3,
    // -4, -5, are a full run, after which the progress is back at 0, ready for another.
    s::sequencesEnabled = true;
    // A wrong code in the middle starts the sequence again.
    for (int32_t code : {-3, -4, -1, -3, -4, -3, -4, -5}) {
        canvas->keyPressed(code);
    }
    EXPECT_TRUE(s::sequenceDone[1]);
    EXPECT_FALSE(s::sequenceDone[0]);
    EXPECT_EQ(s::sequenceProgress[1], 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s::sequences[k][4], -5) << "every sequence ends with fire";
    }
}

// ---------------------------------------------------------------------------------------------
// Sorting and searching

TEST_F(CanvasBase, CombSortSortsThePrefix) {
    // The inputs cover the empty and one-element arrays, duplicates, reversed order and both ends
    // of the int range, where an order worked out by subtraction would overflow. The lowest value
    // is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const std::vector<std::vector<int32_t>> inputs = {
        {},
        {5},
        {2, 1},
        {1, 2},
        {3, 3, 1, 3},
        {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
        {-5, 7, -2147483647 - 1, 2147483647, 0},
    };
    for (const auto& input : inputs) {
        Arr<int32_t> values = intArray(input);
        canvas->a(values, values->length);
        std::vector<int32_t> expected = input;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(std::vector<int32_t>(values->begin(), values->end()), expected);
    }
    // The generator and its seed are fixed, and the standard defines the numbers mt19937 yields,
    // so every run sorts the same values, from -500 to 499.
    std::mt19937 random(7);
    std::vector<int32_t> many(500);
    for (int32_t& value : many) {
        value = static_cast<int32_t>(random() % 1000) - 500;
    }
    Arr<int32_t> values = intArray(many);
    // The length given is shorter than the array. Only the same prefix of the expected values is
    // sorted, so a write beyond element 299 shows up as a difference.
    canvas->a(values, 300);
    std::sort(many.begin(), many.begin() + 300);
    EXPECT_EQ(std::vector<int32_t>(values->begin(), values->end()), many) << "only the first 300 move";
}

TEST_F(CanvasBase, BinarySearchFindsTheKeyOrWhereItWouldGo) {
    Arr<int32_t> values = intArray({1, 3, 5, 7, 9, 100});
    struct Case {
        int32_t hi, key, expected;
    };
    // The upper bound is inclusive, and a key above the range gives hi + 1: with hi 3 the key 9
    // gives 4, since just 1, 3, 5 and 7 are searched. Keys 5 and 4 both give 2, so the result
    // alone doesn't tell a hit from a miss. An upper bound below zero gives hi + 1 unsearched, so
    // -3 gives -2.
    const Case cases[] = {
        {5, 5, 2},   {5, 1, 0}, {5, 100, 5}, {5, 0, 0},   {5, 4, 2},
        {5, 101, 6}, {3, 9, 4}, {-1, 5, 0},  {-3, 5, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas->a(values, c.hi, c.key), c.expected) << "hi " << c.hi << " key " << c.key;
    }
}

// ---------------------------------------------------------------------------------------------
// Strings

TEST_F(CanvasBase, ReplaceAndParseHelpers) {
    // Only the first mark is replaced, so a text with two marks needs two calls.
    EXPECT_EQ(toUtf8(canvas->a(literal(u"a%Ub%U"), literal(u"%U"), literal(u"XY"))), "aXYb%U");
    EXPECT_EQ(toUtf8(canvas->a(literal(u"abc"), literal(u"%U"), literal(u"XY"))), "abc");
    // A null replacement is spelled out as "null", as Java string concatenation does.
    EXPECT_EQ(toUtf8(canvas->a(literal(u"%U!"), literal(u"%U"), nullptr)), "null!");
    EXPECT_EQ(canvas->a(literal(u"-42"), 7), -42);
    // One bad character makes the whole text invalid: the default comes back, not the 4 that was
    // already read.
    EXPECT_EQ(canvas->a(literal(u"4x"), 7), 7);
    // The typed empty reference selects the string overload, which a bare nullptr would not do
    // clearly among so many methods of the same name.
    EXPECT_EQ(canvas->a(Ref<String>(), 7), 7);
}

// ---------------------------------------------------------------------------------------------
// Text tables

TEST_F(CanvasBase, TextTableDecodesEntriesAndSubstitutes) {
    std::vector<std::string> texts(70, "");
    texts[0] = "Plain";
    // The accented letter takes two bytes in UTF-8 and the euro sign three, so both longer forms
    // that fit one UTF-16 unit are decoded.
    texts[1] = "Caf\xC3\xA9 \xE2\x82\xAC";
    texts[2] = "%U meets %S and %U";
    texts[5] = "Stored five";
    texts[69] = "Version %Dx.y%D of %D";
    addPack(1, {{datakit::EntryType::Data, datakit::encodeTextTable(texts).value()}});
    s::textU = literal(u"Ann");
    s::textS = literal(u"Bo");

    // 1024 is 1 << 10: the pack number sits above the low ten bits, which are zero here for the
    // pack's single entry.
    canvas->h(1024);
    ASSERT_TRUE(canvas->a_Ac);
    // One slot more than the 70 texts.
    EXPECT_EQ(canvas->a_Ac->length, 71);
    EXPECT_EQ(toUtf8(canvas->a_LString(0)), "Plain");
    EXPECT_EQ(canvas->a_LString(1)->text(), u"Caf\u00e9 \u20ac");
    // Each kind of mark is filled in once, so the second %U stays in the text.
    EXPECT_EQ(toUtf8(canvas->a_LString(2)), "Ann meets Bo and %U");
    EXPECT_EQ(toUtf8(canvas->a_LString(3)), "");
    // The first two %D marks are taken out and the text between them stays; the third is left as
    // it is.
    EXPECT_EQ(toUtf8(canvas->a_LString(69)), "Version x.y of %D");
    EXPECT_EQ(toUtf8(canvas->a_LString(5)), "Stored five");

    // The override is trimmed before use, and it applies at each read without changing the table,
    // so the stored text returns once the override no longer counts.
    s::overrideText = literal(u" Override ");
    EXPECT_EQ(toUtf8(canvas->a_LString(5)), "Override");
    s::overrideText = literal(u"x");
    EXPECT_EQ(toUtf8(canvas->a_LString(5)), "Stored five") << "a one-character override is ignored";

    canvas->h(-1);
    EXPECT_FALSE(canvas->a_Ac);
    EXPECT_FALSE(canvas->c_Ab);
}

TEST_F(CanvasBase, TextBytesThatStartNoSequenceDoNotStallTheDecoder) {
    // count 2; entry 0: a stray continuation byte, a four-byte lead, 'A', then a three-byte
    // sequence cut short by the entry's end; entry 1: "B".
    datakit::Bytes table = {0x00, 0x02, 0x00, 0x05, 0x80, 0xF0, 'A', 0xE2, 0x82, 0x00, 0x01, 'B'};
    addPack(1, {{datakit::EntryType::Data, table}});
    canvas->h(1024);
    // Each byte that can't be decoded gives one U+FFFD and moves on by one byte, so the five bytes
    // give five characters. The second entry still reads correctly, since its place comes from the
    // stored lengths and not from where decoding stopped.
    EXPECT_EQ(canvas->a_LString(0)->text(), u"\uFFFD\uFFFDA\uFFFD\uFFFD");
    EXPECT_EQ(toUtf8(canvas->a_LString(1)), "B");
}

TEST_F(CanvasBase, MissingTextResourceLeavesNoTable) {
    canvas->h(5 << 10);
    EXPECT_FALSE(canvas->a_Ac);
}

// ---------------------------------------------------------------------------------------------
// The level stream

datakit::LayerStream sampleLevel(bool padded) {
    datakit::LayerStream stream;
    stream.padded = padded;
    // This value and the two fields named "ignored" are not zero on purpose of the check: none of
    // them appears among the callbacks expected later, so a reader that took one of them for data
    // would fail.
    stream.headerBits = 0x15;
    datakit::KindsSection kinds;
    kinds.ignored = 0x2AA;
    kinds.kinds[0] = kinds.kinds[3] = kinds.kinds[10] = true;
    stream.kinds = kinds;
    datakit::TileLayer tiles;
    tiles.imageSlot = 3;
    tiles.baseCount = 4;
    tiles.tilesetImage = -5;
    tiles.tileWidth = 24;
    tiles.tileHeight = 16;
    tiles.ignored = 77;
    tiles.columns = 6;
    tiles.rows = 3;
    // The list must hold columns times rows values, here 6 * 3 = 18, row by row. Values such as
    // 0x2003 and 0x1001 carry high bits that must reach the callback unchanged.
    tiles.tiles = {1, 1, 1, 1, 2, 0, 3, 0x2003, 4, 4, 4, 0x1001, 0, 0, 0, 0, 2, 2};
    stream.tiles = tiles;
    // Each object is x, y and then its extra fields as value and bit width, so {5, 3} is the value
    // 5 in three bits. The second object has the smaller x but the larger y, which tells an order
    // by row from an order by column.
    datakit::ObjectGroup doors{9, {{40, 10, {{5, 3}}}, {12, 30, {{2, 3}}}}};
    datakit::ObjectGroup lights{4, {{100, 10, {}}}};
    stream.objects = std::vector<datakit::ObjectGroup>{doors, lights};
    return stream;
}

TEST_F(CanvasBase, LevelStreamCallsBackForEveryTileAndObject) {
    for (bool padded : {false, true}) {
        datakit::LayerStream stream = sampleLevel(padded);
        addPack(1, {{datakit::EntryType::Data, datakit::encodeLayerStream(stream).value()}});
        // Both rounds store their pack under RP1. Resetting the current pack number keeps the
        // first round's pack from counting as already loaded in the second.
        r::currentPack = -1;
        canvas = make<ProbeCanvas>(make<ProbeMIDlet>());
        // Kind 9 has one extra field of three bits, the width used in the sample. The two must
        // agree, or every bit after the first object would be read out of place. Kind 4 has no
        // extra fields, so nothing is set for it.
        canvas->objectFieldBits[9] = {3};
        canvas->i(1024);

        std::vector<LevelCallback> expected;
        // One flag for each of the eleven kinds; the sample switches on 0, 3 and 10.
        expected.push_back({"kinds", {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}});
        expected.push_back({"layer", {3, -5, 24, 16}});
        expected.push_back({"size", {6, 3}});
        const datakit::TileLayer& tiles = *stream.tiles;
        for (int y = 0; y < tiles.rows; ++y) {
            for (int x = 0; x < tiles.columns; ++x) {
                expected.push_back(
                    {"tile", {x, y, tiles.tiles[static_cast<std::size_t>(y * tiles.columns + x)]}});
            }
        }
        // Objects come in position order within their group: (y, x).
        expected.push_back({"group", {9, 2}});
        expected.push_back({"object", {9, 40, 10, 5}});
        expected.push_back({"object", {9, 12, 30, 2}});
        expected.push_back({"group", {4, 1}});
        expected.push_back({"object", {4, 100, 10}});
        EXPECT_EQ(canvas->level, expected) << (padded ? "padded" : "plain");
        EXPECT_FALSE(canvas->a_LDataInputStream) << "the stream is dropped at the end";
    }
}

TEST_F(CanvasBase, BitReaderReadsMostSignificantFirstAndOnesPastTheEnd) {
    // The bits are 1010 0101 0000 1111. Three give 101, the single-bit read takes the 0 after
    // them, eight more run over the byte boundary as 0101 0000, and four take the remaining 1111.
    canvas->a_LDataInputStream = make<DataInputStream>(make<ByteArrayInputStream>(byteArray({0xA5, 0x0F})));
    canvas->a_i_ = canvas->b_i_ = 0;
    EXPECT_EQ(canvas->a_i(0), 0);
    EXPECT_EQ(canvas->a_i(3), 0b101);
    EXPECT_TRUE(canvas->a_z() == false);
    EXPECT_EQ(canvas->a_i(8), 0b01010000);
    EXPECT_EQ(canvas->a_i(4), 0xF);
    EXPECT_EQ(canvas->a_i(6), 0x3F) << "read() gives -1 past the end";
}

// Integer division by zero is undefined in C++, so the port has to raise the Java exception
// itself. The stream is written field by field, and the widths and order must follow the level
// format exactly for the reader to reach the object.
TEST_F(CanvasBase, LevelObjectsWithStrideZeroRaiseTheDivisionException) {
    datakit::BitWriter bits;
    bits.bits(0, 8);  // header
    bits.bit(false);  // no kinds
    bits.bit(false);  // no tiles
    bits.bit(true);   // objects
    bits.bits(0, 16); // stride 0
    bits.bits(0, 10);
    bits.bits(0, 10);
    bits.bits(1, 10); // one group
    // This says how wide each position delta is, so the object's own delta further down takes a
    // single bit.
    bits.bits(1, 5);  // delta bits
    bits.bits(7, 10); // kind
    bits.bits(1, 12); // one object
    bits.bits(1, 1);
    addPack(1, {{datakit::EntryType::Data, bits.finish()}});
    EXPECT_THROW(canvas->i(1024), JavaThrow);
}

// ---------------------------------------------------------------------------------------------
// Palette CRC

TEST_F(CanvasBase, PaletteCrcMatchesThePngChunkCrc) {
    datakit::PngImage image = datakit::indexedImage(3, 1, {0, 1, 2}, {0xFF102030u, 0xFFFFFFFFu, 0xFF7F0080u});
    datakit::Bytes png = datakit::encodePng(image).value();
    auto at = std::search(png.begin(), png.end(), std::begin("PLTE"), std::begin("PLTE") + 4);
    ASSERT_NE(at, png.end());
    // A PNG chunk is a big-endian length, a four-letter type, the data and then the CRC, so the
    // length lies in the four bytes before the type.
    int32_t length = (at[-4] << 24) | (at[-3] << 16) | (at[-2] << 8) | at[-1];
    // The copy starts after the type and runs through the four CRC bytes, the layout the canvas
    // method expects: palette data with room for the checksum at its end.
    datakit::Bytes chunkWithCrc(at + 4, at + 4 + length + 4);

    Arr<int8_t> chunk = byteArray(chunkWithCrc);
    // The CRC the writer stored is wiped, so the comparison below passes only if the canvas works
    // it out again.
    for (int k = 1; k <= 4; ++k) {
        chunk[chunk->length - k] = 0;
    }
    canvas->a(chunk);
    std::vector<int8_t> expected(chunkWithCrc.begin(), chunkWithCrc.end());
    EXPECT_EQ(std::vector<int8_t>(chunk->begin(), chunk->end()), expected);
    EXPECT_TRUE(s::crcTable) << "the table is built on first use";

    // A palette of one black colour: CRC-32 of "PLTE" 00 00 00 is 0xA77A3DDA.
    Arr<int8_t> black = byteArray({0, 0, 0, 0, 0, 0, 0});
    canvas->a(black);
    EXPECT_EQ(std::vector<int8_t>(black->begin() + 3, black->end()),
              (std::vector<int8_t>{int8_t(0xA7), int8_t(0x7A), int8_t(0x3D), int8_t(0xDA)}));
}

// ---------------------------------------------------------------------------------------------
// Save data

class SaveData : public CanvasBase {
protected:
    void SetUp() override {
        CanvasBase::SetUp();
        // The canvas code reaches its stores through this global pointer. It points into the
        // fixture, so TearDown takes it away again before the fixture is destroyed.
        setStoreFiles(&files);
    }
    void TearDown() override {
        setStoreFiles(nullptr);
        CanvasBase::TearDown();
    }
    MemoryStoreFiles files;
};

TEST_F(SaveData, SavedBytesLoadBackAndReplaceTheOldStore) {
    EXPECT_TRUE(canvas->a(1, byteArray({4, 1, 24, 3, 0, 80})));
    // The second save is shorter than the first, so bytes left over from the old data would show
    // in the loaded length.
    EXPECT_TRUE(canvas->a(1, byteArray({4, 0, 25})));
    Arr<int8_t> loaded = canvas->a_Ab(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::vector<int8_t>(loaded->begin(), loaded->end()), (std::vector<int8_t>{4, 0, 25}));
    EXPECT_EQ(RecordStore::openRecordStore(literal(u"1"), false)->getNumRecords(), 1);
}

TEST_F(SaveData, DataOverTheRecordLimitSpansSeveralRecords) {
    // Two full records and a rest of five bytes, which gives three records.
    const int32_t size = 2 * s::maxRecordBytes + 5;
    Arr<int8_t> data = newArray<int8_t>(size);
    for (int32_t k = 0; k < size; ++k) {
        // k * 7 alone repeats every 256 bytes. Adding k >> 16 shifts the pattern after each 65536
        // bytes, which helps to show blocks joined in the wrong order.
        data[k] = static_cast<int8_t>(k * 7 + (k >> 16));
    }
    ASSERT_TRUE(canvas->a(1, data));

    Ref<RecordStore> store = RecordStore::openRecordStore(literal(u"1"), false);
    ASSERT_EQ(store->getNumRecords(), 3);
    EXPECT_EQ(store->getRecordSize(1), s::maxRecordBytes);
    EXPECT_EQ(store->getRecordSize(2), s::maxRecordBytes);
    EXPECT_EQ(store->getRecordSize(3), 5);

    Arr<int8_t> loaded = canvas->a_Ab(1);
    ASSERT_TRUE(loaded);
    // The lengths must match before the contents are compared, because std::equal reads as many
    // bytes from the original as the loaded array has.
    ASSERT_EQ(loaded->length, size);
    EXPECT_TRUE(std::equal(loaded->begin(), loaded->end(), data->begin()));
}

TEST_F(SaveData, NullDataDeletesTheStoreAndMissingStoresLoadAsNull) {
    ASSERT_TRUE(canvas->a(1, byteArray({1, 2})));
    EXPECT_TRUE(canvas->a(1, nullptr));
    EXPECT_FALSE(canvas->a_Ab(1));
    EXPECT_FALSE(canvas->a_Ab(2));
    // Loading a store that isn't there must not create one either, so nothing is left after both
    // loads.
    EXPECT_TRUE(files.memoryStores.empty());
}

TEST_F(SaveData, BufferHelpersWriteAndReadBigEndian) {
    // Exactly one byte and two 16-bit values fit: 1 + 2 + 2 = 5. The argument's type picks the
    // overload and so the number of bytes written.
    s::saveBuffer = newArray<int8_t>(5);
    s::saveCursor = 0;
    canvas->a_v(int8_t{-2});
    canvas->a(int16_t{0x1234});
    canvas->a_v(char16_t{0xABCD});
    EXPECT_EQ(std::vector<int8_t>(s::saveBuffer->begin(), s::saveBuffer->end()),
              (std::vector<int8_t>{-2, 0x12, 0x34, int8_t(0xAB), int8_t(0xCD)}));
    s::loadBuffer = s::saveBuffer.get();
    s::loadCursor = 0;
    EXPECT_EQ(canvas->a_b(), -2);
    EXPECT_EQ(canvas->a_c(), char16_t{0x1234});
    EXPECT_EQ(canvas->a_c(), char16_t{0xABCD});
    // All five bytes have been read, so one more read must raise the Java exception and not run
    // past the array.
    EXPECT_THROW(canvas->a_b(), JavaThrow);
}

// ---------------------------------------------------------------------------------------------
// Bitmap font

// A glyph in the stored form: step from the previous char code, anchor offsets, advance, h.
Ref<j> storedGlyph(int32_t step, int16_t advance, int16_t h) {
    Ref<j> glyph = make<j>();
    // The step is split into a high and a low byte: 0x100 is stored as 1 and 0.
    glyph->a_s = static_cast<int16_t>(step >> 8);
    glyph->b = static_cast<int16_t>(step & 0xFF);
    glyph->e = 1;
    glyph->f = 2;
    glyph->g = advance;
    glyph->h = h;
    return glyph;
}

TEST_F(CanvasBase, BitmapFontUnpacksOnceAndMeasuresText) {
    // Set-up adds the steps up to char codes: 32, then 32 + 33 = 65 for 'A', 66, 68, and 68 + 256
    // = 324, which is 0x144. The glyphs must therefore stay in ascending order of code.
    Arr<Ref<j>> glyphs = newArray<Ref<j>>(5);
    glyphs[0] = storedGlyph(32, 4, 14);   // ' ', height 14
    glyphs[1] = storedGlyph(33, 6, 11);   // 'A', baseline 11
    glyphs[2] = storedGlyph(1, 7, 5);     // 'B', missing-character advance 5
    glyphs[3] = storedGlyph(2, 8, 255);   // 'D', the stored-form mark
    glyphs[4] = storedGlyph(0x100, 9, 0); // U+0144
    canvas->a(glyphs);
    // Set-up clears the 255 mark, which is how the second call below can tell that the steps were
    // already added up.
    EXPECT_EQ(glyphs[3]->h, 0);
    EXPECT_EQ(glyphs[4]->e, 0x144);
    EXPECT_EQ(glyphs[1]->a_s, 1) << "the anchor offsets move into a_s and b";
    EXPECT_EQ(glyphs[1]->b, 2);
    canvas->a(glyphs);
    EXPECT_EQ(glyphs[4]->e, 0x144) << "a second set-up leaves the table as it is";

    EXPECT_EQ(canvas->a_Lj(u'B').get(), glyphs[2].get());
    EXPECT_FALSE(canvas->a_Lj(u'C'));
    EXPECT_EQ(canvas->a_i(), 14);
    EXPECT_EQ(canvas->a_i(u'D'), 8);
    // There is no glyph for 'C', so its width is the missing-character advance kept with 'B'.
    EXPECT_EQ(canvas->a_i(u'C'), 5);
    Arr<char16_t> text = newArray<char16_t>(4);
    std::u16string letters = u"AB C";
    std::copy(letters.begin(), letters.end(), text->begin());
    EXPECT_EQ(canvas->a(text, 0, 4), 6 + 7 + 4 + 5);
    // The arguments are a start and a count, not an end: from index 1, two characters are 'B' and
    // the space.
    EXPECT_EQ(canvas->a(text, 1, 2), 7 + 4);
}

// ---------------------------------------------------------------------------------------------
// Paint frame

TEST_F(CanvasBase, SmallerPictureIsCentredWithBlackBordersAndClipped) {
    Ref<Image> screen = Image::createImage(800, 480);
    Ref<Graphics> g = screen->getGraphics();
    // Green is neither the border's black nor the white the probe draws, so each pixel shows who
    // painted it last.
    g->setColor(0x00FF00);
    g->fillRect(0, 0, 800, 480);
    canvas->e(640, 360);
    // The margins are half of what is left over: (800 - 640) / 2 = 80 and (480 - 360) / 2 = 60.
    EXPECT_EQ(canvas->m_i, 80);
    EXPECT_EQ(canvas->n_i, 60);
    canvas->p_z = true;
    canvas->paint(g);

    auto pixel = [&](int x, int y) {
        return screen->pixels[static_cast<std::size_t>(y * 800 + x)];
    };
    EXPECT_EQ(pixel(400, 10), 0xFF000000u) << "top border";
    EXPECT_EQ(pixel(400, 470), 0xFF000000u) << "bottom border";
    EXPECT_EQ(pixel(10, 240), 0xFF000000u) << "left border";
    EXPECT_EQ(pixel(790, 240), 0xFF000000u) << "right border";
    EXPECT_EQ(pixel(85, 65), 0xFFFFFFFFu) << "the game draws at the picture's origin";
    // Fifteen pixels inside the picture, beyond what the probe draws, the old green is still
    // there: the borders don't clear the picture itself.
    EXPECT_EQ(pixel(95, 75), 0xFF00FF00u);
    EXPECT_EQ(g->getClipX(), 0);
    EXPECT_EQ(g->getClipWidth(), 800) << "the clip spans the logical width";
    EXPECT_EQ(g->getClipHeight(), 360);
}

TEST_F(CanvasBase, FullSizePictureDrawsNoBorders) {
    Ref<Image> screen = Image::createImage(800, 480);
    Ref<Graphics> g = screen->getGraphics();
    g->setColor(0x00FF00);
    g->fillRect(0, 0, 800, 480);
    canvas->p_z = true;
    canvas->paint(g);
    // The last pixel of the screen keeps the background, and the first is the probe's, as the
    // picture now starts at the corner.
    EXPECT_EQ(screen->pixels[479 * 800 + 799], 0xFF00FF00u);
    EXPECT_EQ(screen->pixels[0], 0xFFFFFFFFu);
}

TEST_F(CanvasBase, ClippedBlitCutsTheRegionToTheClip) {
    Ref<Image> source = Image::createImage(8, 8);
    Ref<Graphics> sourceGraphics = source->getGraphics();
    for (int x = 0; x < 8; ++x) {
        // Each column gets its own colour, so a copied pixel tells which source column it came
        // from; the rows are alike.
        sourceGraphics->setColor(0x100000 * x + 0x10 * x);
        sourceGraphics->fillRect(x, 0, 1, 8);
    }
    Ref<Image> target = Image::createImage(20, 20);
    Ref<Graphics> g = target->getGraphics();
    g->setClip(5, 5, 4, 4);
    // Drawn at 3, 3, the region would cover 3 to 10, but the clip leaves 5 to 8. Target pixel 5
    // thus comes from source column 5 - 3 = 2, and pixel 8 from column 5.
    canvas->a(source, 0, 0, 8, 8, g, 3, 3);
    auto pixel = [&](int x, int y) {
        return target->pixels[static_cast<std::size_t>(y * 20 + x)];
    };
    EXPECT_EQ(pixel(5, 5), source->pixels[2]) << "the source moves by the part left of the clip";
    EXPECT_EQ(pixel(8, 8), source->pixels[5 * 8 + 5]);
    EXPECT_EQ(pixel(9, 9), 0xFFFFFFFFu) << "nothing outside the clip";
}

TEST_F(CanvasBase, TriangleHelperDrawsOpaque) {
    Ref<Image> target = Image::createImage(10, 10);
    Ref<Graphics> g = target->getGraphics();
    // The colour carries an alpha of 0x40, yet the pixel must come out with 0xFF. Index 11 is the
    // point 1, 1, inside the triangle.
    g->color = 0x40102030u;
    canvas->a(g, 0, 0, 9, 0, 0, 9, 0x40);
    EXPECT_EQ(target->pixels[11], 0xFF102030u);
}

// ---------------------------------------------------------------------------------------------
// Port hooks

TEST_F(CanvasBase, PortConfigPlacesMarksOnlyWhileHooksAreOn) {
    Ref<Image> screen = Image::createImage(800, 480);
    Ref<Graphics> g = screen->getGraphics();
    Ref<Image> buffer = Image::createImage(64, 32);
    EXPECT_EQ(PortConfig::width(), 800);

    beginRecording(*g);
    PortConfig::hooksEnabled = false;
    PortConfig::beginFrame();
    PortConfig::world();
    EXPECT_TRUE(recording().current.marks.empty());

    PortConfig::hooksEnabled = true;
    e::cameraX = 30;
    e::cameraY = -4;
    PortConfig::tiles(buffer, 64, 32, 5, 6, true);
    PortConfig::beginFrame();
    PortConfig::tiles(buffer, 64, 32, 7, 8, false);
    PortConfig::tiles(buffer, 64, 32, 9, 10, false);
    PortConfig::world();
    PortConfig::screen();
    // Three layers were reported, but the count started again at the second frame, so it stands at
    // 2.
    EXPECT_EQ(PortConfig::tileLayerCounter, 2);
    const std::vector<FrameMark>& marks = recording().current.marks;
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[0].kind, MarkKind::TileLayer);
    EXPECT_EQ(marks[1].kind, MarkKind::Screen);
    EXPECT_EQ(marks[2].index, 0) << "beginFrame restarts the layer count";
    // Marks hold the offset at which a picture is placed, so scroll and camera positions appear
    // negated: 7 becomes -7, and the camera at 30, -4 becomes -30, 4.
    EXPECT_EQ(marks[2].x, -7);
    EXPECT_EQ(marks[3].index, 1);
    EXPECT_EQ(marks[3].y, -10);
    EXPECT_EQ(marks[4].kind, MarkKind::World);
    EXPECT_EQ(marks[4].x, -30);
    EXPECT_EQ(marks[4].y, 4);
    EXPECT_EQ(marks[5].kind, MarkKind::Screen);
    EXPECT_EQ(recording().tileRegistry.count(buffer.get()), 1u) << "a wrapped buffer is registered";
    endRecording();
}

TEST_F(CanvasBase, WidthChangeLaysTheGameOutAgain) {
    PortConfig::portWidth = 1120;
    PortConfig::widthChanged();
    // The game keeps its own copy of the width, which has to follow the port's.
    EXPECT_EQ(n::W, 1120);
    EXPECT_EQ(PortConfig::width(), 1120);
}

// ---------------------------------------------------------------------------------------------
// Trace and digest

std::string readTrace(std::FILE* file) {
    // The stream was being written to; C requires a flush or a reposition before the same stream
    // is read.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // The character is kept as an int so that EOF stays distinct from a byte of 0xFF.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

TEST_F(CanvasBase, TracedMethodsWriteTheirSignatures) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    setTraceStream(file);
    // The canvas is made after tracing is on, because the first expected line comes from its
    // construction.
    Ref<ProbeCanvas> traced = make<ProbeCanvas>(make<ProbeMIDlet>());
    traced->a_z(int8_t{1});
    traced->a(literal(u"x"), literal(u"y"), literal(u"z"));
    traced->a(Arr<int32_t>(intArray({2, 1})), 2);
    make<l>(traced)->b();
    PortConfig::width();
    // Tracing stops before the file is read and closed, so no later call can write to it.
    setTraceStream(nullptr);
    traced->a_Ll = nullptr; // the canvas and its sound manager hold each other
    EXPECT_EQ(readTrace(file),
              "s.e(II)V\n"
              "s.a_z(B)Z\n"
              "s.a(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;\n"
              "s.a([II)V\n"
              "l.b()V\n"
              "PortConfig.width()I\n");
    std::fclose(file);
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(CanvasBase, InstanceDigestListsEveryFieldInOrder) {
    std::vector<std::string> lines;
    DigestContext context;
    context.lines = &lines;
    context.prefix = "n.";
    canvas->digest(context);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines.front(), "n.c_j=0");
    EXPECT_EQ(lines[1], "n.a_Ll=0");
    EXPECT_EQ(lines[2], "n.a_LObject=1");
    EXPECT_EQ(lines.back(), "n.p_i=2");
    // This is -1 widened to 64 bits with its sign and printed unsigned, 2^64 - 1.
    EXPECT_TRUE(hasLine(lines, "n.o_i=18446744073709551615"));
    EXPECT_TRUE(hasLine(lines, "n.a_i=0"));
    EXPECT_TRUE(hasLine(lines, "n.q_z=1"));
    // An array's line holds more than its elements, so it is found by its prefix and then searched
    // for the start of the list.
    auto keys = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("n.d_Ab=", 0) == 0; });
    ASSERT_NE(keys, lines.end());
    EXPECT_NE(keys->find(" [0,0,0,"), std::string::npos) << *keys;

    DigestContext again;
    canvas->digest(again);
    // The second context has neither lines nor a prefix, so an equal hash shows that the prefix
    // has no part in it either.
    EXPECT_EQ(again.hash, context.hash) << "lines change nothing in the hash";
}

} // namespace
} // namespace j2me::testing
