/*
 * Checks the runtime's file, folder and clock functions against the real file system and the
 * standard library. The fixture gives each test an empty folder named after it, held twice: as a
 * native path for the standard library and as a UTF-8 string for the functions under test. Most
 * tests set up files with one side and check them with the other, so that a mistake shared by the
 * runtime's own reader and writer does not go unnoticed. Failures are compared by their text,
 * which names the action and the path.
 */
#include "runtime/sys/Files.h"
#include "runtime/sys/Clock.h"
#include "runtime/sys/FileChunks.h"
#include "runtime/sys/FileOutput.h"
#include "runtime/sys/Folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
namespace sys = j2me::sys;

namespace {

// Paths are handed to the system layer as UTF-8 with '/' separators, as the runtime builds them.
class SystemFiles : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / (std::string("vp-files-") + test->name());
        // A run that was broken off never reached TearDown, so its leftovers are cleared before
        // the folder is made anew.
        fs::remove_all(root);
        fs::create_directories(root);
        // The generic form has '/' between its parts on every platform, so tests can append
        // "/name" to it.
        base = toUtf8(root.generic_u8string());
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string toUtf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }
    // A path built from char8_t text is read as UTF-8 everywhere. Built from plain char it would
    // be read in the system's own narrow encoding, which on Windows is usually a code page.
    static fs::path native(const std::string& utf8) {
        return fs::path(std::u8string(utf8.begin(), utf8.end()));
    }
    // The span only points into the text, so the text must outlive the call. A temporary string
    // passed within the same call expression does.
    static std::span<const uint8_t> bytesOf(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }

    fs::path root;
    std::string base;
};

TEST_F(SystemFiles, WrittenBytesReadBackUnchangedUnderAnyName) {
    // Line ends and a zero byte must survive; the names need more than one code page.
    const std::string content("line\r\nnext\nzero\0end\x1a", 21);
    for (const char* name : {"plain.bin", "Sp\xC3\xA4ter Stand.sav", "\xE6\x97\xA5\xE6\x9C\xAC.dat"}) {
        const std::string path = base + "/" + name;
        ASSERT_TRUE(sys::writeWholeFile(path, bytesOf(content))) << name;
        const sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(path);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(std::string(read->begin(), read->end()), content) << name;
        EXPECT_TRUE(sys::isRegularFile(path)) << name;
        // Reading back through the runtime would also work if it garbled the name the same way
        // both times; the standard library looks for the real one.
        EXPECT_TRUE(fs::exists(native(path))) << name;
    }
}

TEST_F(SystemFiles, MissingFilesAndFoldersAreNotReadable) {
    fs::create_directories(root / "folder");
    for (const char* name : {"/missing", "/folder"}) {
        const sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(base + name);
        ASSERT_FALSE(read) << name;
        EXPECT_EQ(read.errorText(), "cannot read " + base + name);
    }
    EXPECT_FALSE(sys::isRegularFile(base + "/folder"));
    EXPECT_FALSE(sys::isRegularFile(base + "/missing"));
    const sys::Result<void> deleted = sys::deleteFile(base + "/missing");
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.errorText(), "cannot delete " + base + "/missing");
}

TEST_F(SystemFiles, WholeReadsRefuseFilesLargerThanTheirBound) {
    ASSERT_TRUE(sys::writeWholeFile(base + "/hundred", bytesOf(std::string(100, 'x'))));
    // The bound is inclusive: 100 bytes pass with a bound of 100 and are refused with 99.
    const sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(base + "/hundred", 100);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 100u);
    const sys::Result<std::vector<uint8_t>> tooLarge = sys::readWholeFile(base + "/hundred", 99);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.errorText(), "cannot read " + base + "/hundred");
    // The size is checked before any memory is taken: 4 GB (sparse, so no disk space) fail at once.
    // Under wine a resize beyond the disk's free space fails, so the file stays well below it.
    ASSERT_TRUE(sys::writeWholeFile(base + "/huge", bytesOf("PK")));
    // The size is exactly 2 to the power of 32, so a size cut down to 32 bits would come out as 0
    // and slip under the bound. The shift is done in uintmax_t because it would overflow an int.
    fs::resize_file(root / "huge", std::uintmax_t{4} << 30);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(sys::readWholeFile(base + "/huge", 64 << 20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(SystemFiles, FileStartsAreReadWithoutTheRest) {
    ASSERT_TRUE(sys::writeWholeFile(base + "/store", bytesOf("PRMS and more")));
    ASSERT_TRUE(sys::writeWholeFile(base + "/short", bytesOf("PR")));
    ASSERT_TRUE(sys::writeWholeFile(base + "/empty", bytesOf("")));
    fs::create_directories(root / "folder");
    // A file shorter than the four bytes asked for is no error: it gives what it has, down to
    // nothing for an empty file.
    const std::pair<const char*, const char*> readable[] = {
        {"store", "PRMS"}, {"short", "PR"}, {"empty", ""}};
    for (const auto& [name, start] : readable) {
        const sys::Result<std::vector<uint8_t>> read = sys::readFileStart(base + "/" + name, 4);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(std::string(read->begin(), read->end()), start) << name;
    }
    EXPECT_FALSE(sys::readFileStart(base + "/missing", 4));
    EXPECT_FALSE(sys::readFileStart(base + "/folder", 4));
}

#ifndef _WIN32
// A pipe with no writer would block a reader for ever; the read must fail at once instead. Should
// it block after all, a writer opens the pipe after two seconds so the test ends (and fails).
TEST_F(SystemFiles, PipesAreRefusedWithoutWaitingForAWriter) {
    const std::string pipe = base + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Shared by both threads: the test sets it once the reads have returned, and the helper thread
    // stops when it sees it.
    std::atomic<bool> done{false};
    std::thread unblocker([&] {
        // 200 waits of 10 ms make up the two seconds; the loop ends early when the reads are done.
        for (int wait = 0; wait < 200 && !done; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (!done) {
            // Without O_NONBLOCK this open would itself wait for a reader. With it, the open fails
            // while nobody reads, and the loop tries again. Once it succeeds, closing the
            // descriptor gives the blocked reader its end of file.
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    // These are EXPECT, not ASSERT: leaving the test early would destroy a thread that is still
    // joinable, which ends the whole program.
    EXPECT_FALSE(sys::readWholeFile(pipe));
    EXPECT_FALSE(sys::readFileStart(pipe, 4));
    // One second is less than the helper's two, so a read that only returned because a writer
    // turned up fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // This must come before the join, or the helper would loop for ever.
    done = true;
    unblocker.join();
}
#endif

TEST_F(SystemFiles, ListingNamesRegularFilesOnly) {
    ASSERT_TRUE(sys::writeWholeFile(base + "/a.rms", bytesOf("1")));
    ASSERT_TRUE(sys::writeWholeFile(base + "/\xC3\xBC.rms", bytesOf("2")));
    fs::create_directories(root / "sub");
    ASSERT_TRUE(sys::writeWholeFile(base + "/sub/inner.rms", bytesOf("3")));
    sys::Result<std::vector<std::string>> names = sys::listRegularFiles(base);
    ASSERT_TRUE(names);
    // The order of a listing is not part of what is tested, so the names are sorted first. Strings
    // compare by unsigned byte, which puts 'a' (0x61) before 0xC3.
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a.rms", "\xC3\xBC.rms"}));

    EXPECT_TRUE(sys::deleteFile(base + "/a.rms"));
    names = sys::listRegularFiles(base);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"\xC3\xBC.rms"}));
    const sys::Result<std::vector<std::string>> missing = sys::listRegularFiles(base + "/missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.errorText(), "cannot list " + base + "/missing");
}

TEST_F(SystemFiles, CreatesNestedFoldersAndAcceptsExistingOnes) {
    const std::string nested = base + "/one/two/three";
    ASSERT_TRUE(sys::createDirectories(nested));
    EXPECT_TRUE(fs::is_directory(native(nested)));
    // Asking again for a folder that already exists counts as success.
    EXPECT_TRUE(sys::createDirectories(nested));
    ASSERT_TRUE(sys::writeWholeFile(base + "/file", bytesOf("x")));
    // A regular file stands in the way once as the last part of the path and once as a parent.
    for (const char* name : {"/file", "/file/below"}) {
        const sys::Result<void> created = sys::createDirectories(base + name);
        ASSERT_FALSE(created) << name;
        EXPECT_EQ(created.errorText(), "cannot create " + base + name);
    }
}

TEST_F(SystemFiles, ChunksCoverTheFileInOrder) {
    std::string content;
    // Counting numbers fill a little over 1.5 MiB (1572864 bytes). As the text hardly repeats
    // itself, a lost, doubled or swapped piece shows up in the comparison, which a run of equal
    // bytes would hide.
    for (int i = 0; content.size() < (3u << 20) / 2; ++i) {
        content += std::to_string(i) + ",";
    }
    ASSERT_TRUE(sys::writeWholeFile(base + "/big", bytesOf(content)));
    std::string seen;
    ASSERT_TRUE(sys::readFileInChunks(base + "/big", [&](std::span<const uint8_t> piece) {
        // The piece is copied during the call, so nothing depends on its memory afterwards.
        seen.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    }));
    EXPECT_EQ(seen, content);
    const sys::Result<void> missing =
        sys::readFileInChunks(base + "/missing", [](std::span<const uint8_t>) {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.errorText(), "cannot read " + base + "/missing");
}

TEST(SystemClock, WallClockAgreesWithTheStandardLibrary) {
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Taken between two readings of the standard clock, so the allowed range is only as wide as
    // the time the calls need.
    const int64_t reading = sys::wallClockMillis();
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // 2020-01-01 lies far behind; a reading must fall between its two neighbours (with a
    // millisecond for the other clock's rounding).
    EXPECT_GT(reading, 1577836800000LL);
    EXPECT_GE(reading, before - 1);
    EXPECT_LE(reading, after + 1);
}

} // namespace
