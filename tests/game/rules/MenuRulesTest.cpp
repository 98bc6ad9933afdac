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

} // namespace
} // namespace j2me::rules
