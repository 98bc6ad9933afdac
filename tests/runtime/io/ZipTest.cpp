/*
 * Tests the reading of ZIP and JAR archives, both real files made by jar and zip and archives
 * assembled in memory. The stored and deflated helpers make TestEntry values, a case may then
 * falsify a size, method or byte, and buildArchive lays the entries out as local headers,
 * directory and end record. The result goes to extractZipEntries or readZipDirectory, and the
 * entries or the error text are compared. Other failures come from patching finished bytes at
 * offsets counted back from the end. The JarFile cases use a temporary folder to test which files
 * readJarFile accepts.
 */
#include "runtime/io/Zip.h"
#include "runtime/io/Sha256.h"
#include "runtime/sys/Files.h"
#include "tests/support/ResultChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace j2me {
namespace {

const std::string fixtureDir = std::string(VP_IO_FIXTURES) + "/jar/";

// Archives written by jar and zip (make_jars.sh): deflated with data descriptors, stored, with
// archive and entry comments and extra fields that differ between local and central headers, and
// streamed. Each .expected lists the file entries in order with the SHA-256 of what unzip extracts.
TEST(Zip, ArchivesWrittenByJarAndZipExtractAsUnzipDoes) {
    for (const char* name : {"jar-deflated", "jar-stored", "zip-comments", "zip-streamed"}) {
        SCOPED_TRACE(name);
        const sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(fixtureDir + name + ".jar");
        ASSERT_TRUE(read);
        const std::vector<uint8_t>& archive = *read;
        const sys::Result<std::vector<ZipFile>> extracted = extractZipEntries(archive);
        ASSERT_TRUE(extracted) << extracted.errorText();
        const std::vector<ZipFile>& files = *extracted;
        // Names, order and digests of a whole archive are joined into one text, so a missing,
        // extra or reordered entry fails as surely as a wrong byte.
        std::ostringstream actual;
        for (const auto& [entryName, bytes] : files) {
            actual << entryName << ' ' << toHex(sha256(bytes)) << '\n';
        }
        std::ifstream expected(fixtureDir + name + ".expected");
        std::stringstream expectedText;
        expectedText << expected.rdbuf();
        EXPECT_EQ(actual.str(), expectedText.str());
    }
}

// Appends the low 16 bits, low byte first, as ZIP and DEFLATE store numbers; higher bits are
// dropped. Through put32, 0x04034b50 becomes the bytes 50 4b 03 04, which begin with the letters
// PK.
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void putText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// One entry as buildArchive writes it. The compressed size is not a field: it is taken from
// data.size(), so data must already hold the bytes in the form that method names. The uncompressed
// size is written as given, which lets a case record a false one.
struct TestEntry {
    std::string name;
    std::vector<uint8_t> data;
    uint16_t method = 0;
    uint32_t uncompressedSize = 0;
    uint16_t localExtra = 0;   // zero bytes of extra field in the local header
    uint16_t centralExtra = 0; // and in the directory record
    std::string comment;
};

TestEntry stored(const std::string& name, const std::string& text) {
    TestEntry entry;
    entry.name = name;
    entry.data.assign(text.begin(), text.end());
    entry.uncompressedSize = static_cast<uint32_t>(text.size());
    return entry;
}

// A deflated entry made of one stored DEFLATE block.
TestEntry deflated(const std::string& name, const std::string& text) {
    // The first byte marks the final block and selects the stored type; the length and its
    // complement follow, 16 bits each. So "hello" becomes 01 05 00 FA FF and the five letters, ten
    // bytes in all. The text must stay within 65535 bytes, or the length would be cut short.
    std::vector<uint8_t> data = {0x01};
    put16(data, static_cast<uint32_t>(text.size()));
    put16(data, ~static_cast<uint32_t>(text.size()) & 0xFFFF);
    putText(data, text);
    TestEntry entry;
    entry.name = name;
    entry.data = data;
    entry.method = 8;
    entry.uncompressedSize = static_cast<uint32_t>(text.size());
    return entry;
}

// Cases fill this by position, as in {-1, ""} or {0, "", copies}, so the order of the fields
// matters.
struct ArchiveOptions {
    int countAdjust = 0; // added to the entry count of the end record
    std::string comment;
    int directoryCopies = 1; // the directory written this many times over: entries sharing their data
};

// Local headers with data, then the central directory, then the end record.
std::vector<uint8_t> buildArchive(const std::vector<TestEntry>& entries, const ArchiveOptions& options = {}) {
    std::vector<uint8_t> out;
    std::vector<uint32_t> offsets;
    for (const TestEntry& e : entries) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        put32(out, 0x04034b50);
        put16(out, 20);         // version needed
        put16(out, 0);          // flags
        put16(out, e.method);   // method (ignored by the reader)
        put32(out, 0);          // time, date
        put32(out, 0);          // CRC-32 (never checked)
        put32(out, 0xFFFFFFFF); // sizes: the local ones are ignored
        put32(out, 0xFFFFFFFF);
        put16(out, static_cast<uint32_t>(e.name.size()));
        put16(out, e.localExtra);
        putText(out, e.name);
        out.insert(out.end(), e.localExtra, 0);
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    uint32_t directory = static_cast<uint32_t>(out.size());
    // Repeated copies add directory records but no data, so a small file can claim a large
    // unpacked size. With no entries the count is zero and the loop never reaches the remainder by
    // entries.size(). The count must fit the 16 bits it has in the end record.
    const std::size_t records = entries.size() * static_cast<std::size_t>(options.directoryCopies);
    for (std::size_t record = 0; record < records; ++record) {
        const std::size_t i = record % entries.size();
        const TestEntry& e = entries[i];
        put32(out, 0x02014b50);
        put16(out, 20); // made by
        put16(out, 20); // needed
        put16(out, 0);  // flags
        put16(out, e.method);
        put32(out, 0); // time, date
        put32(out, 0); // CRC-32
        put32(out, static_cast<uint32_t>(e.data.size()));
        put32(out, e.uncompressedSize);
        put16(out, static_cast<uint32_t>(e.name.size()));
        put16(out, e.centralExtra);
        put16(out, static_cast<uint32_t>(e.comment.size()));
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        put32(out, offsets[i]);
        putText(out, e.name);
        out.insert(out.end(), e.centralExtra, 0);
        putText(out, e.comment);
    }
    uint32_t directorySize = static_cast<uint32_t>(out.size()) - directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count for this disk stays true and only the total below is adjusted, so the cases with
    // countAdjust rely on the reader going by the total.
    put16(out, static_cast<uint32_t>(records));
    put16(out, static_cast<uint32_t>(static_cast<int>(records) + options.countAdjust));
    put32(out, directorySize);
    put32(out, directory);
    put16(out, static_cast<uint32_t>(options.comment.size()));
    putText(out, options.comment);
    return out;
}

using ExtractResult = sys::Result<std::vector<ZipFile>>;

ExtractResult extract(const std::vector<uint8_t>& archive) {
    return extractZipEntries(archive);
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct FailureCase {
    const char* name;
    std::vector<uint8_t> archive;
    std::string error;
};

std::vector<FailureCase> failureCases() {
    // The offsets below rely on this layout: a local header of 30 bytes, 5 of name and 2 of data
    // make 37, the directory record takes 46 + 5 = 51 and the end record 22, so 110 in all. Hence
    // base.size() - 22 - 51 is 37, where the directory record starts. Changing the name or the
    // text moves these places.
    auto base = buildArchive({stored("a.txt", "AB")});
    std::vector<FailureCase> cases;
    cases.push_back({"tooSmall", std::vector<uint8_t>(21, 0), "file is too small to be a JAR"});
    cases.push_back({"noEndRecord", std::vector<uint8_t>(100, 0x50), "not a ZIP/JAR archive"});
    // Junk past the longest possible comment hides the end record.
    auto farEnd = base;
    // The end record now starts 22 + 65536 = 65558 bytes before the end, one byte further back
    // than the longest comment could push it.
    farEnd.insert(farEnd.end(), 65536, 0);
    cases.push_back({"endRecordBeforeSearchedRange", farEnd, "not a ZIP/JAR archive"});
    // Two records are counted but one is there, so the reader meets the end record where the
    // second should begin.
    cases.push_back({"fewerRecordsThanCounted", buildArchive({stored("a.txt", "AB")}, {1, ""}),
                     "corrupt central directory"});
    auto badSignature = base;
    badSignature[base.size() - 22 - 51] ^= 1; // first byte of the directory record
    cases.push_back({"directorySignature", badSignature, "corrupt central directory"});
    auto longName = base;
    // Byte 28 is the low byte of the name length. A name starting at 37 + 46 = 83 with 200 bytes
    // would reach 283 in a file of 110.
    longName[base.size() - 22 - 51 + 28] = 200; // name length runs into and past the end record
    cases.push_back({"nameRunsPastEnd", longName, "corrupt entry name"});
    auto badLocal = base;
    badLocal[0] ^= 1;
    cases.push_back({"localSignature", badLocal, "corrupt local header"});
    auto farLocal = base;
    farLocal[base.size() - 22 - 51 + 45] = 0x7F; // local header offset far past the end
    cases.push_back({"localHeaderPastEnd", farLocal, "corrupt local header"});
    cases.push_back({"dataRunsPastEnd",
                     [] {
                         auto archive = buildArchive({stored("big.bin", "xyz")});
                         // The seven-letter name makes this record 46 + 7 = 53 bytes. The data
                         // starts at 37, so 255 bytes would reach 292 in a file of 115.
                         archive[archive.size() - 22 - 53 + 20] = 0xFF; // compressed size 255 bytes
                         return archive;
                     }(),
                     "truncated entry big.bin"});
    TestEntry shrunk = stored("m.bin", "data");
    shrunk.method = 12;
    cases.push_back({"unsupportedMethod", buildArchive({shrunk}), "unsupported compression in m.bin"});
    TestEntry empty = deflated("e.bin", "");
    empty.data.clear();
    cases.push_back({"deflatedWithoutData", buildArchive({empty}), "cannot decompress e.bin"});
    TestEntry longer = deflated("l.bin", "hello");
    longer.uncompressedSize = 6;
    cases.push_back({"deflatedShorterThanRecorded", buildArchive({longer}), "cannot decompress l.bin"});
    TestEntry bomb = deflated("b.bin", std::string(5000, 'x'));
    bomb.uncompressedSize = 10;
    cases.push_back({"deflatedPastRecordedSize", buildArchive({bomb}), "cannot decompress b.bin"});
    TestEntry damaged = deflated("d.bin", "hello");
    // 0x07 sets both bits of the block type, a value DEFLATE reserves. The sound entry before it
    // does not save the result: one bad entry fails the whole archive.
    damaged.data[0] = 0x07;
    cases.push_back(
        {"deflatedDamaged", buildArchive({stored("ok.txt", "fine"), damaged}), "cannot decompress d.bin"});
    return cases;
}

class ZipFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(ZipFailures, ReportTheirText) {
    ExtractResult r = extract(GetParam().archive);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.errorText(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Zip, ZipFailures, testing::ValuesIn(failureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(Zip, EmptyEndRecordAloneIsAnEmptyArchive) {
    ExtractResult r = extract(buildArchive({}));
    ASSERT_TRUE(r) << r.errorText();
    EXPECT_TRUE(r->empty());
}

TEST(Zip, EndRecordIsFoundBeforeTheLongestComment) {
    ExtractResult r = extract(buildArchive({stored("a", "1")}, {0, std::string(65535, 'c')}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->size(), 1u);
}

TEST(Zip, OnlyTheCountedRecordsAreRead) {
    ExtractResult r = extract(buildArchive({stored("a", "1"), stored("b", "2")}, {-1, ""}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].first, "a");
}

TEST(Zip, DirectoriesAndEmptyNamesAreSkipped) {
    ExtractResult r = extract(
        buildArchive({stored("META-INF/", ""), stored("", "x"), stored("META-INF/MANIFEST.MF", "M")}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].first, "META-INF/MANIFEST.MF");
}

TEST(Zip, DataIsPlacedByTheLocalHeaderLengths) {
    TestEntry entry = deflated("x/y.bin", "payload");
    // Unequal extra fields tell the two headers apart: the data starts at 30 + 7 + 28 = 65, while
    // the directory's length of 4 would give 41, inside the local extra field. The 12 compressed
    // bytes are the 5 of the block header and the 7 of the text.
    entry.localExtra = 28;
    entry.centralExtra = 4;
    entry.comment = "note";
    auto archive = buildArchive({entry, stored("Name With Spaces.TXT", "second")});
    const sys::Result<std::vector<ZipEntry>> listed = readZipDirectory(archive);
    ASSERT_TRUE(listed) << listed.errorText();
    const std::vector<ZipEntry>& entries = *listed;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].method, 8);
    EXPECT_EQ(entries[0].compressedSize, 12u);
    EXPECT_EQ(entries[0].uncompressedSize, 7u);
    EXPECT_EQ(entries[0].dataOffset, 30u + 7 + 28);
    ExtractResult r = extract(archive);
    ASSERT_TRUE(r) << r.errorText();
    EXPECT_EQ((*r)[0], (ZipFile{"x/y.bin", {'p', 'a', 'y', 'l', 'o', 'a', 'd'}}));
    EXPECT_EQ((*r)[1].first, "Name With Spaces.TXT");
}

TEST(Zip, StoredEntryIgnoresItsRecordedSize) {
    TestEntry entry = stored("s.bin", "abc");
    entry.uncompressedSize = 99;
    ExtractResult r = extract(buildArchive({entry}));
    ASSERT_TRUE(r) << r.errorText();
    EXPECT_EQ((*r)[0].second, (std::vector<uint8_t>{'a', 'b', 'c'}));
}

// A hostile archive must not take the machine's memory or minutes of time: each entry and the
// whole archive unpack to bounded sizes, checked on the directory before anything is decompressed.
TEST(Zip, UnpackLimitsFailTheArchiveBeforeAnythingIsDecompressed) {
    TestEntry largest = stored("largest.bin", std::string(maxEntrySize, 'L'));
    TestEntry tooLarge = stored("stored.bin", std::string(maxEntrySize + 1, 'S'));
    TestEntry claimsTooMuch = deflated("deflated.bin", "tiny");
    claimsTooMuch.uncompressedSize = maxEntrySize + 1;
    // As the hostile JAR did: every directory record points at one stream that claims the most an
    // entry may hold, together far more than an archive may unpack to.
    TestEntry shared = deflated("shared.bin", "tiny");
    shared.uncompressedSize = maxEntrySize;
    // One copy more than fits. If the archive limit were four entry limits, this would be 5 and
    // the claims would add up to five entry limits. The stored case needs twice as many records
    // because each holds just over half an entry's limit.
    const int copies = static_cast<int>(maxUnpackedSize / maxEntrySize) + 1;
    const TestEntry storedShared = stored("s.bin", std::string(maxEntrySize / 2 + 1, 's'));
    const struct {
        const char* what;
        std::vector<uint8_t> archive;
        std::string error; // empty: the archive extracts
    } cases[] = {
        {"an entry of the largest size", buildArchive({largest}), ""},
        {"a stored entry one byte larger", buildArchive({stored("a", "1"), tooLarge}),
         "oversized entry stored.bin"},
        {"a deflated entry claiming one byte more", buildArchive({claimsTooMuch}),
         "oversized entry deflated.bin"},
        {"one stream shared by many entries", buildArchive({shared}, {0, "", copies}),
         "unpacked archive too large"},
        {"stored data shared by many entries", buildArchive({storedShared}, {0, "", 2 * copies}),
         "unpacked archive too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(vptest::endedAs(extract(c.archive), c.error));
    }
}

// The process id in the folder's name keeps test programs that run side by side from touching each
// other's files. TearDown also runs after a failed assertion, so the folder is removed then too.
class JarFile : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("vp-jarfile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = (folder / name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a caller resizes it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path folder;
};

// A file is looked at before it is read: one that does not begin as an archive, or is larger than
// any JAR of a phone game, is turned away at once however large it is (sparse files of 30 GB here);
// a pipe is not waited on.
TEST_F(JarFile, OnlyFilesThatBeginAsArchivesOfAJarsSizeAreRead) {
    const std::vector<uint8_t> archive = buildArchive({stored("a.txt", "AB")});
    const std::vector<uint8_t> empty = buildArchive({});
    std::vector<uint8_t> hugeStart = archive;
    hugeStart.resize(100);
    const std::string hugeJar = write("huge.jar", archive);
    std::filesystem::resize_file(hugeJar, std::uintmax_t{30} << 30);
    const std::string hugeOther = write("huge.iso", std::vector<uint8_t>(100, 'x'));
    std::filesystem::resize_file(hugeOther, std::uintmax_t{30} << 30);
    const std::string largest = write("largest.jar", archive);
    std::filesystem::resize_file(largest, maxJarSize);
    const std::string tooLarge = write("toolarge.jar", archive);
    std::filesystem::resize_file(tooLarge, maxJarSize + 1);
    const std::string pipe = (folder / "pipe.jar").string();
    // No writer opens the pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // The beginning counts before the size: hugeOther fails on both and is expected as
    // NotAnArchive, while files that begin as archives but are too large are Unreadable. For files
    // that are read, failure and error are not looked at.
    const struct {
        std::string path;
        bool read;
        JarFileError::Kind failure;
        std::string error;
    } cases[] = {
        {write("game.jar", archive), true, {}, ""},
        {write("empty.jar", empty), true, {}, ""},
        {write("tiny.jar", {'P', 'K'}), true, {}, ""}, // left to the reader: "too small"
        {largest, true, {}, ""},
        {write("text.jar", std::vector<uint8_t>(100, 'x')), false, JarFileError::NotAnArchive,
         "not a ZIP/JAR archive"},
        {hugeOther, false, JarFileError::NotAnArchive, "not a ZIP/JAR archive"},
        {tooLarge, false, JarFileError::Unreadable, "cannot read " + tooLarge},
        {hugeJar, false, JarFileError::Unreadable, "cannot read " + hugeJar},
        {(folder / "missing.jar").string(), false, JarFileError::Unreadable,
         "cannot read " + (folder / "missing.jar").string()},
        {folder.string(), false, JarFileError::Unreadable, "cannot read " + folder.string()},
        {pipe, false, JarFileError::Unreadable, "cannot read " + pipe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const sys::Result<std::vector<uint8_t>, JarFileError> read = readJarFile(c.path);
        ASSERT_EQ(read.ok(), c.read);
        if (c.read) {
            EXPECT_EQ(read->size(), std::filesystem::file_size(c.path));
        } else {
            EXPECT_EQ(read.error().kind, c.failure);
            EXPECT_EQ(read.errorText(), c.error);
        }
    }
}

} // namespace
} // namespace j2me
