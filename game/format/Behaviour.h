#pragma once
// An enemy behaviour table: one row per behaviour state, one signed byte per event; a positive
// entry is the state the event leads to.

#include <cstdint>

namespace format {

namespace behaviour {
inline constexpr int32_t stateCount = 34;
inline constexpr int32_t eventCount = 16;

// The events the enemy update raises; "ahead" is one cell beyond the enemy's edge towards the
// player, "far off", "midway" and "close by" measure the distance to the player in cells (6 to 8 and 3 to
// 6 on the same row, under 3 within 5 rows), and the timer events count from the 2000 ms the
// behaviour timer starts with.
namespace event {
inline constexpr int32_t animationEnded = 1;
inline constexpr int32_t wallAhead = 2;
inline constexpr int32_t gapAhead = 3;
inline constexpr int32_t groundAhead = 4;
inline constexpr int32_t outOfReach = 5;
inline constexpr int32_t farOff = 6;
inline constexpr int32_t midway = 7;
inline constexpr int32_t closeBy = 8;
inline constexpr int32_t after500 = 11;
inline constexpr int32_t after1000 = 12;
inline constexpr int32_t after1500 = 13;
inline constexpr int32_t timeUp = 14;
inline constexpr int32_t playerUnhurtable = 15;
} // namespace event

// Behaviour states whose entry the game itself gives a meaning or reaches on its own (idle,
// respawning, what hits and finishing moves lead to).
namespace state {
inline constexpr int32_t idle = 1;
inline constexpr int32_t run = 3;
inline constexpr int32_t recover = 5;
inline constexpr int32_t hurt = 7;
inline constexpr int32_t dying = 10;
inline constexpr int32_t dazed = 11; // knocked out
inline constexpr int32_t dead = 12;
inline constexpr int32_t block = 27;
inline constexpr int32_t dodge = 28;
inline constexpr int32_t held = 29; // in a finishing move
inline constexpr int32_t rising = 30;
} // namespace state
} // namespace behaviour

} // namespace format
