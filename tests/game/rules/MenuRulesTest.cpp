// The menus' own numbers: the soft-key labels each highlighted item shows on each menu screen, and
// the text bank each language item loads.
#include "tests/game/rules/RulesWorld.h"
#include "tools/datakit/ResourcePack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace j2me::rules {
namespace {

using MenuRules = RulesWorld;

// A page of three selectable items: an action, an option and a sub-menu.
Arr<int32_t> threeItemPage() {
    Arr<int32_t> table = newArray<int32_t>(30);
    table[0] = 0x200 | 0x800 | 1 << 12 | 40;
    table[1] = 0x800 | 3 << 12 | 41;
    table[2] = 0x400 | 0x800 | 2 << 12 | 0 << 16 | 42;
    return table;
}

TEST_F(MenuRules, TheSoftKeyLabelsByItemScreenAndDepth) {
    struct Case {
        int32_t screen;
        int32_t depth;
        int32_t item;
        int32_t left, right;
    };
    const Case cases[] = {
        {5, 0, 0, 0, 1},  {5, 0, 1, 61, 1},  {5, 0, 2, 0, 1}, {5, 1, 0, 0, 2},   {5, 2, 1, 61, 2},
        {7, 0, 0, 0, 60}, {7, 0, 1, 61, 60}, {7, 1, 0, 0, 2}, {8, 0, 0, 14, -1}, {8, 1, 1, 14, -1},
    };
    for (const Case& c : cases) {
        n::menuTable = threeItemPage();
        n::menuStack = newArray<int32_t>(10);
        n::menuDepth = c.depth;
        n::screen = c.screen;
        canvas->o(c.item);
        const std::string what = "screen " + std::to_string(c.screen) + ", depth " + std::to_string(c.depth) +
                                 ", item " + std::to_string(c.item);
        EXPECT_EQ(n::menuCursor, c.item) << what;
        EXPECT_EQ(n::leftSoftLabel, c.left) << what;
        EXPECT_EQ(n::rightSoftLabel, c.right) << what;
    }
}

// Text bank k of pack 54 (resources 0xD800 + k) holds k + 1 texts, so the count shows which one
// was loaded.
TEST_F(MenuRules, EachLanguageItemLoadsItsBank) {
    std::vector<datakit::PackEntry> banks;
    for (int32_t k = 0; k < 6; ++k) {
        std::vector<uint8_t> bytes = {0, static_cast<uint8_t>(k + 1)};
        for (int32_t text = 0; text <= k; ++text) {
            bytes.insert(bytes.end(), {0, 0});
        }
        banks.push_back({datakit::EntryType::Data, bytes});
    }
    folder.writePack(0xD800 >> 10, banks);
    // English, French, Italian, German, Spanish, Portuguese.
    const int32_t bankOfItem[] = {0, 1, 3, 2, 4, 5};
    for (int32_t item = 24; item <= 29; ++item) {
        canvas->r(item);
        ASSERT_TRUE(canvas->a_Ac) << "item " << item;
        EXPECT_EQ(canvas->a_Ac->length, bankOfItem[item - 24] + 2) << "item " << item;
    }
}

// Each question's two answers: fire or the left soft key says yes, the right soft key or back no.
TEST_F(MenuRules, EveryQuestionsTwoAnswers) {
    struct Case {
        int32_t question;
        bool yes;
        int32_t screen;
        int32_t loadTarget; // -1: not loading
    };
    const Case cases[] = {
        {17, true, 5, -1},  {17, false, 5, -1}, {30, true, 1, 5},  {30, false, 7, -1}, {45, true, 11, -1},
        {45, false, 5, -1}, {51, true, 6, -1},  {51, false, 1, 5}, {56, true, 5, -1},  {56, false, 5, -1},
    };
    for (const Case& c : cases) {
        for (bool* key : {&n::firePressed, &n::leftSoftPressed, &n::rightSoftPressed, &n::backPressed}) {
            bool says = key == &n::firePressed || key == &n::leftSoftPressed;
            if (says != c.yes) {
                continue;
            }
            SetUp();
            Arr<int32_t> table = newArray<int32_t>(30);
            for (int32_t k = 0; k < 30; ++k) {
                table[k] = 0x200 | 0x400 | 0x800 | 1 << 12 | k;
            }
            n::menuTable = table;
            n::menuStack = newArray<int32_t>(10);
            n::soundOn = !c.yes;
            n::comboLength = 5;
            n::attackPower = 140;
            n::unlockedLevel = 6;
            n::question = c.question;
            n::yesTarget = c.question == 45 ? 11 : 6;
            n::noTarget = 5;
            n::screen = 12;
            n::loadingText = 0;
            n::firePressed = n::leftSoftPressed = n::rightSoftPressed = n::backPressed = false;
            *key = true;
            canvas->s();
            *key = false;
            const std::string what = "question " + std::to_string(c.question) + (c.yes ? " yes" : " no");
            EXPECT_EQ(n::screen, c.screen) << what;
            if (c.loadTarget >= 0) {
                EXPECT_EQ(n::loadTarget, c.loadTarget) << what;
                EXPECT_EQ(n::loadingText, 19) << what;
            }
            if (c.question == 17) {
                EXPECT_EQ(n::soundOn, c.yes) << what;
            }
            bool reset = c.question == 56 && c.yes;
            EXPECT_EQ(n::comboLength, reset ? 3 : 5) << what;
            EXPECT_EQ(n::attackPower, reset ? 80 : 140) << what;
            EXPECT_EQ(n::unlockedLevel, reset ? 0 : 6) << what;
        }
    }
}

} // namespace
} // namespace j2me::rules
