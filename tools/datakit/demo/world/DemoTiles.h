#pragma once
// The demo's tilesets, drawn by rule: for each of four themes a main tileset whose tiles play
// fixed roles (ground, walls, platforms, ledges, beams, background masonry, foreground plants)
// and a back scenery tileset cut from two painted panoramas, a far one and a near one.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <cstdint>
#include <vector>

namespace datakit::demo {

inline constexpr int tileSize = 24;

enum class Theme { Road = 0, Forest = 1, Cave = 2, Castle = 3 };
inline constexpr int themeCount = 4;

// Tile numbers of every main tileset; a right-hand or lower piece is the left or upper one drawn
// with a transform.
namespace tile {
inline constexpr uint16_t Blank = 1; // the game drops tile 1 outside a level's last layer, so it stays empty
inline constexpr uint16_t Top = 2;
inline constexpr uint16_t TopAlt = 3;
inline constexpr uint16_t TopCorner = 4; // the left end of a ground top
inline constexpr uint16_t Fill = 5;
inline constexpr uint16_t FillAlt = 6;
inline constexpr uint16_t Deep = 7;
inline constexpr uint16_t Side = 8; // the left face of the ground
inline constexpr uint16_t Under = 9;
inline constexpr uint16_t UnderCorner = 10;
inline constexpr uint16_t PlatformEnd = 11;
inline constexpr uint16_t Platform = 12;
inline constexpr uint16_t Beam = 13; // a beam to hang from
inline constexpr uint16_t BeamEnd = 14;
inline constexpr uint16_t Spikes = 15;
inline constexpr uint16_t Wall = 16; // masonry behind the play area
inline constexpr uint16_t WallTop = 17;
inline constexpr uint16_t Column = 18;
inline constexpr uint16_t Capital = 19;
inline constexpr uint16_t ColumnBase = 20;
inline constexpr uint16_t ArchTop = 21;
inline constexpr uint16_t ArchBottom = 22;
inline constexpr uint16_t Fence = 23;
inline constexpr uint16_t GrassFront = 24; // the foreground pieces of the front layers
inline constexpr uint16_t RockFront = 25;
inline constexpr uint16_t Vines = 26;
inline constexpr uint16_t Water = 27;
inline constexpr uint16_t WaterDeep = 28;
inline constexpr uint16_t Count = 29;
} // namespace tile

inline constexpr uint16_t flipped = 1 << 12;  // drawn upside down
inline constexpr uint16_t mirrored = 2 << 12; // drawn left to right
inline constexpr uint16_t turned = 3 << 12;   // turned half round

inline constexpr int mainTileCount = tile::Count - 1;

// The main tileset of a theme as a PNG, eight tiles to a row.
Result<Bytes> makeMainTileset(Theme theme);

// A theme's back scenery: the tileset and two periodic maps of tile values (columns × rows,
// rows top to bottom) that repeat across any width: the far scenery (opaque, tile 1 its sky) and
// the near scenery (silhouettes with empty cells between).
struct Backdrop {
    Bytes tileset;
    int tileCount = 0;
    int columns = 0; // the period
    int rows = 0;
    std::vector<uint16_t> far;
    std::vector<uint16_t> near;
};

Result<Backdrop> makeBackdrop(Theme theme);

} // namespace datakit::demo
