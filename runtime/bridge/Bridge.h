#pragma once
// The operations the hosts drive the game through, all called on the host's one thread.
//
// The runtime knows no game class: the game plugs in through a GameBinding that names its static
// initialisers, its MIDlet factory, how to recognise its canvas and run its threads, its screen
// state, and where its port settings live.

#include "runtime/bridge/Services.h"
#include "runtime/lang/Object.h"
#include "runtime/lcdui/Display.h"
#include "runtime/sys/PictureView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace j2me {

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

// The game canvas that is current, or null.
Canvas* currentGameCanvas();

} // namespace j2me
