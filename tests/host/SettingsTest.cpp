/*
 * Checks how desktop settings travel between a HostSettings record, the text of the settings file
 * and the disk, and how key names map to key codes. formatSettings turns a record into text and
 * parseSettings applies text on top of a record, so entries that are missing keep what the caller
 * put there first; saveSettings and loadSettings do the same with a file. The tests therefore
 * start from defaults() and compare whole records or written lines. The disk tests use a temporary
 * folder and cover failed saves, links, pipes, devices and huge files. The key-name tests matter
 * to the rest because bindings are stored by name.
 */
#include "host/Settings.h"
#include "host/KeyNames.h"
#include "runtime/lang/Log.h"
#include "tests/host/support/GameDataFixtures.h"
#include "tests/host/support/TestPlatform.h"
#include "tests/runtime/sys/SpecialFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace j2mehost {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Starting record for both sides of a comparison: an entry that parsing leaves alone then compares
// equal, and a difference points to the entry under test.
HostSettings defaults() {
    HostSettings settings;
    applyDefaultBindings(settings);
    return settings;
}

// The text is compared byte for byte, comments and order included, so a new setting must be added
// here as well. Neighbouring literals are joined by the compiler; where a piece lacks "\n", as
// after "CTRL ", the next one continues the same line. The gamepad section leaves out the four
// directions.
TEST(SettingsFileTest, DefaultsAreWrittenExactly) {
    const std::string expected =
        "; Veyra+ desktop settings. Delete this file to restore defaults.\n"
        "[display]\n"
        "; width: logical width in original pixels (height is always 480). auto follows the window shape;\n"
        ";        800 = original, 854 = 16:9, 1120 = 21:9.\n"
        "width=auto\n"
        "; fps: display (monitor refresh rate), unlimited, native (one frame per original tick) or a "
        "number.\n"
        "fps=display\n"
        "; interpolation: draw in-between frames; the simulation always runs at the original rate.\n"
        "interpolation=1\n"
        "fullscreen=0\n"
        "integer_scale=0\n"
        "smooth=0\n"
        "window_scale=2\n"
        "show_fps=0\n"
        "\n"
        "[audio]\n"
        "volume=80\n"
        "mute=0\n"
        "\n"
        "[game]\n"
        "pause_on_focus_loss=1\n"
        "resume_on_start=1\n"
        "\n"
        "[keyboard]\n"
        "; Comma separated keys: letters, digits, LEFT RIGHT UP DOWN SPACE ENTER ESC TAB BACKSPACE SHIFT "
        "CTRL "
        "ALT F1..F12 NUMPAD0..9\n"
        "; Digits 0-9 and numpad always act as the phone keypad too (numpad * and / are the * and # keys).\n"
        "; quick_save, quick_load and next_slot use the four state slots; rewind goes back while held.\n"
        "jump=UP,W\n"
        "block=DOWN,S\n"
        "left=LEFT,A\n"
        "right=RIGHT,D\n"
        "attack=SPACE,J,CTRL\n"
        "veyralust=Q,K\n"
        "star=\n"
        "pound=\n"
        "confirm=ENTER\n"
        "pause=ESC,P\n"
        "back=BACKSPACE\n"
        "left_softkey=TAB\n"
        "quick_save=F2\n"
        "quick_load=F4\n"
        "next_slot=F7\n"
        "rewind=R\n"
        "\n"
        "[gamepad]\n"
        "; XInput buttons: A B X Y LB RB LT RT START BACK LS RS. The d-pad and left stick always steer.\n"
        "; rewind: held, goes back through the last minute of play.\n"
        "attack=X,RT\n"
        "veyralust=Y,LT\n"
        "star=\n"
        "pound=\n"
        "confirm=A\n"
        "pause=START\n"
        "back=B\n"
        "left_softkey=BACK\n"
        "quick_save=\n"
        "quick_load=\n"
        "next_slot=\n"
        "rewind=LS\n"
        "deadzone=40\n";
    EXPECT_EQ(formatSettings(defaults()), expected);
}

// The changed values differ from the defaults, so a field that is not written, or not read, comes
// back with its default and breaks the comparison.
TEST(SettingsFileTest, EveryFieldIsWrittenAndReadBack) {
    HostSettings changed = defaults();
    changed.width = 1120;
    changed.fps = 144;
    changed.fullscreen = true;
    changed.interpolation = false;
    changed.integerScale = true;
    changed.smooth = true;
    changed.volume = 30;
    changed.mute = true;
    changed.showFps = true;
    changed.pauseOnFocusLoss = false;
    changed.windowScale = 5;
    changed.jar = "/home/player/games/veyra plus.jar";
    // Mixes the three kinds of names: NUMPAD7, F12 (112 + 11 = 123) and a letter.
    changed.keyboard[6] = {vk::numpad0 + 7, 112 + 11, 'Z'};
    // An action without keys must be written as "jump=" and must clear the binding when read.
    // Leaving the line out would bring UP and W back from the defaults.
    changed.keyboard[0] = {};
    // Three buttons in one mask: LB, RB and LS.
    changed.gamepad[7] = 0x100 | 0x200 | 0x40;
    changed.resumeOnStart = false;
    changed.keyboard[quickSaveAction] = {vk::f1 + 8, 'N'};
    changed.keyboard[rewindAction] = {};
    changed.gamepad[quickLoadAction] = 0x200;
    changed.gamepad[rewindAction] = 0x80;
    changed.deadzone = 65;

    HostSettings reread = defaults();
    parseSettings(formatSettings(changed), reread);
    // The pad masks of the four directions are never written, so they keep their value.
    EXPECT_EQ(reread, changed);
}

// A settings text and lines expected once it has been parsed and formatted again. Going through
// the text checks reading and writing together.
struct FileCase {
    const char* name;
    const char* text;
    std::vector<const char*> writtenLines; // lines the settings then write, each whole
};

TEST(SettingsFileTest, TextInRecordTextOut) {
    // Bad input ends in a usable value and does not stop the parsing. A number is read from its
    // leading digits, so "75hz" is 75, while "fast" counts as 0 and is raised to 1. A number too
    // large for 32 bits ends at the upper edge. Unknown key names are dropped one by one, so F25
    // and F0 vanish and their neighbours stay. General entries are read in other sections too, but
    // not under [keyboard], where width=1000 leaves the starting 854.
    const FileCase cases[] = {
        FileCase{"WidthInRange", "width=1000", {"width=1000"}},
        FileCase{"WidthBelowRange", "width=700", {"width=800"}},
        FileCase{"WidthZeroIsClampedNotAuto", "width=0", {"width=800"}},
        FileCase{"WidthAboveRange", "width=99999999999", {"width=3200"}},
        FileCase{"WidthAutoAnyCase", "width=AuTo", {"width=auto"}},
        FileCase{"FpsFiftyIsNative", "fps=50", {"fps=native"}},
        FileCase{"FpsWordsAnyCase", "fps=Unlimited", {"fps=unlimited"}},
        FileCase{"FpsDisplay", "fps=DISPLAY", {"fps=display"}},
        FileCase{"FpsZeroIsClamped", "fps=0", {"fps=1"}},
        FileCase{"FpsNotANumber", "fps=fast", {"fps=1"}},
        FileCase{"FpsLeadingDigits", "fps=75hz", {"fps=75"}},
        FileCase{"BooleanWordReadsAsZero",
                 "interpolation=true\nfullscreen=2",
                 {"interpolation=0", "fullscreen=1"}},
        FileCase{"NoSectionSetsEverySection",
                 "volume=150\nwindow_scale=0\nmute=1\npause_on_focus_loss=0\nresume_on_start=0",
                 {"volume=100", "window_scale=1", "mute=1", "pause_on_focus_loss=0", "resume_on_start=0"}},
        FileCase{"GeneralKeysInAnyOtherSection",
                 "[audio]\nwidth=1120\n[whatever]\nsmooth=1",
                 {"width=1120", "smooth=1"}},
        FileCase{"SectionWithoutClosingBracket", "[keyboard\njump=Q", {"jump=Q"}},
        FileCase{"SectionNameTrimmed", "[  gamepad ]\ndeadzone=50", {"deadzone=50"}},
        FileCase{"CommentsBlanksAndCarriageReturns",
                 "  ; width=900\n# width=901\n\t width = 1000 \r\nwidth",
                 {"width=1000"}},
        FileCase{"LaterEntryWins", "width=1000\nwidth=abc", {"width=800"}},
        FileCase{"ValueMayHoldEquals", "jar=/a=b/c.jar", {"jar=/a=b/c.jar"}},
        FileCase{"KeyboardSectionInAnyCase", "[Keyboard]\njump=SPACE, space ,XYZ", {"jump=SPACE,SPACE"}},
        FileCase{"KeyboardKeysAreCaseSensitive", "[KEYBOARD]\nJump=Q", {"jump=UP,W"}},
        FileCase{"KeyboardEmptyValueUnbinds", "[keyboard]\njump=", {"jump="}},
        FileCase{"KeyboardOtherKeysIgnored", "[keyboard]\nwidth=1000\nsprint=Q", {"width=854"}},
        FileCase{"KeyNames",
                 "[keyboard]\nattack=F1,f24,F25,F0,NUMPAD5,numpad10,ctrl,,comma",
                 {"attack=F1,F24,NUMPAD5,CTRL,COMMA"}},
        FileCase{"GamepadValuesUpperCasedAndOrdered", "[gamepad]\nattack=rt, x", {"attack=X,RT"}},
        FileCase{"GamepadUnknownButtonsAddNothing", "[gamepad]\nback=B,Z,select", {"back=B"}},
        FileCase{"DeadzoneClampedLow", "[gamepad]\ndeadzone=2", {"deadzone=5"}},
        FileCase{"DeadzoneClampedHigh", "[gamepad]\ndeadzone=99", {"deadzone=95"}},
        FileCase{"DeadzoneOnlyInGamepad", "deadzone=60", {"deadzone=40"}},
        FileCase{"StateActionsReadLikeTheOthers",
                 "[keyboard]\nrewind=backspace, r\nquick_save=\n[gamepad]\nrewind=rs\nnext_slot=lb",
                 {"rewind=BACKSPACE,R", "quick_save=", "quick_load=F4", "rewind=RS", "next_slot=LB"}},
    };
    for (const FileCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A starting record that differs from the defaults, so entries that change nothing show.
        HostSettings settings = defaults();
        settings.width = 854;
        settings.fps = 30;
        parseSettings(entry.text, settings);
        // The added newline gives the first line a line break in front, so the search below can
        // treat it like the others.
        const std::string written = "\n" + formatSettings(settings);
        for (const char* line : entry.writtenLines) {
            // With a line break on both sides, only a whole line matches: "width=100" is not found
            // inside "width=1000".
            EXPECT_NE(written.find("\n" + std::string(line) + "\n"), std::string::npos)
                << "missing line: " << line;
        }
    }
}

// A file written before the state actions were bindable gives them their default keys and buttons.
TEST(SettingsFileTest, AFileWithoutTheStateActionsKeepsTheirDefaults) {
    HostSettings old = defaults();
    // R is also the default key of rewind. Reading a file does not take a key away from another
    // action, as capturing one does, so both must hold R afterwards.
    old.keyboard[0] = {'R'};
    std::string text = formatSettings(old);
    for (std::string_view name : {"quick_save=", "quick_load=", "next_slot=", "rewind="}) {
        std::size_t at;
        // The loop runs again for the same name because it appears under [keyboard] and under
        // [gamepad].
        while ((at = text.find("\n" + std::string(name))) != std::string::npos) {
            // Erases from the start of the line up to and including its line break. With at = 0 in
            // "\nrewind=R\n" the next break is at 9, so the 9 characters of "rewind=R\n" go and
            // the break before them stays for the next search.
            text.erase(at + 1, text.find('\n', at + 1) - at);
        }
    }
    // Makes sure the lines are really gone; otherwise the checks below would pass by reading them
    // back.
    ASSERT_EQ(text.find("\nrewind="), std::string::npos);
    HostSettings reread = defaults();
    parseSettings(text, reread);
    EXPECT_EQ(reread, old);
    EXPECT_EQ(reread.keyboard[rewindAction], std::vector<int32_t>{'R'});
    EXPECT_EQ(reread.gamepad[rewindAction], 0x40u);
}

// The entry replaces the whole mask of the direction with A, 0x1000. As directions are not written
// to the gamepad section, the change does not survive a save.
TEST(SettingsFileTest, GamepadEntriesForDirectionsAreReadButNeverWritten) {
    HostSettings settings = defaults();
    parseSettings("[gamepad]\njump=A", settings);
    EXPECT_EQ(settings.gamepad[0], 0x1000u);
    EXPECT_EQ(formatSettings(settings).find("jump=A"), std::string::npos);
}

TEST(SettingsFileTest, AJarPathSpanningLinesIsNotWritten) {
    // Written as it stands, the second line would become an entry of its own.
    HostSettings settings = defaults();
    settings.jar = "/tmp/x\nwidth=3200";
    const std::string text = formatSettings(settings);
    EXPECT_EQ(text.find("jar="), std::string::npos);
    HostSettings reread = defaults();
    parseSettings(text, reread);
    // Width 0 is auto, the default. A value of 3200 would mean that the second half of the path
    // was read as an entry.
    EXPECT_EQ(reread.width, 0);
}

// A missing file is reported by the return value and leaves the record untouched, so the caller
// can go on with what it has.
TEST(SettingsFileTest, LoadKeepsTheSettingsWhenTheFileIsMissing) {
    TempFolder folder;
    HostSettings settings = defaults();
    settings.volume = 55;
    EXPECT_FALSE(loadSettings(folder / "settings.ini", settings));
    EXPECT_EQ(settings.volume, 55);
}

TEST(SettingsFileTest, LoadAcceptsAnyContent) {
    TempFolder folder;
    // The explicit length is needed because the text starts with a zero byte, which would end an
    // ordinary C string at once. The volume line after the broken ones shows that parsing went on
    // to the end.
    writeFile(folder / "settings.ini", std::string("\0\xff[\n=\n[]]]\nvolume=7\n\0", 20));
    HostSettings settings = defaults();
    EXPECT_TRUE(loadSettings(folder / "settings.ini", settings));
    EXPECT_EQ(settings.volume, 7);
}

TEST(SettingsFileTest, SaveThenLoadRoundTrips) {
    TempFolder folder;
    HostSettings settings = defaults();
    settings.width = 1120;
    ASSERT_TRUE(saveSettings(folder / "settings.ini", settings));
    HostSettings loaded = defaults();
    ASSERT_TRUE(loadSettings(folder / "settings.ini", loaded));
    EXPECT_EQ(loaded, settings);
}

// The new text goes to a temporary file first and reaches the real path only when that has worked.
// Writing straight into the settings file could leave it cut short after a failure.
TEST(SettingsFileTest, AFailedSaveLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder / "settings.ini";
    writeFile(path, std::string_view("width=1000\n"));
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(saveSettings(path, defaults()));
    EXPECT_EQ(readFile(path), "width=1000\n");
}

// A settings path at a FIFO or a device (directly or through a link) is left as it is: the save
// fails, as any failed save does, and the log says why.
TEST(SettingsFileTest, ASettingsPathAtASpecialFileIsLeftAlone) {
    struct Lines final : j2me::LogSink {
        // The view is copied into a string, since the text behind it need not outlive the call.
        void logLine(std::string_view text) override { lines.emplace_back(text); }
        std::vector<std::string> lines;
    } log;
    j2me::setLogSink(&log);
    TempFolder folder;
    const std::string fifo = vpspecial::makeFifo(folder.path(), "fifo.ini");
    const std::string device = vpspecial::makeNullDevice(folder.path(), "device.ini");
    ASSERT_FALSE(fifo.empty());
    ASSERT_FALSE(device.empty());
    // Saving follows links, so the check has to look at what the link leads to, not at the link
    // itself.
    std::filesystem::create_symlink(device, folder / "linked.ini");
    EXPECT_FALSE(saveSettings(fifo, defaults()));
    EXPECT_FALSE(saveSettings(folder / "linked.ini", defaults()));
    // The sink is a local object reached through a global pointer, so it must be unset before the
    // test returns.
    j2me::setLogSink(nullptr);
    // The kinds are checked because replacing the path by a finished temporary file would turn a
    // pipe, device or link into a regular file.
    EXPECT_TRUE(vpspecial::isFifo(fifo));
    EXPECT_TRUE(vpspecial::isCharDevice(device));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "linked.ini"));
    // The message names the path the caller gave, here the link and not the device behind it, so
    // the player finds the path that was set.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "settings file " + fifo + " is a FIFO, not a regular file: left alone",
                             "settings file " + (folder / "linked.ini") +
                                 " is a character device, not a regular file: left alone"}));
}

// A settings file of 30 GB (sparse: it takes no disk space) is no settings file; reading it would
// take the machine's memory.
TEST(SettingsFileTest, AFileFarLargerThanAnySettingsIsNotRead) {
    TempFolder folder;
    const std::string path = folder / "settings.ini";
    writeFile(path, std::string_view("volume=7\n"));
    // The limit itself is still accepted. Growing the file fills it with zero bytes after the
    // volume line, and these must not disturb the entry before them.
    std::filesystem::resize_file(path, maxSettingsFileSize);
    HostSettings settings = defaults();
    EXPECT_TRUE(loadSettings(path, settings));
    EXPECT_EQ(settings.volume, 7);
    // The wide type is needed: 30 shifted left by 30 is 32212254720, which overflows a 32-bit int.
    std::filesystem::resize_file(path, std::uintmax_t{30} << 30);
    // The first load left volume at 7, so the record is reset before checking that a refused file
    // changes nothing.
    settings = defaults();
    EXPECT_FALSE(loadSettings(path, settings));
    EXPECT_EQ(settings, defaults());
}

// A pipe with no writer would block start-up for ever. Should loading wait after all, a writer
// opens the pipe after two seconds so the test ends (and fails).
TEST(SettingsFileTest, APipeIsNotWaitedOn) {
    TempFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread unblocker([&] {
        // Waits in steps of 10 ms, 200 at most, so that the thread also ends soon after a quick
        // success.
        for (int wait = 0; wait < 200 && !done; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (!done) {
            // With O_NONBLOCK the open fails at once while nobody reads the pipe, so this thread
            // cannot get stuck itself. If the load is waiting, the open succeeds, and the close
            // that follows gives the reader an end of file.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    HostSettings settings = defaults();
    // A failed EXPECT lets the test run on to the join. Leaving early would destroy a running
    // std::thread, which ends the whole program.
    EXPECT_FALSE(loadSettings(path, settings));
    // One second is well below the two before the writer steps in, so a load that had to be freed
    // cannot pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Must come before the join, because the second loop of the thread runs until this is set.
    done = true;
    unblocker.join();
}

// A player who keeps the file elsewhere and links it into place keeps the link.
TEST(SettingsFileTest, SavingThroughALinkWritesTheLinkedFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "dotfiles");
    const std::string target = folder / "dotfiles/veyra.ini";
    const std::string link = folder / "settings.ini";
    writeFile(target, std::string_view("width=1000\n"));
    std::filesystem::create_symlink(target, link);
    HostSettings settings = defaults();
    settings.volume = 30;
    ASSERT_TRUE(saveSettings(link, settings));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(target), formatSettings(settings));
}

struct KeyNameCase {
    const char* name;
    int32_t key;
};

// Case and surrounding spaces do not matter, and 0 means no such key. F keys count from 112, so
// F24 is 112 + 23 = 135 and F25 is refused; F alone is the letter. The whole name must match:
// "F1X" and "ESCAPE" give 0, although "F1" and "ESC" are known.
TEST(KeyNamesTest, NamesToKeys) {
    const KeyNameCase cases[] = {
        {"a", 'A'},       {" Z ", 'Z'},       {"0", '0'},       {"9", '9'},      {"F1", 112},
        {"f12", 123},     {"F24", 135},       {"F25", 0},       {"F0", 0},       {"F1X", 0},
        {"F", 'F'},       {"numpad0", 96},    {"NUMPAD9", 105}, {"NUMPAD10", 0}, {"NUMPADX", 0},
        {"left", 37},     {"ESC", 27},        {"BACKSPACE", 8}, {"LSHIFT", 160}, {"RCTRL", 163},
        {"PAGEDOWN", 34}, {"SEMICOLON", 186}, {"EQUALS", 187},  {"ESCAPE", 0},   {"", 0},
        {"AB", 0},        {"!", 0},
    };
    for (const KeyNameCase& entry : cases) {
        EXPECT_EQ(keyFromName(entry.name), entry.key) << entry.name;
    }
}

// Codes without a name give an empty string, including 0, negative numbers and the ones just past
// a range, such as 136 after F24 and 106 after NUMPAD9. Code 97 is 'a' as a character but NUMPAD1
// as a key.
TEST(KeyNamesTest, KeysToNames) {
    const std::pair<int32_t, const char*> cases[] =
        {
            {'A', "A"},      {'7', "7"},       {112, "F1"},      {135, "F24"}, {136, ""},
            {96, "NUMPAD0"}, {105, "NUMPAD9"}, {106, ""},        {17, "CTRL"}, {222, "QUOTE"},
            {0, ""},         {-5, ""},         {'a', "NUMPAD1"}, // lower-case codes are numpad keys
        };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(keyName(key), name) << key;
    }
}

// A key whose name led to another code would change its binding on the next save and load. Keys
// without a name are skipped, since a capture does not accept them either.
TEST(KeyNamesTest, EveryNamedKeyReadsBackAsItself) {
    for (int32_t key = 0; key < 256; ++key) {
        std::string name = keyName(key);
        if (!name.empty()) {
            EXPECT_EQ(keyFromName(name), key) << name;
        }
    }
}

} // namespace
} // namespace j2mehost
