/*
 * Checks how the program's arguments become options, and how those options then change the
 * settings. Argument lists go through readOptions, which skips the first element as the program's
 * name and returns the options; applyOverrides lays them over the stored settings. Some arguments
 * act on the host while they are being read: a save folder is created, autoplay scripts are loaded
 * and unknown options are logged. Those tests therefore look at the host and the recording
 * platform of a HostRig as well as at the returned options, and the order of the arguments
 * matters.
 */
#include "host/CommandLine.h"
#include "host/GameData.h"
#include "host/Host.h"
#include "host/Text.h"
#include "tests/host/support/StoredZip.h"
#include "tests/host/support/TestServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace j2mehost {
namespace {

using testing::HostRig;

// Leading white space and one sign are accepted, then digits up to the first other character, so
// "3.9" gives 3 and "0x10" gives 0. Text without a number gives 0, and a value too large for the
// type stops at its limit instead of wrapping.
TEST(ReadLeadingIntTest, ReadsLikeAtoi) {
    const std::pair<const char*, int32_t> cases[] = {
        {"42", 42},
        {"  42", 42},
        {"\t\n 5", 5},
        {"-7", -7},
        {"+8", 8},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"- 5", 0},
        {"--5", 0},
        {"3.9", 3},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(readLeadingInt(text), value) << '"' << text << '"';
    }
}

// The expected options are compared as a whole, so a row also fails when an argument changes an
// option it should leave alone.
struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments; // after the program name
    CommandLineOptions expected;
};

// Starts from the default options and lets the callable change them, so a row spells out just what
// differs from the defaults.
CommandLineOptions with(auto change) {
    CommandLineOptions options;
    change(options);
    return options;
}

TEST(CommandLineTest, ArgumentsGiveOptions) {
    // Numbers are pulled into range: width 799 becomes 800 and scale 9 becomes 8. A missing value
    // or an unknown word, such as AUTO, counts as 0 and ends at the lower limit. The frame rate's
    // special values, 0 for unlimited and -1 for display, come from their words; typed as numbers,
    // both give 1.
    const OptionsCase cases[] = {
        OptionsCase{"Nothing", {}, {}},
        OptionsCase{"Paths",
                    {"--data", "d", "--jar", "j.jar", "--config", "c.ini", "--log", "l.txt"},
                    with([](auto& o) {
                        o.dataArg = "d";
                        o.jarArg = "j.jar";
                        o.configArg = "c.ini";
                        o.logArg = "l.txt";
                    })},
        OptionsCase{"ValueIsTheNextArgumentWhatever", {"--data", "--jar", "x.jar"}, with([](auto& o) {
                        // The argument after --data is taken as its value even though it looks
                        // like an option. That leaves x.jar as a stray argument, and the JAR
                        // option keeps its default.
                        o.dataArg = "--jar";
                    })},
        OptionsCase{
            "LastValueWins", {"--jar", "a.jar", "--jar", "b.jar"}, with([](auto& o) { o.jarArg = "b.jar"; })},
        OptionsCase{"EmptyConfig", {"--config", ""}, {}},
        OptionsCase{"WidthBelow", {"--width", "799"}, with([](auto& o) { o.width = 800; })},
        OptionsCase{"WidthAbove", {"--width", "5000"}, with([](auto& o) { o.width = 3200; })},
        OptionsCase{"WidthAuto", {"--width", "auto"}, with([](auto& o) { o.width = 0; })},
        OptionsCase{"WidthAutoIsCaseSensitive", {"--width", "AUTO"}, with([](auto& o) { o.width = 800; })},
        OptionsCase{"WidthInRange", {"--width", "1000px"}, with([](auto& o) { o.width = 1000; })},
        OptionsCase{"WidthLastArgument", {"--width"}, with([](auto& o) { o.width = 800; })},
        OptionsCase{"FpsLastArgument", {"--fps"}, with([](auto& o) { o.fps = 1; })},
        OptionsCase{"FpsZero", {"--fps", "0"}, with([](auto& o) { o.fps = 1; })},
        OptionsCase{"FpsFiftyIsNative", {"--fps", "50"}, with([](auto& o) { o.fps = 50; })},
        OptionsCase{"FpsNative", {"--fps", "native"}, with([](auto& o) { o.fps = 50; })},
        OptionsCase{"FpsDisplay", {"--fps", "display"}, with([](auto& o) { o.fps = -1; })},
        OptionsCase{"FpsUnlimited", {"--fps", "unlimited"}, with([](auto& o) { o.fps = 0; })},
        OptionsCase{"FpsWordsAreCaseSensitive", {"--fps", "Unlimited"}, with([](auto& o) { o.fps = 1; })},
        OptionsCase{"FpsAbove", {"--fps", "5000"}, with([](auto& o) { o.fps = 1000; })},
        OptionsCase{"FpsNegative", {"--fps", "-1"}, with([](auto& o) { o.fps = 1; })},
        OptionsCase{"ScaleBelow", {"--scale", "0"}, with([](auto& o) { o.scale = 1; })},
        OptionsCase{"ScaleAbove", {"--scale", "9"}, with([](auto& o) { o.scale = 8; })},
        OptionsCase{"Flags",
                    {"--fullscreen", "--windowed", "--no-focus-pause", "--original-menus"},
                    with([](auto& o) {
                        // Both window flags are kept as given. The conflict is settled later, in
                        // applyOverrides.
                        o.fullscreen = true;
                        o.windowed = true;
                        o.noFocusPause = true;
                        o.noPortMenus = true;
                    })},
        OptionsCase{
            "UnknownAndMiscasedIgnored", {"--bogus", "file.txt", "--WIDTH", "1000", "-fullscreen"}, {}},
        OptionsCase{"HelpStopsReading", {"--width", "900", "--help", "--width", "1000"}, with([](auto& o) {
                        // Reading ends at --help, so the width stays at the 900 met before it and
                        // the later 1000 is not seen.
                        o.width = 900;
                        o.helpRequested = true;
                    })},
        OptionsCase{"ShortHelp", {"-h", "--fullscreen"}, with([](auto& o) { o.helpRequested = true; })},
        OptionsCase{"SlashHelp", {"/?"}, with([](auto& o) { o.helpRequested = true; })},
        OptionsCase{"HelpAsAValueIsAValue", {"--jar", "--help"}, with([](auto& o) { o.jarArg = "--help"; })},
    };
    for (const OptionsCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // readOptions writes to the host it is given, so each row gets its own and cannot see the
        // log or save folder of another.
        HostRig rig;
        std::vector<std::string> arguments = {"veyraplus"};
        arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
        EXPECT_EQ(readOptions(arguments, rig.host), entry.expected);
    }
}

TEST(CommandLineTest, OverridesChangeTheSettingsInTheirOrder) {
    HostSettings settings;
    settings.fullscreen = true;
    const HostSettings before = settings;
    // Fullscreen is on beforehand, so this shows that an option left at its default means "not
    // asked for" and does not switch a stored setting off.
    applyOverrides(CommandLineOptions{}, settings);
    EXPECT_EQ(settings, before);

    CommandLineOptions options;
    options.width = 854;
    options.fps = 144;
    options.scale = 3;
    options.noFocusPause = true;
    applyOverrides(options, settings);
    EXPECT_EQ(settings.width, 854);
    EXPECT_EQ(settings.fps, 144);
    EXPECT_EQ(settings.windowScale, 3);
    // The option is worded the other way round from the setting: noFocusPause set to true turns
    // pauseOnFocusLoss to false.
    EXPECT_FALSE(settings.pauseOnFocusLoss);
    // Neither window flag was given, so the stored value survives the other overrides.
    EXPECT_TRUE(settings.fullscreen);
}

TEST(CommandLineTest, WindowedWinsOverFullscreenInEitherOrder) {
    for (auto order : {std::vector<std::string>{"p", "--windowed", "--fullscreen"},
                       std::vector<std::string>{"p", "--fullscreen", "--windowed"}}) {
        HostRig rig;
        // Starts in fullscreen, so --windowed has to clear the setting actively; leaving it alone
        // would not pass.
        rig.host.settings.fullscreen = true;
        applyOverrides(readOptions(order, rig.host), rig.host.settings);
        EXPECT_FALSE(rig.host.settings.fullscreen);
    }
}

TEST(CommandLineTest, SaveDirTakesEffectWhenMetAndBeforeHelp) {
    HostRig rig;
    const std::string before = rig.folder / "before";
    const std::string after = rig.folder / "after";
    // The save folder is set and created at the moment its argument is read. The one before --help
    // therefore takes effect although help was asked for, and the one after it is never reached.
    readOptions({"p", "--save-dir", before, "--help", "--save-dir", after}, rig.host);
    EXPECT_EQ(rig.host.saveDir, before);
    EXPECT_TRUE(std::filesystem::is_directory(before));
    EXPECT_FALSE(std::filesystem::exists(after));
}

TEST(CommandLineTest, AnEmptySaveDirIsIgnored) {
    HostRig rig;
    rig.host.saveDir = "default";
    // Covers both ways to give no folder, an empty value and an option with nothing after it.
    // Neither may replace the current folder or ask the platform to create one.
    readOptions({"p", "--save-dir", "", "--save-dir"}, rig.host);
    EXPECT_EQ(rig.host.saveDir, "default");
    EXPECT_TRUE(rig.platform.createdFolders.empty());
}

TEST(CommandLineTest, SaveDirCreatesOneLevelOnly) {
    HostRig rig;
    // The parents a and a/b do not exist, so the single request to create the folder makes
    // nothing. The path is still kept as the save folder.
    const std::string deep = rig.folder / "a/b/c";
    readOptions({"p", "--save-dir", deep}, rig.host);
    EXPECT_EQ(rig.host.saveDir, deep);
    EXPECT_EQ(rig.platform.createdFolders, std::vector<std::string>{deep});
    EXPECT_FALSE(std::filesystem::exists(deep));
}

TEST(CommandLineTest, AutoplayScriptsAddUpAndUnreadableOnesAreIgnored) {
    HostRig rig;
    testing::writeFile(rig.folder / "one.txt", std::string_view("5 + -5\n"));
    // An entry is a tick, + for press or - for release, and a key code. This file lists tick 5
    // before tick 1, so the expected order also shows that entries are sorted by tick across
    // files.
    testing::writeFile(rig.folder / "two.txt", std::string_view("5 - -5 1 + 48"));
    readOptions({"p", "--autoplay", rig.folder / "one.txt", "--autoplay", rig.folder / "missing.txt",
                 "--autoplay", rig.folder / "two.txt", "--autoplay"},
                rig.host);
    // One entry from the first file and two from the second. The missing file and the last
    // --autoplay, which has no value, add nothing.
    ASSERT_EQ(rig.host.autoplay.size(), 3u);
    auto entry = rig.host.autoplay.begin();
    EXPECT_EQ(entry->first, 1);
    EXPECT_EQ(entry->second.code, 48);
    ++entry;
    EXPECT_EQ(entry->first, 5);
    EXPECT_TRUE(entry->second.press); // the first file's entry stays first among equal ticks
    ++entry;
    EXPECT_EQ(entry->first, 5);
    EXPECT_FALSE(entry->second.press);
}

TEST(CommandLineTest, DemoPointsAtTheInstalledDemoDataThatTheSearchNeverPicks) {
    HostRig rig;
    rig.host.saveDir = rig.platform.makeDefaultSaveFolder();
    const std::string demo = demoDataFolder(rig.platform);
    // The folder has to exist before the options are read, because the demo folder is looked for
    // on disk.
    testing::makeDataFolder(demo);
    EXPECT_EQ(demoDataFolder(rig.platform), demo) << "the installed folder, now that it is there";
    EXPECT_EQ(readOptions({"p", "--demo"}, rig.host).dataArg, demo);
    // A --data after --demo replaces the demo folder, while the --jar in the next line does not
    // keep --demo from setting it.
    EXPECT_EQ(readOptions({"p", "--demo", "--data", "mine"}, rig.host).dataArg, "mine");
    EXPECT_EQ(readOptions({"p", "--jar", "game.jar", "--demo"}, rig.host).dataArg, demo);

    // The answer is prepared in advance because a search that finds nothing asks the player.
    // Cancel then makes it fail, and the single question counted below shows that the demo data
    // was not picked up silently.
    rig.dialogs.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(locateGameData(rig.host, "", "")) << "the search found the demo data by itself";
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_TRUE(locateGameData(rig.host, demo, ""));
    EXPECT_EQ(rig.host.gameResources.dataFolder, demo);
}

// A program in build/host/sdl finds the demo data that build/packaging made, when there is no
// installed copy beside it.
TEST(CommandLineTest, DemoFromTheBuildTreeUsesTheBuildsDemoData) {
#ifdef VP_SANITIZE
    // Leaves the test at once, so nothing below runs in such a build.
    GTEST_SKIP() << "sanitizer builds make no demo data of their own";
#endif
    HostRig rig;
    rig.platform.programFolderPath = rig.folder / "build/host/sdl";
    const std::filesystem::path built = rig.folder / "build/packaging/demo";
    std::filesystem::create_directories(rig.platform.programFolderPath);
    testing::makeDataFolder(built);
    const std::string found = readOptions({"p", "--demo"}, rig.host).dataArg;
    std::error_code error;
    // Compares the folders themselves and not their spelling, as the path found may be written
    // differently. With the error argument, a path that does not exist gives false instead of an
    // exception.
    EXPECT_TRUE(std::filesystem::equivalent(found, built, error)) << found;
}

TEST(CommandLineTest, UnknownOptionsAreNamedOnStandardErrorAndInTheLogAndSkipped) {
    HostRig rig;
    const CommandLineOptions options =
        readOptions({"p", "--fulscreen", "--width", "1120", "stray", "--log", "--windowed"}, rig.host);
    EXPECT_EQ(options.width, 1120);
    EXPECT_EQ(options.logArg, "--windowed") << "a value is never an option";
    // On standard error each line starts with the program's name; the log holds the same messages
    // without it.
    EXPECT_EQ(rig.platform.errorText,
              "veyraplus: unknown option ignored: --fulscreen\nveyraplus: unknown option ignored: stray\n");
    EXPECT_EQ(rig.host.log.lines(), (std::vector<std::string>{"unknown option ignored: --fulscreen",
                                                              "unknown option ignored: stray"}));

    HostRig quiet;
    // Nothing here may be reported: -x is the value of --jar, and --bogus comes after --help,
    // where reading has already stopped.
    readOptions({"p", "--demo", "--original-menus", "--jar", "-x", "--help", "--bogus"}, quiet.host);
    EXPECT_EQ(quiet.platform.errorText, "") << "known options, a value and what follows the help";
}

TEST(CommandLineTest, HelpTextIsExact) {
    EXPECT_EQ(
        helpText("%LOCALAPPDATA%"),
        "Veyra+ (desktop port)\n\n--jar FILE        use this J2ME JAR\n--data DIR        use an extracted "
        "data folder instead\n--width N|auto    logical width: 800, 854, 1120 or auto\n--fps "
        "N|display|unlimited|native\n--scale N         window size as a multiple of the original pixels "
        "(1-8)\n--fullscreen / --windowed\n--no-focus-pause  keep running while another window has "
        "focus\n--config FILE     settings file (default: settings.ini beside the program, else in "
        "%LOCALAPPDATA%)\n--save-dir DIR    where the save record is kept\n--log FILE        write the "
        "program's log to FILE at exit\n--demo            play the demo data that comes with the "
        "program\n--original-menus  the game's own menus, without the PC options\n--autoplay FILE   press "
        "and release keys at the ticks a script names (for tests)\n\nPress F1 in the game for controls.");
}

} // namespace
} // namespace j2mehost
