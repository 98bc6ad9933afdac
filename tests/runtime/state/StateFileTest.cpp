/*
 * Exercises the state file from its bytes up to the disk: encoding and decoding, the compression
 * beneath, the thumbnail and the digest that ties a state to its game data. The format tests
 * encode one sample state, change bytes at known offsets, and decode the result with the digest of
 * the game that is expected. Because a checksum covers the rest of the file, a change meant for a
 * later check must be followed by `reseal`. The offsets are written out as numbers, so a change of
 * layout has to be carried into the helpers and the table of bad files. The disk tests work in a
 * folder of their own that is removed after each test.
 */
#include "runtime/state/StateFile.h"
#include "runtime/state/Compression.h"
#include "tests/support/ResultChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace j2me;
using vptest::endedAs;
using vptest::failed;
using vptest::failedWith;
using vptest::succeeded;

namespace {

// Nonzero bytes at both ends make a digest that is copied only in part, or from a shifted place,
// compare unequal.
constexpr Sha256Digest gameA = {0xa1, 0xa2, 0xa3, 0xa4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1f};
constexpr Sha256Digest gameB = {0xb1};

// A payload that compresses some but not entirely, as a game's arrays and pictures do.
std::vector<uint8_t> samplePayload(std::size_t size) {
    // Of each 64 bytes the first 40 repeat the block's number and the other 24 are pseudo-random.
    // Byte 100 has 100 % 64 = 36 and so holds 100 / 64 = 1; byte 110 has 46 and takes the top byte
    // of the seed. The seed starts from a constant, so the payload is the same in each run, which
    // the comparison with the kept file needs.
    std::vector<uint8_t> payload(size);
    uint32_t seed = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        payload[i] = i % 64 < 40 ? uint8_t(i / 64) : uint8_t(seed >> 24);
    }
    return payload;
}

// The kept file of version one is compared with this state, so changing a value here makes that
// test fail until the file is written again.
StateFile sampleState() {
    StateFile state;
    state.gameData = gameA;
    // Eight different bytes, so a swapped or shifted byte order cannot go unnoticed.
    state.tick = 0x0102030405060708ull;
    state.savedAtMillis = -2; // before 1970: the time is signed
    // Width, height, then 3 x 2 = 6 pixels. Their top bytes are zero because decoding clears that
    // byte, and the state must compare equal after a round trip.
    state.thumbnail = {3, 2, {0x112233, 0x445566, 0x778899, 0xaabbcc, 0xddeeff, 0x000001}};
    state.payload = samplePayload(5000);
    return state;
}

std::vector<uint8_t> sampleFile() {
    sys::Result<std::vector<uint8_t>> file = encodeStateFile(sampleState());
    EXPECT_TRUE(succeeded(file));
    return file ? std::move(file).value() : std::vector<uint8_t>();
}

// Overwrites bytes in place and never lengthens the vector, so offset + width must lie within it.
// The value 4096 in width 2 becomes the bytes 0x00, 0x10.
void putLittleEndian(std::vector<uint8_t>& bytes, std::size_t offset, uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = uint8_t(value >> (8 * i));
    }
}

uint64_t getLittleEndian(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t width) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The cast must come before the shift: a plain uint8_t is promoted to int, and shifting
        // that by 32 or more, as a width of 8 does, is undefined.
        value |= uint64_t(bytes[offset + i]) << (8 * i);
    }
    return value;
}

// Writes the checksum again after a change, so that the reader's later checks are reached.
void reseal(std::vector<uint8_t>& bytes) {
    // The checksum is the file's tail and does not cover itself. The file must be at least that
    // long, as the subtraction is unsigned, so cases that cut a file down do not come through
    // here.
    const std::size_t covered = bytes.size() - stateChecksumSize;
    const Sha256Digest checksum = sha256(std::span(bytes).first(covered));
    std::copy(checksum.begin(), checksum.end(), bytes.begin() + covered);
}

// The picture's frame has no fixed size, so its length is read from the header rather than
// assumed.
std::size_t thumbnailFrameSize(const std::vector<uint8_t>& bytes) {
    return getLittleEndian(bytes, 64, 4);
}
// The picture's frame comes directly after the header and the payload's directly after that, so
// this is also where the picture's frame ends.
std::size_t payloadFrameStart(const std::vector<uint8_t>& bytes) {
    return stateHeaderSize + thumbnailFrameSize(bytes);
}

TEST(StateFileTest, GivesBackWhatWasWrittenWithThePixelsTopByteCleared) {
    StateFile state = sampleState();
    // Only this pixel has its top byte set. The expected state is corrected below before the
    // comparison, which shows that the rest of the value survives.
    state.thumbnail.pixels[0] = 0xff112233;
    const sys::Result<std::vector<uint8_t>> file = encodeStateFile(state);
    ASSERT_TRUE(succeeded(file));
    const sys::Result<StateFile> read = decodeStateFile(*file, gameA);
    ASSERT_TRUE(succeeded(read));
    state.thumbnail.pixels[0] = 0x112233;
    EXPECT_EQ(*read, state);
    EXPECT_LT(file->size(), state.payload.size()) << "the payload is compressed";
}

TEST(StateFileTest, WritesItsHeaderLittleEndianAtFixedOffsets) {
    const std::vector<uint8_t> bytes = sampleFile();
    // The explicit length 8 counts the seven letters and the byte 0x1a after them.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("VPSTATE\x1a", 8));
    EXPECT_EQ(getLittleEndian(bytes, 8, 4), 1u);
    EXPECT_TRUE(std::equal(gameA.begin(), gameA.end(), bytes.begin() + 12));
    // The tick 0x0102030405060708 begins at 44 with its lowest byte, 0x08, and ends at 51 with its
    // highest, 0x01.
    EXPECT_EQ(bytes[44], 0x08);
    EXPECT_EQ(bytes[51], 0x01);
    // The time -2 is stored as its 64-bit two's complement, so the unsigned reading is 2^64 - 2.
    EXPECT_EQ(getLittleEndian(bytes, 52, 8), 0xfffffffffffffffeull);
    EXPECT_EQ(getLittleEndian(bytes, 60, 2), 3u);
    EXPECT_EQ(getLittleEndian(bytes, 62, 2), 2u);
    EXPECT_EQ(getLittleEndian(bytes, 76, 8), 5000u);
    // Header, picture frame, payload frame and the 32 bytes of checksum account for the whole
    // file, with no gap between them.
    EXPECT_EQ(bytes.size(), stateHeaderSize + thumbnailFrameSize(bytes) + getLittleEndian(bytes, 68, 8) + 32);
}

// A file of the writer's first version, kept so that a change of layout or byte order shows: the
// Windows build reads it too. VP_REWRITE_STATE_FIXTURE=1 writes it again.
TEST(StateFileTest, ReadsTheKeptFileOfVersionOne) {
    const std::string path = std::string(VP_STATE_FIXTURES) + "/sample-v1.vpstate";
    // Only the variable's presence is tested, so any value rewrites the file, even 0. The read
    // below then checks the file just written and no longer proves anything about the older one.
    if (std::getenv("VP_REWRITE_STATE_FIXTURE") != nullptr) {
        ASSERT_TRUE(succeeded(saveStateFile(path, sampleState())));
    }
    const sys::Result<StateFile> read = loadStateFile(path, gameA);
    ASSERT_TRUE(succeeded(read));
    EXPECT_EQ(*read, sampleState());
}

// A payload of no bytes and a picture of 0 x 0 must pass the same length checks as a full state.
TEST(StateFileTest, ReadsAnEmptyPayloadAndAnEmptyPicture) {
    StateFile state;
    state.gameData = gameB;
    const sys::Result<StateFile> read = decodeStateFile(encodeStateFile(state).value(), gameB);
    ASSERT_TRUE(succeeded(read));
    EXPECT_EQ(*read, state);
}

TEST(StateFileTest, ASlotListReadsThePictureWithoutThePayload) {
    std::vector<uint8_t> bytes = sampleFile();
    bytes[payloadFrameStart(bytes) + 20] ^= 0x55; // the payload frame alone is damaged
    // Without a new checksum both reads would fail at that check and tell nothing about the
    // payload. With it, the skipping read succeeds because it leaves the frame alone, and the full
    // read at the end fails on it.
    reseal(bytes);
    const sys::Result<StateFile> summary = decodeStateFile(bytes, gameA, PayloadReading::Skipped);
    ASSERT_TRUE(succeeded(summary));
    EXPECT_EQ(summary->tick, sampleState().tick);
    EXPECT_EQ(summary->thumbnail, sampleState().thumbnail);
    EXPECT_TRUE(summary->payload.empty());
    EXPECT_TRUE(failed(decodeStateFile(bytes, gameA)));
}

// One row of the table below: `change` edits a fresh copy of the sample file, and `error` is the
// message that decoding it must give.
struct BadFile {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    std::string error; // a whole message, or its beginning when it ends in "..."
};

// The three dots stand for text that comes from the decompressor. "cannot be read (..." compares
// only up to the bracket; an actual message shorter than that is simply unequal.
void expectError(const std::string& actual, const std::string& expected) {
    if (expected.ends_with("...")) {
        EXPECT_EQ(actual.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
    } else {
        EXPECT_EQ(actual, expected);
    }
}

TEST(StateFileTest, RefusesEveryKindOfBadFileWithItsOwnMessage) {
    // A payload frame length of ~0ull would wrap round if it were just added to the other sizes,
    // and it still has to be reported as a cut file.
    const std::string cutShort = "This state file is cut short.";
    const std::string damaged = "This state file is damaged: its checksum does not match.";
    // The rows also fix the order of the checks. A wrong version is reported for an unsealed file
    // and even for a cut one, so it comes before the length and the checksum. The rows after the
    // changed checksum call `reseal`, since their messages belong to checks behind it. In the
    // gigabyte row, 2^30 bytes are 1024 MB; in the row of other dimensions, 3 x 5 asks for 15
    // pixels where the frame holds 6.
    const std::vector<BadFile> cases = {
        {"empty", [](auto& b) { b.clear(); }, "This is not a state file."},
        {"a ZIP", [](auto& b) { b = {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; },
         "This is not a state file."},
        {"half the magic", [](auto& b) { b.resize(4); }, cutShort},
        {"magic and no version", [](auto& b) { b.resize(10); }, cutShort},
        {"a later version", [](auto& b) { b[8] = 2; },
         "This state file is of version 2; this program reads version 1."},
        {"version 0 of a cut file", [](auto& b) { b[8] = 0, b.resize(20); },
         "This state file is of version 0; this program reads version 1."},
        {"the header cut", [](auto& b) { b.resize(60); }, cutShort},
        {"the payload cut", [](auto& b) { b.resize(b.size() - 40); }, cutShort},
        {"the checksum's last byte missing", [](auto& b) { b.pop_back(); }, cutShort},
        {"a payload frame length past the end", [](auto& b) { putLittleEndian(b, 68, ~0ull, 8); }, cutShort},
        {"a picture frame length past the end", [](auto& b) { putLittleEndian(b, 64, 0xffffffff, 4); },
         cutShort},
        {"bytes appended",
         [](auto& b) {
             // These bytes come after the checksum. The surplus is counted before the checksum is
             // compared, otherwise the message would be the one for a mismatch.
             b.insert(b.end(), {1, 2, 3});
         },
         "This state file is damaged: 3 bytes follow its end."},
        {"a payload byte changed", [](auto& b) { b[payloadFrameStart(b) + 9] ^= 1; }, damaged},
        {"the tick changed", [](auto& b) { b[44] ^= 1; }, damaged},
        {"the checksum changed", [](auto& b) { b.back() ^= 0x80; }, damaged},
        {"other game data", [](auto& b) { b[12] = 0xb1, reseal(b); },
         "This state belongs to other game data."},
        {"a picture wider than allowed", [](auto& b) { putLittleEndian(b, 60, 4096, 2), reseal(b); },
         "This state file is too large to load: its picture is 4096 x 2."},
        {"a payload of a gigabyte claimed", [](auto& b) { putLittleEndian(b, 76, 1ull << 30, 8), reseal(b); },
         "This state file is too large to load: it holds 1024 MB."},
        {"a picture of other dimensions", [](auto& b) { putLittleEndian(b, 62, 5, 2), reseal(b); },
         "This state file is damaged: its picture is not 3 x 5 pixels."},
        {"a payload length other than its frame's",
         [](auto& b) { putLittleEndian(b, 76, 4999, 8), reseal(b); },
         "This state file is damaged: its game state is not the recorded 4999 bytes."},
        {"a damaged payload frame", [](auto& b) { b[payloadFrameStart(b) + 30] ^= 0xff, reseal(b); },
         "This state file is damaged: its game state cannot be read (..."},
        {"a picture frame that is no zstd frame", [](auto& b) { b[stateHeaderSize] ^= 0xff, reseal(b); },
         "This state file is damaged: its picture cannot be read (no zstd frame)."},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Each case starts from an undamaged file, so no change carries over to the next row.
        std::vector<uint8_t> bytes = sampleFile();
        bad.change(bytes);
        const sys::Result<StateFile> read = decodeStateFile(bytes, gameA);
        ASSERT_FALSE(read.ok());
        expectError(read.errorText(), bad.error);
    }
}

// A second frame after the payload's, inside the length the header gives, is refused rather than
// decompressed after the first or ignored.
TEST(StateFileTest, RefusesAPayloadOfTwoFrames) {
    std::vector<uint8_t> bytes = sampleFile();
    std::vector<uint8_t> extraFrame;
    BlockCompressor compressor;
    ASSERT_TRUE(compressor.compress(std::vector<uint8_t>{1, 2, 3}, extraFrame));
    // Placed before the checksum, the extra frame directly follows the payload's own.
    bytes.insert(bytes.end() - stateChecksumSize, extraFrame.begin(), extraFrame.end());
    // The frame length in the header must grow as well, or the surplus would be found as bytes
    // past the file's end. The recorded payload length stays 5000, so only the check for bytes
    // after a frame can refuse this file.
    putLittleEndian(bytes, 68, getLittleEndian(bytes, 68, 8) + extraFrame.size(), 8);
    reseal(bytes);
    EXPECT_TRUE(
        failedWith(decodeStateFile(bytes, gameA),
                   "This state file is damaged: its game state cannot be read (bytes follow the frame)."));
}

TEST(StateFileTest, RefusesToWriteWhatItCouldNotReadBack) {
    StateFile wide = sampleState();
    // One pixel over the limit of 1024, with the right number of pixels, so the width alone is at
    // fault.
    wide.thumbnail = {1025, 1, std::vector<uint32_t>(1025)};
    EXPECT_TRUE(failedWith(encodeStateFile(wide), "The state's picture is larger than 1024 pixels a side."));
    StateFile mismatched = sampleState();
    // Leaves 5 pixels for a picture of 3 x 2.
    mismatched.thumbnail.pixels.pop_back();
    EXPECT_TRUE(
        failedWith(encodeStateFile(mismatched), "The state's picture does not have width x height pixels."));
}

TEST(CompressionTest, RefusesAFrameClaimingMoreThanItCanHoldBeforeAllocating) {
    BlockCompressor compressor;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(compressor.compress(std::vector<uint8_t>(100, 7), frame));
    std::vector<uint8_t> out;
    // The limit is inclusive: 99 refuses a frame of 100 bytes, and 100 accepts it below.
    EXPECT_EQ(compressor.decompress(frame, 99, out).errorText(),
              "the frame claims 100 bytes, more than it may hold");
    EXPECT_TRUE(compressor.decompress(frame, 100, out));
    EXPECT_EQ(out, std::vector<uint8_t>(100, 7));

    // A frame header alone that records 1 GB of content, with no blocks to give it.
    const std::vector<uint8_t> claim = {0x28, 0xb5, 0x2f, 0xfd, 0xa0, 0x00, 0x00, 0x00, 0x40};
    uint64_t recorded = 0;
    ASSERT_TRUE(frameContentSize(claim, recorded));
    EXPECT_EQ(recorded, 1ull << 30);
    // The caller's limit of 2^31 would allow the claimed 2^30 bytes, so the refusal must come from
    // the frame's own size. Nine bytes cannot yield that much content.
    EXPECT_EQ(compressor.decompress(claim, std::size_t(1) << 31, out).errorText(),
              "the frame claims 1073741824 bytes, more than it may hold");
    // A zstd block has a 3-byte header and gives at most 128 KB, so 9 bytes allow at most 9 / 3 =
    // 3 blocks, or 393216 bytes.
    EXPECT_EQ(maxContentOfFrame(claim.size()), 3u * 128 * 1024);
}

TEST(ThumbnailTest, AveragesEachTwoByTwoBlockAndDropsTheAlpha) {
    // 5 x 3: the last column and row are left out.
    const std::vector<uint32_t> picture = {
        0xff000000, 0xff0000ff, 0x00102030, 0x00102030, 0x00ffffff, //
        0xff00ff00, 0xffff0000, 0x00102030, 0x00102034, 0x00ffffff, //
        0x00ffffff, 0x00ffffff, 0x00ffffff, 0x00ffffff, 0x00ffffff,
    };
    // 5 / 2 = 2 columns and 3 / 2 = 1 row. Rows are 5 entries apart, so the first block is entries
    // 0, 1, 5 and 6, and the second is 2, 3, 7 and 8. Rounding is to the nearest: 255 / 4 = 63.75
    // gives 64, where cutting off would give 63.
    const Thumbnail thumbnail = makeThumbnail(picture, 5, 3);
    // Each channel 0 + 0 + 0 + 255 rounds to 64; 0x30 + 0x30 + 0x30 + 0x34 = 196 gives 49 (0x31).
    EXPECT_EQ(thumbnail, (Thumbnail{2, 1, {0x404040, 0x102031}}));
}

TEST(ThumbnailTest, KeepsEverySideWithinTheLargestThumbnail) {
    struct Case {
        int32_t width, height;
        uint16_t thumbnailWidth, thumbnailHeight;
    };
    // The first picture is halved. Half of 3200 is 1600, still above 1024, so that picture is
    // quartered on both sides. The third ends exactly at the limit and keeps one row. A single
    // pixel must not shrink to nothing, and a picture without width gives an empty thumbnail.
    for (const Case& size : std::vector<Case>{
             {1120, 480, 560, 240}, {3200, 480, 800, 120}, {4100, 2, 1024, 1}, {1, 1, 1, 1}, {0, 5, 0, 0}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::vector<uint32_t> picture(std::size_t(size.width) * size.height, 0x123456);
        const Thumbnail thumbnail = makeThumbnail(picture, size.width, size.height);
        EXPECT_EQ(thumbnail.width, size.thumbnailWidth);
        EXPECT_EQ(thumbnail.height, size.thumbnailHeight);
        EXPECT_EQ(thumbnail.pixels.size(), std::size_t(thumbnail.width) * thumbnail.height);
        StateFile state;
        state.thumbnail = thumbnail;
        // Ties the two limits together: a thumbnail made here must never be one that the encoder
        // refuses for its size.
        EXPECT_TRUE(succeeded(encodeStateFile(state)));
    }
    // 3 x 2 needs 6 pixels and 5 are given, so the result is empty instead of a read past the end.
    EXPECT_EQ(makeThumbnail(std::vector<uint32_t>(5), 3, 2), Thumbnail{}) << "fewer pixels than 3 x 2";
}

class StateFileOnDiskTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test runs that go on at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("vp-state-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }
    fs::path folder;
};

TEST_F(StateFileOnDiskTest, SavesAndLoadsThroughTheAtomicReplace) {
    ASSERT_TRUE(succeeded(saveStateFile(path("slot1.vpstate"), sampleState())));
    // The temporary file has to be gone after a successful save, having taken the place of the
    // target.
    EXPECT_FALSE(fs::exists(path("slot1.vpstate.tmp")));
    const sys::Result<StateFile> read = loadStateFile(path("slot1.vpstate"), gameA);
    ASSERT_TRUE(succeeded(read));
    EXPECT_EQ(*read, sampleState());
    EXPECT_TRUE(
        failedWith(loadStateFile(path("slot1.vpstate"), gameB), "This state belongs to other game data."));
}

TEST_F(StateFileOnDiskTest, TellsWhyAFileCannotBeSavedOrLoaded) {
    // Saving does not create missing folders, so a path inside one is a sure way to make the write
    // fail.
    const std::string inMissingFolder = path("missing/slot.vpstate");
    EXPECT_TRUE(endedAs(saveStateFile(inMissingFolder, sampleState()),
                        "The state could not be written to " + inMissingFolder + "."));
    EXPECT_TRUE(endedAs(loadStateFile(path("none.vpstate"), gameA),
                        "There is no state file " + path("none.vpstate") + "."));
}

TEST_F(StateFileOnDiskTest, DoesNotReadAFileOfAGigabyte) {
    const std::string huge = path("huge.vpstate");
    { std::ofstream(huge) << "VPSTATE\x1a\x01"; }
    // The stream above is a temporary, closed at the end of its statement, so its bytes are in the
    // file before it is lengthened. The file starts like a state file, and its 1024 MB exceed the
    // limit of 320 MB named in the message.
    fs::resize_file(huge, std::uintmax_t(1) << 30); // sparse: nothing is written to the disk
    EXPECT_TRUE(endedAs(loadStateFile(huge, gameA),
                        "The state file " + huge + " cannot be read or is larger than 320 MB."));
}

TEST_F(StateFileOnDiskTest, NamesADataFolderByItsFilesNamesAndContents) {
    // Writes the given files in the order listed and returns the folder's digest. Each stream is a
    // temporary that is closed at once, so the contents are complete before the digest is taken.
    const auto makeFolder = [&](const char* name, std::vector<std::pair<const char*, const char*>> files) {
        fs::create_directories(folder / name);
        for (const auto& [file, text] : files) {
            std::ofstream(folder / name / file) << text;
        }
        const sys::Result<Sha256Digest> digest = dataFolderDigest((folder / name).string());
        EXPECT_TRUE(succeeded(digest));
        return digest ? *digest : Sha256Digest{};
    };
    const Sha256Digest base = makeFolder("base", {{"RP1", "level"}, {"dual.png", "picture"}});
    fs::create_directories(folder / "base" / "sub"); // folders inside are not game data
    const sys::Result<Sha256Digest> again = dataFolderDigest((folder / "base").string());
    ASSERT_TRUE(succeeded(again));
    EXPECT_EQ(*again, base);
    // A folder's listing may come in any order, so the digest must not depend on it.
    EXPECT_EQ(makeFolder("reordered", {{"dual.png", "picture"}, {"RP1", "level"}}), base);
    // One letter of the contents, then one of a name, must change the digest. In the "shifted"
    // folder, name and contents join to "RP1level" as in the base, so hashing them simply run
    // together would give the same digest.
    EXPECT_NE(makeFolder("changed", {{"RP1", "levem"}, {"dual.png", "picture"}}), base);
    EXPECT_NE(makeFolder("renamed", {{"RP2", "level"}, {"dual.png", "picture"}}), base);
    // The same bytes cut between name and contents elsewhere.
    EXPECT_NE(makeFolder("shifted", {{"RP1l", "evel"}, {"dual.png", "picture"}}), base);
    EXPECT_NE(makeFolder("fewer", {{"RP1", "level"}}), base);
    // A folder that cannot be listed is an error, not a folder without files.
    EXPECT_TRUE(endedAs(dataFolderDigest(path("absent")), "cannot list the data folder " + path("absent")));
}

} // namespace
