#pragma once
// The whole demo data set: every resource pack the game reads and the two loose pictures, as
// the files of an extracted game folder, and the same files as a JAR.

#include "game/format/Level.h"
#include "game/format/Resources.h"
#include "runtime/sys/GlyphRasteriser.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit::demo {

// Resource ids the demo writes (docs/assets.md lists each with its format).
namespace ids {
inline constexpr int32_t levelDirectory = format::ids::levelDirectory;
inline constexpr int32_t menuTable = format::ids::menuTable;
inline constexpr int32_t bodyFont = format::ids::bodyFont;
inline constexpr int32_t headingFont = format::ids::headingFont;
inline constexpr int32_t bodyFontSheet = format::ids::bodyFontSheet;
inline constexpr int32_t headingFontSheet = format::ids::headingFontSheet;
inline constexpr int32_t greenSplatter = format::ids::greenSplatter;
inline constexpr int32_t redSplatter = format::ids::redSplatter;
inline constexpr int32_t effectsBank = format::ids::effectsBank;
inline constexpr int32_t effectsImages = format::ids::effectsImages;
inline constexpr int32_t effectsPalette = format::ids::effectsPalette;
inline constexpr int32_t effectsSheet = format::ids::effectsSheet;
inline constexpr int32_t titleBank = format::ids::titleBank;
inline constexpr int32_t startupImages = format::ids::startupImages;
inline constexpr int32_t arrowBank = format::ids::arrowBank;
inline constexpr int32_t startupSheet = format::ids::startupSheet;
inline constexpr int32_t firstTextBank = format::ids::firstTextBank;
inline constexpr int32_t firstTrack = format::ids::firstTrack;
inline constexpr int32_t chime = format::ids::chime;
// Level k's layers are entries 0.. of pack firstLevelPack + k (k = 10 is the arena).
inline constexpr int firstLevelPack = format::ids::firstLevelPack;
inline constexpr int levelCount = format::level::count;
} // namespace ids

struct DataFile {
    std::string name; // the resource name, as in the JAR
    Bytes bytes;
};

// The 42 names whose presence marks a folder or JAR as game data, in the order they are checked.
const std::vector<std::string>& requiredResourceNames();

// Every file of the demo data with its fights, sorted by name, or the first content that does not
// fit its format (a fault in the kit).
Result<std::vector<DataFile>> buildDemoData(j2me::GlyphRasteriser& rasteriser);
// The same with the fights of every enemy kind on or off.
Result<std::vector<DataFile>> buildDemoData(j2me::GlyphRasteriser& rasteriser, bool withFights);

// The files as a JAR: a manifest first, then the files in the given order.
Result<Bytes> buildDemoJar(const std::vector<DataFile>& files);

} // namespace datakit::demo
