#pragma once
// Resource ids: the low 10 bits are the entry within a pack, the rest the pack's number (pack n is
// the resource "RPn"). docs/assets.md says what each of these holds.

#include <cstdint>

namespace format {

inline constexpr int32_t entryBits = 10;
constexpr int32_t resourceId(int32_t pack, int32_t entry) {
    return pack << entryBits | entry;
}
constexpr int32_t packOf(int32_t id) {
    return id >> entryBits;
}
constexpr int32_t entryOf(int32_t id) {
    return id & ((1 << entryBits) - 1);
}

namespace ids {
inline constexpr int32_t levelDirectory = 1025;
inline constexpr int32_t menuTable = 1026;
inline constexpr int32_t bodyFont = 1029;
inline constexpr int32_t headingFont = 1030;
inline constexpr int32_t bodyFontSheet = 1031;
inline constexpr int32_t headingFontSheet = 1032;
inline constexpr int32_t greenSplatter = 1037;
inline constexpr int32_t redSplatter = 1038;

// The HUD and the finishing-move prompts.
inline constexpr int32_t hudBank = 2048;
inline constexpr int32_t promptBank = 2049;
inline constexpr int32_t hudImages = 2051;
inline constexpr int32_t hudSheet = 2052;

// Tilesets: the main one of theme t is firstMainTileset + t, its back scenery firstBackTileset + t.
inline constexpr int32_t firstMainTileset = 3072;
inline constexpr int32_t firstBackTileset = 3076;

// The level objects' sprites: one image set and banks numbered from it.
inline constexpr int32_t propImages = 4096;
inline constexpr int32_t propSheet = 4097;
inline constexpr int32_t pickupBank = 4098;      // also the further set loaded with the level's actors
inline constexpr int32_t firstDoorBank = 4100;   // + door kind
inline constexpr int32_t firstSwitchBank = 4108; // + switch kind
inline constexpr int32_t blockBank = 4116;
inline constexpr int32_t ambientBank = 4117;
inline constexpr int32_t lanternBank = 4118;   // type-5 actors
inline constexpr int32_t trapBank = 4119;      // type-22 actors
inline constexpr int32_t breakableBank = 4120; // type-23 actors

// Hit effects.
inline constexpr int32_t effectsBank = 7168;
inline constexpr int32_t effectsImages = 7169;
inline constexpr int32_t effectsPalette = 7170;
inline constexpr int32_t effectsSheet = 7171;

// The start-up screens: title, start-up image set, menu arrows.
inline constexpr int32_t titleBank = 8192;
inline constexpr int32_t startupImages = 8193;
inline constexpr int32_t arrowBank = 8194;
inline constexpr int32_t startupSheet = 8195;

// The fighters' sprite sets.
inline constexpr int32_t kindZeroBank = 0x4C00;
inline constexpr int32_t kindZeroImages = 19458;
inline constexpr int32_t kindZeroPalette = 19459;
inline constexpr int32_t kindZeroSheet = 19460;
inline constexpr int32_t kindTwoData = 22532; // the data resource of kind 2
inline constexpr int32_t playerBank = 25600;
inline constexpr int32_t playerImages = 25601;
inline constexpr int32_t playerPalette = 25602;
inline constexpr int32_t playerSheet = 25603;

// The sprite sets of the actor kinds 0..10 (the player's is above): bank, image set, palette (-1
// for a kind drawn in the sheet's own colours) and sheet; kind 2 has none.
struct KindSprites {
    int32_t bank;
    int32_t images;
    int32_t palette;
    int32_t sheet;
};
inline constexpr KindSprites kindSprites[] = {
    {kindZeroBank, kindZeroImages, kindZeroPalette, kindZeroSheet},
    {0x5800, 22530, 22531, 22533},
    {-1, -1, -1, -1},
    {0x6800, 26626, 26627, 26628},
    {0x5C00, 23554, 23555, 23556},
    {0x4800, 18433, -1, 18434},
    {0x6C00, 27652, -1, 27653},
    {0x5400, 21505, -1, 21506},
    {0x5000, 20483, -1, 20484},
    {0x7000, 28673, -1, 28674},
    {0x6000, 24578, -1, 24579},
};

// The enemies' behaviour tables (Behaviour.h gives their size).
inline constexpr int32_t kindZeroBehaviour = 19457;
inline constexpr int32_t kindEightLevelSixBehaviour = 20481; // and every level but 8
inline constexpr int32_t kindEightLevelEightBehaviour = 20482;
inline constexpr int32_t walkersBehaviour = 22529; // kinds 1, 2, 5, 7 and 9
inline constexpr int32_t kindFourBehaviour = 23553;
inline constexpr int32_t kindTenBehaviour = 24577;
inline constexpr int32_t kindThreeBehaviour = 26625;
inline constexpr int32_t kindSixLevelOneBehaviour = 27649;
inline constexpr int32_t kindSixLevelTwoBehaviour = 27650;
inline constexpr int32_t kindSixElsewhereBehaviour = 27651;

// Level k's layers are entries 0.. of pack firstLevelPack + k.
inline constexpr int32_t firstLevelPack = 41;

// Text banks, one per language (English, French, German, Italian, Spanish, Portuguese), and the
// sound pack: five music tracks, then the chime.
inline constexpr int32_t firstTextBank = 0xD800;
inline constexpr int32_t firstTrack = 0xDC00;
inline constexpr int32_t chime = 0xDC05;
} // namespace ids

// The music tracks (ids::firstTrack + track), one per sound slot; a level script names a track one
// higher.
namespace music {
inline constexpr int32_t firstLevelTheme = 0, secondLevelTheme = 1, menu = 2, arena = 3, veyralust = 4;
inline constexpr int32_t trackCount = 5;
} // namespace music

} // namespace format
