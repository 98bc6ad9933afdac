#pragma once
// The operations the hosts drive the game through, all called on the host's one thread.
//
// The runtime knows no game class: the game plugs in through a GameBinding that names its static
// initialisers, its MIDlet factory, how to recognise its canvas and run its threads, its screen
// state, and where its port settings live.

#include "runtime/bridge/Services.h"
#include "runtime/io/Sha256.h"
#include "runtime/lang/Object.h"
#include "runtime/lcdui/Display.h"
#include "runtime/sys/PictureView.h"
#include "runtime/sys/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace j2me {

class StateCodec;

struct PortSettings {
    int32_t width = 800;
    bool interpolation = false;
    bool portMenus = true;
};

struct GameBinding {
    // Run once each at start, in this order, before the MIDlet is made.
    std::vector<void (*)()> staticInitialisers;
    Ref<MIDlet> (*createMIDlet)() = nullptr;
    // Is this object of the game canvas class (the one whose run() is the game thread)?
    bool (*isGameCanvas)(Object* object) = nullptr;
    // Runs a started thread's runnable (the game's canvas base class runs; others do nothing).
    void (*runRunnable)(Ref<Object> runnable) = nullptr;
    // The game's screen state, for traces and progress lines.
    int32_t (*screenState)() = nullptr;
    // Is the game in play? Only paints made in play are recorded for in-between pictures.
    bool (*inPlay)() = nullptr;
    // Copies the port settings into the game's statics (at start, and on every later change).
    void (*applyPortSettings)(const PortSettings& settings) = nullptr;
    // Lays the game out again after the logical width changed while running.
    void (*widthChanged)() = nullptr;
    // Why the level in play can no longer go on (damaged data stopped it), for progress lines;
    // empty while nothing has.
    const std::string& (*stalledBy)() = nullptr;
    // Snapshots: makes the game's object types known to them, walks every static of the game
    // through the codec, and runs the game thread's runnable from the end of a pass of its main
    // loop. Without them the game cannot be saved.
    void (*registerObjectTypes)() = nullptr;
    void (*visitStatics)(StateCodec& codec) = nullptr;
    void (*resumeRunnable)(Ref<Object> runnable) = nullptr;
    // At the stop, after the threads ended: lets go of what the game's objects hold of each other
    // (counted references in a cycle would keep them alive once the runtime lets go of them).
    void (*releaseObjects)() = nullptr;
};

// Stores the logical width, the in-between switch and (before start only) the PC-options switch.
void configurePort(int32_t width, bool interpolation, bool portMenus);
const PortSettings& portSettings();

// Installs the host's services, then starts the game: a second start does nothing at all.
void startGame(const GameBinding& game, RuntimeServices services);
// The host's services are going away: the runtime's own defaults take their place. The resources
// and the save folder stay.
void releaseServices();
// Ends the game that runs, in any state: its threads' stacks are unwound and their fibers released,
// every object it holds is let go, every static of the game and of the runtime goes back to its
// initial value and the services to the runtime's defaults. The next startGame starts as in a
// fresh process. Nothing happens before a start, nor when a game thread asks for it.
void stopGame();
bool gameStarted();
bool gameFinished();
void runTick();
double tickSeconds();
void deliverKeyPressed(int32_t code);
void deliverKeyReleased(int32_t code);
void pauseGame();
void resumeGame();
void destroyGame();
bool gameInPlay();

using sys::PictureView;
// The in-between picture while one is to be shown, else the screen.
PictureView currentPicture();
// The screen image alone: the tick's own picture, even while an in-between picture is shown.
PictureView screenPicture();
// Draws the picture at `alpha` (0 the previous tick, 1 the latest) of the way between the last two
// recorded paints into the in-between image and shows it until the next tick. False when none can
// be made: not started, interpolation off, or fewer than two recorded paints in a row.
bool drawInBetween(double alpha);

// Makes sure the screen image has this size; a new screen keeps the old picture centred
// horizontally, cut at the sides when narrower, black elsewhere.
void ensureScreen(int32_t width, int32_t height);
// The paint driver: paints the canvas into the screen image.
void paintCanvas(Canvas* canvas);

// A moment of the running game, taken between two ticks: every object the game reaches, every
// static of the game, and the runtime's own state (clock, display, screen, sound). An error telling
// why when the game stands where it cannot be taken (then a later tick may do).
// A snapshot for a file holds everything; one that stays in this process (rewinding, checks) names
// the decoded images, which never change, instead of copying them, and no other process takes it.
enum class SnapshotUse { File, InProcess };
sys::Result<std::vector<uint8_t>> takeSnapshot(SnapshotUse use = SnapshotUse::File);
// The same snapshot written straight into `out` (a frontend's state buffer): its size, or an error,
// also when it does not fit.
sys::Result<std::size_t> takeSnapshotInto(std::span<uint8_t> out, SnapshotUse use);
// Why a snapshot cannot be taken now, in words fit to show. `waitsForPassEnd` when the game
// thread only stands inside a sleep between two passes of its main loop: a later tick that ends a
// pass can take it. Every other refusal lasts.
struct SnapshotRefusal {
    std::string text;
    bool waitsForPassEnd = false;
};
// Succeeds when takeSnapshot would succeed now, else the refusal tells why.
sys::Result<void, SnapshotRefusal> checkSnapshotPossible();
// Puts the running game back to the moment of the snapshot: the ticks that follow give what
// followed the snapshot. On failure the error tells why, and the game runs on untouched. The
// in-between pictures start again from the next two recorded paints.
sys::Result<void> restoreSnapshot(std::span<const uint8_t> snapshot);

// State files: a snapshot of the running game after tick `tick` with a small picture of the
// screen, named after the game data it belongs to, replacing the file at `path` whole. On failure
// the error is the text to show.
sys::Result<void> saveGameState(const std::string& path, const Sha256Digest& gameData, int64_t tick,
                                int64_t savedAtMillis);
// When a state file was saved: after which tick, and at which wall-clock time.
struct SavedMoment {
    int64_t tick = 0;
    int64_t savedAtMillis = 0;
};
// Reads the state file at `path` and restores it; a file that is damaged, cut short, too large,
// of another version or of other game data leaves the running game untouched, and the error is
// the text to show. After a load the ticks count on from the state's, and rewinding starts afresh.
sys::Result<SavedMoment> loadGameState(const std::string& path, const Sha256Digest& gameData);
// The tick and time a state file was saved at, without restoring it (for a slot list).
sys::Result<SavedMoment> peekGameState(const std::string& path, const Sha256Digest& gameData);
// Names an extracted data folder by its contents, as state files name their game data; a JAR is
// named by the SHA-256 of the file. The error tells why when the folder cannot be read.
sys::Result<Sha256Digest> dataFolderName(const std::string& folder);

// Rewinding: while on, every tick that ends a pass of the main loop K ticks after the last keyframe
// keeps a snapshot (in the process) and every key delivered is recorded with its tick, within
// `reachTicks` ticks back and a memory budget. rewindOneTick puts the game back to the tick before
// the one it stands after: the nearest keyframe at or before it restored and at most K - 1 ticks
// played again with their keys; playing on from there records a new course.
void enableRewind(int64_t keyframeInterval, int64_t reachTicks, std::size_t memoryBudget);
void disableRewind();
bool rewindOneTick();
// The ticks run since the start (a rewind counts back).
int64_t ticksRun();
// The rewind ring's memory.
std::size_t rewindMemory();

// The game canvas that is current, or null.
Canvas* currentGameCanvas();

} // namespace j2me
