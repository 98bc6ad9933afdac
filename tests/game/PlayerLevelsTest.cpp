// The player on the first demo level, driven by a key script through the whole game: every
// transition is read back from the player's digest lines, and a second run in a process of its
// own gives the same game digest at every tick.
#include "tests/game/GameRig.h"
#include "tests/game/PlayerScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <set>
#include <utility>

namespace veyratest {
namespace {

using Transition = std::pair<int32_t, int32_t>;

std::set<Transition> transitionsOf(const std::vector<PlayerTick>& ticks) {
    std::set<Transition> seen;
    for (std::size_t k = 1; k < ticks.size(); ++k) {
        if (ticks[k].state != ticks[k - 1].state) {
            seen.insert({ticks[k - 1].state, ticks[k].state});
        }
    }
    return seen;
}

TEST(PlayerOnLevels, KeyScriptTakesThePlayerThroughItsStates) {
    const PlayerRun run = runPlayerScript();
    const std::vector<PlayerTick>& ticks = run.ticks;
    ASSERT_TRUE(run.finished) << run.finished.errorText();
    std::set<Transition> seen = transitionsOf(ticks);
    const Transition expected[] = {
        {0, 93},  {93, 0},  {0, 48},  {48, 0}, {0, 2},   {2, 4},   {4, 0},   {0, 6},   {6, 7},
        {7, 8},   {8, 0},   {0, 26},  {26, 0}, {0, 13},  {16, 12}, {40, 34}, {34, 35}, {35, 36},
        {36, 19}, {35, 37}, {37, 19}, {19, 0}, {38, 39}, {39, 38}, {38, 13}, {4, 28},  {28, 29},
        {29, 28}, {28, 30}, {30, 28}, {28, 0}, {0, 15},  {4, 42},  {42, 16},
    };
    for (const Transition& transition : expected) {
        EXPECT_TRUE(seen.count(transition)) << transition.first << " -> " << transition.second;
    }
    // Jumps and the ledge grab both start from the ground.
    EXPECT_TRUE(seen.count({13, 16}) || seen.count({13, 38}));
    EXPECT_TRUE(seen.count({0, 40}) || seen.count({13, 40}));

    // The pit loses the level; answering yes restarts play with the player at its start.
    std::size_t lost = 0;
    while (lost < ticks.size() && ticks[lost].screen != screenQuestion) {
        ++lost;
    }
    ASSERT_LT(lost, ticks.size());
    EXPECT_EQ(ticks[lost - 1].state, 16);
    const PlayerTick& last = ticks.back();
    EXPECT_EQ(last.screen, screenPlay);
    EXPECT_EQ(last.state, 0);
    EXPECT_EQ(last.x, ticks.front().x);
}

TEST(PlayerOnLevels, SameKeysGiveTheSameDigestAtEveryTick) {
    std::string path =
        std::string(VP_PLAYER_SCRIPT_OUTPUT_DIR) + "/player-digests-" + std::to_string(::getpid()) + ".txt";
    std::remove(path.c_str());
    std::string command = std::string("\"") + VP_PLAYER_SCRIPT_RUN + "\" \"" + path + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint64_t> other = readDigests(path);
    std::vector<PlayerTick> here = runPlayerScript().ticks;
    ASSERT_GT(here.size(), 1000u);
    ASSERT_EQ(other.size(), here.size());
    for (std::size_t tick = 0; tick < here.size(); ++tick) {
        ASSERT_EQ(here[tick].digest, other[tick]) << "tick " << tick;
    }
    std::remove(path.c_str());
}

} // namespace
} // namespace veyratest
