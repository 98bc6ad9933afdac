#pragma once
// The demo's fighters, posed by rule with the jointed figure of Figure.h: the player's sprite set
// and the enemy sprite sets. docs/assets.md lists their animations and images.

#include "game/format/Markers.h"
#include "game/format/Resources.h"
#include "tools/datakit/demo/drawing/Figure.h"

#include <cstdint>

namespace datakit::demo {

// Resource ids of the figures' sprite sets (bank, image set, palette, sheet).
namespace figureIds {
inline constexpr int32_t playerBank = format::ids::playerBank;
inline constexpr int32_t playerImages = format::ids::playerImages;
inline constexpr int32_t playerPalette = format::ids::playerPalette;
inline constexpr int32_t playerSheet = format::ids::playerSheet;
inline constexpr int32_t kindZeroBank = format::ids::kindZeroBank;
inline constexpr int32_t kindZeroImages = format::ids::kindZeroImages;
inline constexpr int32_t kindZeroPalette = format::ids::kindZeroPalette;
inline constexpr int32_t kindZeroSheet = format::ids::kindZeroSheet;
} // namespace figureIds

// The player: animation k is the animation of state k; images 341..346 are the trigger and
// weapon-trail markers.
Result<FigureSprites> makePlayerSprites(uint16_t sheetId);

namespace playerImages {
inline constexpr int count = format::markers::playerImageCount;
inline constexpr int shake = format::markers::playerShake; // first part of a frame: the screen shakes
inline constexpr int slash = format::markers::playerSlash; // first part of a frame: a slash effect there
inline constexpr int trailStart = format::markers::player.start;
inline constexpr int trailPoint = format::markers::player.point;
inline constexpr int trailStripEnd = format::markers::player.stripEnd;
inline constexpr int trailEnd = format::markers::player.end;
} // namespace playerImages

// Enemy kind 0, a small hooded fighter with a cleaver.
Result<FigureSprites> makeKindZeroSprites(uint16_t sheetId);

// The enemy kinds' sprite sets. Kind 2 has none (it reads only a data resource), so kinds 0, 1
// and 3..10 are listed; kinds 5..10 draw with their sheet's own palette (no palette resource).
struct EnemySetIds {
    int32_t bank = -1, images = -1, palette = -1, sheet = -1;
    TrailMarkers glow; // mesh markers of the kinds whose weapon glows; all 0 for the others
    int shake = -1;    // image whose part first in a frame shakes the screen (kind 6), or -1
};
inline constexpr int enemyKindsWithSets[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
// An error for a kind without a set.
Result<EnemySetIds> enemySetIds(int kind);
Result<FigureSprites> makeEnemySprites(int kind);

// The colours of a figure sheet in the index layout of `ink`.
std::vector<uint32_t> playerPalette();

} // namespace datakit::demo
