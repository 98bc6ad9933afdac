#pragma once
// A small world for the tests that pin the game's rules: a floor of 80 cells of 24 pixels (row
// 15), the player standing at x 200 facing right, an effects set of ten short animations, and
// enemies built with the kind's parameters and a bank whose animations are chosen per test.
// Nothing here comes from the demo data, which is retuned independently.

#include "game/a.h"
#include "game/g.h"
#include "game/n.h"
#include "game/u.h"
#include "runtime/rms/StoreFiles.h"
#include "tests/game/DrawFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace j2me::rules {

constexpr int32_t cell = 24;
constexpr int32_t floorRow = 15;
constexpr int32_t floorY = floorRow * cell;
constexpr int32_t playerX = 200;

// A canvas whose texts are set by the test (the arena score's caption, for one).
class TextCanvas final : public n {
public:
    TextCanvas();
    Ref<String> a_LString(int32_t id) override;

    std::map<int32_t, std::u16string> texts;
};

// How every animation of a fighter's bank plays.
enum class Pace {
    Repeating, // one step of 100 ms, for ever: never ends
    OneTick,   // one step of 20 ms, once: ends in the first tick of 20 ms
    TwoSteps,  // two steps of 40 ms, once
};

// A bank of `count` animations; frame 1 carries an attack box reaching 30 pixels in front of the
// feet, 20 to 40 pixels above them. A player's bank (more than 50 animations) shows it in the
// attacks 6..11, an enemy's in its animations 5, 6 and 35. Every part shows a 4 x 4 picture taken
// from row 4 of a sheet of its own.
Ref<g> fighterBank(int32_t count, Pace pace);

// A behaviour table with the given {state, event, next state} transitions, every other entry 0.
struct Transition {
    int32_t state;
    int32_t event;
    int32_t next;
};
Arr<Arr<int8_t>> tableOf(const std::vector<Transition>& transitions);

class RulesWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    a& player() { return *n::player.get(); }

    // An enemy of `kind` standing on the floor at x, in behaviour state 1 with `table`, as the
    // level gives it.
    Ref<a> addEnemy(int32_t kind, int32_t x, Arr<Arr<int8_t>> table = nullptr, Pace pace = Pace::Repeating);

    // One enemy update; a Java exception fails the test.
    void update(int32_t ticks = 1);

    // One tick of the player's control with the given keys pressed in it.
    void tickPlayer(std::vector<bool*> pressed = {});

    // Sets the game's random generator so that its next value satisfies `wanted`.
    static void nextRandomSuch(const std::function<bool(int32_t)>& wanted);

    static bool listed(const Ref<a>& enemy);

    test::DataFolder folder;
    // The progress record a level's end saves stays in memory.
    MemoryStoreFiles stores;
    Ref<TextCanvas> canvas;
};

} // namespace j2me::rules
