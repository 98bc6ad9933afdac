// The picture for wider logical widths, a width change while running, a failed save, and the
// same key script giving the same state digests in two processes.
#include "game/n.h"
#include "runtime/bridge/Bridge.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace veyratest {
namespace {

using j2me::n;

constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t black = 0xFF000000;

// Whether anything but black was drawn in the square of side 2r + 1 around (x, y).
bool drawnAround(const GameRig& rig, int32_t x, int32_t y, int32_t r) {
    for (int32_t dy = -r; dy <= r; ++dy) {
        for (int32_t dx = -r; dx <= r; ++dx) {
            if (rig.pixel(x + dx, y + dy) != black) {
                return true;
            }
        }
    }
    return false;
}

// The main menu laid out for width w: the soft-key bar's top line spans the width, the right
// label ends near the right edge and the right arrow stands at w - 30.
void expectMainMenuLaidOutFor(const GameRig& rig, int32_t w) {
    ASSERT_EQ(rig.pictureWidth(), w);
    EXPECT_EQ(n::W, w);
    EXPECT_EQ(n::menuWidth, w - 60);
    EXPECT_EQ(rig.pixel(0, 462), white);
    EXPECT_EQ(rig.pixel(w - 1, 462), white);
    EXPECT_TRUE(drawnAround(rig, w - 12, 472, 6)); // the right soft-key label
    EXPECT_TRUE(drawnAround(rig, w - 30, 434, 4)); // the right arrow
}

class GamePictures : public ::testing::TestWithParam<int32_t> {};

TEST_P(GamePictures, MainMenuFillsTheLogicalWidth) {
    GameRig rig;
    rig.prefillProgress({});
    rig.start(GetParam());
    rig.reachMainMenuFromSavedRecord();
    rig.tick(20); // past the fade
    expectMainMenuLaidOutFor(rig, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Widths, GamePictures, ::testing::Values(800, 854, 1120));

TEST(GameWidthChange, MenusFollowANewWidthWhileRunning) {
    GameRig rig;
    rig.prefillProgress({});
    rig.start(800);
    rig.reachMainMenuFromSavedRecord();
    rig.tick(20);
    expectMainMenuLaidOutFor(rig, 800);
    j2me::configurePort(1120, false, true);
    EXPECT_EQ(n::W, 1120); // laid out again at once
    rig.tick();
    expectMainMenuLaidOutFor(rig, 1120);
    j2me::configurePort(854, false, true);
    rig.tick();
    expectMainMenuLaidOutFor(rig, 854);
}

// The middle of the columns drawn in rows [top, bottom): half way between the first and the last.
double middleOfDrawnColumns(const GameRig& rig, int32_t top, int32_t bottom) {
    int32_t first = rig.pictureWidth();
    int32_t last = -1;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = 0; x < rig.pictureWidth(); ++x) {
            if (rig.pixel(x, y) != black) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < 0 ? -1 : (first + last) / 2.0;
}

TEST(GameWidthChange, AQuestionStaysCentredOnANewWidth) {
    GameRig rig;
    rig.prefillProgress({});
    rig.start(800);
    for (int32_t splash : {screenSplash, screenBrand, screenTitle}) {
        rig.runUntil(splash);
        rig.tap(keyFire);
    }
    ASSERT_TRUE(rig.runUntil(screenQuestion));
    rig.tick(20); // past the fade
    // The question's lines from a third of the height down, above the soft-key bar.
    EXPECT_NEAR(middleOfDrawnColumns(rig, 160, 440), 400, 2);
    for (int32_t width : {1120, 854, 800}) {
        j2me::configurePort(width, false, true);
        rig.tick();
        ASSERT_EQ(rig.pictureWidth(), width);
        EXPECT_NEAR(middleOfDrawnColumns(rig, 160, 440), width / 2.0, 2) << width;
    }
}

// Record stores that cannot be written.
class FullDisk final : public j2me::StoreFiles {
public:
    bool readStoreFile(std::string_view, std::vector<uint8_t>&) override { return false; }
    bool writeStoreFile(std::string_view, std::span<const uint8_t>) override { return false; }
    bool deleteStoreFile(std::string_view) override { return false; }
    std::vector<std::string> listStoreFiles() override { return {}; }
};

TEST(GameSaveFailure, FailedSaveShowsItsScreenWhoseExitEndsTheGame) {
    GameRig rig;
    FullDisk disk;
    rig.storeFiles = &disk;
    rig.start();
    ASSERT_TRUE(rig.runUntil(20, 5));
    EXPECT_EQ(n::leftSoftLabel, -1);
    EXPECT_EQ(n::rightSoftLabel, 1);
    rig.tick(30);
    EXPECT_EQ(rig.screen(), 20);
    EXPECT_FALSE(j2me::gameFinished());
    rig.tap(keyRightSoft);
    EXPECT_TRUE(j2me::gameFinished());
}

TEST(GameDigests, SameScriptGivesTheSameDigestAtEveryTick) {
    std::string path = std::string(VP_GAME_SCRIPT_OUTPUT_DIR) + "/digests-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                       std::to_string(::getpid()) + ".txt";
    std::remove(path.c_str());
    std::string command = std::string("\"") + VP_GAME_SCRIPT_RUN + "\" \"" + path + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint64_t> other = readDigests(path);
    std::vector<uint64_t> here = runDigestScript();
    ASSERT_EQ(here.size(), 600u);
    ASSERT_EQ(other.size(), here.size());
    for (std::size_t tick = 0; tick < here.size(); ++tick) {
        ASSERT_EQ(here[tick], other[tick]) << "tick " << tick;
    }
    // The script moves the game through many states, so the digests change along the way.
    EXPECT_GT(std::set<uint64_t>(here.begin(), here.end()).size(), 100u);
    std::remove(path.c_str());
}

} // namespace
} // namespace veyratest
