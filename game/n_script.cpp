// The game canvas n: the play tick, and what it runs around the world's own steps: the level
// scripts (regions that run their script when the player walks in, and the instructions of class
// c), the cut-scene bars with the dialog typewriter, the arena lock, the screen shake and flash,
// and the pool of four effects.
//
// Choices where the game leaves the details open:
//   - The bars close a difference of more than 2 pixels by a hundredth of it per ms of the tick
//     (at least a pixel); a smaller one at once.
//   - Opening bars that reach their heights resume the script once and become idle (phase 0), so
//     that a script may wait (instruction 18) under open bars without being woken every tick.
//   - The screen flash blinks on while the world stands still for the veyralust banner, whose
//     hold phase flashes the screen.
//   - The checkpoint is the level's start, or where the player stood when it entered the last
//     script region that ran. Retrying there lets a script that ended the level lost (21) go on
//     with what follows, so that its region does not end the level again and again.
#include "game/StallNote.h"
#include "game/a.h"
#include "game/b.h"
#include "game/c.h"
#include "game/d.h"
#include "game/e.h"
#include "game/format/Effects.h"
#include "game/format/Enemy.h"
#include "game/format/Resources.h"
#include "game/format/Screens.h"
#include "game/format/Script.h"
#include "game/g.h"
#include "game/n.h"
#include "game/o.h"
#include "game/r.h"
#include "game/t.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"

#include <algorithm>
#include <optional>
#include <string>

namespace j2me {

namespace {

constexpr int32_t statePlay = format::screen::play, statePause = format::screen::pause;

// Bars phases.
constexpr int32_t barsIdle = 0, barsOpening = 1, barsTyping = 2, barsWaiting = 3, barsClosing = 4;

constexpr int32_t cutsceneBarHeight = 20;
constexpr int32_t pageLines = 5;
constexpr int32_t dialogFrame = 26;   // the dialog bar's height beyond its five lines
constexpr int32_t portraitWidth = 32; // the text runs this much wider without a speaker
constexpr int32_t millisPerCharacter = 40;
constexpr int32_t hurriedTyping = 8; // typing runs this many times faster with a confirm key held
constexpr int32_t snapDistance = 2;  // bars this close to their height take it at once
constexpr int32_t effectSlots = format::effects::slotCount;
constexpr int32_t veyralustPose = 4; // the veyralust phase in which the world stands still

// The effects sprite set: images, bank and its own palette, whose first colours the splatter
// palette read at start-up replaces.
constexpr int32_t effectsImages = format::ids::effectsImages, effectsBank = format::ids::effectsBank;
constexpr int32_t effectsPalette = format::ids::effectsPalette;

bool between(int32_t value, int32_t low, int32_t high) {
    return low <= value && value <= high;
}

int32_t scriptWordAt(const Arr<int8_t>& bytes, int32_t at) {
    return bytes[at] << 8 | (bytes[at + 1] & 0xFF);
}

// The opcode the script's last run stopped at when the interpreter did not know it, or none when
// the run stopped after a whole instruction: the script is walked from its start instruction by
// instruction up to where it stands.
std::optional<int32_t> unknownOpcodeStoppedAt(const j2me::c& script) {
    const Arr<int8_t>& bytes = script.a_Ab;
    const int32_t length = bytes ? bytes->length : 0;
    for (int32_t at = 0; at < script.a_i && at + 1 < length;) {
        const int32_t opcode = scriptWordAt(bytes, at);
        const int32_t words = j2me::c::wordsOf(opcode);
        if (words == 0) {
            return at + 2 == script.a_i ? std::optional(opcode) : std::nullopt;
        }
        at += 2 * words;
    }
    return std::nullopt;
}

// The player's numbers: levels from 1, level scripts by their place (from 1) in the level's list
// of script regions, death scripts by their enemy's id.
std::string levelName() {
    return "level " + std::to_string(j2me::n::level + 1);
}

std::string scriptName(const j2me::c* script) {
    for (int32_t k = 0; k < j2me::n::regionCount; ++k) {
        if (j2me::n::regionScripts[k].get() == script) {
            return "level script " + std::to_string(k + 1) + " of " + levelName();
        }
    }
    for (int32_t k = 0; k < j2me::n::scriptedCount; ++k) {
        const Ref<j2me::a>& enemy = j2me::n::scriptedActors[k];
        if (enemy && enemy->script.get() == script) {
            return "the death script of enemy " + std::to_string(enemy->id) + " of " + levelName();
        }
    }
    return "a level script of " + levelName();
}

// Operands in cells become pixels; a missing operand stays as absurd as the game would make it.
int32_t cellsX(int32_t cells) {
    return imul(cells, n::tileWidth);
}

int32_t cellsY(int32_t cells) {
    return imul(cells, n::tileHeight);
}

// Moves a bar's height towards its target by this tick's share.
int32_t approach(int32_t height, int32_t target, int32_t dt) {
    int32_t difference = target - height;
    int32_t distance = difference < 0 ? -difference : difference;
    if (distance <= snapDistance) {
        return target;
    }
    int32_t step = std::clamp(distance * std::max(dt, 0) / 100, 1, distance);
    return difference < 0 ? height - step : height + step;
}

// Whether an enemy of `kind` stands on the ground in animation `animation`.
bool groundedIn(int32_t kind, int32_t animation) {
    namespace anim = format::enemy;
    switch (animation) {
    case anim::launched:
    case anim::stagger:
    case anim::fallingDead:
    case anim::launchedFalling:
    case anim::fall:
    case anim::knockedOutFalling:
        return false;
    default:
        break;
    }
    switch (kind) {
    case 0:
        return !(between(animation, anim::attack, anim::secondAttack) ||
                 between(animation, anim::footSoldier::finishing.held,
                         anim::footSoldier::finishing.breakingFree) ||
                 animation == anim::footSoldier::hazardDeath);
    case 1:
    case 2:
        return animation != anim::spearman::finishing.held;
    case 4:
        return animation != anim::secondAttack;
    case 5:
        return animation != anim::walk && animation != anim::run;
    case 6:
        return animation != anim::respawn && animation != anim::boss::finishing.held &&
               animation != anim::boss::lastFinishing.finished && animation != anim::boss::hover &&
               animation != anim::boss::firstLevelFinishing.finished;
    case 7:
        return !between(animation, 0, 2);
    case 8:
        return animation != anim::giant::leap;
    case 10:
        return animation != anim::lastAdversary::finishing.finished;
    default:
        return true;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The play tick

void n::v() {
    trace("n.v()V");
    if (goingBack()) {
        f(statePause, 0);
        return;
    }
    dtWorld = worldFrozen ? 0 : dt;
    runScripts();
    // A script that ended the level has left play: the world does not move on behind the next
    // screen (the upgrade screen shows the player).
    if (screen != statePlay) {
        return;
    }
    G();
    runBars();
    bool worldStill = barPhase == barsTyping || barPhase == barsWaiting || between(veyralustPhase, 1, 3);
    if (!worldStill) {
        if (veyralustPhase != veyralustPose) {
            tickLevelObjects();
        }
        F();
        if (veyralustPhase != veyralustPose) {
            tickEnemies();
        }
        advanceHudSprites();
        if (veyralustPhase != veyralustPose) {
            tickBlocks();
        }
        C();
        advanceShake();
    }
    advanceOverlaySprites();
    H();
    tickHitEffectsAndPickups();
    advanceEffects();
    releaseArenaWhenCleared();
    advanceFlash();
}

// The veyralust banner's animation.
void n::H() {
    trace("n.H()V");
    if (veyralustBanner) {
        veyralustBanner->a_z(dt);
    }
}

// ---------------------------------------------------------------------------------------------
// Scripts

void n::runScripts() {
    if (!cutscene && veyralustPhase != veyralustPose && runningRegion < 0 && !currentScript) {
        Ref<j2me::a>& p = player.get();
        for (int32_t k = regionCount - 1; p && k >= 0; --k) {
            if (j2me::b::a_z(regionX[k], regionY[k], regionWidth[k], regionHeight[k], p->rectLeft, p->rectTop,
                             p->width, p->height)) {
                runningRegion = k;
                checkpointX = p->x;
                checkpointY = p->y;
                checkpointMirrored = !p->facingRight;
                a(regionScripts[k]);
                break;
            }
        }
    } else if (scriptResume && currentScript) {
        a(currentScript.get());
    }
    countDownWait();
}

// Runs a script: it becomes the current one until it finishes, when the region that ran it goes.
void n::a(Ref<j2me::c> script) {
    trace("n.a(Lc;)V");
    currentScript = script;
    script->a(Ref<j2me::n>::retain(this));
    if (!script->a_z) {
        if (const std::optional<int32_t> opcode = unknownOpcodeStoppedAt(*script)) {
            stallnote::report(scriptName(script.get()) + " stopped at an unknown instruction " +
                              std::to_string(*opcode));
        }
    }
    if (script->a_z) {
        if (runningRegion >= 0 && runningRegion < regionCount &&
            regionScripts[runningRegion].get() == script.get()) {
            removeRegion(runningRegion);
        }
        runningRegion = -1;
        if (currentScript.get().get() == script.get()) {
            currentScript = nullptr;
        }
    }
    scriptResume = false;
}

void n::removeRegion(int32_t index) {
    int32_t last = regionCount - 1;
    regionX[index] = regionX[last];
    regionY[index] = regionY[last];
    regionWidth[index] = regionWidth[last];
    regionHeight[index] = regionHeight[last];
    regionScripts[index] = regionScripts[last];
    regionScripts[last] = nullptr;
    regionCount = last;
}

void n::countDownWait() {
    if (scriptWait == -1) {
        return;
    }
    scriptWait = isub(scriptWait, dt);
    if (scriptWait <= 0) {
        scriptWait = -1;
        scriptResume = true;
    }
}

void n::runInstruction(int32_t opcode, const int32_t* op) {
    Ref<j2me::a> actor;
    namespace script = format::script;
    if (opcode == script::placeActor || opcode == script::actorState || opcode == script::faceActor ||
        opcode == script::cameraOnActor || opcode == script::focusActor || opcode == script::kill ||
        between(opcode, script::actorHealth, script::actorDelay)) {
        actor = a_La(op[0]);
    }
    Ref<j2me::a> p = player.get();
    j2me::e* view = camera.get().get();
    switch (opcode) {
    case format::script::openDialog:
        j2me::s::a(bodyFont.get());
        topBarTarget = iadd(imul(pageLines, a_i()), dialogFrame);
        bottomBarTarget = cutsceneBarHeight;
        barPhase = barsOpening;
        break;
    case format::script::say: {
        j2me::s::a(bodyFont.get());
        Ref<String> content = a_LString(op[1]);
        Ref<j2me::t> box = make<j2me::t>(Ref<j2me::s>::retain(this));
        box->a(content, op[0] < 0 ? W - 62 + portraitWidth : W - 62);
        dialogBox = box;
        dialogSpeaker = op[0];
        dialogFirstLine = 0;
        startPage();
        break;
    }
    case format::script::closeDialog:
    case format::script::closeDialogAgain:
        topBarTarget = bottomBarTarget = cutscene ? cutsceneBarHeight : 0;
        barPhase = barsClosing;
        break;
    case format::script::placeActor:
        if (actor) {
            a(actor, cellsX(op[1]), cellsY(op[2]));
        }
        break;
    case format::script::placePlayer:
        if (p) {
            a(p, cellsX(op[0]), cellsY(op[1]));
        }
        break;
    case format::script::actorState:
        if (actor) {
            a(actor, op[1]);
            c(actor, 30);
        }
        break;
    case format::script::playerState:
        if (p && p->bank) {
            b(p, op[0] < 2 ? baseState : op[0]);
        }
        break;
    case format::script::faceActor:
        if (actor) {
            actor->a_facing(op[1] == 1);
        }
        break;
    case format::script::facePlayer:
        if (p) {
            p->a_facing(op[0] == 1);
        }
        break;
    case format::script::cameraOnActor:
        cameraFollow = false;
        if (actor && view) {
            view->a(actor->x - halfW, actor->y - halfH);
        }
        break;
    case format::script::cameraOnPlayer:
        cameraFollow = false;
        if (p && view) {
            view->a(p->x - halfW, p->y - halfH);
        }
        break;
    case format::script::cameraAt:
        cameraFollow = false;
        if (view) {
            view->a(isub(cellsX(op[0]), halfW), isub(cellsY(op[1]), halfH));
        }
        break;
    case format::script::focusActor:
        cameraFollow = true;
        cutsceneFocus = actor;
        break;
    case format::script::focusPlayer:
        cameraFollow = true;
        cutsceneFocus = p;
        break;
    case format::script::focusNone:
        cutsceneFocus = nullptr;
        cameraFollow = true;
        break;
    case format::script::easing:
        if (view) {
            view->setEasing(op[0] == 1);
        }
        break;
    case format::script::wait:
        scriptWait = op[0];
        // A wait of -1 reads as no wait at all, so nothing ever wakes the script again.
        if (scriptWait == -1) {
            stallnote::report(scriptName(currentScript.get().get()) +
                              " stopped at a wait of -1 ms, which never ends");
        }
        break;
    case format::script::spawn:
        a_La(op[0], op[1], cellsX(op[2]), cellsY(op[3]));
        break;
    case format::script::kill:
        if (actor) {
            c(actor, 12);
        }
        break;
    case format::script::endLevel:
        a(op[0] == 1);
        break;
    case format::script::startCutScene:
        cutscene = true;
        topBarTarget = bottomBarTarget = cutsceneBarHeight;
        barPhase = barsOpening;
        break;
    case format::script::endCutScene:
        cutscene = false;
        topBarTarget = bottomBarTarget = 0;
        barPhase = barsClosing;
        break;
    case format::script::lockArena:
        if (view && mainLayer) {
            savedMinX = view->minX;
            savedMinY = view->minY;
            savedMaxX = view->maxX;
            savedMaxY = view->maxY;
            arenaMinX = cellsX(op[0]);
            arenaMinY = cellsY(op[1]);
            arenaMaxX = isub(cellsX(op[2]), mainLayer->viewWidth);
            arenaMaxY = isub(cellsY(op[3]), mainLayer->viewHeight);
            view->a(arenaMinX, arenaMinY, arenaMaxX, arenaMaxY);
        }
        arenaTotal = arenaRemaining = op[4];
        arenaLocked = true;
        arenaCounterShown = true;
        break;
    case format::script::releaseArena:
        if (view) {
            view->a(savedMinX, savedMinY, savedMaxX, savedMaxY);
        }
        arenaLocked = false;
        break;
    case format::script::toggleDoor:
        toggleDoor(op[0]);
        break;
    case format::script::silence:
        stopSound();
        musicHeld = true;
        break;
    case format::script::playMusic:
        m(isub(op[0], 1));
        break;
    case format::script::actorHealth:
        if (actor) {
            e(actor, op[1]);
        }
        break;
    case format::script::actorValue:
        if (actor) {
            actor->respawnsLeft = static_cast<int8_t>(op[1]);
        }
        break;
    case format::script::actorDelay:
        if (actor) {
            actor->respawnDelay = static_cast<int16_t>(op[1]);
        }
        break;
    case format::script::closeToBlack:
        topBarTarget = bottomBarTarget = (H_ - 54 + 22) / 2;
        barPhase = barsOpening;
        break;
    case format::script::flash:
        flashBlinks = op[0];
        flashColour = ((op[1] & 0xFF) << 16) | (op[2] & 0xFFFF);
        break;
    case format::script::hideArenaCounter:
        arenaCounterShown = false;
        break;
    case format::script::effect:
        spawnEffect(op[0], cellsX(op[1]), cellsY(op[2]));
        break;
    case format::script::removeEffect:
        removeEffect(0);
        break;
    default:
        break;
    }
}

// The enemy with this id, the last in the list when several share it.
Ref<j2me::a> n::a_La(int32_t id) {
    trace("n.a_La(I)La;");
    for (int32_t k = scriptedCount - 1; k >= 0; --k) {
        if (scriptedActors[k] && scriptedActors[k]->id == id) {
            return scriptedActors[k];
        }
    }
    return nullptr;
}

// A script's new enemy at (x, y), its start too, with its kind's parameters, sprites and table.
Ref<j2me::a> n::a_La(int32_t id, int32_t kind, int32_t x, int32_t y) {
    trace("n.a_La(IIII)La;");
    Ref<j2me::a> enemy = make<j2me::a>();
    enemy->kind = static_cast<int8_t>(kind);
    enemy->id = id;
    enemy->x = enemy->previousX = enemy->startX = static_cast<int16_t>(x);
    enemy->y = enemy->previousY = enemy->startY = static_cast<int16_t>(y);
    enemy->active = true;
    enemy->initialiseEnemy(level);
    if (between(kind, 0, kindSets->length - 1) && kindSets[kind] && kindSets[kind]->bank) {
        static_cast<j2me::o&>(*enemy).a(kindSets[kind]->bank);
    }
    if (!scriptedActors) {
        scriptedActors = newArray<Ref<j2me::a>>(16);
    } else if (scriptedCount == scriptedActors->length) {
        Arr<Ref<j2me::a>> bigger = newArray<Ref<j2me::a>>(scriptedCount * 2 + 1);
        for (int32_t k = 0; k < scriptedCount; ++k) {
            bigger[k] = scriptedActors[k];
        }
        scriptedActors = bigger;
    }
    scriptedActors[scriptedCount] = enemy;
    ++scriptedCount;
    d(enemy);
    c(enemy, 1);
    a(enemy, format::enemy::stand);
    enemy->b_v();
    return enemy;
}

// An enemy takes an animation, which becomes its state, and stands or not as the animation has it.
void n::a(Ref<j2me::a> enemy, int32_t animation) {
    trace("n.a(La;I)V");
    if (enemy->bank && between(animation, 0, enemy->bank->a() - 1)) {
        enemy->a_v(animation);
    } else {
        enemy->state = animation;
    }
    enemy->grounded = groundedIn(enemy->kind, animation);
}

// Question 51 answered yes: the player's next tick puts it back at the checkpoint. A script left
// waiting with nothing to wake it (it ended the level) goes on with what follows.
void n::retryFromCheckpoint() {
    awaitingRetry = true;
    if (currentScript && scriptWait == -1 && barPhase == barsIdle) {
        scriptResume = true;
    }
}

// ---------------------------------------------------------------------------------------------
// The cut-scene bars and the dialog

void n::runBars() {
    switch (barPhase) {
    case barsOpening:
        if (moveBars()) {
            barPhase = barsIdle;
            scriptResume = true;
        }
        break;
    case barsClosing:
        if (moveBars()) {
            barPhase = barsIdle;
            scriptResume = true;
            if (topBar == 0 && bottomBar == 0) {
                dialogBox = nullptr;
            }
        }
        break;
    case barsTyping:
        typeDialog();
        break;
    case barsWaiting:
        waitForPage();
        break;
    default:
        break;
    }
}

// Whether both bars stand at their heights after this tick's move.
bool n::moveBars() {
    topBar = approach(topBar, topBarTarget, dt);
    bottomBar = approach(bottomBar, bottomBarTarget, dt);
    return topBar == topBarTarget && bottomBar == bottomBarTarget;
}

// A page starts with its first line, nothing of it typed yet.
void n::startPage() {
    barPhase = barsTyping;
    dialogLines = 1;
    dialogTyped = 0;
    dialogTime = 0;
    Ref<j2me::t> box = dialogBox.get();
    int32_t lines = box->a_i();
    dialogLineLength = dialogFirstLine < lines ? box->a_LString(dialogFirstLine)->length() : 0;
}

void n::typeDialog() {
    Ref<j2me::t> box = dialogBox.get();
    if (!box) {
        barPhase = barsWaiting;
        return;
    }
    dialogTime += fireHeld || downHeld ? hurriedTyping * dt : dt;
    while (barPhase == barsTyping) {
        if (dialogTyped < dialogLineLength) {
            if (dialogTime < millisPerCharacter) {
                return;
            }
            dialogTime -= millisPerCharacter;
            ++dialogTyped;
            continue;
        }
        // The line is whole: the next one starts, unless the page is full or the text ends.
        int32_t next = dialogFirstLine + dialogLines;
        if (dialogLines >= pageLines || next >= box->a_i()) {
            barPhase = barsWaiting;
            dialogTime = 0;
            return;
        }
        ++dialogLines;
        dialogTyped = 0;
        dialogLineLength = box->a_LString(next)->length();
    }
}

void n::waitForPage() {
    if (!confirmPressed) {
        return;
    }
    Ref<j2me::t> box = dialogBox.get();
    if (box && dialogFirstLine + pageLines < box->a_i()) {
        dialogFirstLine += pageLines;
        startPage();
    } else {
        scriptResume = true;
    }
}

// In a cut-scene the player's moves are the script's: the pressed keys count for nothing, and
// the held ones only while the dialog types or waits (they hurry the text and turn its pages).
void n::applyCutsceneInput() {
    upPressed = downPressed = leftPressed = rightPressed = firePressed = false;
    if (barPhase != barsTyping && barPhase != barsWaiting) {
        upHeld = downHeld = leftHeld = rightHeld = fireHeld = false;
    }
}

// ---------------------------------------------------------------------------------------------
// The arena lock, the shake, the flash and the effects

void n::releaseArenaWhenCleared() {
    if (!arenaLocked || arenaRemaining >= 1) {
        return;
    }
    if (camera) {
        camera->a(savedMinX, savedMinY, savedMaxX, savedMaxY);
    }
    arenaLocked = false;
}

void n::advanceShake() {
    if (shakeTime <= 0) {
        shakeX = shakeY = 0;
        return;
    }
    shakeTime = std::max(0, shakeTime - dt);
    if (shakeTime == 0) {
        shakeX = shakeY = 0;
        return;
    }
    shakeX = (shakeTime & 64) != 0 ? -2 : 2;
    shakeY = (shakeTime & 128) != 0 ? -2 : 2;
}

// A blink is one tick lit and one dark.
void n::advanceFlash() {
    if (flashBlinks <= 0) {
        flashToggle = false;
        return;
    }
    flashToggle = !flashToggle;
    if (!flashToggle) {
        --flashBlinks;
    }
}

void n::spawnEffect(int32_t animation, int32_t x, int32_t y) {
    if (effectCount >= effectSlots || !effectsSet || !effectsSet->bank ||
        !between(animation, 0, effectsSet->bank->a() - 1)) {
        return;
    }
    if (!effects[effectCount]) {
        effects[effectCount] = make<j2me::o>();
    }
    j2me::o& effect = *effects[effectCount];
    effect.a(effectsSet->bank);
    effect.a_v(animation);
    effect.e(0);
    effect.c_v(x);
    effect.d_v(y);
    effect.previousX = effect.x;
    effect.previousY = effect.y;
    ++effectCount;
}

void n::removeEffect(int32_t slot) {
    if (slot < 0 || slot >= effectCount) {
        return;
    }
    int32_t last = effectCount - 1;
    std::swap(effects[slot], effects[last]);
    effectCount = last;
}

void n::advanceEffects() {
    for (int32_t k = effectCount - 1; k >= 0; --k) {
        if (!effects[k]->a_z(dt)) {
            removeEffect(k);
        }
    }
}

// The effects set takes the splatter colours of the chosen palette over its own first colours.
void n::loadEffects() {
    if (effectsSet) {
        return;
    }
    try {
        Arr<int8_t> palette = j2me::r::a_Ab(effectsPalette);
        Arr<int8_t> splatter = splatterPalette.get();
        if (palette && splatter) {
            int32_t count = std::min(palette->length, splatter->length - 4);
            for (int32_t k = 0; k < count; ++k) {
                palette[k] = splatter[k];
            }
        }
        if (palette && palette->length >= 4) {
            j2me::s::a(palette);
        }
        effectsSet = make<j2me::d>(effectsImages, palette, effectsBank);
    } catch (const JavaThrow&) {
        effectsSet = nullptr;
    }
}

} // namespace j2me
