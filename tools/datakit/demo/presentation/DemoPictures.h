#pragma once
// The demo's pictures, all drawn by rule: the start-up sprites (splash emblem, menu background,
// title lettering, menu arrows) with their animation banks, the hit-effect sprites with their
// bank and palettes, and the two loose pictures of the archive.

#include "game/format/Effects.h"
#include "runtime/sys/GlyphRasteriser.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <cstdint>

namespace datakit::demo {

// A sprite set's resources: the image set (frame table), the sheet it cuts from, and banks.
struct StartupSprites {
    Bytes imageSet;  // frame table over `sheet`
    Bytes sheet;     // indexed PNG
    Bytes titleBank; // animation 0: the title appears letter by letter; 1: it shimmers
    Bytes arrowBank; // animations 0..3: left, right, left at the first item, right at the last
};

Result<StartupSprites> makeStartupSprites(j2me::GlyphRasteriser& rasteriser, uint16_t sheetId);

struct EffectSprites {
    Bytes imageSet;
    Bytes sheet;
    Bytes bank;
    Bytes palette;       // a PNG holding the sheet's own palette
    Bytes redSplatter;   // a PNG: entry 0's colour, then the six splatter colours, red
    Bytes greenSplatter; // the same, green
};

Result<EffectSprites> makeEffectSprites(uint16_t sheetId);

// The start-up brand picture (RGB) and the turn-the-screen picture (RGBA).
Result<Bytes> makeBrandPicture(j2me::GlyphRasteriser& rasteriser);
Result<Bytes> makeTurnScreenPicture();

// Image numbers within the start-up image set.
namespace startup {
inline constexpr int emblem = 0;
inline constexpr int background = 1;
inline constexpr int firstLetter = 2; // the six letters of the title
inline constexpr int blade = 8;
inline constexpr int smallSparkle = 9;
inline constexpr int largeSparkle = 10;
inline constexpr int arrow = 11;
inline constexpr int dimArrow = 12;
} // namespace startup

// Animation numbers of the effects bank.
namespace effects {
inline constexpr int sparks = format::effects::sparks;
inline constexpr int smallSplatter = format::effects::smallSplatter;
inline constexpr int slash = format::effects::slash;
inline constexpr int bigSplatter = format::effects::bigSplatter;
inline constexpr int pickupFlash = format::effects::pickupFlash;
inline constexpr int strickenDown = format::effects::strickenDown;
inline constexpr int fallingSplatter = format::effects::fallingSplatter;
inline constexpr int levelCutFlash = format::effects::levelCutFlash;
inline constexpr int steepCutFlash = format::effects::steepCutFlash;
inline constexpr int blowFlash = format::effects::blowFlash;
inline constexpr int count = format::effects::count;
inline constexpr int images = 14;
inline constexpr int splatterColours = 6; // palette entries 1..6, the ones the splatter palettes replace
} // namespace effects

} // namespace datakit::demo
