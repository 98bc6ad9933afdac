/*
 * Checks that an atomic write leaves either the complete new contents or the old state, and no
 * temporary file beside the target. Each test works in a scratch folder which the fixture makes
 * before it and removes after it. Results are read back through readWholeFile or looked up with
 * std::filesystem, so a write is judged by what is on disk as well as by its return value.
 */
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using j2me::sys::readWholeFile;
using j2me::sys::writeFileAtomic;

namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("vp-atomic-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }
    fs::path folder;
};

std::string contents(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(path, bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    ASSERT_TRUE(writeFileAtomic(path("store"), std::string_view("first version, longer")));
    // The second text is shorter (6 bytes after 21), so an overwrite without truncation would
    // leave a tail of the first.
    ASSERT_TRUE(writeFileAtomic(path("store"), std::string_view("second")));
    EXPECT_EQ(contents(path("store")), "second");
    EXPECT_FALSE(fs::exists(path("store.tmp")));
}

TEST_F(AtomicFileTest, WritesAnEmptyFile) {
    ASSERT_TRUE(writeFileAtomic(path("empty"), std::string_view()));
    EXPECT_EQ(fs::file_size(path("empty")), 0u);
}

TEST_F(AtomicFileTest, AFailedRenameKeepsTheOldTargetAndRemovesTheTemporary) {
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directories(folder / "taken" / "inside");
    EXPECT_FALSE(writeFileAtomic(path("taken"), std::string_view("data")));
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "inside"));
    EXPECT_FALSE(fs::exists(path("taken.tmp")));
}

TEST_F(AtomicFileTest, AnUnwritableFolderFailsWithoutTouchingAnything) {
    // The parent folder does not exist, and the write must not create it.
    EXPECT_FALSE(writeFileAtomic((folder / "missing" / "file").string(), std::string_view("data")));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    // A player may keep the file elsewhere and link it into place.
    fs::create_directories(folder / "elsewhere");
    const fs::path target = folder / "elsewhere" / "settings.ini";
    ASSERT_TRUE(writeFileAtomic(target.string(), std::string_view("old")));
    try {
        fs::create_symlink(target, folder / "link.ini");
        fs::create_symlink(folder / "nowhere", folder / "dangling.ini");
    } catch (const fs::filesystem_error&) {
        // Creating links may need a privilege or be unsupported; the test is then skipped, not
        // failed.
        GTEST_SKIP() << "no symbolic links here";
    }
    ASSERT_TRUE(writeFileAtomic(path("link.ini"), std::string_view("new")));
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_EQ(contents(target.string()), "new");
    EXPECT_FALSE(fs::exists(path("link.ini.tmp")));
    // The temporary could lie beside the link or beside its target, so both places are checked.
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
    // A link that leads nowhere has no file to write through to: it is replaced.
    ASSERT_TRUE(writeFileAtomic(path("dangling.ini"), std::string_view("fresh")));
    EXPECT_FALSE(fs::is_symlink(folder / "dangling.ini"));
    EXPECT_EQ(contents(path("dangling.ini")), "fresh");
}

} // namespace
