/*
 * Checks how the host finds the game's data, in a folder or a JAR, by running importJar, hasLayout
 * and locateGameData against files in a test folder. Each test queues its dialog answers and file
 * picks before the call, then reads what was asked and what landed in rig.host.gameResources:
 * jarTable for an imported JAR, dataFolder for a folder. What happens to a JAR turns on its
 * SHA-256: the verified digest or one in the accepted list goes in silently, while another build
 * is skipped or asked about. locateGameData takes its data argument first, then its JAR argument,
 * then a search, then an offer of another build the search met, and last the file dialog.
 */
#include "host/GameData.h"
#include "host/Host.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Sha256.h"
#include "tests/host/support/GameDataFixtures.h"
#include "tests/host/support/TestServices.h"
#include "tests/support/ResultChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace j2mehost {
namespace {

namespace fs = std::filesystem;
using testing::gameJarContent;
using testing::HostRig;
using testing::makeDataFolder;
using testing::readFile;
using testing::storedZip;
using testing::writeFile;
using testing::ZipContent;

// Tests that check the whole question append the digest and the closing text to this; those that
// only care which question came up use starts_with.
const std::string otherBuildQuestionStart = "This JAR is not the verified build:\n" + std::string(buildTitle);

// Hashes the bytes of the whole archive, so a JAR with one more entry is a different build. The
// lower layers compare and store this same hex text.
std::string digestOf(const std::vector<uint8_t>& bytes) {
    return j2me::toHex(j2me::sha256(bytes));
}

// Gives "<missing>" for an absent name, so that an entry that was dropped can't be mistaken for
// one that is there but empty.
std::string resourceText(const j2me::ResourceTable& table, std::string_view name) {
    auto found = table.find(name);
    return found == table.end() ? "<missing>" : std::string(found->second.begin(), found->second.end());
}

// GoogleTest builds a new fixture for each test, so the folder, host and dialog script of one test
// don't reach the next. Within a test the list of asked questions keeps growing until it is
// cleared.
class GameDataTest : public ::testing::Test {
protected:
    // Writes a JAR into the test folder and returns its path.
    std::string jar(const std::string& name, const ZipContent& content) {
        // The file goes into the rig's root, not the program folder below it, so the search
        // doesn't come across it. Tests that want it found write into programFolder() instead.
        const std::string path = rig.folder / name;
        writeFile(path, storedZip(content));
        return path;
    }
    std::string verifiedJar(const std::string& name) {
        const std::string path = jar(name, gameJarContent());
        // Without this line the fixture JAR counts as another build. The digest comes from a
        // second storedZip call, which works only because equal content gives equal bytes.
        rig.host.verifiedJarDigest = digestOf(storedZip(gameJarContent()));
        return path;
    }
    std::string programFolder() const { return rig.platform.programFolderPath; }

    void SetUp() override {
        // The save folder has to be set first, as the settings path is built from it. The list of
        // accepted digests is kept there too.
        rig.host.saveDir = rig.platform.makeDefaultSaveFolder();
        rig.host.settingsPath = rig.host.saveDir + "/settings.ini";
    }

    HostRig rig;
};

TEST_F(GameDataTest, ImportErrorsNameTheProblem) {
    ZipContent withoutRp41 = gameJarContent();
    // Two resources are taken out, yet the expected message names RP41 alone: the error reports
    // one missing name, not a list.
    std::erase_if(withoutRp41,
                  [](const auto& entry) { return entry.first == "RP41" || entry.first == "RP5"; });
    writeFile(rig.folder / "tiny.jar", std::string_view("PK"));
    writeFile(rig.folder / "text.jar", std::string(100, 'x'));
    // Files of 30 GB (sparse: no disk space taken) are turned away without being read.
    std::filesystem::resize_file(jar("huge.jar", gameJarContent()), std::uintmax_t{30} << 30);
    writeFile(rig.folder / "huge.iso", std::string(100, 'x'));
    // As large as huge.jar, but it begins with 'x' where huge.jar begins with ZIP data. That is
    // why the two expect different messages.
    std::filesystem::resize_file(rig.folder / "huge.iso", std::uintmax_t{30} << 30);
    const std::pair<std::string, std::string> cases[] = {
        {rig.folder / "missing.jar", "The file could not be read."},
        {rig.folder / "huge.jar", "The file could not be read."},
        {rig.folder / "huge.iso", "This is not a readable JAR (not a ZIP/JAR archive)."},
        {rig.folder / "tiny.jar", "This is not a readable JAR (file is too small to be a JAR)."},
        {rig.folder / "text.jar", "This is not a readable JAR (not a ZIP/JAR archive)."},
        {jar("partial.jar", withoutRp41),
         "This JAR is not " + std::string(buildTitle) + ": it has no 'RP41' resource."},
    };
    for (const auto& [path, error] : cases) {
        EXPECT_TRUE(vptest::endedAs(importJar(rig.host, path, Interactive::Yes), error)) << path;
    }
    // Nothing was asked although every call was interactive. partial.jar is another build as well,
    // so its layout must be checked before the player is questioned.
    EXPECT_TRUE(rig.host.gameResources.jarTable.empty());
    EXPECT_TRUE(rig.dialogs.asked.empty());
}

TEST_F(GameDataTest, AVerifiedJarIsInstalledWithoutClassFiles) {
    // Of these five entries two add a name (RP53 and .class), two are class files to be dropped,
    // and RP1 repeats a required resource, where the later entry must win. Hence the size of
    // requiredResources.size() + 2 below. The bare name ".class" is kept, as nothing stands before
    // the extension.
    const ZipContent extra = {{"RP53", "extra"},
                              {"a.class", "code"},
                              {"pkg/Main.class", "code"},
                              {".class", "kept"},
                              {"RP1", "later"}};
    const std::string path = jar("game.jar", gameJarContent(extra));
    rig.host.verifiedJarDigest = digestOf(storedZip(gameJarContent(extra)));
    // Stands for a folder chosen earlier. Importing a JAR must clear it, so that only one source
    // of data remains.
    rig.host.gameResources.dataFolder = "/some/folder";

    EXPECT_TRUE(vptest::succeeded(importJar(rig.host, path, Interactive::No)));
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_EQ(rig.host.gameResources.dataFolder, "");
    EXPECT_EQ(resourceText(rig.host.gameResources.jarTable, "RP1"), "later");
    EXPECT_EQ(resourceText(rig.host.gameResources.jarTable, "RP53"), "extra");
    EXPECT_EQ(resourceText(rig.host.gameResources.jarTable, ".class"), "kept");
    EXPECT_EQ(resourceText(rig.host.gameResources.jarTable, "a.class"), "<missing>");
    EXPECT_EQ(resourceText(rig.host.gameResources.jarTable, "pkg/Main.class"), "<missing>");
    EXPECT_EQ(rig.host.gameResources.jarTable.size(), requiredResources.size() + 2);
}

TEST_F(GameDataTest, AnotherBuildIsSkippedQuietlyWhenNotInteractive) {
    // Skipping counts as success and leaves the table as it was. A caller therefore can't tell
    // from the result alone that a JAR was installed; it has to look at the table.
    rig.host.gameResources.jarTable["old"] = {1};
    EXPECT_TRUE(vptest::succeeded(importJar(rig.host, jar("other.jar", gameJarContent()), Interactive::No)));
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_EQ(rig.host.gameResources.jarTable.size(), 1u);
}

TEST_F(GameDataTest, AnotherBuildNeedsThePlayersYes) {
    const std::string path = jar("other.jar", gameJarContent());
    const std::string digest = digestOf(storedZip(gameJarContent()));
    rig.dialogs.answers = {MessageAnswer::No};
    EXPECT_TRUE(vptest::failedWith(importJar(rig.host, path, Interactive::Yes), "Import cancelled."));
    EXPECT_TRUE(rig.host.gameResources.jarTable.empty());
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].text,
              otherBuildQuestionStart + "\n\nSHA-256: " + digest +
                  "\n\nIt has the expected resource layout, so it may still work, but it has not been "
                  "tested.\nUse it anyway?");
    EXPECT_EQ(rig.dialogs.asked[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(rig.dialogs.asked[0].icon, MessageIcon::Warning);

    // A No doesn't bar the file: the same JAR can be imported again and taken with a Yes.
    rig.dialogs.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(vptest::succeeded(importJar(rig.host, path, Interactive::Yes)));
    EXPECT_EQ(resourceText(rig.host.gameResources.jarTable, "RP55"), "RP55");
}

TEST_F(GameDataTest, AnAcceptedBuildCountsAsVerifiedFromThenOn) {
    // The list holds one digest per line. An entry already there shows that accepting a build
    // appends to the file and doesn't replace it.
    writeFile(rig.host.saveDir + "/" + std::string(acceptedJarsFileName), std::string_view("0123\n"));
    const std::string path = jar("other.jar", gameJarContent());
    rig.dialogs.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(vptest::succeeded(importJar(rig.host, path, Interactive::Yes)));
    const std::string digest = digestOf(storedZip(gameJarContent()));
    EXPECT_EQ(readFile(rig.host.saveDir + "/" + std::string(acceptedJarsFileName)), "0123\n" + digest + "\n");

    rig.host.gameResources.jarTable.clear();
    EXPECT_TRUE(vptest::succeeded(importJar(rig.host, path, Interactive::No)));
    // An interactive import would ask about a build that isn't accepted. The count staying at 1,
    // the question from the first import, shows that the list was consulted.
    EXPECT_TRUE(vptest::succeeded(importJar(rig.host, path, Interactive::Yes)));
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_FALSE(rig.host.gameResources.jarTable.empty());
}

TEST_F(GameDataTest, LayoutNeedsEveryRequiredResource) {
    makeDataFolder(rig.folder / "full");
    // This folder lacks a single resource, which is enough to fail.
    makeDataFolder(rig.folder / "partial", "brand0.png");
    EXPECT_TRUE(hasLayout(rig.platform, rig.folder / "full"));
    EXPECT_FALSE(hasLayout(rig.platform, rig.folder / "partial"));
    EXPECT_FALSE(hasLayout(rig.platform, rig.folder / "absent"));
}

TEST_F(GameDataTest, DataFolderArgumentIsUsedAsItIs) {
    makeDataFolder(rig.folder / "data");
    // ignored.jar doesn't exist. As no error about it is shown, the JAR argument isn't looked at
    // once the data argument has served.
    EXPECT_TRUE(locateGameData(rig.host, rig.folder / "data", rig.folder / "ignored.jar"));
    EXPECT_EQ(rig.host.gameResources.dataFolder, rig.folder / "data");
    EXPECT_TRUE(rig.dialogs.asked.empty());
}

TEST_F(GameDataTest, DataArgumentThatIsNoDataFailsWithoutLookingFurther) {
    makeDataFolder(rig.folder / "partial", "RP3");
    // A complete folder that the search would find. dataFolder staying empty below proves that a
    // bad data argument ends the matter and doesn't fall back to the search.
    makeDataFolder(programFolder() + "/data");
    for (const std::string& dataArg :
         {rig.folder / "partial", rig.folder / "nothing-here", jar("broken.jar", {{"RP1", "x"}})}) {
        // Emptied on each pass, so that the count of 1 and asked[0] belong to the argument being
        // tried.
        rig.dialogs.asked.clear();
        rig.dialogs.answers = {MessageAnswer::Ok};
        EXPECT_FALSE(locateGameData(rig.host, dataArg, ""));
        ASSERT_EQ(rig.dialogs.asked.size(), 1u);
        EXPECT_EQ(rig.dialogs.asked[0].text, "No game data in:\n" + dataArg);
        EXPECT_EQ(rig.dialogs.asked[0].icon, MessageIcon::Error);
        EXPECT_EQ(rig.host.gameResources.dataFolder, "");
    }
}

TEST_F(GameDataTest, DataArgumentNamingAJarImportsIt) {
    rig.dialogs.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(locateGameData(rig.host, jar("game.jar", gameJarContent()), ""));
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_FALSE(rig.host.gameResources.jarTable.empty());
    // Unlike the JAR argument, a JAR given as the data argument isn't remembered in the settings.
    EXPECT_EQ(rig.host.settings.jar, "");
}

TEST_F(GameDataTest, JarArgumentIsRememberedAsAnAbsolutePath) {
    const std::string path = verifiedJar("game.jar");
    const fs::path previous = fs::current_path();
    fs::current_path(rig.folder.path());
    const bool located = locateGameData(rig.host, "", "game.jar");
    // The working directory belongs to the whole process, so it is put back before the result is
    // checked and before the rig goes away.
    fs::current_path(previous);
    EXPECT_TRUE(located);
    EXPECT_EQ(rig.host.settings.jar, path);
}

TEST_F(GameDataTest, JarArgumentErrorsAreShown) {
    rig.dialogs.answers = {MessageAnswer::Ok};
    // A bad JAR argument ends in one error message. The player isn't led on to the file dialog,
    // and the path isn't remembered.
    EXPECT_FALSE(locateGameData(rig.host, "", rig.folder / "missing.jar"));
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].text, "The file could not be read.");
    EXPECT_EQ(rig.dialogs.asked[0].icon, MessageIcon::Error);
    EXPECT_EQ(rig.host.settings.jar, "");
}

TEST_F(GameDataTest, SearchSkipsAnotherBuildBesideTheProgramAndFindsAFolder) {
    writeFile(programFolder() + "/a-other.jar", storedZip(gameJarContent()));
    writeFile(programFolder() + "/b-broken.jar", std::string_view("not a zip at all, but long enough"));
    makeDataFolder(rig.host.saveDir + "/data");
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    // Neither the other build nor the broken JAR causes a question, because usable data turned up
    // later in the search. Only when nothing does is the other build offered.
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_TRUE(rig.host.gameResources.jarTable.empty());
    EXPECT_EQ(rig.host.gameResources.dataFolder, rig.host.saveDir + "/data");
}

TEST_F(GameDataTest, SearchTakesAVerifiedJarBesideTheProgramWithoutRememberingIt) {
    writeFile(programFolder() + "/game.jar", storedZip(gameJarContent()));
    rig.host.verifiedJarDigest = digestOf(storedZip(gameJarContent()));
    // Complete data in a folder is on offer too, yet the JAR is installed: JARs are tried before
    // folders.
    makeDataFolder(programFolder() + "/data");
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_FALSE(rig.host.gameResources.jarTable.empty());
    EXPECT_EQ(rig.host.settings.jar, "");
}

TEST_F(GameDataTest, SearchUsesTheRememberedJarOnlyWhenVerifiedOrAccepted) {
    rig.host.settings.jar = jar("remembered.jar", gameJarContent());
    rig.dialogs.answers = {MessageAnswer::No, MessageAnswer::Cancel};
    EXPECT_FALSE(locateGameData(rig.host, "", ""));
    ASSERT_EQ(rig.dialogs.asked.size(), 2u); // whether to use it after all, then to choose a file
    EXPECT_TRUE(rig.dialogs.asked[0].text.starts_with(otherBuildQuestionStart));
    rig.dialogs.asked.clear();

    // Written between two calls on the same host, so the second call must read the list afresh and
    // not rely on what the first one saw.
    writeFile(rig.host.saveDir + "/" + std::string(acceptedJarsFileName),
              digestOf(storedZip(gameJarContent())) + "\n");
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_FALSE(rig.host.gameResources.jarTable.empty());
}

TEST_F(GameDataTest, AnotherBuildTheSearchFoundIsOfferedBeforeTheFileDialogAndRememberedOnceTaken) {
    const std::vector<uint8_t> bytes = storedZip(gameJarContent());
    writeFile(programFolder() + "/game.jar", bytes);
    writeFile(programFolder() + "/broken.jar", std::string_view("not a zip at all, but long enough"));
    rig.host.settings.jar = programFolder() + "/game.jar"; // found twice, offered once

    // No: the player is sent to choose a file, and cancels.
    rig.dialogs.answers = {MessageAnswer::No, MessageAnswer::Cancel};
    EXPECT_FALSE(locateGameData(rig.host, "", ""));
    // One offer and one request to choose a file. The second sighting of game.jar adds no
    // question, and broken.jar is passed over silently.
    ASSERT_EQ(rig.dialogs.asked.size(), 2u);
    EXPECT_EQ(rig.dialogs.asked[0].text, otherBuildQuestionStart + "\n\nSHA-256: " + digestOf(bytes) +
                                             "\n\nIt has the expected resource layout, so it may still work, "
                                             "but it has not been tested.\nUse it anyway?");
    EXPECT_EQ(rig.dialogs.asked[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(rig.dialogs.asked[1].text.starts_with("Veyra+ needs the original game's data"));
    EXPECT_TRUE(rig.host.gameResources.jarTable.empty());

    // Yes: it is used, and its digest is remembered.
    rig.dialogs.asked.clear();
    rig.dialogs.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(resourceText(rig.host.gameResources.jarTable, "RP1"), "RP1");
    // The file holds this one line only, so the No given earlier left no trace in it.
    EXPECT_EQ(readFile(rig.host.saveDir + "/" + std::string(acceptedJarsFileName)), digestOf(bytes) + "\n");

    // The next start takes it without a word.
    rig.dialogs.asked.clear();
    // Cleared so that the last check can only pass if the JAR is installed anew.
    rig.host.gameResources.jarTable.clear();
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_FALSE(rig.host.gameResources.jarTable.empty());
}

// Works from the last choice to the first and leaves the earlier folders in place, so each new
// folder must outrank all those before it. From first to last that gives data beside the program,
// data in the save folder, the program's vp/extracted, then its parent's.
TEST_F(GameDataTest, SearchTriesTheFoldersInOrder) {
    // The program sits in <root>/program; its parent's vp/extracted is the third folder candidate.
    makeDataFolder((rig.folder.path() / "vp/extracted").string());
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_EQ(rig.host.gameResources.dataFolder, (rig.folder.path() / "vp/extracted").string());

    makeDataFolder(programFolder() + "/vp/extracted");
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_EQ(rig.host.gameResources.dataFolder, programFolder() + "/vp/extracted");

    makeDataFolder(rig.host.saveDir + "/data");
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_EQ(rig.host.gameResources.dataFolder, rig.host.saveDir + "/data");

    makeDataFolder(programFolder() + "/data");
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    EXPECT_EQ(rig.host.gameResources.dataFolder, programFolder() + "/data");
    EXPECT_TRUE(rig.dialogs.asked.empty());
}

TEST_F(GameDataTest, NothingFoundAsksAndCancelFails) {
    rig.dialogs.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(locateGameData(rig.host, "", ""));
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].text,
              "Veyra+ needs the original game's data, which is not included.\n\nSelect your own copy of:\n" +
                  std::string(buildTitle) + "\n\nYou can also simply place the JAR next to this program.");
    EXPECT_EQ(rig.dialogs.asked[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(rig.dialogs.asked[0].icon, MessageIcon::Information);
    // Cancel at this message ends the search at once, without opening the file dialog.
    EXPECT_TRUE(rig.dialogs.fileRequests.empty());
}

TEST_F(GameDataTest, CancellingTheFileDialogFails) {
    rig.dialogs.answers = {MessageAnswer::Ok};
    // An empty pick is a file dialog closed without a choice.
    rig.dialogs.picks = {std::nullopt};
    EXPECT_FALSE(locateGameData(rig.host, "", ""));
    ASSERT_EQ(rig.dialogs.fileRequests.size(), 1u);
    const OpenFileRequest& request = rig.dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Select your Veyra+ JAR");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].label, "J2ME game (*.jar)");
    EXPECT_EQ(request.filters[0].pattern, "*.jar");
    EXPECT_EQ(request.filters[1].label, "All files");
    EXPECT_EQ(request.filters[1].pattern, "*.*");
}

TEST_F(GameDataTest, TheDialogLoopOffersAnotherFileAfterEachFailure) {
    const std::string other = jar("other.jar", gameJarContent());
    const std::string broken = rig.folder / "broken.jar";
    writeFile(broken, std::string_view("garbage"));
    // Choose: the other build, answer No; choose again: a broken file; choose again: Yes this time.
    rig.dialogs.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Ok, MessageAnswer::Ok,
                           MessageAnswer::Yes};
    // Three picks and five answers interleave: Ok opens the dialog for other.jar, No refuses it,
    // Ok leads to broken.jar, Ok after its error leads to other.jar again, and Yes takes it. So
    // asked[2] and asked[3] are the two retry messages, and asked[1] and asked[4] the questions
    // about the build.
    rig.dialogs.picks = {other, broken, other};
    EXPECT_TRUE(locateGameData(rig.host, "", ""));
    ASSERT_EQ(rig.dialogs.asked.size(), 5u);
    EXPECT_EQ(rig.dialogs.asked[2].text, "Import cancelled.\n\nChoose another file?");
    EXPECT_EQ(rig.dialogs.asked[2].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(rig.dialogs.asked[2].icon, MessageIcon::Warning);
    EXPECT_EQ(rig.dialogs.asked[3].text,
              "This is not a readable JAR (file is too small to be a JAR).\n\nChoose another file?");
    EXPECT_EQ(rig.host.settings.jar, other);
    // A JAR chosen in the dialog is saved to the settings file at once. The newlines on both sides
    // make the match a whole line.
    EXPECT_NE(readFile(rig.host.settingsPath).find("\njar=" + other + "\n"), std::string::npos);
}

TEST_F(GameDataTest, TheDialogLoopEndsWhenThePlayerGivesUp) {
    rig.dialogs.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Cancel};
    rig.dialogs.picks = {jar("other.jar", gameJarContent())};
    EXPECT_FALSE(locateGameData(rig.host, "", ""));
    EXPECT_TRUE(rig.host.gameResources.jarTable.empty());
    // SetUp only names the settings file, so its absence shows that a refused JAR causes no save.
    EXPECT_FALSE(fs::exists(rig.host.settingsPath));
}

} // namespace
} // namespace j2mehost
