#pragma once
// Level scripts: lists of big-endian 16-bit words, an opcode followed by its operands. Script
// regions run theirs when the player walks in; an enemy runs its own when it dies for the last
// time.

#include <array>
#include <cstdint>

namespace format {

namespace script {
inline constexpr int32_t openDialog = 1;
inline constexpr int32_t say = 2;
inline constexpr int32_t closeDialog = 3;
inline constexpr int32_t placeActor = 5;
inline constexpr int32_t placePlayer = 6;
inline constexpr int32_t actorState = 7;
inline constexpr int32_t playerState = 8;
inline constexpr int32_t faceActor = 9;
inline constexpr int32_t facePlayer = 10;
inline constexpr int32_t cameraOnActor = 11;
inline constexpr int32_t cameraOnPlayer = 12;
inline constexpr int32_t cameraAt = 13;
inline constexpr int32_t focusActor = 14;
inline constexpr int32_t focusPlayer = 15;
inline constexpr int32_t focusNone = 16;
inline constexpr int32_t easing = 17;
inline constexpr int32_t wait = 18;
inline constexpr int32_t spawn = 19;
inline constexpr int32_t kill = 20;
inline constexpr int32_t endLevel = 21;
inline constexpr int32_t startCutScene = 22;
inline constexpr int32_t endCutScene = 23;
inline constexpr int32_t lockArena = 24;
inline constexpr int32_t releaseArena = 25;
inline constexpr int32_t toggleDoor = 26;
inline constexpr int32_t silence = 27;
inline constexpr int32_t playMusic = 28;
inline constexpr int32_t actorHealth = 29;
inline constexpr int32_t actorValue = 30;
inline constexpr int32_t actorDelay = 31;
inline constexpr int32_t closeDialogAgain = 32;
inline constexpr int32_t closeToBlack = 33;
inline constexpr int32_t flash = 34;
inline constexpr int32_t hideArenaCounter = 35;
inline constexpr int32_t effect = 36;
inline constexpr int32_t removeEffect = 37;
inline constexpr int32_t highestOpcode = 37;

// Words of each instruction (the opcode and its operands) by opcode; 0 for a number that is no
// instruction.
inline constexpr std::array<int32_t, highestOpcode + 1> instructionWords = {
    0, 1, 3, 1, 0, 4, 3, 3, 2, 3, 2, 2, 1, 3, 2, 1, 1, 2, 2,
    5, 2, 2, 1, 1, 6, 1, 2, 1, 2, 3, 3, 3, 1, 1, 4, 1, 4, 1};
} // namespace script

} // namespace format
