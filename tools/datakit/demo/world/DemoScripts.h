#pragma once
// Level scripts: lists of big-endian 16-bit words, an opcode followed by its operands. Script
// regions run theirs when the player walks in; an enemy runs its own when it dies for the last
// time. The builder below names every instruction, so a level's script reads as what it does.

#include "game/format/Resources.h"
#include "game/format/Script.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace datakit::demo {

namespace op {
enum : int {
    OpenDialog = format::script::openDialog,
    Say = format::script::say,
    CloseDialog = format::script::closeDialog,
    PlaceActor = format::script::placeActor,
    PlacePlayer = format::script::placePlayer,
    ActorState = format::script::actorState,
    PlayerState = format::script::playerState,
    FaceActor = format::script::faceActor,
    FacePlayer = format::script::facePlayer,
    CameraOnActor = format::script::cameraOnActor,
    CameraOnPlayer = format::script::cameraOnPlayer,
    CameraAt = format::script::cameraAt,
    FocusActor = format::script::focusActor,
    FocusPlayer = format::script::focusPlayer,
    FocusNone = format::script::focusNone,
    Easing = format::script::easing,
    Wait = format::script::wait,
    Spawn = format::script::spawn,
    Kill = format::script::kill,
    EndLevel = format::script::endLevel,
    StartCutScene = format::script::startCutScene,
    EndCutScene = format::script::endCutScene,
    LockArena = format::script::lockArena,
    ReleaseArena = format::script::releaseArena,
    ToggleDoor = format::script::toggleDoor,
    Silence = format::script::silence,
    PlayMusic = format::script::playMusic,
    ActorHealth = format::script::actorHealth,
    ActorValue = format::script::actorValue,
    ActorDelay = format::script::actorDelay,
    CloseDialogAgain = format::script::closeDialogAgain,
    CloseToBlack = format::script::closeToBlack,
    Flash = format::script::flash,
    HideArenaCounter = format::script::hideArenaCounter,
    Effect = format::script::effect,
    RemoveEffect = format::script::removeEffect,
    Highest = format::script::highestOpcode
};
} // namespace op

// Words of each instruction (the opcode and its operands) by opcode; 0 for a number that is no
// instruction.
inline constexpr const auto& instructionWords = format::script::instructionWords;

// The speakers of the dialog: each shows the portrait image of its number.
namespace speaker {
enum : int {
    Narrator = -1, // no portrait, the text runs the full width
    Wanderer = 0,  // the player
    Warden = 1,
    Ferrywoman = 2,
    Hermit = 3,
    Archivist = 4,
    Gardener = 5,
    Captain = 6,
    Gatekeeper = 7
};
} // namespace speaker

// Music tracks as the game numbers them (the script names them one higher).
namespace track {
enum : int {
    Road = format::music::firstLevelTheme,
    Castle = format::music::secondLevelTheme,
    Menu = format::music::menu,
    Arena = format::music::arena,
    Veyralust = format::music::veyralust
};
} // namespace track

// Builds a script; positions are in cells of the level (24 pixels), times in milliseconds. An
// instruction that cannot be written (a wrong operand count, an operand beyond 16 bits) is left
// out, and the script fails where its bytes are taken.
class ScriptBuilder {
public:
    ScriptBuilder& openDialog() { return put({op::OpenDialog}); }
    ScriptBuilder& say(int who, int text) { return put({op::Say, who, text}); }
    ScriptBuilder& closeDialog() { return put({op::CloseDialog}); }
    // The same as closeDialog, under the second number the game gives it.
    ScriptBuilder& closeDialogAgain() { return put({op::CloseDialogAgain}); }
    ScriptBuilder& placeActor(int id, int x, int y) { return put({op::PlaceActor, id, x, y}); }
    ScriptBuilder& placePlayer(int x, int y) { return put({op::PlacePlayer, x, y}); }
    ScriptBuilder& actorState(int id, int state) { return put({op::ActorState, id, state}); }
    // Below 2 the player's base state.
    ScriptBuilder& playerState(int state) { return put({op::PlayerState, state}); }
    ScriptBuilder& faceActor(int id, bool right) { return put({op::FaceActor, id, right ? 1 : 0}); }
    ScriptBuilder& facePlayer(bool right) { return put({op::FacePlayer, right ? 1 : 0}); }
    ScriptBuilder& cameraOnActor(int id) { return put({op::CameraOnActor, id}); }
    ScriptBuilder& cameraOnPlayer() { return put({op::CameraOnPlayer}); }
    ScriptBuilder& cameraAt(int x, int y) { return put({op::CameraAt, x, y}); }
    ScriptBuilder& focusActor(int id) { return put({op::FocusActor, id}); }
    ScriptBuilder& focusPlayer() { return put({op::FocusPlayer}); }
    // Hands the camera back to following the player alone.
    ScriptBuilder& focusNone() { return put({op::FocusNone}); }
    ScriptBuilder& easing(bool on) { return put({op::Easing, on ? 1 : 0}); }
    ScriptBuilder& wait(int millis) { return put({op::Wait, millis}); }
    ScriptBuilder& spawn(int id, int kind, int x, int y) { return put({op::Spawn, id, kind, x, y}); }
    ScriptBuilder& kill(int id) { return put({op::Kill, id}); }
    ScriptBuilder& win() { return put({op::EndLevel, 1}); }
    ScriptBuilder& lose() { return put({op::EndLevel, 0}); }
    ScriptBuilder& startCutScene() { return put({op::StartCutScene}); }
    ScriptBuilder& endCutScene() { return put({op::EndCutScene}); }
    // The camera kept within the cells (x0, y0)..(x1, y1) until `enemies` enemies have fallen.
    ScriptBuilder& lockArena(int x0, int y0, int x1, int y1, int enemies) {
        return put({op::LockArena, x0, y0, x1, y1, enemies});
    }
    ScriptBuilder& releaseArena() { return put({op::ReleaseArena}); }
    ScriptBuilder& toggleDoor(int id) { return put({op::ToggleDoor, id}); }
    ScriptBuilder& silence() { return put({op::Silence}); }
    ScriptBuilder& playMusic(int gameTrack) { return put({op::PlayMusic, gameTrack + 1}); }
    ScriptBuilder& actorHealth(int id, int health) { return put({op::ActorHealth, id, health}); }
    // The actor's 4-bit value of its level object (its respawns).
    ScriptBuilder& actorValue(int id, int value) { return put({op::ActorValue, id, value}); }
    // The actor's 16-bit value of its level object (its respawn delay).
    ScriptBuilder& actorDelay(int id, int millis) { return put({op::ActorDelay, id, millis}); }
    ScriptBuilder& closeToBlack() { return put({op::CloseToBlack}); }
    // `blinks` blinks of an opaque colour 0xRRGGBB.
    ScriptBuilder& flash(int blinks, uint32_t colour) {
        return put(
            {op::Flash, blinks, static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour & 0xFFFF)});
    }
    ScriptBuilder& hideArenaCounter() { return put({op::HideArenaCounter}); }
    ScriptBuilder& effect(int animation, int x, int y) { return put({op::Effect, animation, x, y}); }
    ScriptBuilder& removeEffect() { return put({op::RemoveEffect}); }

    // The script's bytes, or the first instruction that could not be written.
    Result<Bytes> bytes() const;

private:
    ScriptBuilder& put(std::initializer_list<int> words);
    Bytes data;
    FirstFailure faults;
};

// One decoded instruction.
struct Instruction {
    int opcode = 0;
    std::array<int, 5> operands{}; // signed 16-bit values
};

// Splits a script into its instructions; false when it holds an unknown opcode or ends inside one.
bool decodeScript(const Bytes& script, std::vector<Instruction>& out);

} // namespace datakit::demo
