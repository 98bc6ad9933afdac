/*
 * Adds the actor's own steps to the sprite base: collecting boxes, placing the collision
 * rectangle, running down timers before the animation advances, and looking up sprite sets and
 * enemy numbers. The kind indexes the tables, so resourcesOfKind and initialiseEnemy turn kinds
 * out of range away first. Setting the position or size does not move the rectangle; b_v has to be
 * called afterwards.
 */
#include "game/a.h"

#include "game/c.h"
#include "game/d.h"
#include "game/format/Level.h"
#include "game/format/Resources.h"
#include "game/g.h"
#include "game/u.h"
#include "runtime/lang/Trace.h"

namespace j2me {

namespace {

constexpr a::KindResources resourcesOf(const format::ids::KindSprites& sprites) {
    return {sprites.images, sprites.palette, sprites.bank};
}
constexpr int32_t kindCount = format::level::kindCount;

struct EnemyParameters {
    int32_t width;
    int32_t height;
    int32_t health;
    int32_t damage;
    int32_t phases;
};

// Kinds 5, 7 and 9 are props the player cannot hurt: they deal no damage and have no phases.
constexpr EnemyParameters enemyParameters[] = {
    {24, 40, 200, 50, 1},  {30, 60, 320, 100, 1},  {30, 60, 750, 150, 1}, {30, 50, 700, 100, 1},
    {30, 50, 800, 100, 1}, {30, 50, 100000, 0, 0}, {30, 50, 500, 100, 4}, {30, 50, 100000, 0, 0},
    {30, 60, 500, 200, 4}, {30, 50, 100000, 0, 0}, {30, 50, 500, 300, 4},
};

// The bosses meet the player more than once: early encounters end after fewer phases.
int32_t phasesOf(int32_t kind, int32_t levelNumber) {
    // Kind 6 has 4 phases in the table but 1 in level 1 and 2 in level 2; kind 8 drops from 4 to 3
    // in level 6.
    if (kind == 6 && levelNumber == 1) {
        return 1;
    }
    if (kind == 6 && levelNumber == 2) {
        return 2;
    }
    if (kind == 8 && levelNumber == 6) {
        return 3;
    }
    return enemyParameters[kind].phases;
}

} // namespace

a::a() = default;
a::~a() = default;

void a::a_facing(bool right) {
    trace("a.a(Z)V");
    facingRight = right;
    transform = static_cast<int8_t>(right ? 0 : 2);
}

void a::a_v() {
    trace("a.a_v()V");
    int32_t room = bank->c() * 5;
    // A large enough array is reused, so it can be longer than the current frame needs; readers go
    // by boxCount, not by its length.
    if (!boxes || boxes->length < room) {
        boxes = newArray<int32_t>(room);
    }
    boxCount = ::j2me::o::a(boxes, -1);
}

void a::b_v() {
    trace("a.b_v()V");
    rectLeft = x - halfWidth;
    rectTop = y - height;
}

bool a::a_z(int32_t dt) {
    trace("a.a_z(I)Z");
    // With freezeTime 50 and dt 30, 20 ms remain and dt becomes 0, so animation and
    // invulnerability both stand still. The next 30 ms end the freeze and count in full.
    if (freezeTime > 0) {
        freezeTime = static_cast<int16_t>(freezeTime - dt);
        if (freezeTime > 0) {
            dt = 0;
        } else {
            freezeTime = 0;
        }
    }
    invulnerableTime = static_cast<int16_t>(invulnerableTime > dt ? invulnerableTime - dt : 0);
    return ::j2me::o::a_z(dt);
}

void a::a_v(int32_t number) {
    trace("a.a_v(I)V");
    ::j2me::o::a_v(number);
    state = number;
}

a::KindResources a::resourcesOfKind(int32_t kind) {
    if (kind < 0 || kind >= kindCount) {
        return {-1, -1, -1};
    }
    return resourcesOf(format::ids::kindSprites[kind]);
}

Ref<::j2me::d> a::loadKindSet(int32_t kind) {
    KindResources resources = resourcesOfKind(kind);
    if (resources.bank < 0) {
        return nullptr;
    }
    if (resources.palette < 0) {
        return make<::j2me::d>(resources.images, resources.bank);
    }
    return make<::j2me::d>(resources.images, resources.palette, resources.bank);
}

void a::initialiseEnemy(int32_t levelNumber) {
    // A kind out of range leaves the actor's present numbers as they are.
    if (kind < 0 || kind >= kindCount) {
        return;
    }
    const EnemyParameters& parameters = enemyParameters[kind];
    width = parameters.width;
    halfWidth = width / 2;
    height = parameters.height;
    halfHeight = height / 2;
    // Current and maximum health start equal and lowHealth is cleared, so calling this again
    // restores a hurt enemy completely.
    health = parameters.health;
    maxHealth = parameters.health;
    lowHealth = false;
    damage = parameters.damage;
    phases = phasesOf(kind, levelNumber);
}

void a::digest(DigestContext& context) {
    digestFields(*this, context);
}

} // namespace j2me
