// The whole demo data set: gathers the pictures, levels, fighters, texts, fonts and music into
// their resource packs, names every file of the game folder and packs the same files as a JAR.

#include "tools/datakit/demo/DemoData.h"

#include "game/format/Texts.h"
#include "tools/datakit/GameRecords.h"
#include "tools/datakit/LevelData.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/TextTable.h"
#include "tools/datakit/ZipWriter.h"
#include "tools/datakit/demo/fighters/DemoFigures.h"
#include "tools/datakit/demo/presentation/DemoFonts.h"
#include "tools/datakit/demo/presentation/DemoMusic.h"
#include "tools/datakit/demo/presentation/DemoPictures.h"
#include "tools/datakit/demo/presentation/DemoTexts.h"
#include "tools/datakit/demo/world/DemoLevels.h"

#include <algorithm>
#include <map>

namespace datakit::demo {
namespace {

// Collects entries by resource id and writes each pack with its entries in index order, empty
// entries filling the gaps.
class PackSet {
public:
    void put(int32_t id, Bytes bytes, EntryType type = EntryType::Data) {
        std::vector<PackEntry>& entries = packs[packOf(id)];
        if (entries.size() <= static_cast<std::size_t>(indexOf(id))) {
            entries.resize(static_cast<std::size_t>(indexOf(id)) + 1);
        }
        entries[indexOf(id)] = {type, std::move(bytes)};
    }
    // The same for bytes that may have failed to be made; the failure is passed on.
    Result<void> putMade(int32_t id, Result<Bytes> bytes, EntryType type = EntryType::Data) {
        if (!bytes) {
            return std::move(bytes).error();
        }
        put(id, std::move(*bytes), type);
        return {};
    }
    void ensure(int pack) { packs[pack]; }
    Result<void> writeTo(std::vector<DataFile>& files) const {
        for (const auto& [pack, entries] : packs) {
            TRY(Bytes bytes, encodePack(entries));
            files.push_back({"RP" + std::to_string(pack), std::move(bytes)});
        }
        return {};
    }

private:
    std::map<int, std::vector<PackEntry>> packs;
};

// The flags first and last mark the ends of a run of items that forms one menu, as with the levels
// at 11 to 20.
MenuItem action(int text, bool first = false, bool last = false) {
    return {text, MenuKind::Action, true, first, last, 0};
}

// The target is the index of the first item of the menu to open, so it must point at an item
// flagged first.
MenuItem subMenu(int text, int target, bool first = false) {
    return {text, MenuKind::SubMenu, true, first, false, target};
}

// The menu items by index; the game gives several indices fixed roles (see docs/assets.md), and
// the other items stand where the sub-menus that open them say.
std::vector<MenuItem> menuItems() {
    namespace menu = format::menu;
    constexpr int playItem = 0, optionsItem = 1, languageItem = 2, soundItem = 8;
    std::vector<MenuItem> items(menu::firstLanguageItem + menu::languageCount);
    items[playItem] = subMenu(menuText::play, menu::firstLevelItem, true);
    items[optionsItem] = subMenu(menuText::options, soundItem);
    items[languageItem] = subMenu(menuText::language, menu::firstLanguageItem);
    items[menu::arenaItem] = action(menuText::arena);
    items[menu::aboutItem] = action(menuText::about);
    items[menu::helpItem] = action(menuText::help);
    items[menu::quitItem] = action(menuText::quit, false, true);
    items[soundItem] = {format::text::soundOption, MenuKind::Option, true, true, false, 0};
    items[menu::portOptionsItem] = action(menuText::portOptions);
    items[menu::resetProgressItem] = action(menuText::resetProgress, false, true);
    for (int level = 0; level <= format::level::lastCampaignLevel; ++level) {
        items[menu::firstLevelItem + level] = action(format::text::firstLevelName + level, level == 0,
                                                     level == format::level::lastCampaignLevel);
    }
    // The pause menu: its options, the way back to the main menu and quitting.
    items[menu::pauseMenuItem] = subMenu(menuText::options, soundItem, true);
    items[menu::leaveLevelItem] = action(menuText::mainMenu);
    items[menu::quitFromPauseItem] = action(menuText::quit, false, true);
    // The language items in their own order, each named in its own language.
    for (int k = 0; k < menu::languageCount; ++k) {
        items[menu::firstLanguageItem + k] = action(menuText::firstLanguageName + menu::bankOfLanguageItem[k],
                                                    k == 0, k == menu::languageCount - 1);
    }
    return items;
}

Result<void> addCore(PackSet& packs, j2me::GlyphRasteriser& rasteriser) {
    TRY_VOID(packs.putMade(ids::menuTable, encodeMenuTable(menuItems())));
    TRY(BitmapFont body, makeBitmapFont(rasteriser, FontStyle::Body, ids::bodyFontSheet));
    TRY(BitmapFont heading, makeBitmapFont(rasteriser, FontStyle::Heading, ids::headingFontSheet));
    packs.put(ids::bodyFont, body.glyphTable);
    packs.put(ids::headingFont, heading.glyphTable);
    packs.put(ids::bodyFontSheet, body.sheet);
    packs.put(ids::headingFontSheet, heading.sheet);
    return {};
}

Result<void> addSprites(PackSet& packs, j2me::GlyphRasteriser& rasteriser) {
    TRY(StartupSprites startup, makeStartupSprites(rasteriser, ids::startupSheet));
    packs.put(ids::titleBank, startup.titleBank);
    packs.put(ids::startupImages, startup.imageSet);
    packs.put(ids::arrowBank, startup.arrowBank);
    packs.put(ids::startupSheet, startup.sheet);
    TRY(EffectSprites effects, makeEffectSprites(ids::effectsSheet));
    packs.put(ids::effectsBank, effects.bank);
    packs.put(ids::effectsImages, effects.imageSet);
    packs.put(ids::effectsPalette, effects.palette);
    packs.put(ids::effectsSheet, effects.sheet);
    packs.put(ids::greenSplatter, effects.greenSplatter);
    packs.put(ids::redSplatter, effects.redSplatter);
    return {};
}

// The level world: the level directory, the layer streams and their tilesets, the level object
// sprites, the decorations and the HUD.
Result<void> addLevelWorld(PackSet& packs, bool withFights) {
    TRY(DemoEntries world, makeLevelWorld(withFights));
    for (DemoEntry& entry : world) {
        packs.put(entry.id, std::move(entry.bytes));
    }
    return {};
}

// The fighters: the player's sprite set and the enemies'.
Result<void> addFigures(PackSet& packs) {
    TRY(FigureSprites player, makePlayerSprites(figureIds::playerSheet));
    packs.put(figureIds::playerBank, player.bank);
    packs.put(figureIds::playerImages, player.imageSet);
    packs.put(figureIds::playerPalette, player.palette);
    packs.put(figureIds::playerSheet, player.sheet);
    for (int kind : enemyKindsWithSets) {
        TRY(EnemySetIds ids, enemySetIds(kind));
        TRY(FigureSprites sprites, makeEnemySprites(kind));
        packs.put(ids.bank, sprites.bank);
        packs.put(ids.images, sprites.imageSet);
        if (ids.palette >= 0) {
            packs.put(ids.palette, sprites.palette);
        }
        packs.put(ids.sheet, sprites.sheet);
    }
    return {};
}

Result<void> addTextsAndSound(PackSet& packs) {
    for (int language = 0; language < languageCount; ++language) {
        TRY_VOID(packs.putMade(ids::firstTextBank + language, encodeTextTable(textBank(language))));
    }
    TRY(std::vector<Bytes> songs, demoSongs());
    for (std::size_t k = 0; k < songs.size(); ++k) {
        packs.put(ids::firstTrack + static_cast<int32_t>(k), songs[k]);
    }
    return packs.putMade(ids::chime, demoChime(), EntryType::Wave);
}

} // namespace

const std::vector<std::string>& requiredResourceNames() {
    // The pack names are in text order, not by number, so RP10 to RP19 stand before RP2.
    static const std::vector<std::string> names = {
        "RP1",  "RP10", "RP11", "RP12", "RP13", "RP14", "RP15", "RP16",     "RP17",      "RP18", "RP19",
        "RP2",  "RP20", "RP21", "RP22", "RP23", "RP24", "RP25", "RP26",     "RP27",      "RP28", "RP29",
        "RP3",  "RP30", "RP4",  "RP41", "RP42", "RP43", "RP44", "RP45",     "RP46",      "RP47", "RP48",
        "RP49", "RP5",  "RP50", "RP51", "RP52", "RP54", "RP55", "dual.png", "brand0.png"};
    return names;
}

Result<std::vector<DataFile>> buildDemoData(j2me::GlyphRasteriser& rasteriser) {
    return buildDemoData(rasteriser, true);
}

Result<std::vector<DataFile>> buildDemoData(j2me::GlyphRasteriser& rasteriser, bool withFights) {
    PackSet packs;
    TRY_VOID(addCore(packs, rasteriser));
    TRY_VOID(addSprites(packs, rasteriser));
    TRY_VOID(addTextsAndSound(packs));
    TRY_VOID(addFigures(packs));
    TRY_VOID(addLevelWorld(packs, withFights));
    // The packs whose content comes later (levels, actors, HUD) are written empty, so the data
    // passes the layout check and a pack load finds its file.
    for (const std::string& name : requiredResourceNames()) {
        if (name.rfind("RP", 0) == 0) {
            packs.ensure(std::stoi(name.substr(2)));
        }
    }
    std::vector<DataFile> files;
    TRY_VOID(packs.writeTo(files));
    TRY(Bytes brand, makeBrandPicture(rasteriser));
    files.push_back({"brand0.png", std::move(brand)});
    TRY(Bytes turnScreen, makeTurnScreenPicture());
    files.push_back({"dual.png", std::move(turnScreen)});
    std::sort(files.begin(), files.end(),
              [](const DataFile& a, const DataFile& b) { return a.name < b.name; });
    return files;
}

Result<Bytes> buildDemoJar(const std::vector<DataFile>& files) {
    ZipWriter jar;
    TRY_VOID(jar.add("META-INF/MANIFEST.MF", asBytes("Manifest-Version: 1.0\r\n"
                                                     "MIDlet-Name: Veyra+ demo data\r\n"
                                                     "MIDlet-Vendor: Veyra+ desktop project\r\n"
                                                     "MIDlet-Version: 1.0.0\r\n"
                                                     "MicroEdition-Configuration: CLDC-1.0\r\n"
                                                     "MicroEdition-Profile: MIDP-2.0\r\n"
                                                     "\r\n")));
    for (const DataFile& file : files) {
        TRY_VOID(jar.add(file.name, file.bytes));
    }
    return jar.finish();
}

} // namespace datakit::demo
