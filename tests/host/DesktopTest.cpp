#include "host/Desktop.h"
#include "host/CommandLine.h"
#include "host/GameData.h"
#include "host/KeyNames.h"
#include "host/Shortcuts.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Sha256.h"
#include "runtime/lang/Log.h"
#include "tests/host/support/DesktopTestGame.h"
#include "tests/host/support/GameDataFixtures.h"
#include "tests/host/support/TestServices.h"
#include "tests/runtime/sys/SpecialFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

namespace j2mehost {
namespace {

namespace fs = std::filesystem;
using testing::HostRig;
using testing::readFile;
using testing::testGameRecord;
using testing::writeFile;

class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() {
        dataFolder = rig.folder / "data-folder";
        testing::makeDataFolder(dataFolder);
        rig.window.closeAtPump = 20;
    }
    // The next case starts its game as a fresh process would.
    ~DesktopTest() override {
        j2me::stopGame();
        testGameRecord() = {};
    }

    // Taken by value because the program name is inserted at the front; runDesktop gets the full
    // list, program name included, as in the tests that call it directly.
    int run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "veyraplus");
        return runDesktop(rig.host, arguments, game);
    }
    std::string savedSettingsPath() const { return rig.platform.defaultSaveFolderPath + "/settings.ini"; }
    std::string savedSettings() const { return readFile(savedSettingsPath()); }

    HostRig rig;
    // Also passed to the second start or second rig in tests that run the program twice.
    j2me::GameBinding game = testing::testGameBinding();
    std::string dataFolder;
};

// Help ends the run although valid data is given as well. The save folder named before it is still
// created, but no settings file is written and no window is made.
TEST_F(DesktopTest, HelpIsShownAndPrintedAndEndsTheRun) {
    const std::string saveDir = rig.folder / "chosen";
    rig.dialogs.answers = {MessageAnswer::Ok};
    EXPECT_EQ(run({"--save-dir", saveDir, "--help", "--data", dataFolder}), 0);
    const std::string help = helpText(rig.platform.settingsHomeHint());
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].text, help);
    EXPECT_EQ(rig.dialogs.asked[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(rig.dialogs.asked[0].icon, MessageIcon::None);
    // The printed copy carries one newline more than the text in the dialog.
    EXPECT_EQ(rig.platform.standardText, help + "\n");
    EXPECT_TRUE(fs::is_directory(saveDir));
    EXPECT_FALSE(fs::exists(saveDir + "/settings.ini"));
    EXPECT_EQ(rig.window.creates, 0);
}

// Covers a plain first start, from the data folder through the loop to the release of window,
// sound and timer.
TEST_F(DesktopTest, ADataFolderReachesTheMainLoopAndShutsDownInOrder) {
    EXPECT_EQ(run({"--data", dataFolder}), 0);
    EXPECT_EQ(j2me::dataDir(), dataFolder);
    EXPECT_EQ(rig.window.creates, 1);
    EXPECT_EQ(rig.window.shows, 1);
    // Pumps are counted from 0, so closing at pump 20 makes 21 of them. The closing round ends
    // before input is polled, which leaves 20 polls below.
    EXPECT_EQ(rig.window.pumps, 21);
    EXPECT_GT(rig.window.presents, 0);
    EXPECT_GT(testGameRecord().frames, 0);
    // One game frame belongs to one host tick, so the two counters have to agree at the end.
    EXPECT_EQ(rig.host.tickCounter, testGameRecord().frames);
    EXPECT_EQ(rig.input.polls, 20);
    EXPECT_EQ(rig.input.gamepadOpened, 1);
    EXPECT_EQ(rig.overlay.helps, 1); // first start: no settings file yet
    EXPECT_TRUE(testGameRecord().destroyed);
    EXPECT_EQ(rig.sound.shutDowns, 1);
    EXPECT_EQ(rig.window.destroys, 1);
    EXPECT_FALSE(rig.platform.fineTimerHeld);
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_EQ(savedSettings(), formatSettings(rig.host.settings));
}

// ---- The moment of the last quit ----

class ResumeTest : public DesktopTest {
protected:
    ResumeTest() { fs::create_directories(rig.platform.defaultSaveFolderPath); }

    // Another start of the program on the same save folder, as a fresh process would make it; what
    // its loop starts with in `ticksAtLoopStart` and `momentAtLoopStart`.
    int runAgain(std::deque<MessageAnswer> answers, std::vector<std::string> arguments = {}) {
        j2me::stopGame();
        HostRig next;
        next.platform.defaultSaveFolderPath = rig.platform.defaultSaveFolderPath;
        next.dialogs.answers = std::move(answers);
        next.window.closeAtPump = 20;
        next.window.createSucceeds = !windowFails;
        next.window.script = {[&](WindowEvents&) {
            ticksAtLoopStart = next.host.tickCounter;
            momentAtLoopStart = fs::exists(resume);
        }};
        arguments.insert(arguments.begin(), {"veyraplus", "--data", dataFolder});
        const int status = runDesktop(next.host, arguments, game);
        asked = next.dialogs.asked;
        ticksAtQuit = next.host.tickCounter;
        return status;
    }
    // A first run that quits after a few ticks and keeps its moment.
    void quitOnce() {
        ASSERT_EQ(run({"--data", dataFolder}), 0);
        ticksAtQuit = rig.host.tickCounter;
        ASSERT_GT(ticksAtQuit, 0);
        ASSERT_TRUE(fs::exists(resume));
    }

    const std::string resume = rig.platform.defaultSaveFolderPath + "/" + resumeFileName;
    bool windowFails = false;
    int64_t ticksAtLoopStart = -1;
    bool momentAtLoopStart = false;
    int64_t ticksAtQuit = -1;
    std::vector<testing::AskedMessage> asked;
};

TEST_F(ResumeTest, TheNextStartOffersTheMomentOfTheQuitAndGoesOnFromIt) {
    quitOnce();
    const int64_t firstQuit = ticksAtQuit;
    EXPECT_EQ(runAgain({MessageAnswer::Yes}), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, resumeQuestion);
    EXPECT_EQ(asked[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ticksAtLoopStart, firstQuit); // on from the very tick of the quit
    EXPECT_TRUE(momentAtLoopStart);         // until this run's quit replaces it
    EXPECT_GT(ticksAtQuit, firstQuit);
    EXPECT_TRUE(fs::exists(resume)); // this run's quit, for the start after
}

// A quit while the game stands inside a sleep, where it cannot be saved, plays on to the end of
// the pass and keeps that moment.
TEST_F(ResumeTest, AQuitInsideASleepKeepsTheMomentAtTheEndOfThePass) {
    int64_t ticksAtQuitRequest = -1;
    rig.window.closeAtPump = -1;
    rig.window.script.resize(100);
    rig.window.script[10] = [](WindowEvents&) {
        testGameRecord().framesEndingInASleep = 3;
    };
    for (std::size_t pump = 11; pump < rig.window.script.size(); ++pump) {
        rig.window.script[pump] = [&](WindowEvents& events) {
            if (ticksAtQuitRequest < 0 && !j2me::checkSnapshotPossible().ok()) {
                ticksAtQuitRequest = rig.host.tickCounter;
                events.closeRequested();
            }
        };
    }
    ASSERT_EQ(run({"--data", dataFolder}), 0);
    ASSERT_GT(ticksAtQuitRequest, 0);
    EXPECT_GT(rig.host.tickCounter, ticksAtQuitRequest);
    EXPECT_LE(rig.host.tickCounter, ticksAtQuitRequest + 3);
    EXPECT_EQ(runAgain({MessageAnswer::Yes}), 0);
    EXPECT_EQ(ticksAtLoopStart, rig.host.tickCounter);
}

// A box over the game's window would take its focus, and the game pauses itself when it loses it:
// the question comes before the window opens.
TEST_F(ResumeTest, TheQuestionComesBeforeTheGamesWindow) {
    quitOnce();
    windowFails = true;
    EXPECT_EQ(runAgain({MessageAnswer::Yes}), exitNoDataOrWindow);
    EXPECT_EQ(asked.size(), 1u);
}

// Declined, the moment goes at once: a run that ends without reaching its quit (killed, or
// stopped by a crash) must not bring it back at the start after.
TEST_F(ResumeTest, ADeclinedMomentIsRemovedAndTheGameStartsAsUsual) {
    quitOnce();
    EXPECT_EQ(runAgain({MessageAnswer::No}), 0);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(ticksAtLoopStart, 0);
    EXPECT_FALSE(momentAtLoopStart);
}

// A moment that cannot be used is named in a box, removed, and the game starts as usual.
TEST_F(ResumeTest, AnUnusableMomentIsToldAndRemoved) {
    quitOnce();
    const std::string good = readFile(resume);
    std::string flipped = good;
    flipped[flipped.size() - 7] ^= 0x20;
    const std::string otherData = rig.folder / "other-data";
    testing::makeDataFolder(otherData);
    writeFile(otherData + "/extra.txt", std::string_view("more"));
    struct Case {
        std::string bytes;
        std::vector<std::string> extraArguments;
        std::string reason;
    };
    const Case cases[] = {
        {"not a state", {}, "This is not a state file."},
        {good.substr(0, 40), {}, "This state file is cut short."},
        {flipped, {}, "This state file is damaged: its checksum does not match."},
        {good, {"--data", otherData}, "This state belongs to other game data."},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.reason);
        writeFile(resume, entry.bytes);
        EXPECT_EQ(runAgain({MessageAnswer::Ok}, entry.extraArguments), 0);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "The moment you quit at last time cannot be used:\n" + entry.reason +
                                     "\n\nThe game starts as usual.");
        EXPECT_EQ(asked[0].icon, MessageIcon::Warning);
        EXPECT_EQ(ticksAtLoopStart, 0);
        EXPECT_FALSE(momentAtLoopStart);
        EXPECT_GT(ticksAtQuit, 0);
        // This run's own quit is kept in its place.
        EXPECT_NE(readFile(resume), entry.bytes);
        EXPECT_EQ(runAgain({MessageAnswer::No}), 0);
    }
}

// With resume on start off, nothing is offered, and the quit leaves no moment behind: an older one
// would come back when the setting is turned on again. Neither does a game that ended itself.
TEST_F(ResumeTest, NoMomentIsLeftWhenResumeIsOffOrTheGameEndedItself) {
    quitOnce();
    writeFile(savedSettingsPath(), std::string_view("[game]\nresume_on_start=0\n"));
    EXPECT_EQ(runAgain({}), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ticksAtLoopStart, 0);
    EXPECT_FALSE(fs::exists(resume));

    writeFile(savedSettingsPath(), std::string_view("[game]\nresume_on_start=1\n"));
    EXPECT_EQ(runAgain({}), 0);
    ASSERT_TRUE(fs::exists(resume));
    testGameRecord().framesBeforeExit = testGameRecord().frames + 5;
    EXPECT_EQ(runAgain({MessageAnswer::Yes}), 0);
    EXPECT_TRUE(j2me::gameFinished());
    EXPECT_FALSE(fs::exists(resume));
}

// ---- Quick save inside one of the game's sleeps ----

// From pump 10 on the game stands inside a sleep at `sleepTicks` tick boundaries in a row (one tick
// runs a pass of the loop here); at the first of them the player presses quick save, and `later`
// runs at every pump after it. Each pump from the press on is seen after what it did.
class WaitingSaveTest : public DesktopTest {
protected:
    struct Seen {
        int64_t tick;
        bool saveable;
        std::size_t toasts;
    };

    void pressSaveInsideASleep(int32_t sleepTicks, std::function<void(std::size_t pump)> later = {}) {
        constexpr std::size_t pumps = 150;
        rig.window.closeAtPump = pumps;
        rig.window.script.resize(pumps);
        rig.window.script[10] = [sleepTicks](WindowEvents&) {
            testGameRecord().framesEndingInASleep = sleepTicks;
        };
        for (std::size_t pump = 11; pump < pumps; ++pump) {
            rig.window.script[pump] = [this, pump, later](WindowEvents&) {
                if (pressTick < 0) {
                    pressTick = rig.host.tickCounter;
                    pressedInsideASleep = !j2me::checkSnapshotPossible().ok();
                    rig.host.runStateAction(quickSaveAction);
                } else if (later) {
                    later(pump);
                }
                seen.push_back(
                    {rig.host.tickCounter, j2me::checkSnapshotPossible().ok(), rig.overlay.toasts.size()});
            };
        }
    }
    // The first tick boundary after the press where the game could be saved.
    const Seen& firstSaveableAfterThePress() const {
        const auto found =
            std::find_if(seen.begin() + 1, seen.end(), [](const Seen& at) { return at.saveable; });
        EXPECT_NE(found, seen.end());
        return found == seen.end() ? seen.back() : *found;
    }
    std::string slotFile(int32_t slot) const { return stateSlotPath(rig.host, slot); }

    int64_t pressTick = -1;
    bool pressedInsideASleep = false;
    std::vector<Seen> seen;
};

// The save waits without a word and is made at the first tick that ends the pass; it names the
// tick before it, so that a load goes on with the tick of that moment.
TEST_F(WaitingSaveTest, AQuickSaveInsideASleepIsMadeAtTheEndOfThePass) {
    std::size_t seenAtLoad = 0;
    int64_t ticksAfterLoad = -1;
    pressSaveInsideASleep(2, [&](std::size_t pump) {
        if (pump == 40) {
            rig.host.runStateAction(quickLoadAction);
            seenAtLoad = seen.size();
            ticksAfterLoad = rig.host.tickCounter;
        }
    });
    ASSERT_EQ(run({"--data", dataFolder}), 0);
    ASSERT_TRUE(pressedInsideASleep);
    const Seen& saved = firstSaveableAfterThePress();
    EXPECT_EQ(saved.tick, pressTick + 2);
    ASSERT_GT(seenAtLoad, 0u);
    for (std::size_t at = 0; at < seenAtLoad; ++at) {
        EXPECT_EQ(seen[at].toasts, seen[at].tick < saved.tick ? 0u : 1u) << seen[at].tick;
    }
    const j2me::sys::Result<j2me::SavedMoment> moment =
        j2me::peekGameState(slotFile(0), rig.host.gameDataName);
    ASSERT_TRUE(moment.ok()) << moment.errorText();
    EXPECT_EQ(moment->tick, saved.tick - 1);
    EXPECT_EQ(ticksAfterLoad, saved.tick);
    ASSERT_EQ(rig.overlay.toasts.size(), 2u);
    const std::string loaded = rig.overlay.toasts[1];
    ASSERT_TRUE(loaded.starts_with("Slot 1 loaded (saved ")) << loaded;
    // Both name the time the file holds.
    EXPECT_EQ(rig.overlay.toasts[0], "Slot 1 saved (" + loaded.substr(loaded.find("saved ") + 6));
}

// A game that stays inside its sleeps is given as many ticks as a quit gives it, then the refusal
// is shown; the end of the pass after that saves nothing.
TEST_F(WaitingSaveTest, ASaveThatWaitsLongerThanTheBoundIsRefused) {
    pressSaveInsideASleep(maxTicksToReachASaveableMoment + 10);
    ASSERT_EQ(run({"--data", dataFolder}), 0);
    ASSERT_TRUE(pressedInsideASleep);
    ASSERT_TRUE(seen.back().saveable);
    for (const Seen& at : seen) {
        EXPECT_EQ(at.toasts, at.tick < pressTick + maxTicksToReachASaveableMoment ? 0u : 1u) << at.tick;
    }
    EXPECT_EQ(rig.overlay.toasts,
              std::vector<std::string>{"Slot 1: The game cannot be saved now: the game is "
                                       "between two passes of its main loop."});
    EXPECT_FALSE(fs::exists(slotFile(0)));
}

// The save goes to the slot it was asked for, whatever slot is chosen while it waits.
TEST_F(WaitingSaveTest, AChangeOfSlotLeavesTheWaitingSaveAimedAtItsOwn) {
    pressSaveInsideASleep(3, [&](std::size_t pump) {
        if (pump == 12) {
            rig.host.runStateAction(nextSlotAction);
        }
    });
    ASSERT_EQ(run({"--data", dataFolder}), 0);
    ASSERT_TRUE(pressedInsideASleep);
    const Seen& saved = firstSaveableAfterThePress();
    ASSERT_EQ(rig.overlay.toasts.size(), 2u);
    EXPECT_EQ(rig.overlay.toasts[0], "Slot 2: empty");
    EXPECT_TRUE(rig.overlay.toasts[1].starts_with("Slot 1 saved (")) << rig.overlay.toasts[1];
    EXPECT_EQ(rig.host.stateSlot, 1);
    EXPECT_FALSE(fs::exists(slotFile(1)));
    const j2me::sys::Result<j2me::SavedMoment> moment =
        j2me::peekGameState(slotFile(0), rig.host.gameDataName);
    ASSERT_TRUE(moment.ok()) << moment.errorText();
    EXPECT_EQ(moment->tick, saved.tick - 1);
}

// A load while a save waits puts another moment in place of the one the save was for: the save
// is dropped and the slot keeps what was loaded.
TEST_F(WaitingSaveTest, AQuickLoadWhileASaveWaitsDropsTheSave) {
    std::string before;
    pressSaveInsideASleep(3, [&](std::size_t pump) {
        if (pump == 12) {
            rig.host.runStateAction(quickLoadAction);
        }
    });
    rig.window.script[5] = [&](WindowEvents&) {
        rig.host.runStateAction(quickSaveAction);
        before = readFile(slotFile(0));
    };
    ASSERT_EQ(run({"--data", dataFolder}), 0);
    ASSERT_TRUE(pressedInsideASleep);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(rig.overlay.toasts.size(), 2u);
    EXPECT_TRUE(rig.overlay.toasts[0].starts_with("Slot 1 saved (")) << rig.overlay.toasts[0];
    EXPECT_TRUE(rig.overlay.toasts[1].starts_with("Slot 1 loaded (saved ")) << rig.overlay.toasts[1];
    EXPECT_EQ(readFile(slotFile(0)), before);
    EXPECT_FALSE(rig.host.waitingSave.waiting);
}

// Rewinding goes through tick boundaries too: the first step back that lands where the game can
// be saved makes the save, of the moment it shows.
TEST_F(WaitingSaveTest, ASaveWaitingWhileThePlayerRewindsIsMadeAtTheFirstSaveableStep) {
    pressSaveInsideASleep(6, [&](std::size_t pump) {
        if (pump == 12 || pump == 20) {
            rig.host.holdRewind(pump == 12);
        }
    });
    ASSERT_EQ(run({"--data", dataFolder}), 0);
    ASSERT_TRUE(pressedInsideASleep);
    const Seen& saved = firstSaveableAfterThePress();
    ASSERT_LT(saved.tick, pressTick); // reached going back
    for (const Seen& at : seen) {
        EXPECT_EQ(at.toasts, &at < &saved ? 0u : 1u) << at.tick;
    }
    const j2me::sys::Result<j2me::SavedMoment> moment =
        j2me::peekGameState(slotFile(0), rig.host.gameDataName);
    ASSERT_TRUE(moment.ok()) << moment.errorText();
    EXPECT_EQ(moment->tick, saved.tick - 1);
}

// A quit right after the press still makes the save on its way to the moment it keeps, also when
// it keeps none (resume on start on and off).
class QuitWhileASaveWaitsTest : public WaitingSaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitWhileASaveWaitsTest, StillMakesTheSave) {
    const bool resumeOnStart = GetParam();
    fs::create_directories(rig.platform.defaultSaveFolderPath);
    writeFile(savedSettingsPath(),
              std::string("[game]\nresume_on_start=") + (resumeOnStart ? "1" : "0") + "\n");
    pressSaveInsideASleep(3);
    rig.window.closeAtPump = 11; // the pump of the press
    ASSERT_EQ(run({"--data", dataFolder}), 0);
    ASSERT_TRUE(pressedInsideASleep);
    const j2me::sys::Result<j2me::SavedMoment> moment =
        j2me::peekGameState(slotFile(0), rig.host.gameDataName);
    ASSERT_TRUE(moment.ok()) << moment.errorText();
    EXPECT_EQ(moment->tick, pressTick + 2);
    EXPECT_EQ(fs::exists(rig.platform.defaultSaveFolderPath + "/" + resumeFileName), resumeOnStart);
}

INSTANTIATE_TEST_SUITE_P(ResumeOnStart, QuitWhileASaveWaitsTest, ::testing::Bool());

// A refusal no tick can lift is shown at the press, as it always was.
TEST_F(DesktopTest, AQuickSaveThatCannotWaitItOutIsRefusedAtOnce) {
    struct Case {
        std::string reason;
        std::function<void(j2me::GameBinding&)> setUp;
        bool pressAfterTheRun;
    };
    const Case cases[] = {
        {"the game has ended", [](j2me::GameBinding&) { testGameRecord().framesBeforeExit = 5; }, true},
        {"this game cannot be saved", [](j2me::GameBinding& binding) { binding.resumeRunnable = nullptr; },
         false},
        // Inside a sleep too: the thread is what stands in the way.
        {"the game runs threads of its own",
         [](j2me::GameBinding&) {
             testGameRecord().framesEndingInASleep = 20;
             testGameRecord().helperThreadTicks = 100;
         },
         false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.reason);
        j2me::stopGame();
        testGameRecord() = {};
        HostRig each;
        j2me::GameBinding binding = testing::testGameBinding();
        entry.setUp(binding);
        std::vector<std::string> toastsAtPress;
        const auto press = [&] {
            each.host.runStateAction(quickSaveAction);
            toastsAtPress = each.overlay.toasts;
        };
        each.window.closeAtPump = entry.pressAfterTheRun ? -1 : 12;
        each.window.script.resize(12);
        if (!entry.pressAfterTheRun) {
            each.window.script[11] = [&](WindowEvents&) {
                press();
            };
        }
        ASSERT_EQ(runDesktop(each.host, {"veyraplus", "--data", dataFolder}, binding), 0);
        if (entry.pressAfterTheRun) {
            press();
        }
        EXPECT_EQ(toastsAtPress,
                  std::vector<std::string>{"Slot 1: The game cannot be saved now: " + entry.reason + "."});
        EXPECT_EQ(each.overlay.toasts, toastsAtPress);
        EXPECT_FALSE(each.host.waitingSave.waiting);
    }
}

// No --width is given, so the 1280 by 720 client area decides. The result, 852, has to reach the
// host, the port settings and the picture alike, even though the window closes at its first pump.
TEST_F(DesktopTest, TheWindowShapeSetsTheLogicalWidthAndTheMenusOption) {
    rig.window.client = {1280, 720};
    rig.window.closeAtPump = 0;
    EXPECT_EQ(run({"--data", dataFolder, "--original-menus", "--fullscreen"}), 0);
    EXPECT_EQ(rig.host.logicalWidth, 852);
    EXPECT_EQ(j2me::portSettings().width, 852);
    EXPECT_FALSE(j2me::portSettings().portMenus);
    EXPECT_TRUE(j2me::portSettings().interpolation);
    EXPECT_EQ(j2me::currentPicture().width, 852);
    EXPECT_EQ(rig.window.fullscreenCalls, std::vector<bool>{true});
}

TEST_F(DesktopTest, AJarAcceptedOnceIsFoundWithoutQuestionsAtTheNextStart) {
    const std::string jar = rig.folder / "my copy.jar";
    writeFile(jar, testing::storedZip(testing::gameJarContent()));
    rig.dialogs.answers = {MessageAnswer::Yes};
    EXPECT_EQ(run({"--jar", jar}), 0);
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_NE(savedSettings().find("\njar=" + jar + "\n"), std::string::npos);
    EXPECT_EQ(rig.overlay.helps, 1);
    fs::remove(rig.platform.defaultSaveFolderPath + "/" + resumeFileName); // no question about it

    // The next start, with nothing on the command line; exit code 0 says it found the JAR.
    Host next(rig.platform, rig.dialogs);
    testing::ScriptedWindow window;
    window.closeAtPump = 1;
    testing::RecordingOverlay overlay;
    next.attach(window, rig.input, overlay, rig.sound);
    EXPECT_EQ(runDesktop(next, {"veyraplus"}, game), 0);
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(next.settings.jar, jar);
    EXPECT_EQ(overlay.helps, 0);
}

// The question comes before the window and before the first save, so cancelling leaves neither
// behind.
TEST_F(DesktopTest, NoDataAndACancelledQuestionExitWithOne) {
    rig.dialogs.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.window.creates, 0);
    EXPECT_FALSE(fs::exists(savedSettingsPath()));
}

// The first settings save comes before the window is created, which is why the file exists
// although the run fails. The failure opens no dialog.
TEST_F(DesktopTest, AWindowThatCannotBeMadeExitsWithOneAfterTheFirstRunSave) {
    rig.window.createSucceeds = false;
    EXPECT_EQ(run({"--data", dataFolder}), 1);
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_EQ(testGameRecord().frames, 0);
    EXPECT_TRUE(fs::exists(savedSettingsPath()));
}

// The file starts with fullscreen=1, width=854 and smooth=1. The command line replaces the first
// two, while smooth is not mentioned there and has to survive the rewrite.
TEST_F(DesktopTest, CommandLineOverridesEndUpInTheSettingsFile) {
    fs::create_directories(rig.platform.defaultSaveFolderPath);
    writeFile(savedSettingsPath(), std::string_view("[display]\nfullscreen=1\nwidth=854\nsmooth=1\n"));
    EXPECT_EQ(run({"--data", dataFolder, "--width", "1120", "--fps", "144", "--windowed", "--scale", "3",
                   "--no-focus-pause"}),
              0);
    const std::string text = savedSettings();
    for (const char* line : {"\nwidth=1120\n", "\nfps=144\n", "\nfullscreen=0\n", "\nwindow_scale=3\n",
                             "\nsmooth=1\n", "\npause_on_focus_loss=0\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(rig.overlay.helps, 0);
    // --windowed wins over the stored fullscreen=1 before the window is touched, so there is no
    // switch to fullscreen and back.
    EXPECT_TRUE(rig.window.fullscreenCalls.empty());
}

// Both files exist in the first run, and the one named by --config wins with volume 22. The second
// rig borrows the first one's program folder, so it finds the file there with volume 11.
TEST_F(DesktopTest, TheSettingsFileIsChosenByConfigThenBesideTheProgramThenInTheSaveFolder) {
    const std::string beside = rig.platform.programFolderPath + "/settings.ini";
    const std::string config = rig.folder / "config.ini";
    writeFile(beside, std::string_view("volume=11\n"));
    writeFile(config, std::string_view("volume=22\n"));

    rig.window.closeAtPump = 0;
    EXPECT_EQ(run({"--data", dataFolder, "--config", config}), 0);
    EXPECT_EQ(rig.host.settingsPath, config);
    EXPECT_EQ(rig.host.settings.volume, 22);

    HostRig second;
    second.window.closeAtPump = 0;
    second.platform.programFolderPath = rig.platform.programFolderPath;
    EXPECT_EQ(runDesktop(second.host, {"veyraplus", "--data", dataFolder, "--config", ""}, game), 0);
    EXPECT_EQ(second.host.settingsPath, beside);
    EXPECT_EQ(second.host.settings.volume, 11);
}

TEST_F(DesktopTest, ADamagedSettingsFileDoesNotStopTheProgram) {
    fs::create_directories(rig.platform.defaultSaveFolderPath);
    // The length is passed because the text begins with a zero byte; without it the string would
    // end there and the file would hold nothing.
    writeFile(savedSettingsPath(), std::string("\0\xff\xfe[[[=\n===\nwidth=\xff\n", 18));
    EXPECT_EQ(run({"--data", dataFolder}), 0);
    EXPECT_GT(testGameRecord().frames, 0);
}

// Entries are groups of tick, action and key code. The script shows that x releases a key like a
// minus, that the entry for tick -1 is not delivered, and that the release at tick 3 comes after
// the tick 2 entries although it is written before them. Entries of one tick keep their written
// order: 50 goes down, then up.
TEST_F(DesktopTest, AutoplayEntriesReachTheGameBeforeTheirTick) {
    writeFile(rig.folder / "script.txt", std::string_view("0 + -5 3 x -5 -1 + 49 2 + 50 2 - 50"));
    rig.window.closeAtPump = 400;
    EXPECT_EQ(run({"--data", dataFolder, "--autoplay", rig.folder / "script.txt"}), 0);
    // Frames count from 0, so the release at tick 3 needs at least four of them.
    ASSERT_GE(testGameRecord().frames, 4);
    using Key = testing::ReceivedKey;
    const std::vector<std::tuple<int64_t, bool, int32_t>> expected = {
        {0, true, -5}, {2, true, 50}, {2, false, 50}, {3, false, -5}};
    std::vector<std::tuple<int64_t, bool, int32_t>> received;
    for (const Key& key : testGameRecord().keys) {
        received.emplace_back(key.frame, key.press, key.code);
    }
    EXPECT_EQ(received, expected);
}

// Both paths fail to open, yet the game runs and the exit code stays 0.
TEST_F(DesktopTest, AnUnreadableAutoplayScriptOrLogPathDoesNotStopTheProgram) {
    EXPECT_EQ(run({"--data", dataFolder, "--autoplay", rig.folder / "missing.txt", "--log",
                   rig.folder / "no-such-folder/log.txt"}),
              0);
    EXPECT_GT(testGameRecord().frames, 0);
}

// Lines still pending in the sound service are added after the runtime's own. They go to the file
// but not to the debug text, where the runtime line also carries a prefix that the file lacks.
TEST_F(DesktopTest, TheLogFileHoldsTheRuntimeLinesAndThenTheMusicLines) {
    rig.window.script = {[](WindowEvents&) {
        j2me::logLine("startApp: something");
    }};
    rig.sound.pendingLines = {"midi: one", "midi: two"};
    const std::string log = rig.folder / "log.txt";
    EXPECT_EQ(run({"--data", dataFolder, "--log", log}), 0);
    EXPECT_EQ(readFile(log), "startApp: something\nmidi: one\nmidi: two\n");
    EXPECT_EQ(rig.platform.debugText, "[j2me] startApp: something\n");
}

// The quit request arrives while the window is being shown, before the first pump. No frame runs,
// but the game is still destroyed, the window released and the settings saved.
TEST_F(DesktopTest, ClosingDuringStartUpSkipsTheLoopButShutsDownNormally) {
    rig.window.onShow = [&] {
        rig.host.quitRequested = true;
    };
    EXPECT_EQ(run({"--data", dataFolder}), 0);
    EXPECT_EQ(rig.window.pumps, 0);
    EXPECT_EQ(testGameRecord().frames, 0);
    EXPECT_TRUE(testGameRecord().destroyed);
    EXPECT_EQ(rig.window.destroys, 1);
    EXPECT_TRUE(fs::exists(savedSettingsPath()));
}

TEST_F(DesktopTest, TheLoopEndsWhenTheGameEnds) {
    testGameRecord().framesBeforeExit = 5;
    // No close is scheduled, so the loop can end only through the game.
    rig.window.closeAtPump = -1;
    EXPECT_EQ(run({"--data", dataFolder}), 0);
    EXPECT_EQ(testGameRecord().frames, 5);
    EXPECT_TRUE(j2me::gameFinished());
    EXPECT_FALSE(testGameRecord().destroyed); // a finished game is not destroyed again
    EXPECT_EQ(rig.window.destroys, 1);
}

// Without --log, the death itself causes a log to be written into the save folder. The window is
// destroyed as in a normal end, and the dialog shows the part of the log line after its prefix.
TEST_F(DesktopTest, AGameKilledByAnUncaughtExceptionIsReportedWithItsLogAndExitsWithThree) {
    testGameRecord().framesBeforeExit = 5;
    testGameRecord().dieAtExit = true;
    rig.dialogs.answers = {MessageAnswer::Ok};
    rig.window.closeAtPump = -1;
    EXPECT_EQ(run({"--data", dataFolder}), exitGameDied);
    EXPECT_EQ(testGameRecord().frames, 5);
    EXPECT_EQ(rig.window.destroys, 1);
    const std::string log = rig.platform.defaultSaveFolderPath + "/" + deathLogFileName;
    EXPECT_NE(readFile(log).find("game thread ended: java.lang.NullPointerException\n"), std::string::npos);
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_EQ(rig.dialogs.asked[0].text, "The game stopped because of an error it did not handle:\n"
                                         "java.lang.NullPointerException\n\nThe log is in:\n" +
                                             log);
    EXPECT_EQ(rig.dialogs.asked[0].icon, MessageIcon::Error);
    EXPECT_EQ(rig.dialogs.asked[0].buttons, MessageButtons::Ok);
}

// With --log, the dialog names that file and no second log appears in the save folder.
TEST_F(DesktopTest, AGameDeathNamesTheLogGivenOnTheCommandLine) {
    testGameRecord().framesBeforeExit = 2;
    testGameRecord().dieAtExit = true;
    rig.dialogs.answers = {MessageAnswer::Ok};
    const std::string given = rig.folder / "given.log";
    EXPECT_EQ(run({"--data", dataFolder, "--log", given}), exitGameDied);
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_TRUE(rig.dialogs.asked[0].text.ends_with("\n\nThe log is in:\n" + given))
        << rig.dialogs.asked[0].text;
    EXPECT_TRUE(fs::exists(given));
    EXPECT_FALSE(fs::exists(rig.platform.defaultSaveFolderPath + "/" + deathLogFileName));
}

// The report still appears and the exit code is still the one for a dead game; a sentence takes
// the place of the path.
TEST_F(DesktopTest, AGameDeathWhoseLogCannotBeWrittenSaysSo) {
    testGameRecord().framesBeforeExit = 2;
    testGameRecord().dieAtExit = true;
    rig.dialogs.answers = {MessageAnswer::Ok};
    EXPECT_EQ(run({"--data", dataFolder, "--log", rig.folder / "no-such-folder/x.log"}), exitGameDied);
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    EXPECT_TRUE(rig.dialogs.asked[0].text.ends_with(
        "java.lang.NullPointerException\n\nNo log file could be written."))
        << rig.dialogs.asked[0].text;
}

// Focus is lost at pump 100, the frame count is noted at pump 101, and the loop runs on to pump
// 199. An unchanged count at the end shows that no tick ran in between.
TEST_F(DesktopTest, LosingTheFocusStopsTheTicks) {
    int64_t framesWhenPaused = -1;
    rig.window.script.resize(200);
    rig.window.script[100] = [](WindowEvents& events) {
        events.activationChanged(false, false);
    };
    rig.window.script[101] = [&](WindowEvents&) {
        framesWhenPaused = testGameRecord().frames;
    };
    rig.window.closeAtPump = 199;
    EXPECT_EQ(run({"--data", dataFolder}), 0);
    // Fails if the noting step did not run, since the start value is -1, and also if no frame came
    // before the pause, which would make the next check meaningless.
    EXPECT_GT(framesWhenPaused, 0);
    EXPECT_EQ(testGameRecord().frames, framesWhenPaused);
    EXPECT_EQ(testGameRecord().hidden, 1);
}

TEST(HostLogTest, KeepsTheFirst2000LinesButTracesEveryOne) {
    testing::TempFolder folder;
    testing::TestPlatform platform(folder.path());
    HostLog log(platform);
    for (int i = 0; i < 2005; ++i) {
        log.logLine("line " + std::to_string(i));
    }
    ASSERT_EQ(log.lines().size(), 2000u);
    EXPECT_EQ(log.lines().back(), "line 1999");
    EXPECT_NE(platform.debugText.find("[j2me] line 2004\n"), std::string::npos);
    log.appendWithoutLimit({"music"});
    EXPECT_EQ(log.lines().size(), 2001u);
    ASSERT_TRUE(log.writeTo(folder / "log.txt"));
    const std::string text = readFile(folder / "log.txt");
    EXPECT_TRUE(text.starts_with("line 0\nline 1\n"));
    EXPECT_TRUE(text.ends_with("line 1999\nmusic\n"));
}

// --log at a FIFO or a device takes the lines as a stream; the special file stays where it is
// (as root, --log /dev/null once replaced the device with a regular file).
TEST(HostLogTest, ALogAtAFifoOrADeviceIsWrittenAsAStream) {
    testing::TempFolder folder;
    testing::TestPlatform platform(folder.path());
    HostLog log(platform);
    log.logLine("first");
    log.logLine("second");
    const std::string fifo = vpspecial::makeFifo(folder.path(), "log.fifo");
    const std::string device = vpspecial::makeNullDevice(folder.path(), "null");
    ASSERT_FALSE(fifo.empty());
    ASSERT_FALSE(device.empty());
    {
        vpspecial::FifoReader reader(fifo);
        ASSERT_TRUE(reader.open());
        EXPECT_TRUE(log.writeTo(fifo));
        EXPECT_EQ(reader.drain(), "first\nsecond\n");
    }
    EXPECT_TRUE(vpspecial::isFifo(fifo));
    EXPECT_TRUE(log.writeTo(device));
    EXPECT_TRUE(vpspecial::isCharDevice(device));
    // With no one reading the FIFO the log is not written, and nothing waits for a reader.
    EXPECT_FALSE(log.writeTo(fifo));
    EXPECT_TRUE(vpspecial::isFifo(fifo));
}

// Only the game thread's end counts, not an exception in paint or the end of a service thread. The
// 2007 lines before the death exceed the limit of 2000, so it must be noticed even when the line
// itself is not kept. The first death wins over a later one.
TEST(HostLogTest, NoticesTheGameThreadsDeathOnlyAndPastTheLineLimit) {
    testing::TempFolder folder;
    testing::TestPlatform platform(folder.path());
    HostLog log(platform);
    log.logLine("uncaught in paint: java.lang.ArithmeticException: / by zero");
    log.logLine("service thread ended: java.lang.RuntimeException");
    EXPECT_EQ(log.gameKilledBy(), "");
    for (int i = 0; i < 2005; ++i) {
        log.logLine("line");
    }
    log.logLine("game thread ended: java.lang.NullPointerException");
    log.logLine("game thread ended: java.lang.Error: a second one");
    EXPECT_EQ(log.gameKilledBy(), "java.lang.NullPointerException");
}

} // namespace
} // namespace j2mehost
