// The game canvas n: the level objects of the play tick. Doors open and close, switches struck by
// the player toggle doors, breakables (type 23) and energy zones (type 24) release energy
// pickups, lanterns (type 5), ambient actors and traps (type 22) run their animations, traps and
// projectiles hurt the player, and blocks (type 18) fall when nothing holds them up. The HUD
// sprites advance here too.
//
// Our own rules where the level data leaves the behaviour open:
// - A door frees its cells when its opening animation has ended and blocks them when its closing
//   animation has ended; while the player stands in its footprint it waits to close.
// - A switch is operated by the player's attack box. It then toggles each door of its four ids
//   (an id of 0 names no door) and ignores further blows for 400 ms.
// - A breakable (type 23) with its flag set takes `attackPower` per blow from its health (the
//   first 16-bit value), at most one blow per 300 ms; at no health it plays its breaking
//   animation (8 + kind), releases pickups worth its 8-bit value and leaves the list.
// - An energy zone (type 24) releases its four values as four pickup releases spread over its
//   width the first time the player touches it, and is then used up.
// - An armed trap (type 22, its flag set) runs its animation and hurts the player for 100 on
//   touching its frame; spikes, jets and crushers rest harmlessly on their first step, the
//   swinging blade never does. An unarmed trap stays on its first step.
// - A block with neither of its two columns standing on a solid cell falls one cell every 60 ms,
//   unless the player is in the way or holds it.
#include "game/a.h"
#include "game/b.h"
#include "game/d.h"
#include "game/format/Hud.h"
#include "game/format/Level.h"
#include "game/format/Resources.h"
#include "game/g.h"
#include "game/n.h"
#include "game/o.h"
#include "game/q.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"

#include <algorithm>

namespace j2me {

namespace {

constexpr int32_t doorClosed = 0, doorOpen = 1, doorOpening = 2, doorClosing = 3;
constexpr int32_t switchOff = 0, switchOn = 1, switchTurningOn = 2, switchTurningOff = 3;
constexpr int32_t breakingAnimations = 8;
constexpr int32_t solid = format::collision::solid;
constexpr int32_t switchPause = 400;
constexpr int32_t breakablePause = 300;
constexpr int32_t trapDamage = 100;
constexpr int32_t swingingBlade = 2;
constexpr int32_t blockFallMillis = 60;
constexpr int32_t maxProjectiles = 16;
constexpr int32_t hudSpriteCount = format::hud::animationCount;
constexpr int32_t promptBankId = format::ids::promptBank;

// HUD sprites that advance with the world (play tick step 7): the meter's tip, the indicator and
// the finishing marker; the others run with the overlay (step 11).
constexpr int32_t meterTipSprite = format::hud::meterTip, indicatorSprite = format::hud::indicator;
constexpr int32_t finishingMarkerSprite = format::hud::finishingMarker;

struct Rect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

int32_t columnOf(int32_t x) {
    return x < 0 || q::cellWidth <= 0 ? 0 : x / q::cellWidth;
}

int32_t rowOf(int32_t y) {
    return y < 0 || q::cellHeight <= 0 ? 0 : y / q::cellHeight;
}

// What an actor covers: its current frame's box, or one cell standing on its position when it has
// no sprites.
Rect boundsOf(a& actor) {
    if (!actor.bank) {
        return {actor.x - q::cellWidth / 2, actor.y - q::cellHeight, q::cellWidth, q::cellHeight};
    }
    o& sprite = actor;
    int32_t t = sprite.g();
    Rect r;
    r.left = sprite.e();
    r.left += sprite.a_i(t);
    r.top = sprite.f();
    r.top += sprite.b_i(t);
    r.width = sprite.c_i(t);
    r.height = sprite.d_i(t);
    return r;
}

Rect playerRect() {
    const a& p = *n::player.get();
    return {p.rectLeft, p.rectTop, p.width, p.height};
}

bool overlaps(const Rect& r1, const Rect& r2) {
    return b::a_z(r1.left, r1.top, r1.width, r1.height, r2.left, r2.top, r2.width, r2.height);
}

// Shows state `state`: its animation when the actor has sprites, else only the state number.
void show(a& actor, int32_t state) {
    if (actor.bank && state < actor.bank->a()) {
        actor.a_v(state);
    } else {
        actor.state = state;
    }
}

// Advances an actor's animation; false when it has ended (or there is none to run).
bool advance(a& actor, int32_t dt) {
    return actor.bank ? actor.a_z(dt) : false;
}

void removeAt(Static<Arr<Ref<a>>>& list, int32_t& count, int32_t index) {
    list[index] = list[count - 1];
    list[count - 1] = nullptr;
    --count;
}

// One column of a group of parallel lists: the entry at `index` takes the last entry's values.
template <class E> void takeLast(Static<Arr<E>>& list, int32_t count, int32_t index) {
    list[index] = list[count - 1];
}

// A door's footprint in cells: hatches (kinds 0, 2, 5) the cell at its position and the two to its
// right; gates the 2 x 5 cells above the cell at its position and the cell left of it.
struct Footprint {
    int32_t left, right, top, bottom;
};

Footprint footprintOf(const a& door) {
    int32_t column = columnOf(door.x);
    int32_t row = rowOf(door.y);
    bool hatch = door.kind == 0 || door.kind == 2 || door.kind == 5;
    if (hatch) {
        return {column, column + 2, row, row};
    }
    return {column - 1, column, row - 5, row - 1};
}

void setFootprint(const a& door, bool blocked) {
    Footprint f = footprintOf(door);
    for (int32_t row = f.top; row <= f.bottom; ++row) {
        for (int32_t column = f.left; column <= f.right; ++column) {
            int32_t flags = q::flagsAt(column, row);
            q::setCell(column, row, blocked ? (flags | solid) : (flags & ~solid));
        }
    }
}

bool playerInFootprint(const a& door) {
    if (!n::player) {
        return false;
    }
    Footprint f = footprintOf(door);
    Rect cells{f.left * q::cellWidth, f.top * q::cellHeight, (f.right - f.left + 1) * q::cellWidth - 1,
               (f.bottom - f.top + 1) * q::cellHeight - 1};
    return overlaps(cells, playerRect());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Play tick step 4

void n::tickLevelObjects() {
    tickDoors();
    tickSwitches();
    tickBreakables();
    tickPickupZones();
    tickLanterns();
    tickProjectiles();
    tickAmbientActors();
    tickTraps();
}

void n::tickDoors() {
    for (int32_t k = doorCount - 1; k >= 0; --k) {
        Ref<j2me::a> door = doors[k];
        if (!door) {
            continue;
        }
        bool running = advance(*door, dtWorld);
        if (door->state == doorOpening && !running) {
            show(*door, doorOpen);
            setFootprint(*door, false);
        } else if (door->state == doorClosing && !running && !playerInFootprint(*door)) {
            show(*door, doorClosed);
            setFootprint(*door, true);
        }
    }
}

void n::toggleDoor(int32_t id) {
    for (int32_t k = doorCount - 1; k >= 0; --k) {
        Ref<j2me::a> door = doors[k];
        if (!door || door->id != id) {
            continue;
        }
        if (door->state == doorClosed) {
            show(*door, doorOpening);
        } else if (door->state == doorOpen) {
            show(*door, doorClosing);
        }
        return;
    }
}

void n::tickSwitches() {
    for (int32_t k = switchCount - 1; k >= 0; --k) {
        Ref<j2me::a> lever = switches[k];
        if (!lever) {
            continue;
        }
        lever->behaviourTimer = std::max(0, lever->behaviourTimer - dtWorld);
        bool running = advance(*lever, dtWorld);
        if (lever->state == switchTurningOn && !running) {
            show(*lever, switchOn);
        } else if (lever->state == switchTurningOff && !running) {
            show(*lever, switchOff);
        }
        bool still = lever->state == switchOff || lever->state == switchOn;
        if (!still || lever->behaviourTimer > 0) {
            continue;
        }
        Rect r = boundsOf(*lever);
        if (!playerStrikes(r.left, r.top, r.width, r.height)) {
            continue;
        }
        show(*lever, lever->state == switchOff ? switchTurningOn : switchTurningOff);
        lever->behaviourTimer = switchPause;
        for (int32_t shift = 24; shift >= 0; shift -= 8) {
            int32_t id = (lever->id >> shift) & 0xFF;
            if (id != 0) {
                toggleDoor(id);
            }
        }
    }
}

// Whether the player's attack box of this tick meets the rectangle.
bool n::playerStrikes(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!player || worldFrozen || player->boxCount < 1 || !player->boxes) {
        return false;
    }
    const j2me::a& p = *player.get();
    Rect box{p.x + p.boxes[0], p.y + p.boxes[1], p.boxes[2], p.boxes[3]};
    return overlaps(box, {left, top, width, height});
}

void n::tickBreakables() {
    for (int32_t k = fourthCount - 1; k >= 0; --k) {
        Ref<j2me::a> pot = fourthActors[k];
        if (!pot) {
            continue;
        }
        bool running = advance(*pot, dtWorld);
        if (pot->state >= breakingAnimations) {
            if (!running) {
                removeAt(fourthActors, fourthCount, k);
            }
            continue;
        }
        if (!pot->active || pot->invulnerableTime > 0) {
            continue;
        }
        Rect r = boundsOf(*pot);
        if (!playerStrikes(r.left, r.top, r.width, r.height)) {
            continue;
        }
        pot->health -= attackPower;
        pot->invulnerableTime = breakablePause;
        if (pot->health <= 0) {
            pot->health = 0;
            show(*pot, breakingAnimations + pot->kind);
            d(pot->x, pot->y - tileHeight, pot->id);
        }
    }
}

void n::tickPickupZones() {
    if (!player) {
        return;
    }
    for (int32_t k = dataZoneCount - 1; k >= 0; --k) {
        Rect zone{dataZoneX[k], dataZoneY[k], dataZoneWidth[k], dataZoneHeight[k]};
        if (!overlaps(zone, playerRect())) {
            continue;
        }
        int32_t values = dataZoneValues[k];
        for (int32_t part = 0; part < 4; ++part) {
            int32_t amount = (values >> (24 - 8 * part)) & 0xFF;
            if (amount > 0) {
                d(zone.left + (2 * part + 1) * zone.width / 8, zone.top + zone.height / 2, amount);
            }
        }
        takeLast(dataZoneX, dataZoneCount, k);
        takeLast(dataZoneY, dataZoneCount, k);
        takeLast(dataZoneWidth, dataZoneCount, k);
        takeLast(dataZoneHeight, dataZoneCount, k);
        takeLast(dataZoneValues, dataZoneCount, k);
        --dataZoneCount;
    }
}

void n::tickLanterns() {
    for (int32_t k = secondCount - 1; k >= 0; --k) {
        if (secondActors[k]) {
            advance(*secondActors[k], dtWorld);
        }
    }
}

void n::launchProjectile(Ref<j2me::g> bank, int32_t animation, int32_t x, int32_t y, bool mirrored,
                         int32_t damage) {
    if (projectileCount >= maxProjectiles) {
        return;
    }
    if (!projectiles || projectiles->length <= projectileCount) {
        Arr<Ref<j2me::a>> bigger = newArray<Ref<j2me::a>>(maxProjectiles);
        for (int32_t k = 0; k < projectileCount; ++k) {
            bigger[k] = projectiles[k];
        }
        projectiles = bigger;
    }
    Ref<j2me::a> shot = make<j2me::a>();
    shot->x = static_cast<int16_t>(x);
    shot->y = static_cast<int16_t>(y);
    shot->previousX = shot->x;
    shot->previousY = shot->y;
    shot->damage = damage;
    if (bank && animation >= 0 && animation < bank->a()) {
        static_cast<j2me::o&>(*shot).a(bank);
        shot->a_v(animation);
    }
    shot->a_facing(!mirrored);
    projectiles[projectileCount] = shot;
    ++projectileCount;
}

void n::tickProjectiles() {
    for (int32_t k = projectileCount - 1; k >= 0; --k) {
        Ref<j2me::a> shot = projectiles[k];
        bool running = shot && advance(*shot, dtWorld);
        bool gone = !running;
        if (running) {
            int32_t column = columnOf(shot->x);
            int32_t row = rowOf(shot->y - 1);
            gone = (q::flagsAt(column, row) & solid) != 0;
        }
        if (running && !gone && player && overlaps(boundsOf(*shot), playerRect())) {
            if (playerCanBeHurt()) {
                d(player.get(), shot->damage);
            }
            gone = true;
        }
        if (gone) {
            removeAt(projectiles, projectileCount, k);
        }
    }
}

void n::tickAmbientActors() {
    for (int32_t k = ambientCount - 1; k >= 0; --k) {
        if (ambientActors[k]) {
            advance(*ambientActors[k], dtWorld);
        }
    }
}

void n::tickTraps() {
    for (int32_t k = thirdCount - 1; k >= 0; --k) {
        Ref<j2me::a> trap = thirdActors[k];
        if (!trap || !trap->active) {
            continue;
        }
        advance(*trap, dtWorld);
        bool harmful = trap->kind == swingingBlade || trap->step > 0;
        if (harmful && player && playerCanBeHurt() && overlaps(boundsOf(*trap), playerRect())) {
            d(player.get(), trapDamage);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Play tick step 8: the blocks

void n::tickBlocks() {
    for (int32_t k = blockCount - 1; k >= 0; --k) {
        Ref<j2me::a> block = blocks[k];
        if (!block) {
            continue;
        }
        advance(*block, dtWorld);
        int32_t left = columnOf(block->x) - 1;
        int32_t bottom = rowOf(block->y) - 1;
        bool supported =
            (q::flagsAt(left, bottom + 1) & solid) != 0 || (q::flagsAt(left + 1, bottom + 1) & solid) != 0;
        bool held = heldBlock.get().get() == block.get();
        if (supported || held || bottom + 1 >= q::height) {
            block->behaviourTimer = 0;
            continue;
        }
        block->behaviourTimer += dtWorld;
        while (block->behaviourTimer >= blockFallMillis) {
            Rect below{left * q::cellWidth, (bottom + 1) * q::cellHeight, 2 * q::cellWidth - 1,
                       q::cellHeight - 1};
            bool blocked = (q::flagsAt(left, bottom + 1) & solid) != 0 ||
                           (q::flagsAt(left + 1, bottom + 1) & solid) != 0;
            if (blocked || bottom + 1 >= q::height || (player && overlaps(below, playerRect()))) {
                block->behaviourTimer = 0;
                break;
            }
            block->behaviourTimer -= blockFallMillis;
            for (int32_t column = left; column <= left + 1; ++column) {
                q::setCell(column, bottom - 1, q::flagsAt(column, bottom - 1) & ~solid);
                q::a(column, bottom + 1, solid);
            }
            ++bottom;
            block->y = static_cast<int16_t>(block->y + q::cellHeight);
            block->previousY = block->y;
            block->b_v();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The HUD sprites

void n::makeHudSprites() {
    if (hudSprites || !hudSet || !hudSet->bank) {
        return;
    }
    Ref<j2me::g> bank = hudSet->bank;
    int32_t count = std::min(hudSpriteCount, bank->a());
    hudSprites = newArray<Ref<j2me::o>>(hudSpriteCount);
    for (int32_t animation = 0; animation < count; ++animation) {
        Ref<j2me::o> sprite = make<j2me::o>();
        sprite->a(bank);
        sprite->a_v(animation);
        hudSprites[animation] = sprite;
    }
    Ref<j2me::g> prompts;
    try {
        prompts = make<j2me::d>(hudSet->images, promptBankId)->bank;
    } catch (const JavaThrow&) {
        // Without its bank the finishing prompt is not shown.
    }
    if (prompts && prompts->a() > 0) {
        promptSprite = make<j2me::o>();
        promptSprite->a(prompts);
        promptSprite->a_v(0);
    }
}

void n::advanceHudSprites() {
    for (int32_t animation : {meterTipSprite, indicatorSprite, finishingMarkerSprite}) {
        if (hudSprites && hudSprites[animation]) {
            hudSprites[animation]->a_z(dt);
        }
    }
}

void n::advanceOverlaySprites() {
    for (int32_t animation = 0; hudSprites && animation < hudSprites->length; ++animation) {
        bool withWorld =
            animation == meterTipSprite || animation == indicatorSprite || animation == finishingMarkerSprite;
        if (!withWorld && hudSprites[animation]) {
            hudSprites[animation]->a_z(dt);
        }
    }
    if (promptSprite) {
        promptSprite->a_z(dt);
    }
}

} // namespace j2me
