/*
 * Builds small packs, tables, banks and records in memory, encodes them with the writers and
 * decodes the bytes with the independent readers in the test namespace, so a writer and its reader
 * must agree on the layout. Where a round trip alone could hide a shared mistake, the tests also
 * pin exact bytes, sizes or bit patterns. The remaining checks feed the writers values just
 * outside a field's range and expect an error result. Sample values sit mostly on the limits of
 * their fields, so changing one can quietly drop a boundary from the coverage.
 */
#include "tests/support/ResultChecks.h"
#include "tests/tools/datakit/GameReaders.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/GameRecords.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/TextTable.h"

#include <gtest/gtest.h>

namespace datakit {
namespace {

using test::Pack;

// The empty third entry checks that a zero size still takes a slot in the size and type tables.
// Entry 3 therefore starts at 10 + 20 + 0 = 30.
TEST(ResourcePackWriter, EntriesReadBackWithTwoAndFourByteSizes) {
    std::vector<PackEntry> entries = {{EntryType::Data, Bytes(10, 1)},
                                      {EntryType::Wave, Bytes(20, 2)},
                                      {EntryType::Data, {}},
                                      {EntryType::Data, Bytes(30, 3)}};
    for (SizeWidth width : {SizeWidth::Two, SizeWidth::Four, SizeWidth::Smallest}) {
        Bytes file = encodePack(entries, width).value();
        Pack pack;
        ASSERT_TRUE(vptest::succeeded(test::readPack(file, pack)));
        // Bit 0 of the first byte tells the reader how wide the sizes are. Smallest must give 0
        // here because the largest entry, 30 bytes, fits in two.
        EXPECT_EQ(file[0], width == SizeWidth::Four ? 1 : 0);
        ASSERT_EQ(pack.entrySizes.size(), entries.size());
        EXPECT_EQ(pack.offsetOf(3), 30);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(pack.entry(static_cast<int>(k)), entries[k].bytes);
            EXPECT_EQ(pack.entryTypes[k], static_cast<int8_t>(entries[k].type));
        }
    }
}

TEST(ResourcePackWriter, LargeEntriesNeedFourByteSizes) {
    // 70000 is above 65535, the largest size two bytes can hold, so the default width has to
    // switch to four and an explicit request for two has to fail.
    std::vector<PackEntry> entries = {{EntryType::Data, Bytes(70000, 9)}};
    Bytes file = encodePack(entries).value();
    EXPECT_EQ(file[0], 1);
    Pack pack;
    ASSERT_TRUE(vptest::succeeded(test::readPack(file, pack)));
    EXPECT_EQ(pack.entrySizes[0], 70000);
    Result<Bytes> narrow = encodePack(entries, SizeWidth::Two);
    ASSERT_FALSE(narrow);
    EXPECT_EQ(narrow.errorText(), "resource pack entry too large for 2-byte sizes");
    // An empty pack is valid: the layout check only needs the file.
    ASSERT_TRUE(vptest::succeeded(test::readPack(encodePack({}).value(), pack)));
    // The same Pack still held the 70000-byte entry, so this also relies on readPack clearing its
    // output first.
    EXPECT_TRUE(pack.entrySizes.empty());
}

// An id holds the pack number above a ten-bit index: 1 * 1024 + 2 = 1026, and 0xD803 = 54 * 1024 +
// 3.
TEST(ResourceIds, PackAndIndex) {
    EXPECT_EQ(resourceId(1, 2), 1026);
    EXPECT_EQ(packOf(0xD803), 54);
    EXPECT_EQ(indexOf(0xD803), 3);
}

// Values left out stay zero, so a case needs to list only the leading ones. The list must not be
// longer than the array, since the copy does not check.
FrameValues frame(std::initializer_list<int32_t> values) {
    FrameValues out{};
    std::copy(values.begin(), values.end(), out.begin());
    return out;
}

TEST(FrameTableWriter, MasksRoundTripWithTheGamesSignedness) {
    struct Case {
        const char* name;
        std::vector<FrameValues> frames;
        std::optional<uint16_t> mask;
        // Size of the column data alone. The wide case has eight two-byte values and two one-byte
        // values (the 2 and the final 0), giving 8 * 2 + 2 = 18.
        std::size_t columnBytes;
    };
    const Case cases[] = {
        {"all groups absent", {frame({}), frame({})}, std::nullopt, 0},
        {"mask 0: every value two bytes", {frame({-3, 4, 5, 6, 7, 8, -9, 10, 11, 12})}, uint16_t{0}, 20},
        {"narrowest: one byte, signed and unsigned",
         {frame({-128, 127, 255, 0, 200, 1, -1, -128, 255, 254}), frame({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
         std::nullopt,
         20},
        {"wide values", {frame({-300, 300, 32767, 256, 1000, 2, -32768, 128, 256, 0})}, std::nullopt, 18},
        {"only group 1", {frame({0, 0, 16, 32, 8, 8})}, std::nullopt, 4},
    };
    for (const Case& c : cases) {
        FrameTable table{4321, c.frames};
        Bytes file = encodeFrameTable(table, c.mask).value();
        test::FrameTableRead read;
        ASSERT_TRUE(vptest::succeeded(test::readFrameTable(file, read))) << c.name;
        EXPECT_EQ(read.imageId, 4321);
        // The fixed part is 9 bytes: image id 2, one skipped byte, block length 2, mask 2 and
        // frame count 2.
        EXPECT_EQ(file.size(), 9 + c.columnBytes) << c.name;
        ASSERT_EQ(read.frames.size(), c.frames.size()) << c.name;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (int v = 0; v < 10; ++v) {
                EXPECT_EQ(read.frames[f][v], c.frames[f][v]) << c.name << " frame " << f << " value " << v;
            }
        }
    }
}

TEST(FrameTableWriter, NarrowestMaskLeavesOutZeroGroupsAndRefusesValuesAMaskCannotHold) {
    // The low three mask bits mark groups that are absent. A non-zero first value keeps group 0
    // in, which leaves bits 1 and 2 set, hence 6.
    EXPECT_EQ(narrowestMask({frame({})}) & 7, 7);
    EXPECT_EQ(narrowestMask({frame({1})}) & 7, 6);
    // This mask keeps all groups but makes each column one byte wide, too narrow for 300.
    EXPECT_FALSE(encodeFrameTable({1, {frame({0, 0, 300})}}, uint16_t{0xFFE0}));
    // Bit 0 drops group 0, which would lose the 5.
    EXPECT_FALSE(encodeFrameTable({1, {frame({5})}}, uint16_t{1}));
    // Two-byte columns are read as signed, so 40000 is over the limit of 32767.
    EXPECT_FALSE(encodeFrameTable({1, {frame({0, 0, 40000})}}));
}

// Loop counts cover both ends of a signed six-bit field (-32 and 31), and offsets cover both ends
// of a signed ten-bit one (-512 and 511). The duration 100 occurs twice, so two steps can share a
// table entry, and the second animation has no steps at all.
AnimationBank sampleBank() {
    AnimationBank bank;
    bank.animations.push_back(
        {-1, {{100, 0, 0, 0, 3, -4}, {100, 1, 1, 1, -512, 511}, {2000, 3, 2, 300, 0, 0}}});
    bank.animations.push_back({0, {}});
    bank.animations.push_back({31, {{40, 2, 3, 1, 127, -128}}});
    bank.animations.push_back({-32, {{255, 0, 0, 2, -127, 0}}});
    BankFrame plain{{{0, 0, 0, 0}}, {}};
    // Four parts with transform 3 pack into the byte 255, which needs the long "ub" form.
    BankFrame mirrored{{{1, -10, 5, 3}, {2, 511, -512, 3}, {300, 0, 0, 3}, {4, 1, 1, 3}, {5, 2, 2, 2}},
                       {{-1024, 1023, 1023, 255, 63}, {0, 0, 10, 20, 1}}};
    BankFrame empty{};
    bank.frames = {plain, mirrored, empty};
    // With the three frames above this makes 301, so frame 300 in the first animation's last step
    // is the last valid index.
    for (int k = 0; k < 298; ++k) {
        bank.frames.push_back(plain); // frame numbers above 254 exercise the long form too
    }
    return bank;
}

TEST(AnimationBankWriter, RoundTripsThroughTheVariableLengthForms) {
    AnimationBank bank = sampleBank();
    Bytes file = encodeAnimationBank(bank).value();
    AnimationBank read;
    ASSERT_TRUE(vptest::succeeded(test::readAnimationBank(file, read)));
    EXPECT_EQ(read, bank);
}

// The markers are 0xFF for unsigned and 0x80 for signed values, each followed by two big-endian
// bytes. A value equal to its own marker must take the long form too, which is why 255 and -128
// need three bytes while 254 and -127 need one.
TEST(AnimationBankWriter, VariableLengthFormsUseTheEscapeExactlyWhereNeeded) {
    struct Case {
        int value;
        bool isSigned;
        Bytes expected;
    };
    const Case cases[] = {{254, false, {0xFE}},
                          {255, false, {0xFF, 0x00, 0xFF}},
                          {1000, false, {0xFF, 0x03, 0xE8}},
                          {-127, true, {0x81}},
                          {127, true, {0x7F}},
                          {-128, true, {0x80, 0xFF, 0x80}},
                          {200, true, {0x80, 0x00, 0xC8}}};
    for (const Case& c : cases) {
        ByteWriter out;
        Result<void> written =
            c.isSigned ? writeSignedVariable(out, c.value) : writeUnsignedVariable(out, c.value);
        ASSERT_TRUE(written) << c.value;
        EXPECT_EQ(out.bytes(), c.expected) << c.value;
    }
}

TEST(AnimationBankWriter, RefusesWhatTheFormatCannotHold) {
    AnimationBank tooFar = sampleBank();
    // One above the largest signed ten-bit offset, 511.
    tooFar.animations[0].steps[0].dx = 512;
    EXPECT_FALSE(encodeAnimationBank(tooFar));
    AnimationBank loops = sampleBank();
    loops.animations[0].loops = 32;
    EXPECT_FALSE(encodeAnimationBank(loops));
    AnimationBank durations;
    Animation many;
    // k + 1 makes all 65 durations distinct. A step refers to its duration by a six-bit index, so
    // 64 is the most a bank can hold.
    for (int k = 0; k < 65; ++k) {
        many.steps.push_back({k + 1, 0, 0, 0, 0, 0});
    }
    durations.animations.push_back(many);
    EXPECT_FALSE(encodeAnimationBank(durations));
}

TEST(TextTableWriter, TextsOfOneTwoAndThreeByteCharactersReadBack) {
    std::vector<std::string> texts = {"Play",     "",         "Français: été",
                                      "Ελληνικά", "€ 5 – ok", "line one\nline two"};
    Bytes resource = encodeTextTable(texts).value();
    test::TextTableRead table;
    ASSERT_TRUE(vptest::succeeded(test::readTextTable(resource, table)));
    ASSERT_EQ(table.count(), static_cast<int>(texts.size()));
    for (std::size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(table.text(static_cast<int>(k)), utf16Of(texts[k]).value()) << k;
    }
    // Compares with a literal, so the check does not depend on utf16Of, which supplies the
    // expected value in the loop.
    EXPECT_EQ(table.text(2), u"Français: été");
}

TEST(TextTableWriter, RefusesCharactersTheGameCannotDecode) {
    EXPECT_EQ(encodeTextTable({"ok", "\xF0\x9F\x98\x80"}).errorText(),
              "text is not UTF-8 of at most three bytes per character: \xF0\x9F\x98\x80"); // beyond U+FFFF
    EXPECT_FALSE(encodeTextTable({"\xC3"}));                                               // cut sequence
    EXPECT_FALSE(encodeTextTable({"\x80"})); // stray continuation
}

// The item number sits in the low bits, flags in bits 9 to 11, the kind from bit 12 and the last
// field from bit 16. The second item sets only the third flag, which ties that one to 0x400.
TEST(MenuTableWriter, EntriesCarryEveryField) {
    MenuItem item{27, MenuKind::SubMenu, true, true, false, 11};
    EXPECT_EQ(menuEntry(item).value(), 27u | 0x200u | 0x800u | 2u << 12 | 11u << 16);
    std::vector<MenuItem> items = {item, {5, MenuKind::Option, false, false, true, 0}};
    std::vector<uint32_t> read = test::readMenuTable(encodeMenuTable(items).value());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], menuEntry(items[0]).value());
    EXPECT_EQ(read[1], 5u | 0x400u | 3u << 12);
}

// 34 rows of 16 bytes make 544. The cells chosen are the end of the first row, the start of the
// last row and one in the middle, so swapped rows and columns would show.
TEST(BehaviourTableWriter, RowsOfSixteenSignedBytes) {
    BehaviourTable table{};
    table[0][15] = 33;
    table[33][0] = -1;
    table[12][8] = 127;
    Bytes bytes = encodeBehaviourTable(table);
    ASSERT_EQ(bytes.size(), 544u);
    EXPECT_EQ(bytes[15], 33);
    EXPECT_EQ(test::readBehaviourTable(bytes), table);
}

TEST(ProgressRecordWriter, TwentyBytesThatReadBack) {
    ProgressRecord record;
    record.needLanguage = false;
    record.languageItem = 27;
    record.comboLength = 5;
    record.attackPower = 140;
    record.unlockedLevel = 6;
    record.progressFlags[0] = record.progressFlags[10] = true;
    // Above 32767, so reading the score back as a signed short would fail the comparison.
    record.highScore = 54321;
    Bytes bytes = encodeProgressRecord(record).value();
    ASSERT_EQ(bytes.size(), 20u);
    ProgressRecord read = test::readProgressRecord(bytes);
    EXPECT_EQ(read.languageItem, 27);
    EXPECT_EQ(read.attackPower, 140);
    EXPECT_EQ(read.unlockedLevel, 6);
    EXPECT_EQ(read.progressFlags, record.progressFlags);
    EXPECT_EQ(read.highScore, 54321);
    EXPECT_FALSE(read.needLanguage);
    // An older version reads as the defaults.
    bytes[0] = 3;
    EXPECT_EQ(test::readProgressRecord(bytes).attackPower, 80);
}

} // namespace
} // namespace datakit
