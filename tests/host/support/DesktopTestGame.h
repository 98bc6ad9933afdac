#pragma once
// A tiny MIDlet for driving the desktop program in tests: its canvas runs a game thread that
// sleeps 20 virtual milliseconds and paints once per world tick, and it records what reaches it.
// It can be saved (it keeps nothing but its MIDlet and canvas), so states and rewinding work.

#include "runtime/bridge/Bridge.h"

#include <cstdint>
#include <vector>

namespace j2mehost::testing {

struct ReceivedKey {
    int64_t frame; // frames the game had finished when the key arrived
    bool press;
    int32_t code;
};

struct TestGameRecord {
    int64_t frames = 0;
    std::vector<ReceivedKey> keys;
    int32_t hidden = 0;
    int32_t shown = 0;
    bool destroyed = false;
    // The game thread returns after this many frames, ending the game; never when negative.
    int64_t framesBeforeExit = -1;
    // Instead of returning, the game thread then dies of an uncaught NullPointerException.
    bool dieAtExit = false;
    // This many of the next frames end inside the frame's sleep (asked to repaint before it), where
    // the game cannot be saved.
    int32_t framesEndingInASleep = 0;
    // At the next frame the game starts a thread of its own that sleeps once a tick for this many
    // ticks and ends; the game cannot be saved while it runs.
    int32_t helperThreadTicks = 0;
};

TestGameRecord& testGameRecord();
j2me::GameBinding testGameBinding();

} // namespace j2mehost::testing
