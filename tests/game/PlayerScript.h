#pragma once
// A key script that walks the player of the real game through the first demo level: idling,
// turning, running against a wall, grabbing a ledge, letting go and climbing up, the springboard
// jump, the attack chain, blocking, the air attack, a ceiling, the block, and a fall into a pit
// that loses the level and a retry. Every tick records the game's digest and the player's
// digest lines, so that two runs can be compared and the transitions read back.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veyratest {

struct PlayerTick {
    uint64_t digest = 0;
    int32_t state = 0;
    int32_t screen = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct PlayerRun {
    std::vector<PlayerTick> ticks;
    j2me::sys::Result<void> finished; // fails with the name of the wait that ran out
};

// Runs the whole script in a new game; stops early (with fewer ticks) when a wait runs out.
PlayerRun runPlayerScript();

} // namespace veyratest
