#include "host/Desktop.h"

#include "host/CommandLine.h"
#include "host/GameData.h"
#include "host/GameLink.h"
#include "host/Host.h"
#include "host/OptionsMenuService.h"
#include "host/Pacer.h"
#include "host/Shortcuts.h"
#include "host/Text.h"
#include "host/WindowEvents.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/sys/Clock.h"
#include "runtime/sys/Folder.h"

namespace j2mehost {

namespace {

// Rewinding reaches a minute back (the game's ticks are 20 ms in play) through a keyframe every 8
// ticks, within 64 MB.
constexpr int64_t rewindKeyframeInterval = 8;
constexpr int64_t rewindReachTicks = 60 * 50;
constexpr std::size_t rewindMemoryBudget = std::size_t(64) << 20;

class DesktopLoop final : public PacedLoop {
public:
    explicit DesktopLoop(Host& host) : host_(host) {}

    double tickSeconds() override { return j2me::tickSeconds(); }
    void runTick() override {
        j2me::deliverScriptedKeys(host_.autoplay, host_.tickCounter);
        ++host_.tickCounter;
        j2me::runTick();
        makeWaitingSave(host_);
    }
    bool drawInBetween(double alpha) override { return drawInBetweenPicture(alpha); }
    void paint() override { presentGame(host_); }
    bool rewinding() override { return host_.rewindHeld; }
    // Where nothing is left to go back to, the picture stays.
    bool stepBack() override {
        if (!j2me::rewindOneTick()) {
            return false;
        }
        host_.tickCounter = j2me::ticksRun();
        makeWaitingSave(host_);
        return true;
    }

private:
    Host& host_;
};

void showHelpBox(Host& host) {
    const std::string text = helpText(host.platform.settingsHomeHint());
    host.platform.standardOutput(text + "\n");
    host.dialogs.showPrintedMessage(text);
}

// An explicit path is taken without checking that the file exists. The last choice uses the save
// folder, so this has to run after the options are read.
std::string chooseSettingsPath(Host& host, const std::string& configArg) {
    if (!configArg.empty()) {
        return configArg;
    }
    const std::string besideProgram = joinPath(host.platform.programFolder(), "settings.ini");
    if (host.platform.fileExists(besideProgram)) {
        return besideProgram;
    }
    return joinPath(host.saveDir, "settings.ini");
}

// What the game gets from the desktop: the host's log, its sound, record stores in the save folder
// that the options settled on, the options menu's view of the settings, and the game data found.
j2me::RuntimeServices gameServices(Host& host, j2me::PortOptions& optionsMenu) {
    j2me::RuntimeServices services;
    services.log = &host.log;
    services.sound = host.sound().gameSoundOutput();
    services.options = &optionsMenu;
    // The move hands the host's resources over, so this can serve one start only. The log and
    // options menu go in as addresses and must outlive the services, which shutDown releases.
    services.resources = std::move(host.gameResources);
    services.saveFolder = host.saveDir;
    return services;
}

// State files name the game data they belong to: a JAR is named when it is read, a data folder
// here by its contents.
void nameDataFolder(Host& host) {
    if (host.gameResources.dataFolder.empty()) {
        return;
    }
    // A folder that cannot be read fails to load the game itself, which reports it.
    if (j2me::sys::Result<j2me::Sha256Digest> named = j2me::dataFolderName(host.gameResources.dataFolder);
        named.ok()) {
        host.gameDataName = *named;
    }
}

// Brings the window up and the game to life; false when the window cannot be made.
bool startWindowAndGame(Host& host, const CommandLineOptions& options, const j2me::GameBinding& game,
                        j2me::PortOptions& optionsMenu) {
    if (!host.window().create()) {
        return false;
    }
    host.windowReady = true;
    host.logicalWidth = autoWidth(host.settings.width, host.window().clientSize());
    j2me::configurePort(host.logicalWidth, host.settings.interpolation, !options.noPortMenus);
    j2me::startGame(game, gameServices(host, optionsMenu));
    j2me::enableRewind(rewindKeyframeInterval, rewindReachTicks, rewindMemoryBudget);
    host.window().show();
    if (host.settings.fullscreen) {
        switchFullscreen(host, true);
    }
    host.input().openGamepad();
    return true;
}

bool gameDied(const Host& host) {
    return !host.log.gameKilledBy().empty();
}

// The --log file; when the game died without one, a log in the save folder so the player has
// something to show.
std::string logFilePath(const Host& host, const CommandLineOptions& options) {
    // Without --log, a normal end returns the empty string, which shutDown takes as no log to
    // write.
    if (!options.logArg.empty() || !gameDied(host)) {
        return options.logArg;
    }
    return joinPath(host.saveDir, deathLogFileName);
}

void reportGameDeath(Host& host, const std::string& writtenLog) {
    std::string text = "The game stopped because of an error it did not handle:\n";
    text += host.log.gameKilledBy();
    if (writtenLog.empty()) {
        text += "\n\nNo log file could be written.";
    } else {
        text += "\n\nThe log is in:\n" + writtenLog;
    }
    host.dialogs.showMessage(text, MessageButtons::Ok, MessageIcon::Error);
}

std::string resumePath(const Host& host) {
    return joinPath(host.saveDir, resumeFileName);
}

// The file holds the moment to go on from or is not there at all: a moment the player turned
// down, one that cannot be used, or one from before a quit that kept none would otherwise come
// back at a later start. A failure to remove has no one to report to.
void forgetMomentForResume(Host& host) {
    (void)j2me::sys::deleteFile(resumePath(host));
}

// A quit may come while the game stands inside a sleep, where it cannot be saved; a few more ticks
// reach the end of a pass, and no one sees them. A quick save waiting for it is made there.
bool reachSaveableMoment(Host& host) {
    for (int32_t extra = 0; extra < maxTicksToReachASaveableMoment; ++extra) {
        if (j2me::checkSnapshotPossible().ok()) {
            return true;
        }
        if (j2me::gameFinished()) {
            return false;
        }
        ++host.tickCounter;
        j2me::runTick();
        makeWaitingSave(host);
    }
    return j2me::checkSnapshotPossible().ok();
}

// The moment the player quits at, for the next start to go on from. A game that ended itself
// leaves nothing to go on from, and neither does a moment that could not be kept: the older one
// goes. A quick save pressed just before the quit is still made, resume on start or not. A failure
// here has no one to report to.
void keepMomentForResume(Host& host) {
    const bool reached = (host.settings.resumeOnStart || host.waitingSave.waiting) && !j2me::gameFinished() &&
                         reachSaveableMoment(host);
    if (reached && host.settings.resumeOnStart &&
        j2me::saveGameState(resumePath(host), host.gameDataName, host.tickCounter - 1,
                            j2me::sys::wallClockMillis())
            .ok()) {
        return;
    }
    forgetMomentForResume(host);
}

void tellMomentUnusable(Host& host, const std::string& reason) {
    host.dialogs.showMessage("The moment you quit at last time cannot be used:\n" + reason +
                                 "\n\nThe game starts as usual.",
                             MessageButtons::Ok, MessageIcon::Warning);
}

// Whether to go on from the moment kept at the last quit. Asked before the game's window opens: a
// box over it would take its focus, and the game pauses itself when it loses the focus. The game's
// own start is what plays when the player says no or the moment cannot be used.
bool playerGoesOn(Host& host) {
    const std::string path = resumePath(host);
    if (!host.settings.resumeOnStart || !host.platform.fileExists(path)) {
        return false;
    }
    if (const j2me::sys::Result<j2me::SavedMoment> peeked = j2me::peekGameState(path, host.gameDataName);
        !peeked.ok()) {
        tellMomentUnusable(host, peeked.errorText());
        forgetMomentForResume(host);
        return false;
    }
    if (host.dialogs.showMessage(resumeQuestion, MessageButtons::YesNo, MessageIcon::None) !=
        MessageAnswer::Yes) {
        forgetMomentForResume(host);
        return false;
    }
    return true;
}

void goOnFromLastQuit(Host& host) {
    const j2me::sys::Result<j2me::SavedMoment> read =
        j2me::loadGameState(resumePath(host), host.gameDataName);
    if (!read.ok()) {
        tellMomentUnusable(host, read.errorText());
        forgetMomentForResume(host);
        return;
    }
    // Kept until this run's quit replaces it, so a run that ends without one can go back to it.
    host.tickCounter = read->tick + 1;
}

int shutDown(Host& host, const CommandLineOptions& options) {
    host.platform.holdFineTimer(false);
    keepMomentForResume(host);
    j2me::destroyGame();
    j2me::releaseServices();
    host.log.appendWithoutLimit(host.sound().shutDown());
    // Failures to write here have no one to report to; the F5 shortcut reports its own.
    (void)saveSettings(host.settingsPath, host.settings);
    const std::string logPath = logFilePath(host, options);
    const bool logWritten = !logPath.empty() && host.log.writeTo(logPath);
    host.window().destroy();
    host.windowReady = false;
    if (gameDied(host)) {
        reportGameDeath(host, logWritten ? logPath : std::string());
        return exitGameDied;
    }
    return 0;
}

} // namespace

int runDesktop(Host& host, const std::vector<std::string>& arguments, const j2me::GameBinding& game) {
    applyDefaultBindings(host.settings);
    host.saveDir = host.platform.makeDefaultSaveFolder();
    const CommandLineOptions options = readOptions(arguments, host);
    if (options.helpRequested) {
        showHelpBox(host);
        return 0;
    }
    host.sound().useSaveFolder(host.saveDir);
    host.settingsPath = chooseSettingsPath(host, options.configArg);
    const bool loaded = loadSettings(host.settingsPath, host.settings).ok();
    applyOverrides(options, host.settings);
    if (!locateGameData(host, options.dataArg, options.jarArg)) {
        return exitNoDataOrWindow;
    }
    if (!loaded) {
        // A first start writes the defaults for the player to find; a folder that refuses them
        // leaves the program running on them.
        (void)saveSettings(host.settingsPath, host.settings);
    }
    nameDataFolder(host);
    const bool goOn = playerGoesOn(host);
    OptionsMenuService optionsMenu(host.settings, host.capture, host.platform, host.sound(), host);
    if (!startWindowAndGame(host, options, game, optionsMenu)) {
        return exitNoDataOrWindow;
    }
    host.platform.holdFineTimer(true);
    if (!loaded) {
        host.overlay().showHelp();
    }
    if (goOn) {
        goOnFromLastQuit(host);
    }
    runMainLoop(host);
    return shutDown(host, options);
}

void runMainLoop(Host& host) {
    DesktopLoop loop(host);
    Pacer pacer(host.platform, host.settings, host.focusRunning, loop);
    pacer.start();
    WindowEvents events(host.settings, host.input(), host.focusRunning, host);
    while (!host.quitRequested) {
        if (j2me::gameFinished()) {
            break;
        }
        host.window().pumpEvents(events);
        // Handling the events may have requested the quit, and checking again here keeps a further
        // tick from running after it.
        if (host.quitRequested) {
            break;
        }
        host.input().pollGamepad();
        pacer.pass();
        host.measuredFps = pacer.measuredFps();
    }
}

} // namespace j2mehost
