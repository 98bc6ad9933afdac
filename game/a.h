#pragma once
// An actor: an animated sprite with the game fields of the player, enemies, doors and the like.
// Its position is the middle of its feet; its collision rectangle stands on that point, half its
// width to either side and its height upwards.
//
// C++ keeps a class's own name for its constructors, so the Java method a(Z)V is written
// `a_facing` here (its trace line keeps the Java name) and the sprite's drawing and box operations
// named `a` are reached through the base: `static_cast<j2me::o&>(actor).a(graphics)`.

#include "game/Fields.h"
#include "game/d.h"
#include "game/format/Level.h"
#include "game/o.h"

namespace j2me {

class c;
class d;
class u;

class a : public ::j2me::o {
public:
    a();
    ~a() override;

    // Faces right (true) or left: the mirrored transform is the one facing left.
    virtual void a_facing(bool right);
    // Collects the boxes of every kind of the current frame into `boxes` (five ints a box).
    virtual void a_v();
    // Puts the collision rectangle on the current position.
    virtual void b_v();
    // Advances by `dt` ms while a freeze lets it, running down the invulnerability time.
    bool a_z(int32_t dt) override;
    // Starts animation `number`, which becomes the state number.
    void a_v(int32_t number) override;
    void digest(DigestContext& context) override;

    using ::j2me::o::b_v;

    // The sprite set resources of actor kind `kind` (0..10); -1 where a kind has none (kind 2 has
    // a data resource only).
    struct KindResources {
        int32_t images;
        int32_t palette;
        int32_t bank;
    };
    static KindResources resourcesOfKind(int32_t kind);
    // Loads the sprite set of `kind` (null for kind 2 and kinds out of range).
    static Ref<::j2me::d> loadKindSet(int32_t kind);

    // Gives an enemy the parameters of its kind in level `levelNumber`: rectangle size, health,
    // damage and phases. Level placement, spawning and respawning all call it.
    void initialiseEnemy(int32_t levelNumber);
    // Whether an actor of this kind keeps its last health point against hits.
    bool keepsLastHealthPoint() const { return format::level::isBoss(kind); }

    // The player's own numbers.
    static constexpr int32_t playerWidth = 30;
    static constexpr int32_t playerHeight = 50;
    static constexpr int32_t playerHealth = 1300;

#define VP_A_FIELDS(X)                                                                                       \
    X(int8_t, kind, 0)                                                                                       \
    X(int32_t, id, 0)                                                                                        \
    X(int32_t, rectLeft, 0)                                                                                  \
    X(int32_t, rectTop, 0)                                                                                   \
    X(int32_t, width, 0)                                                                                     \
    X(int32_t, halfWidth, 0)                                                                                 \
    X(int32_t, height, 0)                                                                                    \
    X(int32_t, halfHeight, 0)                                                                                \
    X(int32_t, boxCount, 0)                                                                                  \
    X(Arr<int32_t>, boxes, nullptr)                                                                          \
    X(bool, grounded, false)                                                                                 \
    X(int32_t, state, 0)                                                                                     \
    X(int32_t, health, 0)                                                                                    \
    X(int32_t, maxHealth, 0)                                                                                 \
    X(int32_t, damage, 0)                                                                                    \
    X(bool, facingRight, false)                                                                              \
    X(int32_t, phases, 0)                                                                                    \
    X(bool, lowHealth, false)                                                                                \
    X(int8_t, respawnsLeft, 0)                                                                               \
    X(int16_t, respawnTimer, 0)                                                                              \
    X(int16_t, respawnDelay, 0)                                                                              \
    X(int16_t, startX, 0)                                                                                    \
    X(int16_t, startY, 0)                                                                                    \
    X(bool, startFacing, false)                                                                              \
    X(bool, active, false)                                                                                   \
    X(int16_t, freezeTime, 0)                                                                                \
    X(int16_t, invulnerableTime, 0)                                                                          \
    X(bool, hitConfirm, false)                                                                               \
    X(bool, insideArena, false)                                                                              \
    X(Ref<::j2me::u>, behaviour, nullptr)                                                                    \
    X(int32_t, behaviourTimer, 0)                                                                            \
    X(Ref<::j2me::c>, script, nullptr)
    VP_DECLARE_FIELDS(::j2me::o, VP_A_FIELDS)
};

} // namespace j2me
