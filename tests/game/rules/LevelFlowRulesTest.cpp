// The level sequence: what starting each level sets, and where the end of a level leads.
#include "tests/game/rules/RulesWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace j2me::rules {
namespace {

using LevelFlowRules = RulesWorld;

// SetUp runs again for each level, so nothing one start leaves behind can satisfy the checks of
// the next. Level 10, the arena, differs from the rest: its load target is 6 instead of 13.
TEST_F(LevelFlowRules, StartingEachLevel) {
    // Indexed by level, with ten entries for levels 0 to 9. Level 10 has no entry, so the lookup
    // below must stay behind its guard.
    const int32_t stories[] = {91, 92, 200, 93, 94, 95, 96, 97, 98, 99};
    for (int32_t level = 0; level <= 10; ++level) {
        SetUp();
        // -1 is not in the table, so a start that sets no story text fails instead of passing on
        // an old value.
        n::storyText = -1;
        canvas->p(level);
        const std::string what = "level " + std::to_string(level);
        EXPECT_EQ(n::level, level) << what;
        EXPECT_EQ(n::loadingText, 34 + level) << what;
        EXPECT_EQ(n::screen, 1) << what << ": loading";
        EXPECT_EQ(n::loadTarget, level == 10 ? 6 : 13) << what;
        if (level < 10) {
            EXPECT_EQ(n::storyText, stories[level]) << what;
        }
    }
}

// The arena's score starts again from 0 whatever an earlier visit left.
TEST_F(LevelFlowRules, TheArenaStartsWithAScoreOfNothing) {
    // Both the number and its text are left over from an earlier visit, so resetting just one of
    // them fails the test.
    n::arenaScore = 7;
    n::arenaScoreText = make<String>(std::u16string(u"007"));
    canvas->p(10);
    EXPECT_EQ(n::arenaScore, 0);
    ASSERT_TRUE(n::arenaScoreText.get());
    const std::u16string shown = n::arenaScoreText.get()->text();
    // The size is unsigned, so a text shorter than three characters would wrap the subtraction
    // below. Only the last three characters are compared, which leaves the wording before the
    // digits free.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), u"000");
}

TEST_F(LevelFlowRules, WhereTheEndOfALevelLeads) {
    struct Case {
        const char* what;
        int32_t level;
        int32_t unlocked;
        bool won;
        int32_t screen;
        int32_t unlockedAfter;
        int32_t levelAfter;
    };
    // A win moves on one level and raises the unlocked level only when it goes past it: winning 2
    // with 6 unlocked leads to 3 and keeps 6. Level 9 is the ceiling for both.
    const Case cases[] = {
        {"won the highest level so far", 2, 2, true, 1, 3, 3},
        {"won an earlier level", 2, 6, true, 1, 6, 3},
        {"won level 8", 8, 8, true, 1, 9, 9},
        {"won the last level", 9, 9, true, 1, 9, 9},
        {"lost a level", 4, 6, false, 12, 6, 4},
        {"lost the arena", 10, 9, false, 18, 9, 10},
    };
    for (const Case& c : cases) {
        SetUp();
        n::comboLength = 6;
        n::level = c.level;
        n::unlockedLevel = c.unlocked;
        canvas->a(c.won);
        EXPECT_EQ(n::screen, c.screen) << c.what;
        EXPECT_EQ(n::unlockedLevel, c.unlockedAfter) << c.what;
        EXPECT_EQ(n::level, c.levelAfter) << c.what;
        if (c.won && c.level == 9) {
            EXPECT_EQ(n::loadTarget, 5) << c.what << ": the main menu";
            EXPECT_EQ(n::loadingText, 19) << c.what;
        }
        // Screen 12 puts a question with two targets. Losing a story level comes here, while
        // losing the arena goes to screen 18.
        if (c.screen == 12) {
            EXPECT_EQ(n::question, 51) << c.what;
            EXPECT_EQ(n::yesTarget, 6) << c.what;
            EXPECT_EQ(n::noTarget, 5) << c.what;
        }
    }
}

TEST_F(LevelFlowRules, LosingTheArenaKeepsTheBestScore) {
    struct Case {
        int32_t score;
        int32_t best;
        int32_t bestAfter;
        bool beaten;
    };
    // A score must exceed the best to count as a new one: 10 over 10 leaves the flag false.
    for (Case c : {Case{12, 10, 12, true}, Case{10, 10, 10, false}, Case{3, 10, 10, false}}) {
        SetUp();
        n::level = 10;
        n::arenaScore = c.score;
        n::highScore = c.best;
        canvas->a(false);
        EXPECT_EQ(n::highScore, c.bestAfter) << c.score << " over " << c.best;
        EXPECT_EQ(n::newHighScore, c.beaten) << c.score << " over " << c.best;
    }
}

// The progress record: 20 bytes, the two 16-bit fields big-endian and unsigned.
TEST_F(LevelFlowRules, TheProgressRecordsLayout) {
    n::needLanguage = true;
    n::languageItem = 27;
    n::comboLength = 5;
    n::attackPower = 0x1234;
    n::unlockedLevel = 7;
    for (int32_t k = 0; k < 11; ++k) {
        n::progressFlags[k] = k % 3 == 0;
    }
    // The top bit is set on purpose: read back as a signed 16-bit value this would be -16657
    // instead of 48879.
    n::highScore = 0xBEEF;
    Arr<int8_t> record = newArray<int8_t>(20);
    canvas->c(record);
    // Bytes 4 and 5 hold the attack power, 6 the unlocked level, 7 to 17 the eleven flags and 18
    // and 19 the high score. Flags 0, 3, 6 and 9 are set, so the ones stand at bytes 7, 10, 13 and
    // 16.
    const std::vector<uint8_t> expected = {4, 1, 27, 5, 0x12, 0x34, 7, 1, 0,    0,
                                           1, 0, 0,  1, 0,    0,    1, 0, 0xBE, 0xEF};
    EXPECT_EQ(test::plainBytes(record), expected);

    // Everything is cleared first, so the values checked after the read can come only from the
    // record.
    n::needLanguage = false;
    n::languageItem = n::comboLength = n::attackPower = n::unlockedLevel = n::highScore = 0;
    for (int32_t k = 0; k < 11; ++k) {
        n::progressFlags[k] = false;
    }
    canvas->b(record);
    EXPECT_FALSE(n::needLanguage) << "read back, the language byte is ignored";
    EXPECT_EQ(n::languageItem, 27);
    EXPECT_EQ(n::comboLength, 5);
    EXPECT_EQ(n::attackPower, 0x1234);
    EXPECT_EQ(n::unlockedLevel, 7);
    EXPECT_EQ(n::highScore, 0xBEEF);
    for (int32_t k = 0; k < 11; ++k) {
        EXPECT_EQ(n::progressFlags[k], k % 3 == 0) << "flag " << k;
    }
}

} // namespace
} // namespace j2me::rules
