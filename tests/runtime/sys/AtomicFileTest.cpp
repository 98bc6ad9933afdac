/*
 * Checks that an atomic write either replaces a file whole or fails and leaves what was there,
 * using real files in a temporary folder. The temporary file's name is the target's path plus
 * ".tmp", so the tests look for leftovers under that name or plant something there beforehand. The
 * fixture makes the folder before each test and removes it afterwards, and results are read back
 * through the runtime's own reader. The FIFO and device tests are left out on Windows; they also
 * cover the direct stream write, which takes special files and refuses regular or missing ones.
 */
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/Files.h"
#ifndef _WIN32
#include "tests/runtime/sys/SpecialFiles.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using j2me::sys::checkReplaceable;
using j2me::sys::isSpecialFile;
using j2me::sys::readWholeFile;
using j2me::sys::writeFileAtomic;
using j2me::sys::writeToSpecialFile;

namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the name, so each relies on the previous TearDown
        // having emptied it.
        folder = fs::temp_directory_path() / ("vp-atomic-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }
    fs::path folder;
};

// A failed read is recorded as a test failure and yields an empty string, so the caller carries
// on. EXPECT is needed here because ASSERT returns without a value and does not compile in a
// function that returns a string.
std::string contents(const std::string& path) {
    const j2me::sys::Result<std::vector<uint8_t>> bytes = readWholeFile(path);
    EXPECT_TRUE(bytes);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    ASSERT_TRUE(writeFileAtomic(path("store"), std::string_view("first version, longer")));
    // The second text is shorter on purpose: written over the old bytes in place it would leave
    // "secondversion, longer".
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
    // The inner folder shows that the target kept its content, not just its name.
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "inside"));
    EXPECT_FALSE(fs::exists(path("taken.tmp")));
}

TEST_F(AtomicFileTest, AnUnwritableFolderFailsWithoutTouchingAnything) {
    const std::string unwritable = (folder / "missing" / "file").string();
    const j2me::sys::Result<void> written = writeFileAtomic(unwritable, std::string_view("data"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.errorText(), "cannot write " + unwritable);
    // The missing parent folder must not be created as a side effect of the failed write.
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
        // Creating links can be refused by the system or the account, which says nothing about the
        // code under test.
        GTEST_SKIP() << "no symbolic links here";
    }
    ASSERT_TRUE(writeFileAtomic(path("link.ini"), std::string_view("new")));
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_EQ(contents(target.string()), "new");
    // The temporary file could have been made beside the link or beside the file it leads to, so
    // both places are checked.
    EXPECT_FALSE(fs::exists(path("link.ini.tmp")));
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
    // A link that leads nowhere has no file to write through to: it is replaced.
    ASSERT_TRUE(writeFileAtomic(path("dangling.ini"), std::string_view("fresh")));
    EXPECT_FALSE(fs::is_symlink(folder / "dangling.ini"));
    EXPECT_EQ(contents(path("dangling.ini")), "fresh");
}

#ifndef _WIN32
// A settings file or a save record pointed at a device or a pipe, directly or through a link: the
// special file is left as it is and the write fails with the reason, instead of a regular file
// taking the device's place (as root, /dev/null itself).
TEST_F(AtomicFileTest, ASpecialFileIsRefusedAndLeftInPlace) {
    const std::string fifo = vpspecial::makeFifo(folder, "fifo");
    const std::string device = vpspecial::makeNullDevice(folder, "device");
    ASSERT_FALSE(fifo.empty());
    ASSERT_FALSE(device.empty());
    // Each special file is reached both by its own name and through a link, since a check that
    // looked only at the link itself would miss what lies behind it.
    fs::create_symlink(fifo, folder / "fifo-link");
    fs::create_symlink(device, folder / "device-link");
    struct Case {
        const char* name;
        const char* refusal;
        bool (*stillThere)(const std::string&);
    };
    const Case cases[] = {
        {"fifo", "is a FIFO, not a regular file", vpspecial::isFifo},
        {"fifo-link", "is a FIFO, not a regular file", vpspecial::isFifo},
        {"device", "is a character device, not a regular file", vpspecial::isCharDevice},
        {"device-link", "is a character device, not a regular file", vpspecial::isCharDevice},
    };
    for (const Case& c : cases) {
        const j2me::sys::Result<void> replaceable = checkReplaceable(path(c.name));
        ASSERT_FALSE(replaceable) << c.name;
        // The check gives the bare reason, and the write puts its own prefix and the path as the
        // caller gave it in front: "cannot write <folder>/fifo-link: is a FIFO, not a regular
        // file".
        EXPECT_EQ(replaceable.errorText(), c.refusal) << c.name;
        EXPECT_TRUE(isSpecialFile(path(c.name))) << c.name;
        const j2me::sys::Result<void> written = writeFileAtomic(path(c.name), std::string_view("settings"));
        ASSERT_FALSE(written) << c.name;
        EXPECT_EQ(written.errorText(), "cannot write " + path(c.name) + ": " + c.refusal) << c.name;
        EXPECT_TRUE(c.stillThere(path(c.name))) << c.name;
        EXPECT_FALSE(fs::exists(path(c.name) + ".tmp")) << c.name;
    }
    // The checks in the loop are also met if a link was swapped for the special file itself, so
    // the links are looked at separately.
    EXPECT_TRUE(fs::is_symlink(folder / "fifo-link"));
    EXPECT_TRUE(fs::is_symlink(folder / "device-link"));
    EXPECT_TRUE(vpspecial::isCharDevice("/dev/null"));
    // A path with nothing there may be written, and a folder does not count as a special file.
    EXPECT_TRUE(checkReplaceable(path("missing")));
    ASSERT_TRUE(writeFileAtomic(path("plain"), std::string_view("x")));
    EXPECT_TRUE(checkReplaceable(path("plain")));
    EXPECT_FALSE(isSpecialFile(path("plain")));
    EXPECT_FALSE(isSpecialFile(folder.string()));
}

// Someone else's link or FIFO where the temporary file goes is neither written through nor waited on.
TEST_F(AtomicFileTest, TheTemporaryFileIsNeverALinkOrAFifo) {
    ASSERT_TRUE(writeFileAtomic(path("outside"), std::string_view("untouched")));
    fs::create_symlink(path("outside"), folder / "linked.ini.tmp");
    // The temporary path is already taken by a link to "outside". Opening it for writing in the
    // ordinary way would follow the link and overwrite that file.
    EXPECT_FALSE(writeFileAtomic(path("linked.ini"), std::string_view("new")));
    EXPECT_EQ(contents(path("outside")), "untouched");
    EXPECT_FALSE(fs::exists(path("linked.ini")));
    ASSERT_FALSE(vpspecial::makeFifo(folder, "piped.ini.tmp").empty());
    EXPECT_FALSE(writeFileAtomic(path("piped.ini"), std::string_view("new")));
    // The FIFO was there before the write, so the failed write must not remove it.
    EXPECT_TRUE(vpspecial::isFifo(path("piped.ini.tmp")));
}

TEST_F(AtomicFileTest, ASpecialFileTakesAStream) {
    const std::string fifo = vpspecial::makeFifo(folder, "fifo");
    const std::string device = vpspecial::makeNullDevice(folder, "device");
    ASSERT_FALSE(fifo.empty());
    ASSERT_FALSE(device.empty());
    const std::string_view text = "line one\nline two\n";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // A FIFO nobody reads fails at once rather than wait for ever.
    EXPECT_FALSE(writeToSpecialFile(fifo, bytes));
    {
        // The reader has to be open before the write, because a FIFO without one is refused.
        // Writer and reader share this thread: the 18 bytes fit into the pipe's buffer, so the
        // write returns before drain() collects them.
        vpspecial::FifoReader reader(fifo);
        ASSERT_TRUE(reader.open());
        EXPECT_TRUE(writeToSpecialFile(fifo, bytes));
        EXPECT_EQ(reader.drain(), text);
    }
    EXPECT_TRUE(vpspecial::isFifo(fifo));
    EXPECT_TRUE(writeToSpecialFile(device, bytes));
    EXPECT_TRUE(vpspecial::isCharDevice(device));
    // A regular file is no stream: it is only ever replaced whole.
    ASSERT_TRUE(writeFileAtomic(path("plain"), std::string_view("old")));
    EXPECT_FALSE(writeToSpecialFile(path("plain"), bytes));
    EXPECT_EQ(contents(path("plain")), "old");
    EXPECT_FALSE(writeToSpecialFile(path("missing"), bytes));
    EXPECT_FALSE(fs::exists(path("missing")));
}

#endif

} // namespace
