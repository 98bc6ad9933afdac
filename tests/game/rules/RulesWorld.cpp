/*
 * Builds the small game world that the rule tests run in, and drives it a tick at a time. SetUp
 * resets the game's static state, then lays a floor, an effects set and a player over it; tests
 * may call it again for each case. Enemies are added afterwards, since their list and the canvas
 * they register with are made there. The banks and behaviour tables are generated in code, so that
 * a test knows each animation's length and each transition it relies on. Nearly all the state is
 * static in n and q, shared by the tests and the helpers alike.
 */
#include "tests/game/rules/RulesWorld.h"

#include "game/d.h"
#include "game/f.h"
#include "game/o.h"
#include "game/q.h"
#include "game/s.h"
#include "tests/game/NoMidlet.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/ResourcePack.h"

namespace j2me::rules {

using datakit::Animation;
using datakit::AnimationBank;
using datakit::AnimationStep;
using datakit::BankFrame;

TextCanvas::TextCanvas() : n(make<gametest::NoMidlet>()) {}

// An id the test has not set gives an empty string object, not null.
Ref<String> TextCanvas::a_LString(int32_t id) {
    auto found = texts.find(id);
    return make<String>(found == texts.end() ? std::u16string() : found->second);
}

namespace {

// The leading -1 makes the animation repeat, 1 plays it once. Two steps of 40 ms last 80 ms, which
// is four of the world's 20 ms ticks.
Animation animationOf(Pace pace, int frame) {
    switch (pace) {
    case Pace::Repeating:
        return {-1, {AnimationStep{100, 0, 0, frame, 0, 0}}};
    case Pace::OneTick:
        return {1, {AnimationStep{20, 0, 0, frame, 0, 0}}};
    case Pace::TwoSteps:
        break;
    }
    return {1, {AnimationStep{40, 0, 0, frame, 0, 0}, AnimationStep{40, 0, 0, frame, 0, 0}}};
}

} // namespace

Ref<g> fighterBank(int32_t count, Pace pace) {
    AnimationBank bank;
    BankFrame body;
    body.parts = {{0, 0, 0, 0}};
    BankFrame attacking;
    attacking.parts = {{0, 0, 0, 0}};
    attacking.boxes = {{0, -40, 30, 20, 1}};
    bank.frames = {body, attacking};
    for (int32_t k = 0; k < count; ++k) {
        // The size tells the banks apart: the player's 104 animations take the first rule, an
        // enemy's 50 are not more than 50 and take the second.
        bool attack = count > 50 ? (k >= 6 && k <= 11) : (k == 5 || k == 6 || k == 35);
        bank.animations.push_back(animationOf(pace, attack ? 1 : 0));
    }
    // One 4 x 4 picture from row 4 of a sheet of its own, so that fighters can be drawn.
    Arr<Ref<j>> images = newArray<Ref<j>>(1);
    images[0] = test::spriteOf(test::pictureOf(8, 8, 0xFFFFFFFFu), {0, 0, 0, 4, 4, 4, 0, 0, 0, 0});
    return test::bankOf(bank, images);
}

Arr<Arr<int8_t>> tableOf(const std::vector<Transition>& transitions) {
    Arr<Arr<int8_t>> table = newArray<Arr<int8_t>>(u::stateCount);
    for (int32_t state = 0; state < u::stateCount; ++state) {
        table[state] = newArray<int8_t>(u::eventCount);
    }
    // Of two transitions with the same state and event the later one wins. The next state is
    // stored in 8 bits, so it has to fit in an int8_t.
    for (const Transition& t : transitions) {
        table[t.state][t.event] = static_cast<int8_t>(t.next);
    }
    return table;
}

void RulesWorld::SetUp() {
    setStoreFiles(&stores);
    // The static state is reset before anything below is assigned, or the reset would undo the
    // world's own values.
    s::clinit();
    n::clinit();
    f::a();
    canvas = make<TextCanvas>();
    canvas->a_Ac = newArray<char16_t>(300);
    canvas->c_Ab = newArray<int8_t>(1);
    AnimationBank effects;
    effects.frames.resize(1);
    effects.animations.assign(10, animationOf(Pace::TwoSteps, 0));
    // The pack is written before the effects set is made from it; 7168 is 7 * 1024, for pack 7.
    folder.writePack(7, {{datakit::EntryType::Data, datakit::encodeAnimationBank(effects).value()}});
    n::effectsSet = make<d>(newArray<Ref<j>>(0), 7168);
    n::layout(800, 480);
    n::screen = 6;
    n::dt = n::dtWorld = 20;
    n::level = 3;
    n::attackPower = 80;
    n::comboLength = 3;
    n::tileWidth = n::tileHeight = cell;
    // The grid of 80 by 20 cells is 1920 by 480 pixels, as high as the screen, with the top of the
    // floor row at 15 * 24 = 360.
    q::reset(80, 20, cell, cell);
    for (int32_t column = 0; column < 80; ++column) {
        q::setCell(column, floorRow, 1);
    }
    Ref<a> p = make<a>();
    p->bank = fighterBank(104, Pace::TwoSteps);
    n::player = p;
    // The start place has to be known before canvas->I() puts the player there.
    n::startX = playerX;
    n::startY = floorY;
    n::startMirrored = false;
    canvas->I();
    n::scriptedActors = newArray<Ref<a>>(32);
    n::scriptedCount = 0;
}

void RulesWorld::TearDown() {
    // The store belongs to this fixture, so the global pointer must not outlive it.
    setStoreFiles(nullptr);
}

// The kind is set before initialiseEnemy, which takes the parameters from it. Each SetUp leaves
// room for 32 enemies.
Ref<a> RulesWorld::addEnemy(int32_t kind, int32_t x, Arr<Arr<int8_t>> table, Pace pace) {
    Ref<a> enemy = make<a>();
    enemy->kind = static_cast<int8_t>(kind);
    enemy->active = true;
    static_cast<o&>(*enemy).a(fighterBank(50, pace));
    enemy->initialiseEnemy(n::level);
    canvas->a(enemy, x, floorY);
    enemy->startX = static_cast<int16_t>(x);
    enemy->startY = static_cast<int16_t>(floorY);
    // All seven slots get the same table, so the test need not know which one the enemy's kind
    // reads. The slots belong to the canvas: adding another enemy replaces them for the earlier
    // ones too, with null if no table is given.
    for (Arr<Arr<int8_t>>* slot :
         {&canvas->behaviourTable0, &canvas->behaviourTable1, &canvas->behaviourTable2,
          &canvas->behaviourTable3, &canvas->behaviourTable4, &canvas->behaviourTable5,
          &canvas->behaviourTable6}) {
        *slot = table;
    }
    n::scriptedActors[n::scriptedCount++] = enemy;
    canvas->d(enemy);
    canvas->c(enemy, 1);
    canvas->a(enemy, 0);
    return enemy;
}

void RulesWorld::update(int32_t ticks) {
    for (int32_t k = 0; k < ticks; ++k) {
        std::string thrown = test::javaExceptionOf([&] { canvas->z(); });
        // A failed assertion leaves only this helper, so the remaining ticks are skipped but the
        // calling test goes on.
        ASSERT_EQ(thrown, "") << "the enemy update raised it";
    }
}

void RulesWorld::tickPlayer(std::vector<bool*> pressed) {
    // The keys are cleared before and after the tick, so a press lasts for exactly one call.
    n::upPressed = n::downPressed = n::leftPressed = n::rightPressed = n::firePressed = false;
    for (bool* key : pressed) {
        *key = true;
    }
    canvas->F();
    n::upPressed = n::downPressed = n::leftPressed = n::rightPressed = n::firePressed = false;
}

// Tries seeds 1, 2, 3 and so on with a separate generator, then gives the game the first seed that
// fits. Only the very next draw is settled, so call this right before the step that draws. A
// condition that no value meets would keep the search running for ever.
void RulesWorld::nextRandomSuch(const std::function<bool(int32_t)>& wanted) {
    for (int64_t seed = 1;; ++seed) {
        Random probe;
        probe.seed = seed;
        if (wanted(probe.nextInt())) {
            n::random.get()->seed = seed;
            return;
        }
    }
}

// Compares by identity, and looks only at the first scriptedCount entries, because those beyond
// the count are not part of the list.
bool RulesWorld::listed(const Ref<a>& enemy) {
    for (int32_t k = 0; k < n::scriptedCount; ++k) {
        if (n::scriptedActors[k].get() == enemy.get()) {
            return true;
        }
    }
    return false;
}

} // namespace j2me::rules
