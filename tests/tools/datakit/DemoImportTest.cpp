/*
 * Builds the demo data in memory and checks that the host accepts it in both of its forms, as a
 * plain folder and as a JAR. The fixture prepares a host rig and generates the files anew for each
 * test. One test writes them out, locates the folder and reads them back through the game's
 * resource reader; the other packs them and imports the archive twice, first without questions and
 * then with a queued answer. Both compare the bytes that come back with the generated ones.
 */
#include "host/GameData.h"
#include "host/Host.h"
#include "runtime/io/Resources.h"
#include "runtime/sys/FileOutput.h"
#include "runtime/sys/SystemFonts.h"
#include "tests/host/support/TestServices.h"
#include "tests/support/ResultChecks.h"
#include "tools/datakit/demo/DemoData.h"

#include <gtest/gtest.h>

namespace datakit::demo {
namespace {

using j2mehost::Interactive;
using j2mehost::MessageAnswer;

// The desktop program's own checks on the demo data: the folder has the layout, and the JAR
// imports as a build other than the verified one.
class DemoImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings path is derived from the save folder, so the folder has to be set first.
        rig.host.saveDir = rig.platform.makeDefaultSaveFolder();
        rig.host.settingsPath = rig.host.saveDir + "/settings.ini";
        auto rasteriser = j2me::sys::openSystemGlyphRasteriser();
        // A fatal failure in SetUp also keeps gtest from running the test body, so files is not
        // used half prepared.
        ASSERT_TRUE(rasteriser) << rasteriser.errorText();
        files = buildDemoData(**rasteriser).value();
    }

    // Returns a value, so it records failures with EXPECT; the ASSERT macros need a void function.
    std::string writeFolder() {
        std::string folder = rig.folder / "demo-data";
        EXPECT_TRUE(j2me::sys::createDirectories(folder));
        for (const DataFile& file : files) {
            EXPECT_TRUE(j2me::sys::writeWholeFile(folder + "/" + file.name, file.bytes));
        }
        return folder;
    }

    j2mehost::testing::HostRig rig;
    std::vector<DataFile> files;
};

TEST_F(DemoImportTest, TheFolderHasTheLayoutAndServesEveryResource) {
    std::string folder = writeFolder();
    EXPECT_TRUE(j2mehost::hasLayout(rig.platform, folder));
    ASSERT_TRUE(j2mehost::locateGameData(rig.host, folder, ""));
    EXPECT_EQ(rig.host.gameResources.dataFolder, folder);
    // What startGame does with the data folder of the services record.
    j2me::dataDir() = rig.host.gameResources.dataFolder;
    for (const DataFile& file : files) {
        const j2me::sys::Result<std::vector<uint8_t>> bytes = j2me::readResource(file.name);
        ASSERT_TRUE(bytes) << file.name;
        EXPECT_TRUE(*bytes == file.bytes) << file.name;
    }
    EXPECT_TRUE(rig.dialogs.asked.empty());
}

TEST_F(DemoImportTest, TheJarImportsAsAnotherBuildOnceThePlayerAgrees) {
    std::string jar = rig.folder / "demo.jar";
    ASSERT_TRUE(j2me::sys::writeWholeFile(jar, buildDemoJar(files).value()));
    // The call succeeds although it imports nothing, so the empty table checked next is what tells
    // a skip from an import.
    EXPECT_TRUE(vptest::succeeded(j2mehost::importJar(rig.host, jar, Interactive::No)));
    EXPECT_TRUE(rig.host.gameResources.jarTable.empty()) << "not the verified build: skipped without asking";

    rig.dialogs.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(vptest::succeeded(j2mehost::importJar(rig.host, jar, Interactive::Yes)));
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(rig.dialogs.asked[0].text.rfind("This JAR is not the verified build:", 0), 0u);
    const j2me::ResourceTable& table = rig.host.gameResources.jarTable;
    EXPECT_EQ(table.size(), files.size() + 1) << "every file and the manifest";
    for (const DataFile& file : files) {
        auto found = table.find(file.name);
        ASSERT_NE(found, table.end()) << file.name;
        EXPECT_TRUE(found->second == file.bytes) << file.name;
    }
}

} // namespace
} // namespace datakit::demo
