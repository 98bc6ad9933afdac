/*
 * Connects a host program to the translated game and the Java runtime beneath it. configurePort
 * stores settings, startGame installs the host's services and brings the game up, and the host
 * then alternates key deliveries with runTick until gameFinished or stopGame. Snapshots walk the
 * runtime's state and the game's statics through a codec; state files and rewinding are both built
 * on them. The state is shared between BridgeState, display(), scheduler() and recording(), so
 * starting, stopping and restoring must keep these in step.
 */
#include "runtime/bridge/Bridge.h"

#include "runtime/bridge/Diagnostics.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Log.h"
#include "runtime/lang/Scheduler.h"
#include "runtime/lang/System.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Recording.h"
#include "runtime/media/Player.h"
#include "runtime/media/SoundOutput.h"
#include "runtime/rms/StoreFiles.h"
#include "runtime/state/RecordedPaints.h"
#include "runtime/state/RewindRing.h"
#include "runtime/state/Snapshot.h"
#include "runtime/state/StateFile.h"

#include <algorithm>
#include <memory>

#include <utility>

namespace j2me {

namespace {

// What the bridge remembers about one run. ticksRun counts the finished ticks and so is also the
// number of the next one: after ticks 0 to 4 it is 5.
struct BridgeState {
    GameBinding game;
    PortSettings port;
    int64_t clockAtStart = 0;
    int64_t ticksRun = 0;
    std::unique_ptr<RewindRing> rewind;
    // Set while rewindOneTick replays old ticks. Those ticks must not record their keys again, add
    // keyframes or hand the live sound back.
    bool replayingForRewind = false;
    // While rewinding, the game's sound goes to a playing flag and the live output stays quiet: a
    // tune put back tick by tick would stutter. The next tick played forward hands the live output
    // back, and the sound goes on from where it then stands.
    PlayingFlagOutput heldSound;
    // The host's output while heldSound stands in for it, otherwise null; holdSound and
    // releaseSound use it to tell whether the sound is held.
    SoundOutput* liveSound = nullptr;
};

// Allocated once and never deleted, so it can still be used while other static objects are
// destroyed at exit. stopGame resets the contents and leaves the object in place.
BridgeState& bridge() {
    static BridgeState* state = new BridgeState();
    return *state;
}

constexpr int32_t screenHeight = 480;

Canvas* currentCanvasHook() {
    return currentGameCanvas();
}

bool isGameThreadHook(Ref<Object> runnable) {
    const GameBinding& game = bridge().game;
    return game.isGameCanvas != nullptr && game.isGameCanvas(runnable.get());
}

// Has to run again whenever the settings change or the game's statics are rewritten, which is why
// startGame calls it after the static initialisers and restoreSnapshot after reading.
void applyPortSettings() {
    const GameBinding& game = bridge().game;
    if (game.applyPortSettings != nullptr) {
        game.applyPortSettings(bridge().port);
    }
}

// Runs a call into the current game canvas on the main fiber, swallowing Java exceptions.
template <class Call> void notifyCanvasQuietly(Call call) {
    if (!display().gameStarted) {
        return;
    }
    Canvas* canvas = currentGameCanvas();
    if (canvas == nullptr) {
        return;
    }
    // The call may make the game show another displayable, which can drop the display's reference;
    // this one keeps the canvas alive until the call returns.
    Ref<Canvas> held = Ref<Canvas>::retain(canvas);
    try {
        call(held);
    } catch (JavaThrow&) {
    }
}

// Passes a key to the game canvas. With another displayable in front the key does not reach the
// game, though it is still recorded for rewinding.
void deliverKey(const char* eventName, int32_t code, bool pressed) {
    if (!display().gameStarted) {
        return;
    }
    BridgeState& state = bridge();
    // The key is filed under the tick about to run, so a replay can deliver it before that same
    // tick. A key pressed after ticks 0 to 4 is recorded with tick 5.
    if (state.rewind && !state.replayingForRewind) {
        state.rewind->recordKey({state.ticksRun, pressed, code});
    }
    Canvas* canvas = currentGameCanvas();
    if (canvas == nullptr) {
        return;
    }
    Ref<Canvas> held = Ref<Canvas>::retain(canvas);
    deliverEvent(eventName, [&] {
        if (pressed) {
            held->keyPressed(code);
        } else {
            held->keyReleased(code);
        }
    });
}

// The host's services replace the runtime's defaults for the whole run; this is the only place
// that installs them.
void installServices(RuntimeServices services) {
    setLogSink(services.log);
    setSoundOutput(services.sound);
    setStoreFiles(services.storeFiles);
    setPortOptions(services.options);
    resourceTable() = std::move(services.resources.jarTable);
    dataDir() = std::move(services.resources.dataFolder);
    setSaveDir(std::move(services.saveFolder));
}

// The sound of the output's player, if it is still to be heard, put back where it stands on the
// virtual clock; anything else is stopped.
void resumeSoundOfOutput(bool musicPlaying) {
    // Needs the output's player, its start and the scheduler's clock to be up to date, since all
    // three decide whether and where the tune goes on.
    Player* player = playerOfOutput();
    if (player == nullptr || !musicPlaying || player->state != Player::STARTED) {
        soundOutput().stopMusic();
        return;
    }
    const SoundStart start = soundStartOfOutput();
    // A tune started at clock 4000 goes on 5500 ms in when the clock stands at 9500. A start later
    // than the clock counts as 0 instead of a negative position.
    const int64_t elapsed = std::max<int64_t>(scheduler().clockNow - start.clockMillis, 0);
    soundOutput().playFrom(player->data, player->kind, start.loopCount, elapsed);
}

void holdSound() {
    BridgeState& state = bridge();
    // Several rewinds in a row come through here. Without this check the second would store
    // heldSound as the live output and the host's own output would be lost.
    if (state.liveSound != nullptr) {
        return;
    }
    state.liveSound = &soundOutput();
    // Read before stopMusic, which would otherwise clear the very state being carried over.
    state.heldSound.musicPlaying = state.liveSound->isMusicPlaying();
    state.liveSound->stopMusic();
    setSoundOutput(&state.heldSound);
}

void releaseSound() {
    BridgeState& state = bridge();
    if (state.liveSound == nullptr) {
        return;
    }
    // The live output must be back in place before resuming, because resumeSoundOfOutput plays on
    // whatever soundOutput() returns. The exchange also marks the sound as no longer held.
    setSoundOutput(std::exchange(state.liveSound, nullptr));
    resumeSoundOfOutput(state.heldSound.musicPlaying);
}

} // namespace

// Gives nullptr when nothing is shown, when the binding cannot recognise its canvas, or when
// another displayable such as a menu is in front. The pointer is borrowed; callers that run game
// code on it retain it first.
Canvas* currentGameCanvas() {
    Displayable* current = display().currentDisplayable.get();
    const GameBinding& game = bridge().game;
    if (current == nullptr || game.isGameCanvas == nullptr || !game.isGameCanvas(current)) {
        return nullptr;
    }
    return dynamic_cast<Canvas*>(current);
}

// Works before the start, where the values wait for startGame, and during a run. portMenus is
// fixed once the game has started. The screen image is not resized here; the next runTick does
// that through ensureScreen.
void configurePort(int32_t width, bool interpolation, bool portMenus) {
    BridgeState& state = bridge();
    bool started = display().gameStarted;
    // Compared before the new width is stored, since afterwards the two would always be equal.
    bool widthChanged = started && width != state.port.width;
    state.port.width = width;
    state.port.interpolation = interpolation;
    setInterpolation(interpolation);
    if (!started) {
        state.port.portMenus = portMenus;
    }
    if (started) {
        applyPortSettings();
    }
    // Comes after applyPortSettings, so the game already has the new width when it is told of the
    // change.
    if (widthChanged && state.game.widthChanged != nullptr) {
        state.game.widthChanged();
    }
}

const PortSettings& portSettings() {
    return bridge().port;
}

// Does nothing while a game is already started. The order of the steps matters: services and
// binding first, then the scheduler, the game's statics, the settings, the screen, the MIDlet and
// finally the fibers.
void startGame(const GameBinding& game, RuntimeServices services) {
    DisplayState& screen = display();
    if (screen.gameStarted) {
        return;
    }
    installServices(std::move(services));
    screen.gameStarted = true;
    bridge().game = game;
    System::out();
    configureFonts({16, 20, 24}, "Tahoma");

    SchedulerHooks hooks;
    hooks.currentCanvas = currentCanvasHook;
    hooks.runRunnable = game.runRunnable;
    hooks.isGameThread = isGameThreadHook;
    hooks.resumeRunnable = game.resumeRunnable;
    installScheduler(hooks);
    // Taken after installScheduler and before any game code runs; virtualClockMillis counts from
    // here.
    bridge().clockAtStart = scheduler().clockNow;
    scheduler().paintCanvas = paintCanvas;
    setInterpolation(bridge().port.interpolation);

    for (void (*initialise)() : game.staticInitialisers) {
        initialise();
    }
    // After the initialisers, which would otherwise overwrite what the settings put into the
    // game's statics.
    applyPortSettings();
    ensureScreen(bridge().port.width, screenHeight);
    screen.theMIDlet = game.createMIDlet();
    try {
        screen.theMIDlet->startApp();
        if (Canvas* canvas = currentGameCanvas()) {
            Ref<Canvas>::retain(canvas)->showNotify();
        }
    } catch (JavaThrow& thrown) {
        // An exception from startApp is logged and does not stop the start: the fibers are still
        // created and the game counts as started.
        logLine("startApp: " + describe(thrown));
    }
    createFibers();
}

// Drops the pointers to the host's objects, so that the host can destroy them afterwards. It also
// clears the throw watcher and the method trace, which installServices does not set.
void releaseServices() {
    setLogSink(nullptr);
    setSoundOutput(nullptr);
    setStoreFiles(nullptr);
    setPortOptions(nullptr);
    watchThrows(nullptr);
    traceMethodsTo(nullptr);
}

void stopGame() {
    // When stopThreads reports failure nothing is torn down, because the threads' stacks may still
    // refer to the game's objects. The game then still counts as started.
    if (!display().gameStarted || !stopThreads()) {
        return;
    }
    if (bridge().game.releaseObjects != nullptr) {
        bridge().game.releaseObjects();
    }
    const std::vector<void (*)()> initialisers = bridge().game.staticInitialisers;
    display() = DisplayState{};
    recording() = RecordingState{};
    setSoundStartOfOutput({});
    // The game's statics let go of everything they hold.
    for (void (*initialise)() : initialisers) {
        initialise();
    }
    // This also drops the rewind history and puts the port settings back to their defaults, so a
    // host starting another game has to call configurePort again.
    bridge() = BridgeState{};
    resourceTable().clear();
    dataDir().clear();
    setSaveDir({});
    // Last, so that the log and the other services are still there while the objects above are
    // released.
    releaseServices();
}

bool gameStarted() {
    return display().gameStarted;
}

int64_t virtualClockMillis() {
    return gameStarted() ? scheduler().clockNow - bridge().clockAtStart : 0;
}

bool gameFinished() {
    return display().gameEnded;
}

// Runs one tick and counts it, even when it is the one that ends the game. After the end further
// calls do nothing until a restored snapshot clears gameEnded.
void runTick() {
    DisplayState& screen = display();
    if (!screen.gameStarted || screen.gameEnded) {
        return;
    }
    // Picks up a width changed by configurePort or a restored snapshot before the game paints.
    ensureScreen(bridge().port.width, screenHeight);
    // After a tick the screen itself is shown until an in-between picture is drawn.
    hideInBetween();
    if (!bridge().replayingForRewind) {
        releaseSound();
    }
    if (!stepGame()) {
        screen.gameEnded = true;
    }
    BridgeState& state = bridge();
    // The old count is this tick's number, so the first tick is 0 and leaves ticksRun at 1.
    const int64_t tick = state.ticksRun++;
    // A keyframe is optional: if the game cannot be captured at this point, or the capture fails,
    // the tick simply goes without one and a rewind has to start from an older keyframe.
    if (state.rewind && !state.replayingForRewind && state.rewind->wantsKeyframe(tick) &&
        checkSnapshotPossible().ok()) {
        const sys::Result<std::vector<uint8_t>> snapshot = takeSnapshot(SnapshotUse::InProcess);
        if (snapshot.ok()) {
            state.rewind->addKeyframe(tick, *snapshot);
        }
    }
}

void deliverKeyPressed(int32_t code) {
    deliverKey("keyPressed", code, true);
}
void deliverKeyReleased(int32_t code) {
    deliverKey("keyReleased", code, false);
}

// Only tells the canvas it is hidden. Ticks still run for as long as the host calls runTick.
void pauseGame() {
    notifyCanvasQuietly([](const Ref<Canvas>& canvas) { canvas->hideNotify(); });
}

void resumeGame() {
    notifyCanvasQuietly([](const Ref<Canvas>& canvas) { canvas->showNotify(); });
}

void destroyGame() {
    DisplayState& screen = display();
    if (!screen.gameStarted || screen.gameEnded || !screen.theMIDlet) {
        return;
    }
    try {
        // The local reference keeps the MIDlet alive if destroyApp makes the display let go of it.
        Ref<MIDlet> midlet = screen.theMIDlet;
        midlet->destroyApp(true);
    } catch (JavaThrow&) {
    }
}

// A binding without inPlay is never in play, and so paintCanvas records none of its paints.
bool gameInPlay() {
    const GameBinding& game = bridge().game;
    return display().gameStarted && game.inPlay != nullptr && game.inPlay();
}

// At least one millisecond, so a caller can divide by it: a length of 50 gives 0.05, and 0 gives
// 0.001.
double tickSeconds() {
    return static_cast<double>(std::max<int64_t>(scheduler().lastTickLength, 1)) / 1000.0;
}

bool drawInBetween(double alpha) {
    const DisplayState& screen = display();
    return screen.gameStarted && screen.screenImage && drawInBetweenPicture(*screen.screenImage, alpha);
}

// Prefers the in-between picture while one is shown. The view borrows the image's pixels, so it
// should be fetched again after a tick, which may replace the image.
PictureView currentPicture() {
    if (const Image* image = shownInBetween()) {
        return {image->pixels.data(), image->width, image->height};
    }
    return screenPicture();
}

PictureView screenPicture() {
    const Image* image = display().screenImage.get();
    if (image == nullptr) {
        return {};
    }
    return {image->pixels.data(), image->width, image->height};
}

// Makes the screen image the given size and returns at once when it already fits, so calling it on
// every tick is cheap.
void ensureScreen(int32_t width, int32_t height) {
    DisplayState& screen = display();
    Ref<Image> old = screen.screenImage;
    if (old && old->width == width && old->height == height) {
        return;
    }
    Ref<Image> fresh = Image::createImage(width, height);
    std::fill(fresh->pixels.begin(), fresh->pixels.end(), 0xFF000000u);
    if (old) {
        // The old picture stays centred horizontally; columns it does not reach stay black.
        const int32_t shift = (width - old->width) / 2;
        const int32_t rows = std::min(old->height, height);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < old->width; ++x) {
                int32_t column = shift + x;
                // From width 800 to 1000 the shift is 100, leaving columns 0 to 99 and 900 to 999
                // black. From 1000 to 800 it is -100, so old column 100 lands at 0 and 100 columns
                // are cut off on each side, which this test skips.
                if (column >= 0 && column < width) {
                    fresh->pixels[static_cast<std::size_t>(y) * width + column] =
                        old->pixels[static_cast<std::size_t>(y) * old->width + x];
                }
            }
        }
    }
    fresh->pixelsChanged(!old || old->opaque);
    // Graphics and image are replaced together; with the old graphics kept, paintCanvas would go
    // on drawing into the old image.
    screen.screenGraphics = fresh->getGraphics();
    screen.screenImage = fresh;
}

void paintCanvas(Canvas* canvas) {
    DisplayState& screen = display();
    // Cleared before painting, so a repaint the game asks for from inside paint stays pending
    // instead of being lost.
    scheduler().repaintPending = false;
    Ref<Graphics> g = screen.screenGraphics;
    if (!g || canvas == nullptr) {
        return;
    }
    // The same Graphics serves every paint, so the translation and clip left by the previous one,
    // perhaps cut short by an exception, must be reset to the whole image.
    g->translateX = 0;
    g->translateY = 0;
    g->clipX = 0;
    g->clipY = 0;
    g->clipW = g->target->width;
    g->clipH = g->target->height;
    // Only play is recorded: menus and screens in between have no moving groups to interpolate.
    const bool recorded = recording().interpolationOn && gameInPlay();
    // The decision is made once before painting. If paint itself moves the game in or out of play,
    // the recording is still finished exactly when it was started.
    if (recorded) {
        startPaintRecording(*g);
    }
    Ref<Canvas> held = Ref<Canvas>::retain(canvas);
    try {
        held->paint(g);
    } catch (JavaThrow& thrown) {
        // A paint that throws costs only the rest of that picture; the recording is still closed
        // below and the game goes on.
        logLine("uncaught in paint: " + describe(thrown));
    }
    if (recorded) {
        finishPaintRecording();
    } else {
        paintNotRecorded();
    }
}

namespace {

// What the game thread's stand is written as: where a fresh fiber takes over.
uint8_t standCode(GameThreadStand stand) {
    return static_cast<uint8_t>(stand);
}

// The runtime's own state and the game's statics, walked the same way for writing and reading.
struct RuntimeRoots {
    // Values that live outside the walked structures are gathered here first when writing, and are
    // put to use by restoreSnapshot after reading.
    GameThreadStand stand = GameThreadStand::NotEntered;
    Ref<Player> soundPlayer;
    bool musicPlaying = false;
    SoundStart soundStart;
    RecordingState paints; // read here, then made the live recording

    // The order of these calls is the snapshot's format. Moving, adding or removing one makes
    // existing state files unreadable unless it is guarded by a version check like the one for
    // soundStart.
    void walk(StateCodec& codec) {
        SchedulerState& s = scheduler();
        DisplayState& screen = display();
        BridgeState& state = bridge();
        uint8_t code = standCode(stand);
        codec.value(code);
        // A fiber can be started afresh only before the game thread's entry or at the end of a
        // pass, so any other code is refused before it becomes the stand.
        if (code != standCode(GameThreadStand::NotEntered) && code != standCode(GameThreadStand::PassEnd)) {
            codec.fail("the snapshot's game thread stands where it cannot go on");
        }
        stand = static_cast<GameThreadStand>(code);
        codec.value(s.clockNow);
        codec.value(s.lastFrameBoundary);
        codec.value(s.lastTickLength);
        codec.value(s.repaintPending);
        codec.value(s.gameRunnable);
        codec.value(state.clockAtStart);
        codec.value(state.port.width);
        codec.value(screen.theMIDlet);
        codec.value(screen.currentDisplayable);
        codec.value(screen.screenImage);
        codec.value(screen.screenGraphics);
        codec.value(soundPlayer);
        codec.value(musicPlaying);
        // A snapshot of the first version restarts its tune from the beginning.
        if (codec.has(StateCodec::versionWithSoundAndPaints)) {
            codec.value(soundStart.clockMillis);
            codec.value(soundStart.loopCount);
        } else if (codec.reading()) {
            // clockNow and soundPlayer have been read above, so the elapsed time comes out as 0.
            // Without a player the loop count is just a filler of 1.
            soundStart = {s.clockNow, soundPlayer ? soundPlayer->loopCount : 1};
        }
        state.game.visitStatics(codec);
        walkRecordedPaints(codec, codec.reading() ? paints : recording());
    }
};

// Needs the binding to visit its statics, register its types and resume its runnable; lacking one
// of these, the game cannot be saved or restored. The types are registered on the first successful
// call, before a codec meets the game's objects.
bool snapshotsKnown() {
    static bool registered = false;
    const GameBinding& game = bridge().game;
    if (game.visitStatics == nullptr || game.registerObjectTypes == nullptr ||
        game.resumeRunnable == nullptr) {
        return false;
    }
    if (!registered) {
        registerRuntimeObjectTypes();
        game.registerObjectTypes();
        registered = true;
    }
    return true;
}

} // namespace

// The lasting refusals come first, so that one waiting for the end of a pass has nothing else in
// its way.
sys::Result<void, SnapshotRefusal> checkSnapshotPossible() {
    const DisplayState& screen = display();
    if (!screen.gameStarted) {
        return SnapshotRefusal{"the game has not started"};
    }
    if (screen.gameEnded || gameThreadStand() == GameThreadStand::Ended) {
        return SnapshotRefusal{"the game has ended"};
    }
    if (!snapshotsKnown()) {
        return SnapshotRefusal{"this game cannot be saved"};
    }
    if (serviceThreadsRunning()) {
        return SnapshotRefusal{"the game runs threads of its own"};
    }
    if (gameThreadStand() == GameThreadStand::Elsewhere) {
        // The flag marks this refusal as a passing one: the caller can try again after a later
        // tick, while the refusals above leave it unset.
        return SnapshotRefusal{"the game is between two passes of its main loop", true};
    }
    return {};
}

namespace {

// The check in the form the taking of a snapshot passes on.
sys::Result<void> snapshotPossible() {
    if (const sys::Result<void, SnapshotRefusal> possible = checkSnapshotPossible(); !possible.ok()) {
        return sys::makeError(possible.errorText());
    }
    return {};
}

RuntimeRoots rootsNow() {
    RuntimeRoots roots;
    roots.stand = gameThreadStand();
    roots.soundPlayer = Ref<Player>::retain(playerOfOutput());
    // While the sound is held this asks heldSound, so a snapshot taken between two rewinds notes
    // what the game is playing, not the silence of the live output.
    roots.musicPlaying = soundOutput().isMusicPlaying();
    roots.soundStart = soundStartOfOutput();
    return roots;
}

StateCodec::Images imagesFor(SnapshotUse use) {
    return use == SnapshotUse::InProcess ? StateCodec::Images::SharedInProcess : StateCodec::Images::Whole;
}

} // namespace

sys::Result<std::vector<uint8_t>> takeSnapshot(SnapshotUse use) {
    TRY_VOID(snapshotPossible());
    RuntimeRoots roots = rootsNow();
    return StateCodec::write([&](StateCodec& codec) { roots.walk(codec); }, imagesFor(use));
}

sys::Result<std::size_t> takeSnapshotInto(std::span<uint8_t> out, SnapshotUse use) {
    TRY_VOID(snapshotPossible());
    RuntimeRoots roots = rootsNow();
    return StateCodec::writeInto(
        out, [&](StateCodec& codec) { roots.walk(codec); }, imagesFor(use));
}

// Replaces the running game's state with the snapshot's. A failed read returns before the steps
// that follow it. ticksRun is not part of the snapshot, so readGameState and rewindOneTick set it
// themselves.
sys::Result<void> restoreSnapshot(std::span<const uint8_t> bytes) {
    if (!display().gameStarted) {
        return sys::makeError("the game has not started");
    }
    if (!snapshotsKnown()) {
        return sys::makeError("this game cannot be saved");
    }
    RuntimeRoots roots;
    TRY_VOID(StateCodec::read(
        bytes, [&](StateCodec& codec) { roots.walk(codec); },
        [] {
            // The old threads' stacks go before the statics they point into change.
            endGameThreads();
            return sys::Result<void>();
        }));
    // The new fiber starts only once the objects and statics it will run on have been read.
    startGameThreadAt(roots.stand);
    display().gameEnded = false;
    adoptRecordedPaints(roots.paints);
    // The registered tile buffers were the old game's; the game registers its own at every paint.
    recording().tileRegistry.clear();
    hideInBetween();
    setPlayerOfOutput(roots.soundPlayer.get());
    setSoundStartOfOutput(roots.soundStart);
    // After the player and its start are set, because both are looked up there. During a rewind
    // the current output is heldSound, so the host's output stays quiet.
    resumeSoundOfOutput(roots.musicPlaying);
    applyPortSettings();
    return {};
}

sys::Result<void> saveGameState(const std::string& path, const Sha256Digest& gameData, int64_t tick,
                                int64_t savedAtMillis) {
    // Taken before anything else, so a game that cannot be saved leaves the file at path
    // untouched.
    sys::Result<std::vector<uint8_t>> snapshot = takeSnapshot(SnapshotUse::File);
    if (!snapshot.ok()) {
        return sys::makeError("The game cannot be saved now: " + snapshot.errorText() + ".");
    }
    StateFile state;
    state.gameData = gameData;
    // A negative tick is stored as 0; cast directly, -1 would become 18446744073709551615, which
    // readGameState refuses as out of range.
    state.tick = static_cast<uint64_t>(std::max<int64_t>(tick, 0));
    state.savedAtMillis = savedAtMillis;
    // The real screen and not currentPicture, so an in-between picture does not end up as the
    // thumbnail.
    const PictureView screen = screenPicture();
    state.thumbnail = makeThumbnail(
        std::span<const uint32_t>(screen.pixels, static_cast<std::size_t>(screen.width) * screen.height),
        screen.width, screen.height);
    state.payload = std::move(snapshot).value();
    return saveStateFile(path, state);
}

namespace {

// Shared by loading and peeking. A peek skips the payload and leaves the running game alone; it
// returns just the tick and the time of saving.
sys::Result<SavedMoment> readGameState(const std::string& path, const Sha256Digest& gameData, bool restore) {
    TRY(const StateFile read,
        loadStateFile(path, gameData, restore ? PayloadReading::Whole : PayloadReading::Skipped));
    if (read.tick > static_cast<uint64_t>(INT32_MAX)) {
        return sys::makeError("This state file is damaged: its tick is out of range.");
    }
    SavedMoment moment;
    moment.tick = static_cast<int64_t>(read.tick);
    moment.savedAtMillis = read.savedAtMillis;
    if (restore) {
        // On success ticksRun becomes the state's tick plus one: a state saved after tick 120 goes
        // on with tick 121. On failure the count and the rewind history are not changed here.
        if (sys::Result<void> restored = restoreSnapshot(read.payload); !restored.ok()) {
            return sys::makeError("This state cannot be restored: " + restored.errorText() + ".");
        }
        // The game goes on from the state's tick on another course: rewinding starts afresh.
        bridge().ticksRun = moment.tick + 1;
        if (bridge().rewind) {
            bridge().rewind->clear();
        }
    }
    return moment;
}

} // namespace

sys::Result<SavedMoment> loadGameState(const std::string& path, const Sha256Digest& gameData) {
    return readGameState(path, gameData, true);
}

sys::Result<SavedMoment> peekGameState(const std::string& path, const Sha256Digest& gameData) {
    return readGameState(path, gameData, false);
}

sys::Result<Sha256Digest> dataFolderName(const std::string& folder) {
    return dataFolderDigest(folder);
}

// Starts with an empty history, discarding that of an earlier call. An interval below 1 becomes 1
// and a negative reach becomes 0.
void enableRewind(int64_t keyframeInterval, int64_t reachTicks, std::size_t memoryBudget) {
    RewindLimits limits;
    limits.keyframeInterval = std::max<int64_t>(keyframeInterval, 1);
    limits.reach = std::max<int64_t>(reachTicks, 0);
    limits.memoryBudget = memoryBudget;
    bridge().rewind = std::make_unique<RewindRing>(limits);
}

void disableRewind() {
    // Gives the live output back now; otherwise a game left standing after a rewind would stay
    // silent until its next tick.
    releaseSound();
    bridge().rewind.reset();
}

bool rewindOneTick() {
    BridgeState& state = bridge();
    if (!state.rewind || !display().gameStarted || state.ticksRun < 2) {
        return false;
    }
    // The last finished tick is ticksRun - 1, so the one before it is the target. With ticksRun
    // 10, tick 9 is undone, the state after tick 8 is wanted, and ticksRun ends at 9.
    const int64_t target = state.ticksRun - 2;
    const std::optional<int64_t> oldest = state.rewind->oldestTick();
    if (!oldest || target < *oldest) {
        return false;
    }
    holdSound();
    // Must be set before the replay, whose callback goes through deliverKey and runTick like
    // ordinary play.
    state.replayingForRewind = true;
    const std::optional<int64_t> reached = state.rewind->rewindTo(
        target, [](std::span<const uint8_t> snapshot) { return restoreSnapshot(snapshot).ok(); },
        [](int64_t, std::span<const RewindKey> keys) {
            for (const RewindKey& key : keys) {
                deliverKey(key.press ? "keyPressed" : "keyReleased", key.code, key.press);
            }
            runTick();
        });
    state.replayingForRewind = false;
    if (!reached) {
        return false;
    }
    // The replayed ticks have counted ticksRun up from its old value, so it is set anew from the
    // tick actually reached.
    state.ticksRun = *reached + 1;
    return true;
}

int64_t ticksRun() {
    return bridge().ticksRun;
}

std::size_t rewindMemory() {
    return bridge().rewind ? bridge().rewind->memoryUsed() : 0;
}

} // namespace j2me
