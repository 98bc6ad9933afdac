#pragma once
// The game's small fixed records: the menu table, the enemy behaviour tables and the saved
// progress record.

#include "game/format/Behaviour.h"
#include "game/format/Screens.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

enum class MenuKind {
    None = format::menu::kindNone,
    Action = format::menu::kindAction,
    SubMenu = format::menu::kindSubMenu,
    Option = format::menu::kindOption
};

struct MenuItem {
    int textId = 0; // 0..255
    MenuKind kind = MenuKind::None;
    bool selectable = false;
    bool firstOfPage = false;
    bool lastOfPage = false;
    int target = 0; // sub-menus: the item they open (0..255)
};

// The 32-bit entry: text id in bits 0..7, 0x200 first of page, 0x400 last of page, 0x800
// selectable, the kind in bits 12..15 and the target in bits 16..23.
Result<uint32_t> menuEntry(const MenuItem& item);
Result<Bytes> encodeMenuTable(const std::vector<MenuItem>& items);

// 34 behaviour states × 16 events; an entry above 0 is the state the event leads to.
using BehaviourTable =
    std::array<std::array<int8_t, format::behaviour::eventCount>, format::behaviour::stateCount>;
Bytes encodeBehaviourTable(const BehaviourTable& table);

struct ProgressRecord {
    int version = format::progress::version;
    bool needLanguage = true;
    int languageItem = format::menu::firstLanguageItem;
    int comboLength = 3;
    int attackPower = 80;
    int unlockedLevel = 0;
    std::array<bool, format::progress::flagCount> progressFlags{};
    int highScore = 0;
};

// The record of format::progress (20 bytes).
Result<Bytes> encodeProgressRecord(const ProgressRecord& record);

} // namespace datakit
