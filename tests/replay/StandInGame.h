#pragma once
// A small game that stands in for the translated one in the replay checker's tests: a MIDlet, a
// canvas whose thread moves a block by the held keys at 20 ms ticks, recorded paints with world,
// actor and screen marks, and keys that reach the runtime's services.
//
// Keys: -3/-4 hold to move left/right; 48 ends the game; 49 raises an ArithmeticException; 50
// adds a record to store "1"; 51 starts drawing behind the recorder's back (every later recorded
// tick mismatches at alpha 1); 52 starts a sound; 53 makes the game thread die of an uncaught
// NullPointerException at its next update. Play (screen state 6) begins at the third tick.

#include "runtime/bridge/Bridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

const j2me::GameBinding& standInGame();
uint64_t standInDigest(std::vector<std::string>* lines);

// The tick at which play begins, counted from 0.
inline constexpr int32_t firstPlayTick = 2;

} // namespace standin
