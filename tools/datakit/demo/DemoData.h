#pragma once
// The whole demo data set: every resource pack the game reads and the two loose pictures, as
// the files of an extracted game folder, and the same files as a JAR.

#include "runtime/sys/GlyphRasteriser.h"
#include "tools/datakit/Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit::demo {

// Resource ids the demo writes (docs/assets.md lists each with its format).
namespace ids {
inline constexpr int32_t levelDirectory = 1025;
inline constexpr int32_t menuTable = 1026;
inline constexpr int32_t bodyFont = 1029;
inline constexpr int32_t headingFont = 1030;
inline constexpr int32_t bodyFontSheet = 1031;
inline constexpr int32_t headingFontSheet = 1032;
inline constexpr int32_t greenSplatter = 1037;
inline constexpr int32_t redSplatter = 1038;
inline constexpr int32_t effectsBank = 7168;
inline constexpr int32_t effectsImages = 7169;
inline constexpr int32_t effectsPalette = 7170;
inline constexpr int32_t effectsSheet = 7171;
inline constexpr int32_t titleBank = 8192;
inline constexpr int32_t startupImages = 8193;
inline constexpr int32_t arrowBank = 8194;
inline constexpr int32_t startupSheet = 8195;
inline constexpr int32_t firstTextBank = 0xD800;
inline constexpr int32_t firstTrack = 0xDC00;
inline constexpr int32_t chime = 0xDC05;
// Level k's layers are entries 0.. of pack firstLevelPack + k (k = 10 is the arena).
inline constexpr int firstLevelPack = 41;
inline constexpr int levelCount = 11;
} // namespace ids

struct DataFile {
    std::string name; // the resource name, as in the JAR
    Bytes bytes;
};

// The 42 names whose presence marks a folder or JAR as game data, in the order they are checked.
const std::vector<std::string>& requiredResourceNames();

// Every file of the demo data with its fights, sorted by name. Throws FormatError if content does
// not fit its format (a fault in the kit).
std::vector<DataFile> buildDemoData(j2me::GlyphRasteriser& rasteriser);
// The same with the fights of every enemy kind on or off.
std::vector<DataFile> buildDemoData(j2me::GlyphRasteriser& rasteriser, bool withFights);

// The files as a JAR: a manifest first, then the files in the given order.
Bytes buildDemoJar(const std::vector<DataFile>& files);

} // namespace datakit::demo
