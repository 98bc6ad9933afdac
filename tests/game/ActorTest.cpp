// The actor record, the rectangle tests, the kinds' parameters and the mesh overlays, on banks
// built with the data kit.
#include "game/a.h"
#include "game/b.h"
#include "game/g.h"
#include "game/m.h"
#include "game/s.h"
#include "runtime/lang/Digest.h"
#include "tests/game/DrawFixtures.h"
#include "tests/game/NoMidlet.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace j2me {
namespace {

using datakit::Animation;
using datakit::AnimationBank;
using datakit::AnimationStep;
using datakit::BankFrame;
using datakit::FrameBox;
using datakit::FramePart;
using test::bankOf;

AnimationStep stepOf(int duration, int frame = 0, int dx = 0, int dy = 0) {
    return {duration, 0, 0, frame, dx, dy};
}

// An actor at (100, 200) playing animation 0 of a bank whose frame 0 has a body box and an
// attack box to the right of the anchor.
Ref<a> actorPlaying(Animation animation) {
    AnimationBank bank;
    bank.frames.resize(3);
    bank.frames[0].boxes = {{-15, -50, 30, 50, 0}, {5, -30, 20, 10, 1}};
    bank.frames[0].parts = {{7, 5, -20, 0}};
    bank.animations = {std::move(animation)};
    Ref<a> actor = make<a>();
    actor->bank = bankOf(bank);
    actor->x = 100;
    actor->y = 200;
    actor->a_v(0);
    return actor;
}

TEST(Actor, PlaysOnceThenReportsTheEnd) {
    Ref<a> actor = actorPlaying({1, {stepOf(100, 0), stepOf(100, 1), stepOf(100, 2)}});
    // 250 ms use up two steps of 100 and leave 50 in the last one, which is still running. Another
    // 100 run past its end: the call answers false and the step stays at 2.
    EXPECT_TRUE(actor->a_z(250));
    EXPECT_EQ(actor->step, 2);
    EXPECT_EQ(actor->stepTime, 50);
    EXPECT_FALSE(actor->a_z(100));
    EXPECT_EQ(actor->step, 2);
}

TEST(Actor, FreezeHoldsTheAnimationAndTheInvulnerability) {
    Ref<a> actor = actorPlaying({-1, {stepOf(50, 0, 4), stepOf(50, 1, 8)}});
    actor->freezeTime = 100;
    actor->invulnerableTime = 250;
    // Steps last 50 ms. The second tick moves on by 60, which is 10 ms into step 1; the third adds
    // 200, four whole steps, so stepTime is 10 again. The invulnerability stays at 250 in the
    // frozen tick, then goes to 190 and 0.
    const struct {
        int32_t dt;
        int16_t freeze, invulnerable, stepTime;
    } ticks[] = {
        {60, 40, 250, 0}, // frozen: nothing runs
        {60, 0, 190, 10}, // the freeze ends in this tick: the whole 60 ms go on
        {200, 0, 0, 10},  // invulnerability does not go below 0
    };
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.dt);
        actor->a_z(tick.dt);
        EXPECT_EQ(actor->freezeTime, tick.freeze);
        EXPECT_EQ(actor->invulnerableTime, tick.invulnerable);
        EXPECT_EQ(actor->stepTime, tick.stepTime);
    }
}

TEST(Actor, StartingAnAnimationRecordsTheState) {
    AnimationBank bank;
    bank.frames.resize(1);
    bank.animations = {{1, {stepOf(10)}}, {1, {stepOf(10)}}, {-1, {stepOf(10)}}};
    Ref<a> actor = make<a>();
    actor->bank = bankOf(bank);
    actor->a_v(2);
    EXPECT_EQ(actor->state, 2);
    EXPECT_EQ(actor->animation, 2);
}

TEST(Actor, FacingMirrorsTheBoxesAndTheRectangleStandsOnTheFeet) {
    Ref<a> actor = actorPlaying({-1, {stepOf(100)}});
    actor->width = 30;
    actor->halfWidth = 15;
    actor->height = 50;
    actor->b_v();
    // The anchor (100, 200) is the middle of the feet: left is 100 - 15 and top is 200 - 50.
    EXPECT_EQ(actor->rectLeft, 85);
    EXPECT_EQ(actor->rectTop, 150);

    actor->a_facing(true);
    EXPECT_EQ(actor->transform, 0);
    actor->a_v();
    ASSERT_EQ(actor->boxCount, 2);
    // Each box takes five numbers, so the attack box has its x at index 5, its y at 6 and its kind
    // at 9.
    EXPECT_EQ(actor->boxes[5], 5);

    actor->a_facing(false);
    EXPECT_EQ(actor->transform, 2);
    EXPECT_FALSE(actor->facingRight);
    actor->a_v();
    // Mirrored, the attack box reaches left of the anchor: -x - width; a part 5 pixels right of
    // the anchor stands 5 pixels left of it.
    EXPECT_EQ(actor->boxes[5], -25);
    // One part fills four numbers: image, x, y and transform. The part is stored with transform 0
    // and comes out with the actor's 2.
    Arr<int32_t> parts = newArray<int32_t>(4);
    ASSERT_EQ(static_cast<o&>(*actor).a(parts), 1);
    EXPECT_EQ(parts[1], -5);
    EXPECT_EQ(parts[2], -20);
    EXPECT_EQ(parts[3], 2);
    EXPECT_EQ(actor->boxes[6], -30);
    EXPECT_EQ(actor->boxes[9], 1);
}

TEST(Rectangles, OverlapCountsTouchingEdges) {
    // Each row is two rectangles as x, y, width and height. The far edge is start plus size and
    // still belongs to the rectangle: 0 + 10 meets a neighbour at 10 but not one at 11.
    const struct {
        std::array<int32_t, 8> rects;
        bool overlap;
    } cases[] = {
        {{0, 0, 10, 10, 10, 0, 10, 10}, true},   // sharing the right edge
        {{0, 0, 10, 10, 0, 10, 10, 10}, true},   // sharing the bottom edge
        {{0, 0, 10, 10, 11, 0, 10, 10}, false},  // one pixel apart
        {{0, 0, 10, 10, 0, -11, 10, 10}, false}, // one pixel above
        {{0, 0, 10, 10, 3, 3, 2, 2}, true},      // inside
    };
    for (const auto& c : cases) {
        const auto& r = c.rects;
        EXPECT_EQ(b::a_z(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]), c.overlap);
    }
    // A point on the far corner (10, 20) counts as inside too; x = 11 is out.
    EXPECT_TRUE(b::a(10, 20, 0, 0, 10, 20));
    EXPECT_FALSE(b::a(11, 20, 0, 0, 10, 20));
}

// One number carries both coordinates, x in the upper 16 bits and y in the lower. In the touching
// case the overlap is x 10..10 and y 0..10, hence (10, 5).
TEST(Rectangles, OverlapCentrePacksXOverY) {
    // Overlap x 10..20, y 4..8: centre (15, 6).
    EXPECT_EQ(b::a_i(0, 0, 20, 8, 10, 4, 30, 30), (15 << 16) | 6);
    // Touching edges: the centre is on the shared edge.
    EXPECT_EQ(b::a_i(0, 0, 10, 10, 10, 0, 10, 10), (10 << 16) | 5);
}

TEST(Kinds, EnemyParametersFollowKindAndLevel) {
    // Rows that share a kind pin what the level changes: kind 6 keeps its size, health 500 and
    // damage 100 at levels 1, 2 and 7, while its phases go 1, 2, 4.
    const struct {
        int8_t kind;
        int32_t level;
        int32_t width, height, health, damage, phases;
    } cases[] = {
        {0, 0, 24, 40, 200, 50, 1},  {1, 3, 30, 60, 320, 100, 1}, {2, 3, 30, 60, 750, 150, 1},
        {3, 0, 30, 50, 700, 100, 1}, {4, 0, 30, 50, 800, 100, 1}, {5, 0, 30, 50, 100000, 0, 0},
        {6, 1, 30, 50, 500, 100, 1}, {6, 2, 30, 50, 500, 100, 2}, {6, 7, 30, 50, 500, 100, 4},
        {8, 6, 30, 60, 500, 200, 3}, {8, 8, 30, 60, 500, 200, 4}, {10, 9, 30, 50, 500, 300, 4},
    };
    for (const auto& c : cases) {
        // The braces widen the int8_t, which the message would otherwise print as a character.
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " level " << c.level);
        Ref<a> enemy = make<a>();
        enemy->kind = c.kind;
        enemy->initialiseEnemy(c.level);
        EXPECT_EQ(enemy->width, c.width);
        EXPECT_EQ(enemy->halfWidth, c.width / 2);
        EXPECT_EQ(enemy->height, c.height);
        EXPECT_EQ(enemy->halfHeight, c.height / 2);
        EXPECT_EQ(enemy->health, c.health);
        EXPECT_EQ(enemy->maxHealth, c.health);
        EXPECT_EQ(enemy->damage, c.damage);
        EXPECT_EQ(enemy->phases, c.phases);
    }
}

TEST(Kinds, SpriteSetResourcesByKind) {
    // 0x4C00 is 19456, so the images and palette of kind 0 are numbered two and three above its
    // bank.
    EXPECT_EQ(a::resourcesOfKind(0).images, 19458);
    EXPECT_EQ(a::resourcesOfKind(0).palette, 19459);
    EXPECT_EQ(a::resourcesOfKind(0).bank, 0x4C00);
    EXPECT_EQ(a::resourcesOfKind(2).bank, -1);
    EXPECT_EQ(a::resourcesOfKind(9).palette, -1);
    EXPECT_EQ(a::resourcesOfKind(10).bank, 0x6000);
    EXPECT_EQ(a::resourcesOfKind(11).bank, -1);
    EXPECT_EQ(a::resourcesOfKind(-1).bank, -1);
    // Kind 2 has a bank of -1, and loading its set answers false.
    EXPECT_FALSE(a::loadKindSet(2));
}

// Mesh overlays: frame 0 carries no mesh; frame 1 brackets five points (two strips of three and
// two points, the third point ending the first strip) between the start and end markers.
constexpr int startImage = 3, endImage = 6, stripImage = 5, plainImage = 1;

AnimationBank meshBank() {
    AnimationBank bank;
    bank.animations = {{1, {stepOf(10, 0)}}};
    BankFrame plain;
    plain.parts = {{plainImage, 0, 0, 0}};
    BankFrame meshed;
    // Six parts lie between the markers and become points, the strip marker among them. The plain
    // part before the start marker and the second start marker, which no end marker follows, must
    // add nothing to the mesh.
    meshed.parts = {
        {plainImage, 0, 0, 0},   {startImage, 0, 0, 0},  {plainImage, 0, 0, 0}, {plainImage, 10, 0, 0},
        {stripImage, 0, -20, 0}, {plainImage, -5, 4, 0}, {plainImage, 7, 9, 0}, {plainImage, -3, -6, 0},
        {endImage, 0, 0, 0},     {startImage, 1, 1, 0},
    };
    bank.frames = {plain, meshed, plain};
    return bank;
}

// Records triangles instead of drawing them, so that a test can compare corners, alpha and colour
// as plain numbers.
class TriangleCanvas final : public s {
public:
    TriangleCanvas() : s(make<gametest::NoMidlet>()) {}

    void a(Ref<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
           int32_t alpha) override {
        triangles.push_back({x1, y1, x2, y2, x3, y3, alpha, static_cast<int32_t>(g->color & 0xFFFFFF)});
    }
    void frameUpdate() override {}
    void drawGame(Ref<Graphics>) override {}

    std::vector<std::array<int32_t, 8>> triangles;
};

TEST(MeshOverlay, BuildsOneMeshPerMarkedFrame) {
    Ref<m> overlay = m::a(bankOf(meshBank()), startImage, endImage, stripImage);
    ASSERT_TRUE(overlay->a_Ac);
    ASSERT_EQ(overlay->a_Ac->length, 3);
    // a_Ac gives each frame the number of its mesh, 0 for a frame without one, so entry 0 of a_AAi
    // stays null.
    EXPECT_EQ(overlay->a_Ac[0], 0);
    EXPECT_EQ(overlay->a_Ac[1], 1);
    EXPECT_EQ(overlay->a_Ac[2], 0);
    ASSERT_EQ(overlay->a_AAi->length, 2);
    EXPECT_FALSE(overlay->a_AAi[0]);
    Arr<int32_t> mesh = overlay->a_AAi[1];
    // Six packed points, followed by two entries that are 0.
    ASSERT_EQ(mesh->length, 6 + 2);
    // (10, 0); the strip marker (0, -20) with bit 30; (-5, 4) packed as 15-bit values.
    EXPECT_EQ(mesh[1], 10 << 15);
    // -20 in 15 bits is 0x8000 - 0x14 = 0x7FEC; in the same way -5 is 0x7FFB.
    EXPECT_EQ(mesh[2], 0x40000000 | (0x7FEC));
    EXPECT_EQ(mesh[3], (0x7FFB << 15) | 4);
    EXPECT_EQ(mesh[6], 0);
    EXPECT_EQ(mesh[7], 0);
    // The second argument is a transform applied while unpacking: 2 negates x, 1 negates y, and 4
    // gives 0 for both.
    EXPECT_EQ(m::a(mesh[3], 0), -5);
    EXPECT_EQ(m::b(mesh[3], 0), 4);
    EXPECT_EQ(m::a(mesh[3], 2), 5);
    EXPECT_EQ(m::b(mesh[3], 1), -4);
    EXPECT_EQ(m::a(mesh[3], 4), 0);
    EXPECT_EQ(m::b(mesh[3], 4), 0);
    EXPECT_EQ(overlay->a_s, startImage);
    EXPECT_EQ(overlay->b_, endImage);
}

TEST(MeshOverlay, DrawsStripsAsTrianglesAtThePosition) {
    s::clinit();
    Ref<m> overlay = m::a(bankOf(meshBank()), startImage, endImage, stripImage);
    Ref<TriangleCanvas> canvas = make<TriangleCanvas>();
    Ref<Image> picture = test::pictureOf(4, 4, 0);
    Ref<Graphics> graphics = picture->getGraphics();
    overlay->a(graphics, canvas, 0, 50, 60, 0, static_cast<int32_t>(0xC0FF8000));
    EXPECT_TRUE(canvas->triangles.empty());

    overlay->a(graphics, canvas, 1, 50, 60, 0, static_cast<int32_t>(0xC0FF8000));
    // Points: (0,0) (10,0) (0,-20)end (-5,4) (7,9) (-3,-6): the first strip gives one triangle,
    // the second starts over with (-5,4) (7,9) and gives one with (-3,-6).
    std::vector<std::array<int32_t, 8>> expected = {
        {50, 60, 60, 60, 50, 40, -64, 0xFF8000},
        {45, 64, 57, 69, 47, 54, -64, 0xFF8000},
    };
    EXPECT_EQ(canvas->triangles, expected);

    canvas->triangles.clear();
    // Transform 2 mirrors around x = 50, so the corner at 60 moves to 40.
    overlay->a(graphics, canvas, 1, 50, 60, 2, static_cast<int32_t>(0xC0FF8000));
    ASSERT_EQ(canvas->triangles.size(), 2u);
    EXPECT_EQ(canvas->triangles[0], (std::array<int32_t, 8>{50, 60, 40, 60, 50, 40, -64, 0xFF8000}));
}

TEST(ActorDigest, ListsTheActorFieldsAfterTheSprite) {
    Ref<a> actor = actorPlaying({-1, {stepOf(100)}});
    actor->health = -1;
    std::vector<std::string> lines;
    DigestContext context;
    context.lines = &lines;
    actor->digest(context);
    ASSERT_GE(lines.size(), 45u);
    EXPECT_EQ(lines[0], "animation=0");
    EXPECT_EQ(lines[13], "kind=0");
    // Values are printed as unsigned 64-bit numbers, so -1 appears as 2^64 - 1.
    EXPECT_EQ(lines[25], "health=18446744073709551615");
    EXPECT_EQ(lines.back(), "script=0");
}

} // namespace
} // namespace j2me
