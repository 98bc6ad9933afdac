// The demo's levels: the level directory and every level's layer streams, drawn from cell maps,
// with their objects, enemies, scripts and fights.

#include "tools/datakit/demo/world/DemoLevels.h"

#include "game/format/Effects.h"
#include "tools/datakit/Errors.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/demo/fighters/DemoBehaviour.h"
#include "tools/datakit/demo/presentation/DemoHud.h"
#include "tools/datakit/demo/world/DemoDecorations.h"
#include "tools/datakit/demo/world/DemoProps.h"
#include "tools/datakit/demo/world/DemoScripts.h"
#include "tools/datakit/demo/world/DemoTiles.h"

#include <algorithm>
#include <array>
#include <map>

namespace datakit::demo {
namespace {

// What a cell of the main layer holds; the tiles and the collision flags follow from it.
enum class Cell : uint8_t { Empty, Ground, Platform, Beam, Spikes, Water, Wall, Column, Window, Fence };

// Collision flags: 1 solid, 2 a ceiling to hang from, 4 a ledge to grab, 8 water.
constexpr int solidFlag = format::collision::solidBit;
constexpr int hangFlag = format::collision::ceilingBit;
constexpr int ledgeFlag = format::collision::ledgeBit;
constexpr int waterFlag = format::collision::waterBit;

namespace type {
enum : int {
    Ambient = format::object::ambient,
    Enemy = format::object::enemy,
    CameraLimit = format::object::cameraLimit,
    Lantern = format::object::lantern,
    Hazard = format::object::hazard,
    Door = format::object::door,
    Nothing = format::object::nothing,
    Switch = format::object::switchActor,
    CellMark = format::object::cellMark,
    FlagLine = format::object::flagLine,
    Zone = format::object::zone,
    Start = format::object::playerStart,
    Block = format::object::block,
    Script = format::object::script,
    NothingEither = format::object::nothingEither,
    Trap = format::object::trap,
    Breakable = format::object::breakable,
    PickupZone = format::object::pickupZone
};
} // namespace type

// Colours of the screen flashes.
constexpr uint32_t lightning = 0xFFFFFF;
constexpr uint32_t bloodRed = 0xFF2000;

// Animations of the hit effects bank that the scripts spawn as effects.
namespace fx {
enum : int {
    Sparks = format::effects::sparks,
    Splatter = format::effects::smallSplatter,
    PickupFlash = format::effects::pickupFlash,
    Dust = format::effects::strickenDown,
    Smoke = format::effects::levelCutFlash
};
} // namespace fx

uint32_t hashOf(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

struct Decoration {
    int type, animation, depth, x, y;
};

// A level under construction: the main layer's cells, the objects and the decorations.
class LevelMap {
public:
    LevelMap(Theme theme, int columns, int rows, uint32_t seed)
        : theme(theme), columns(columns), rows(rows), seed(seed),
          cells(static_cast<std::size_t>(columns) * rows, Cell::Empty) {}

    Theme theme;
    int columns, rows;
    uint32_t seed;

    Cell at(int x, int y) const {
        if (x < 0 || y < 0 || x >= columns || y >= rows) {
            return Cell::Empty;
        }
        return cells[static_cast<std::size_t>(y) * columns + x];
    }
    void set(int x, int y, Cell cell) {
        if (x >= 0 && y >= 0 && x < columns && y < rows) {
            cells[static_cast<std::size_t>(y) * columns + x] = cell;
        }
    }
    bool solid(int x, int y) const { return at(x, y) == Cell::Ground || at(x, y) == Cell::Platform; }

    // Solid ground in columns [x0, x1) from row `top` down to the bottom.
    void ground(int x0, int x1, int top) { rock(x0, x1, top, rows); }
    void rock(int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                set(x, y, Cell::Ground);
            }
        }
    }
    void platform(int x, int row, int length) {
        for (int k = 0; k < length; ++k) {
            set(x + k, row, Cell::Platform);
        }
    }
    void beam(int x, int row, int length) {
        for (int k = 0; k < length; ++k) {
            set(x + k, row, Cell::Beam);
        }
    }
    // A gap down to the bottom with spikes in its last row, all of it deadly to enemies.
    void pit(int x0, int x1) {
        for (int x = x0; x < x1; ++x) {
            for (int y = 0; y < rows; ++y) {
                if (at(x, y) == Cell::Ground) {
                    set(x, y, Cell::Empty);
                }
            }
            set(x, rows - 1, Cell::Spikes);
        }
        object(type::Hazard, x0 * tileSize, (rows - 3) * tileSize, objects::hazard(x1 - x0, 3));
    }
    void water(int x0, int x1, int row) {
        for (int x = x0; x < x1; ++x) {
            for (int y = row; y < rows; ++y) {
                set(x, y, Cell::Water);
            }
        }
        object(type::Hazard, x0 * tileSize, (row + 1) * tileSize, objects::hazard(x1 - x0, rows - row - 1));
    }
    // Masonry behind the play area where the cells are still empty.
    void wall(int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (at(x, y) == Cell::Empty) {
                    set(x, y, Cell::Wall);
                }
            }
        }
    }
    void window(int x, int row) {
        set(x, row, Cell::Window);
        set(x, row + 1, Cell::Window);
    }
    void column(int x, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            if (at(x, y) == Cell::Empty || at(x, y) == Cell::Wall) {
                set(x, y, Cell::Column);
            }
        }
    }
    void fence(int x0, int x1, int row) {
        for (int x = x0; x < x1; ++x) {
            if (at(x, row) == Cell::Empty) {
                set(x, row, Cell::Fence);
            }
        }
    }
    // The lowest ground top of a column, the floor under any roof or overhang (rows when the
    // column has no ground).
    int surface(int x) const {
        int y = rows;
        while (y > 0 && at(x, y - 1) != Cell::Ground) {
            --y;
        }
        while (y > 0 && at(x, y - 1) == Cell::Ground) {
            --y;
        }
        return at(x, y) == Cell::Ground ? y : rows;
    }

    void object(int t, int x, int y, std::vector<BitField> fields = {}) {
        for (ObjectGroup& group : groups) {
            if (group.type == t) {
                group.objects.push_back({x, y, std::move(fields)});
                return;
            }
        }
        groups.push_back({t, {{x, y, std::move(fields)}}});
    }
    // An object standing on the ground of column x (its position the middle of its feet).
    void standing(int t, int x, std::vector<BitField> fields = {}) {
        object(t, x * tileSize + tileSize / 2, surface(x) * tileSize, std::move(fields));
    }
    void decorate(int t, int animation, int x, int depth = 4) {
        decorations.push_back({t, animation, depth, x * tileSize + tileSize / 2, surface(x) * tileSize});
    }
    // A decoration hanging on the wall, `height` cells above the floor.
    void hang(int t, int animation, int x, int height, int depth = 3) {
        decorations.push_back(
            {t, animation, depth, x * tileSize + tileSize / 2, (surface(x) - height) * tileSize});
    }

    void start(int x, bool facingLeft = false) { standing(type::Start, x, objects::playerStart(facingLeft)); }
    // A script region of `width` cells standing four cells high on the ground of column x.
    void trigger(int x, int width, const ScriptBuilder& script) {
        region(x, surface(x) - 4, width, 4, script);
    }
    void region(int x, int y, int width, int height, const ScriptBuilder& script) {
        object(type::Script, x * tileSize, y * tileSize,
               objects::scriptRegion(width, height, scriptOf(script)));
    }
    // The script's bytes; a script that cannot be written leaves its fault for the level to report.
    Bytes scriptOf(const ScriptBuilder& script) {
        Result<Bytes> bytes = script.bytes();
        if (!bytes) {
            faults.note(std::move(bytes).error());
            return {};
        }
        return std::move(*bytes);
    }
    // The way out: the level is won when the player walks in, after the script's own steps.
    void exitRegion(int x, int width, ScriptBuilder script = {}) { trigger(x, width, script.win()); }

    std::vector<ObjectGroup> groups;
    std::vector<Decoration> decorations;
    FirstFailure faults;

private:
    std::vector<Cell> cells;
};

// ---- Tiles of the main layer ----

uint16_t groundTile(const LevelMap& map, int x, int y) {
    bool above = map.at(x, y - 1) == Cell::Ground;
    bool below = map.at(x, y + 1) == Cell::Ground || y + 1 >= map.rows || map.at(x, y + 1) == Cell::Spikes;
    bool left = map.solid(x - 1, y) || x == 0;
    bool right = map.solid(x + 1, y) || x + 1 == map.columns;
    if (!above) {
        if (!left) {
            return tile::TopCorner;
        }
        if (!right) {
            return tile::TopCorner | mirrored;
        }
        uint32_t h = hashOf(x, y, map.seed);
        return h % 5 == 0 ? tile::TopAlt : h % 7 == 0 ? uint16_t(tile::Top | mirrored) : tile::Top;
    }
    if (!below) {
        if (!left) {
            return tile::UnderCorner;
        }
        if (!right) {
            return tile::UnderCorner | mirrored;
        }
        return hashOf(x, y, map.seed) % 3 == 0 ? uint16_t(tile::Under | mirrored) : tile::Under;
    }
    if (!left) {
        return tile::Side;
    }
    if (!right) {
        return tile::Side | mirrored;
    }
    bool deep = map.at(x, y - 2) == Cell::Ground && map.at(x, y - 3) == Cell::Ground;
    if (deep) {
        return tile::Deep;
    }
    uint32_t h = hashOf(x, y, map.seed + 1);
    return h % 6 == 0 ? tile::FillAlt : h % 4 == 0 ? uint16_t(tile::Fill | turned) : tile::Fill;
}

uint16_t mainTile(const LevelMap& map, int x, int y) {
    switch (map.at(x, y)) {
    case Cell::Empty:
        return 0;
    case Cell::Ground:
        return groundTile(map, x, y);
    case Cell::Platform: {
        bool left = map.at(x - 1, y) == Cell::Platform;
        bool right = map.at(x + 1, y) == Cell::Platform;
        return !left ? tile::PlatformEnd : !right ? uint16_t(tile::PlatformEnd | mirrored) : tile::Platform;
    }
    case Cell::Beam: {
        bool left = map.at(x - 1, y) == Cell::Beam;
        bool right = map.at(x + 1, y) == Cell::Beam;
        return !left ? tile::BeamEnd : !right ? uint16_t(tile::BeamEnd | mirrored) : tile::Beam;
    }
    case Cell::Spikes:
        return tile::Spikes;
    case Cell::Water:
        return map.at(x, y - 1) == Cell::Water ? tile::WaterDeep : tile::Water;
    case Cell::Wall:
        return map.at(x, y - 1) == Cell::Wall || map.at(x, y - 1) == Cell::Window ? tile::Wall
                                                                                  : tile::WallTop;
    case Cell::Window:
        return map.at(x, y - 1) == Cell::Window ? tile::ArchBottom : tile::ArchTop;
    case Cell::Column: {
        Cell above = map.at(x, y - 1);
        Cell below = map.at(x, y + 1);
        if (above != Cell::Column) {
            return tile::Capital;
        }
        return below != Cell::Column ? tile::ColumnBase : tile::Column;
    }
    case Cell::Fence:
        return tile::Fence;
    }
    return 0;
}

// ---- Collision ----

// The flags of every cell: ground and platforms are solid; beams and the undersides of
// overhangs can be hung from; the top corners of walls at least three cells high are ledges.
std::vector<uint8_t> collisionFlags(const LevelMap& map) {
    std::vector<uint8_t> flags(static_cast<std::size_t>(map.columns) * map.rows, 0);
    auto mark = [&](int x, int y, int flag) {
        if (x >= 0 && y >= 0 && x < map.columns && y < map.rows) {
            flags[static_cast<std::size_t>(y) * map.columns + x] |= static_cast<uint8_t>(1 << flag);
        }
    };
    auto dropBeside = [&](int x, int y) {
        int depth = 0;
        while (y + depth < map.rows && !map.solid(x, y + depth) && map.at(x, y + depth) != Cell::Water) {
            ++depth;
        }
        return depth;
    };
    for (int y = 0; y < map.rows; ++y) {
        for (int x = 0; x < map.columns; ++x) {
            Cell cell = map.at(x, y);
            if (map.solid(x, y)) {
                mark(x, y, solidFlag);
            }
            if (cell == Cell::Beam) {
                mark(x, y, hangFlag);
            }
            if (cell == Cell::Water) {
                mark(x, y, waterFlag);
            }
            bool top = map.solid(x, y) && !map.solid(x, y - 1);
            if (cell == Cell::Ground && y > 0 && !map.solid(x, y + 1) && y + 1 < map.rows &&
                map.at(x, y + 1) != Cell::Spikes) {
                mark(x, y, hangFlag); // the underside of an overhang
            }
            if (top) {
                for (int side : {-1, 1}) {
                    if (x + side >= 0 && x + side < map.columns && !map.solid(x + side, y) &&
                        dropBeside(x + side, y) >= 3) {
                        mark(x, y, ledgeFlag);
                    }
                }
            }
        }
    }
    return flags;
}

// Flag lines of one row: each run of cells with the flag becomes one object reaching right.
void addFlagLines(LevelMap& map, const std::vector<uint8_t>& flags) {
    for (int flag : {solidFlag, hangFlag, ledgeFlag, waterFlag}) {
        for (int y = 0; y < map.rows; ++y) {
            int x = 0;
            while (x < map.columns) {
                if (!(flags[static_cast<std::size_t>(y) * map.columns + x] >> flag & 1)) {
                    ++x;
                    continue;
                }
                int length = 1;
                while (x + length < map.columns && length < 256 &&
                       (flags[static_cast<std::size_t>(y) * map.columns + x + length] >> flag & 1)) {
                    ++length;
                }
                map.object(type::FlagLine, x * tileSize, y * tileSize,
                           objects::flagLine(flag, 0, 0, 0, length - 1));
                x += length;
            }
        }
    }
}

// ---- Layers ----

struct LayerShape {
    int columns, rows;
};

LayerStream tileStream(int slot, int32_t image, int baseCount, LayerShape shape, std::vector<uint16_t> tiles,
                       bool padded) {
    LayerStream stream;
    stream.padded = padded;
    TileLayer layer;
    layer.imageSlot = slot;
    layer.baseCount = baseCount;
    layer.tilesetImage = image;
    layer.tileWidth = tileSize;
    layer.tileHeight = tileSize;
    layer.columns = shape.columns;
    layer.rows = shape.rows;
    layer.tiles = std::move(tiles);
    stream.tiles = std::move(layer);
    return stream;
}

// The main layer's own stream: tiles, flag lines first, then the level's objects and decorations.
LayerStream mainStream(LevelMap& map, bool padded) {
    std::vector<uint16_t> tiles;
    for (int y = 0; y < map.rows; ++y) {
        for (int x = 0; x < map.columns; ++x) {
            tiles.push_back(mainTile(map, x, y));
        }
    }
    int theme = static_cast<int>(map.theme);
    LayerStream stream = tileStream(theme, world::firstMainTileset + theme, mainTileCount,
                                    {map.columns, map.rows}, std::move(tiles), padded);
    LevelMap lines(map.theme, map.columns, map.rows, map.seed);
    addFlagLines(lines, collisionFlags(map));
    std::vector<ObjectGroup> groups = std::move(lines.groups);
    for (ObjectGroup& group : map.groups) {
        groups.push_back(std::move(group));
    }
    map.groups.clear();
    for (const Decoration& d : map.decorations) {
        ObjectGroup* found = nullptr;
        for (ObjectGroup& group : groups) {
            found = group.type == d.type ? &group : found;
        }
        if (!found) {
            groups.push_back({d.type, {}});
            found = &groups.back();
        }
        found->objects.push_back({d.x, d.y, objects::decoration(d.type, d.animation, d.depth)});
    }
    stream.objects = std::move(groups);
    return stream;
}

// Foreground pieces in front of the play: grass and stones on the ground tops, vines or chains
// under the overhangs. `which` picks the ground pieces (1), the hanging ones (2) or both (3).
LayerStream frontStream(const LevelMap& map, int which, bool padded) {
    std::vector<uint16_t> tiles(static_cast<std::size_t>(map.columns) * map.rows, 0);
    for (int y = 1; y < map.rows; ++y) {
        for (int x = 0; x < map.columns; ++x) {
            uint32_t h = hashOf(x, y, map.seed + 7);
            std::size_t above = static_cast<std::size_t>(y - 1) * map.columns + x;
            if ((which & 1) && map.at(x, y) == Cell::Ground && map.at(x, y - 1) == Cell::Empty &&
                h % 4 == 0) {
                tiles[above] = h % 3 == 0 ? tile::RockFront
                               : h % 2    ? uint16_t(tile::GrassFront | mirrored)
                                          : tile::GrassFront;
            }
            if ((which & 2) && map.at(x, y - 1) == Cell::Ground && map.at(x, y) == Cell::Empty &&
                h % 3 == 0) {
                tiles[static_cast<std::size_t>(y) * map.columns + x] =
                    h % 2 ? uint16_t(tile::Vines | mirrored) : tile::Vines;
            }
        }
    }
    int theme = static_cast<int>(map.theme);
    return tileStream(theme, world::firstMainTileset + theme, mainTileCount, {map.columns, map.rows},
                      std::move(tiles), padded);
}

// A back layer `columns` wide cut from the theme's far or near scenery.
LayerStream backStream(const Backdrop& backdrop, Theme theme, bool near, int columns, bool padded) {
    const std::vector<uint16_t>& period = near ? backdrop.near : backdrop.far;
    std::vector<uint16_t> tiles;
    for (int y = 0; y < backdrop.rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            tiles.push_back(period[static_cast<std::size_t>(y) * backdrop.columns + x % backdrop.columns]);
        }
    }
    int slot = themeCount + static_cast<int>(theme);
    return tileStream(slot, world::firstBackTileset + static_cast<int>(theme), backdrop.tileCount,
                      {columns, backdrop.rows}, std::move(tiles), padded);
}

// Back layers are wider than the widest screen (1120) and narrower than the main layer, so they
// scroll slower than the play.
int backColumns(const LevelMap& map, bool near) {
    int far = std::max(48, map.columns / 3);
    if (!near) {
        return std::min(far, map.columns - 2);
    }
    return std::min(std::max(far + 12, map.columns * 2 / 3), map.columns - 1);
}

using Backdrops = std::array<Backdrop, themeCount>;

// ---- The levels ----

void camera(LevelMap& map, int kind, int x, int y, int length) {
    map.object(type::CameraLimit, x * tileSize, y * tileSize, objects::cameraLimit(kind, length));
}

void enemy(LevelMap& map, int id, int x, bool facingLeft, const ScriptBuilder& deathScript = {}) {
    map.standing(type::Enemy, x, objects::enemy(id, 0, 1, 3000, facingLeft, true, map.scriptOf(deathScript)));
}

// An enemy of any kind with its respawns and the delay before each.
void fighter(LevelMap& map, int id, int kind, int x, bool facingLeft, int respawns, int respawnDelay,
             const ScriptBuilder& deathScript = {}) {
    map.standing(
        type::Enemy, x,
        objects::enemy(id, kind, respawns, respawnDelay, facingLeft, true, map.scriptOf(deathScript)));
}

void ambient(LevelMap& map, int kind, int x, int y) {
    map.object(type::Ambient, x * tileSize + tileSize / 2, y * tileSize, objects::ambient(kind));
}

void breakable(LevelMap& map, int x, int kind, int value) {
    map.standing(type::Breakable, x, objects::breakable(value, kind, 35, 0, false, true));
}

void lantern(LevelMap& map, int x, int y, int look) {
    map.object(type::Lantern, x * tileSize + tileSize / 2, y * tileSize,
               objects::lantern(look, 800 + 100 * look));
}

void trap(LevelMap& map, int x, int kind, bool armed) {
    map.standing(type::Trap, x, objects::trap(kind, armed));
}

// A block to push: it stands on the ground of columns x and x + 1.
void block(LevelMap& map, int x) {
    map.object(type::Block, x * tileSize, map.surface(x) * tileSize);
}

// A gate two cells wide standing on the ground of columns x - 1 and x.
void gate(LevelMap& map, int id, int kind, int x, bool open) {
    map.object(type::Door, x * tileSize, map.surface(x) * tileSize, objects::door(id, kind, open, false));
}

void lever(LevelMap& map, int x, int kind, std::array<int, 4> doors) {
    map.standing(type::Switch, x, objects::switchActor(kind, false, true, doors));
}

void zone(LevelMap& map, int x, int y, int width, int height, bool flag) {
    map.object(type::Zone, x * tileSize, y * tileSize, objects::zone(width, height, flag));
}

void pickupZone(LevelMap& map, int x, int y, int width, int height, std::array<int, 4> values) {
    map.object(type::PickupZone, x * tileSize, y * tileSize, objects::pickupZone(width, height, values));
}

void cellMark(LevelMap& map, int x, int y, bool high) {
    map.object(type::CellMark, x * tileSize, y * tileSize, objects::cellMark(high));
}

// Ashen Road: a long road through ruins, with steps to climb, two pits, a beam to swing along,
// an overhang, a block to push onto a high wall, and the way out at the far end.
LevelMap ashenRoad() {
    LevelMap map(Theme::Road, 180, 24, 1);
    map.ground(0, 180, 19);
    map.wall(12, 24, 12, 19);
    map.window(15, 14);
    map.window(20, 14);
    map.column(26, 13, 19);
    map.rock(30, 45, 16, 19); // a step three cells high: its corners are ledges
    map.pit(45, 50);
    map.platform(47, 15, 3);
    map.beam(58, 15, 8);
    map.rock(72, 84, 13, 15); // an overhang to hang under
    map.rock(100, 112, 15, 19);
    map.pit(112, 117);
    map.ground(117, 150, 16);
    map.rock(150, 152, 17, 19);
    map.rock(152, 154, 18, 19);
    map.wall(124, 146, 9, 16);
    map.window(128, 11);
    map.window(134, 11);
    map.window(140, 11);
    map.column(123, 10, 16);
    map.column(147, 10, 16);
    map.fence(160, 168, 18);
    map.platform(86, 14, 4);
    map.platform(92, 11, 3);

    map.start(4);
    map.decorate(1, decor::Signpost, 8);
    map.decorate(1, decor::Milestone, 28, 2);
    map.decorate(1, decor::BrokenColumn, 36);
    map.decorate(1, decor::Rubble, 52);
    map.decorate(1, decor::CartWheel, 66, 3);
    map.decorate(1, decor::DeadTree, 90, 1);
    map.decorate(1, decor::Barrel, 118);
    map.decorate(1, decor::LampPost, 156);
    map.decorate(13, decor::Tuft, 6, 6);
    map.decorate(13, decor::RedFlowers, 33, 6);
    map.decorate(13, decor::TallGrass, 70, 6);
    map.decorate(15, decor::Skull, 55, 8);
    map.decorate(15, decor::Sword, 106, 8);
    map.decorate(19, 3, 40, 5);
    map.decorate(19, 17, 125, 5);
    map.decorate(19, decor::bloodPool, 95, 9);
    map.decorate(19, decor::bloodSplash, 130, 9);
    ambient(map, 0, 20, 16);
    ambient(map, 1, 60, 8);
    ambient(map, 7, 140, 12);
    breakable(map, 12, 0, 30);
    breakable(map, 120, 1, 40);
    block(map, 94);
    enemy(map, 1, 40, true);
    enemy(map, 2, 135, true);
    camera(map, 0, 1, 0, 24);
    camera(map, 1, 180 - 24, 0, 24);
    camera(map, 2, 117, 4, 33);
    camera(map, 3, 117, 17, 33);
    zone(map, 60, 12, 8, 4, true);
    cellMark(map, 98, 18, true); // a springboard before the high wall
    cellMark(map, 150, 15, false);
    // The warden's warning while the camera looks ahead at the first enemy.
    map.trigger(7, 2,
                ScriptBuilder()
                    .startCutScene()
                    .facePlayer(true)
                    .easing(true)
                    .cameraOnActor(1)
                    .wait(1500)
                    .cameraOnPlayer()
                    .wait(900)
                    .openDialog()
                    .say(speaker::Warden, 100)
                    .say(speaker::Wanderer, 101)
                    .closeDialog()
                    .easing(false)
                    .focusNone()
                    .endCutScene());
    // Dust and smoke under the overhang as the player passes below it.
    map.region(70, 10, 2, 9,
               ScriptBuilder().effect(fx::Smoke, 76, 15).effect(fx::Dust, 78, 19).wait(400).removeEffect());
    // An ambush on the raised road: two more come out of the ash and the camera stays with the
    // fight until they are down.
    map.trigger(118, 2,
                ScriptBuilder()
                    .playMusic(track::Arena)
                    .spawn(10, 0, 130, 16)
                    .spawn(11, 0, 140, 16)
                    .lockArena(106, 0, 156, 24, 2)
                    .openDialog()
                    .say(speaker::Narrator, 102)
                    .closeDialog()
                    .wait(1200)
                    .actorState(10, 13)
                    .faceActor(10, false)
                    .actorHealth(10, 100)
                    .placeActor(11, 138, 16)
                    .faceActor(11, false)
                    .actorValue(11, 0)
                    .actorDelay(11, 0)
                    .wait(800)
                    .kill(10)
                    .wait(700)
                    .kill(11)
                    .wait(1000)
                    .hideArenaCounter()
                    .releaseArena()
                    .playMusic(track::Road));
    map.exitRegion(
        172, 6,
        ScriptBuilder().startCutScene().openDialog().say(speaker::Warden, 103).closeDialog().closeToBlack());
    return map;
}

// Lantern Docks: piers over dark water, lanterns hanging from posts.
LevelMap lanternDocks() {
    LevelMap map(Theme::Road, 60, 20, 2);
    map.ground(0, 14, 15);
    map.water(14, 46, 17);
    map.platform(16, 15, 6);
    map.platform(25, 14, 5);
    map.platform(33, 15, 7);
    map.platform(42, 14, 2); // the last pier's stump, a step over the widest water
    map.ground(46, 60, 15);
    map.fence(2, 10, 14);
    map.start(3);
    // Lanterns hang from short beams, which can be hung from as well.
    map.beam(9, 10, 3);
    map.beam(26, 9, 3);
    map.beam(49, 10, 3);
    lantern(map, 10, 11, 0);
    lantern(map, 27, 10, 1);
    lantern(map, 50, 11, 2);
    map.decorate(1, decor::Barrel, 6);
    map.decorate(1, decor::LampPost, 48);
    map.decorate(13, decor::Weeds, 12, 6);
    map.trigger(
        5, 2,
        ScriptBuilder().openDialog().say(speaker::Ferrywoman, 104).say(speaker::Wanderer, 105).closeDialog());
    // Lightning over the middle pier.
    map.region(25, 8, 5, 6, ScriptBuilder().flash(4, lightning).wait(250).flash(2, lightning));
    map.exitRegion(58, 2, ScriptBuilder().openDialog().say(speaker::Ferrywoman, 106).closeDialogAgain());
    return map;
}

// Salt Marsh: a forest edge over shallow water, with reeds and a climb to the trees.
LevelMap saltMarsh() {
    LevelMap map(Theme::Forest, 110, 22, 3);
    map.ground(0, 30, 17);
    map.water(30, 40, 18);
    map.platform(33, 15, 4);
    map.ground(40, 70, 17);
    map.rock(56, 70, 13, 17);
    map.beam(74, 12, 7);
    map.ground(70, 110, 18);
    map.platform(86, 14, 5);
    map.pit(95, 98);
    map.start(3);
    map.decorate(3, decor::BigTree, 10, 2);
    map.decorate(3, decor::Pine, 22, 2);
    map.decorate(3, decor::Bush, 26);
    map.decorate(3, decor::Reeds, 41);
    map.decorate(3, decor::Mushrooms, 50);
    map.decorate(3, decor::Stump, 62);
    map.decorate(3, decor::Fern, 80);
    map.decorate(3, decor::Log, 102);
    map.decorate(13, decor::Cattails, 29, 6);
    map.decorate(13, decor::YellowFlowers, 45, 6);
    map.decorate(13, decor::BlueFlowers, 90, 6);
    map.decorate(19, 8, 15, 5);
    map.decorate(19, 22, 84, 5);
    ambient(map, 4, 44, 14);
    ambient(map, 6, 100, 14);
    breakable(map, 66, 2, 25);
    pickupZone(map, 84, 12, 6, 6, {6, 6, 12, 18});
    map.trigger(6, 2,
                ScriptBuilder()
                    .startCutScene()
                    .cameraAt(24, 12)
                    .wait(1000)
                    .openDialog()
                    .say(speaker::Hermit, 107)
                    .say(speaker::Wanderer, 108)
                    .closeDialog()
                    .cameraOnPlayer()
                    .wait(600)
                    .focusNone()
                    .endCutScene());
    // The marsh falls silent, and the music comes back past the rocks.
    map.trigger(41, 2,
                ScriptBuilder().silence().wait(600).openDialog().say(speaker::Narrator, 109).closeDialog());
    map.trigger(72, 2, ScriptBuilder().playMusic(track::Road));
    map.exitRegion(104, 5);
    return map;
}

// Bell Tower: a tall castle climb: floors joined by ledges and beams, a gate opened by a lever,
// a block to push, torches and banners.
LevelMap bellTower() {
    LevelMap map(Theme::Castle, 90, 40, 4);
    map.ground(0, 90, 35);
    map.wall(0, 90, 4, 35);
    for (int x = 6; x < 90; x += 14) {
        map.window(x, 8);
        map.window(x + 6, 20);
    }
    map.rock(0, 2, 0, 35); // the tower's side walls
    map.rock(88, 90, 0, 35);
    map.rock(12, 17, 32, 35); // a step up to the first floor
    map.pit(19, 22);
    map.rock(20, 40, 28, 30); // first floor
    map.rock(46, 80, 28, 30);
    map.platform(40, 31, 3);
    map.rock(20, 60, 20, 22); // second floor
    map.platform(62, 24, 4);  // a step from the first floor up to the second
    map.beam(62, 18, 10);
    map.rock(72, 88, 20, 22);
    map.rock(30, 70, 12, 14); // third floor
    map.platform(22, 15, 5);
    map.platform(74, 15, 5);
    map.column(8, 29, 35);
    map.column(84, 29, 35);
    map.start(5);
    gate(map, 1, 1, 44, false);
    lever(map, 34, 0, {1, 0, 0, 0});
    block(map, 60);
    lantern(map, 25, 24, 3);
    ambient(map, 2, 10, 32);
    ambient(map, 2, 50, 25);
    ambient(map, 7, 40, 10);
    ambient(map, 5, 66, 6);
    map.hang(9, decor::Banner, 16, 2);
    map.hang(9, decor::Sconce, 30, 2);
    map.decorate(9, decor::Armour, 52);
    map.decorate(9, decor::Statue, 70);
    map.hang(9, decor::Shield, 24, 2);
    map.hang(9, decor::StainedWindow, 56, 2, 2);
    map.decorate(9, decor::Candles, 40);
    map.decorate(9, decor::Throne, 50);
    map.decorate(15, decor::Helmet, 76, 8);
    enemy(map, 3, 30, true, ScriptBuilder().openDialog().say(speaker::Wanderer, 111).closeDialog());
    enemy(map, 4, 64, false, ScriptBuilder().effect(fx::Smoke, 64, 33));
    camera(map, 2, 2, 4, 86);
    camera(map, 3, 2, 33, 86);
    map.trigger(7, 2, ScriptBuilder().openDialog().say(speaker::Warden, 110).closeDialog());
    // Near the lever the camera shows the gate it opens.
    map.trigger(30, 2,
                ScriptBuilder()
                    .startCutScene()
                    .easing(true)
                    .cameraAt(44, 30)
                    .wait(1200)
                    .cameraOnPlayer()
                    .wait(600)
                    .easing(false)
                    .focusNone()
                    .endCutScene());
    map.exitRegion(
        45, 4,
        ScriptBuilder().startCutScene().openDialog().say(speaker::Warden, 112).closeDialog().endCutScene());
    return map;
}

// Sunken Archive: a cave with drowned shelves, a trapdoor, traps and a block.
LevelMap sunkenArchive() {
    LevelMap map(Theme::Cave, 150, 26, 5);
    map.ground(0, 150, 21);
    map.rock(0, 150, 0, 3); // the cave's roof
    map.rock(20, 32, 3, 6);
    map.rock(60, 75, 3, 9);
    map.rock(36, 48, 17, 21);
    map.water(53, 57, 21);
    map.rock(80, 82, 16, 21);
    map.pit(90, 95);
    map.platform(91, 17, 3);
    map.beam(100, 16, 9);
    map.rock(112, 130, 15, 21);
    map.rock(130, 150, 17, 21);
    map.pit(84, 87);
    map.start(3);
    // A hatch over the shaft, open until the lever closes it.
    map.object(type::Door, 84 * tileSize, 21 * tileSize, objects::door(2, 0, true, false));
    lever(map, 78, 1, {2, 0, 0, 0});
    block(map, 100);
    trap(map, 60, 0, true);
    trap(map, 120, 1, false);
    ambient(map, 3, 25, 6);
    ambient(map, 4, 70, 14);
    ambient(map, 5, 110, 8);
    map.decorate(6, decor::Stalagmite, 10);
    map.decorate(6, decor::BigStalagmite, 30);
    map.decorate(6, decor::BlueCrystals, 45, 3);
    map.decorate(6, decor::TealCrystals, 86);
    map.decorate(6, decor::GlowCaps, 99, 5);
    map.decorate(6, decor::RockPile, 104);
    map.decorate(6, decor::Bookshelf, 118, 2);
    map.decorate(6, decor::Scrolls, 124);
    map.decorate(15, decor::Bones, 62, 8);
    map.decorate(15, decor::Ribs, 134, 8);
    map.decorate(19, 30, 14, 5);
    map.decorate(19, 41, 140, 5);
    enemy(map, 5, 40, true);
    enemy(map, 6, 125, true, ScriptBuilder().flash(2, lightning));
    map.trigger(6, 2, ScriptBuilder().openDialog().say(speaker::Archivist, 113).closeDialog());
    // Before the shaft the archivist closes its hatch from afar (the lever would open it again).
    map.trigger(74, 2,
                ScriptBuilder()
                    .startCutScene()
                    .cameraAt(85, 18)
                    .wait(600)
                    .openDialog()
                    .say(speaker::Archivist, 114)
                    .closeDialog()
                    .toggleDoor(2)
                    .wait(1000)
                    .openDialog()
                    .say(speaker::Wanderer, 115)
                    .closeDialog()
                    .cameraOnPlayer()
                    .focusNone()
                    .endCutScene());
    zone(map, 100, 12, 9, 4, false);
    pickupZone(map, 40, 14, 4, 3, {12, 12, 0, 0});
    camera(map, 2, 0, 3, 150);
    camera(map, 3, 60, 19, 30);
    map.exitRegion(144, 4);
    return map;
}

// The shorter levels: a stretch of their theme each, with one trick of their own.
LevelMap glassOrchard() {
    LevelMap map(Theme::Forest, 56, 20, 6);
    map.ground(0, 56, 16);
    map.rock(24, 34, 13, 16);
    map.platform(36, 12, 4);
    map.start(2);
    map.decorate(3, decor::BigTree, 8, 2);
    map.decorate(3, decor::Bush, 18);
    map.decorate(13, decor::Clover, 40, 6);
    map.object(type::Nothing, 12 * tileSize, 15 * tileSize);
    breakable(map, 44, 3, 20);
    // Two intruders by the wall; the camera holds the orchard until both have fallen.
    map.trigger(5, 2,
                ScriptBuilder()
                    .openDialog()
                    .say(speaker::Gardener, 116)
                    .closeDialog()
                    .spawn(20, 0, 28, 13)
                    .spawn(21, 0, 31, 13)
                    .faceActor(20, false)
                    .faceActor(21, false)
                    .lockArena(0, 0, 56, 20, 2)
                    .startCutScene()
                    .focusActor(20)
                    .wait(1500)
                    .kill(20)
                    .wait(500)
                    .kill(21)
                    .wait(800)
                    .openDialog()
                    .say(speaker::Narrator, 117)
                    .closeDialog()
                    .focusNone()
                    .endCutScene()
                    .releaseArena());
    map.exitRegion(50, 4, ScriptBuilder().openDialog().say(speaker::Gardener, 118).closeDialog());
    return map;
}

LevelMap ironCauseway() {
    LevelMap map(Theme::Road, 64, 20, 7);
    map.ground(0, 20, 15);
    map.platform(20, 15, 24);
    map.pit(20, 44);
    map.ground(44, 64, 15);
    map.fence(4, 16, 14);
    map.start(2);
    map.decorate(1, decor::LampPost, 18);
    map.decorate(1, decor::LampPost, 46);
    map.object(type::NothingEither, 30 * tileSize, 10 * tileSize);
    map.trigger(5, 2, ScriptBuilder().openDialog().say(speaker::Captain, 119).closeDialog());
    // The middle span sparks under the player's feet; the fifth effect finds no free slot.
    map.region(30, 11, 3, 4,
               ScriptBuilder()
                   .flash(2, 0xFF8000)
                   .effect(fx::Sparks, 31, 15)
                   .effect(fx::Sparks, 33, 15)
                   .effect(fx::Dust, 35, 15)
                   .effect(fx::Smoke, 29, 15)
                   .effect(fx::PickupFlash, 36, 14)
                   .wait(200)
                   .removeEffect());
    map.exitRegion(58, 4);
    return map;
}

LevelMap stormTerrace() {
    LevelMap map(Theme::Castle, 60, 20, 8);
    map.ground(0, 60, 16);
    map.wall(0, 60, 10, 16);
    map.window(10, 12);
    map.window(30, 12);
    map.beam(20, 12, 6);
    map.start(2);
    trap(map, 26, 1, true);
    ambient(map, 7, 40, 11);
    map.hang(9, decor::Banner, 15, 2);
    map.decorate(9, decor::Statue, 45);
    map.trigger(4, 2,
                ScriptBuilder()
                    .silence()
                    .flash(6, lightning)
                    .wait(500)
                    .playMusic(track::Castle)
                    .openDialog()
                    .say(speaker::Narrator, 120)
                    .closeDialog());
    map.trigger(30, 2, ScriptBuilder().flash(2, lightning).wait(800).flash(4, lightning));
    map.exitRegion(54, 4, ScriptBuilder().openDialog().say(speaker::Captain, 121).closeDialog());
    return map;
}

LevelMap hollowCrown() {
    LevelMap map(Theme::Cave, 60, 20, 9);
    map.ground(0, 60, 16);
    map.rock(0, 60, 0, 2);
    map.rock(18, 26, 2, 10);
    map.pit(30, 34);
    map.start(2);
    // A blade swinging from the underside of the rock pillar, and a crusher further on.
    map.object(type::Trap, 22 * tileSize + tileSize / 2, 10 * tileSize, {{2, 2}, {1, 1}});
    trap(map, 40, 3, true);
    map.decorate(6, decor::BlueCrystals, 8);
    map.decorate(6, decor::GlowCaps, 44);
    // The gatekeeper's guards hold the hollow; the camera stays until all three are down.
    map.trigger(5, 2,
                ScriptBuilder()
                    .startCutScene()
                    .spawn(30, 0, 12, 16)
                    .faceActor(30, false)
                    .focusActor(30)
                    .openDialog()
                    .say(speaker::Gatekeeper, 122)
                    .closeDialog()
                    .spawn(31, 0, 14, 16)
                    .spawn(32, 0, 16, 16)
                    .lockArena(0, 0, 60, 20, 3)
                    .focusNone()
                    .endCutScene()
                    .openDialog()
                    .say(speaker::Narrator, 123)
                    .closeDialog()
                    .wait(1500)
                    .kill(30)
                    .wait(600)
                    .kill(31)
                    .wait(600)
                    .kill(32)
                    .wait(600)
                    .hideArenaCounter()
                    .releaseArena()
                    .openDialog()
                    .say(speaker::Wanderer, 124)
                    .closeDialog());
    map.exitRegion(54, 4);
    return map;
}

LevelMap lastGate() {
    LevelMap map(Theme::Castle, 52, 20, 10);
    map.ground(0, 52, 16);
    map.wall(0, 52, 6, 16);
    map.column(12, 8, 16);
    map.column(36, 8, 16);
    map.start(2);
    gate(map, 3, 3, 40, false);
    map.decorate(9, decor::Throne, 24);
    map.hang(9, decor::Banner, 20, 2);
    map.hang(9, decor::Banner, 28, 2);
    // The gatekeeper's words, then the gate opens for the player.
    map.trigger(30, 2,
                ScriptBuilder()
                    .startCutScene()
                    .facePlayer(true)
                    .playerState(0)
                    .openDialog()
                    .say(speaker::Gatekeeper, 125)
                    .say(speaker::Wanderer, 126)
                    .closeDialog()
                    .easing(true)
                    .cameraAt(40, 12)
                    .wait(800)
                    .toggleDoor(3)
                    .flash(2, lightning)
                    .wait(1200)
                    .openDialog()
                    .say(speaker::Narrator, 127)
                    .closeDialog()
                    .placePlayer(34, 16)
                    .cameraOnPlayer()
                    .easing(false)
                    .focusPlayer()
                    .wait(300)
                    .focusNone()
                    .endCutScene());
    map.exitRegion(
        46, 4,
        ScriptBuilder().startCutScene().openDialog().say(speaker::Warden, 128).closeDialog().closeToBlack());
    return map;
}

// How long a bout in the arena lasts.
constexpr int arenaMillis = 30000;

// The arena: one wide hall with two platforms and a beam, enemies coming from both sides.
LevelMap arena() {
    LevelMap map(Theme::Castle, 50, 20, 11);
    map.ground(0, 50, 16);
    map.rock(0, 2, 0, 16);
    map.rock(48, 50, 0, 16);
    map.wall(2, 48, 5, 16);
    map.platform(8, 12, 5);
    map.platform(37, 12, 5);
    map.beam(21, 10, 8);
    for (int x = 6; x < 48; x += 10) {
        map.column(x, 6, 16);
    }
    map.start(25);
    enemy(map, 1, 6, false);
    enemy(map, 2, 44, true);
    ambient(map, 2, 4, 13);
    ambient(map, 2, 45, 13);
    map.hang(9, decor::Banner, 16, 3);
    map.hang(9, decor::Banner, 36, 3);
    // The bout: the counter shows the fallen; when the bell tolls the bout is over.
    map.trigger(22, 6,
                ScriptBuilder()
                    .playMusic(track::Arena)
                    .openDialog()
                    .say(speaker::Narrator, 129)
                    .closeDialog()
                    .lockArena(0, 0, 50, 20, 20)
                    .wait(arenaMillis)
                    .flash(6, bloodRed)
                    .wait(300)
                    .lose());
    return map;
}

// ---- The fights ----

// A boss stands its ground beyond a trigger that shows it and locks the camera on the fight; its
// death script ends the fight. The boss stays where it fell (the game leaves a fallen boss to its
// script), so the script never kills it again.
struct BossFight {
    int id, kind, x;
    int triggerX;
    int lockFrom, lockTo; // columns of the locked camera
    int music;            // the level's music after the fight
    int gateX;            // the gate before the way out, which stays shut while the boss stands
};

// The id of the gate a boss's fall opens.
constexpr int bossGate = 9;

ScriptBuilder bossFalls(const BossFight& boss) {
    return ScriptBuilder()
        .startCutScene()
        .flash(3, lightning)
        .cameraOnActor(boss.id)
        .wait(1200)
        .hideArenaCounter()
        .releaseArena()
        .toggleDoor(bossGate)
        .playMusic(boss.music)
        .cameraOnPlayer()
        .focusNone()
        .endCutScene();
}

void bossFight(LevelMap& map, const BossFight& boss) {
    fighter(map, boss.id, boss.kind, boss.x, true, 0, 0, bossFalls(boss));
    gate(map, bossGate, 1, boss.gateX, false);
    map.trigger(boss.triggerX, 2,
                ScriptBuilder()
                    .startCutScene()
                    .easing(true)
                    .cameraOnActor(boss.id)
                    .wait(1000)
                    .cameraOnPlayer()
                    .wait(500)
                    .easing(false)
                    .focusNone()
                    .endCutScene()
                    .playMusic(track::Arena)
                    .lockArena(boss.lockFrom, 0, boss.lockTo, map.rows, 1));
}

// How long a fallen enemy of the campaign stays down before it rises once more.
constexpr int campaignRespawnMillis = 4000;

// Every kind that can be seen and fought meets the player somewhere in the campaign, growing
// harder level by level: the first level holds only the light cleavers of kind 0; kinds 6, 8 and
// 10 come as bosses whose phases their levels set (kind 6 in levels 1, 2 and 7, kind 8 in levels 6
// and 8, kind 10 last). Kind 2 has no sprite set of its own, so the demo places none. A boss
// waits well away from the trigger where a retry puts the player back, and before the level's
// way out, so that it has to be fought.
void addEncounters(std::vector<LevelMap>& maps) {
    fighter(maps[0], 3, 0, 88, true, 1, campaignRespawnMillis);
    bossFight(maps[1], {40, 6, 54, 46, 46, 60, track::Road, 57});
    fighter(maps[2], 3, 1, 54, true, 0, 0); // beyond the marsh's silence, so no dialog breaks in
    bossFight(maps[2], {40, 6, 86, 74, 70, 95, track::Road, 102});
    fighter(maps[3], 5, 1, 52, true, 1, campaignRespawnMillis);
    fighter(maps[3], 6, 3, 76, true, 0, 0);
    fighter(maps[3], 7, 5, 82, true, 0, 0);
    fighter(maps[4], 7, 1, 70, true, 0, 0);
    fighter(maps[4], 8, 7, 140, true, 0, 0);
    fighter(maps[5], 3, 4, 48, true, 0, 0);
    fighter(maps[5], 4, 9, 20, false, 0, 0);
    bossFight(maps[6], {40, 8, 54, 45, 44, 64, track::Road, 57});
    fighter(maps[7], 3, 3, 16, true, 0, 0);
    bossFight(maps[7], {40, 6, 50, 34, 30, 60, track::Castle, 53});
    bossFight(maps[8], {40, 8, 51, 37, 36, 60, track::Road, 53});
    fighter(maps[9], 3, 4, 20, true, 0, 0);
    bossFight(maps[9], {40, 10, 43, 34, 33, 52, track::Castle, 45});
    // The arena: the crowd comes back a moment after it falls, from both sides of the hall, so
    // the score only stops with the bell; two light cleavers, a spearman and a brute, the heavier
    // ones slower to return.
    LevelMap& arena = maps[10];
    fighter(arena, 3, 0, 10, false, 1, 2500);
    fighter(arena, 4, 0, 40, true, 1, 3000);
    fighter(arena, 5, 1, 14, false, 1, 4500);
    fighter(arena, 6, 3, 36, true, 1, 6000);
}

// A level's layers around its main layer: how many front layers, whether there is a near back
// layer, which streams are padded.
struct Layout {
    int frontLayers; // 0, 1 or 2
    bool nearLayer;
    bool padded;
};

DemoLevel assemble(LevelMap map, Layout layout, const Backdrops& backdrops) {
    DemoLevel level;
    const Backdrop& backdrop = backdrops[static_cast<int>(map.theme)];
    if (layout.frontLayers == 1) {
        level.layers.push_back(frontStream(map, 3, !layout.padded));
    } else if (layout.frontLayers == 2) {
        level.layers.push_back(frontStream(map, 2, layout.padded));
        level.layers.push_back(frontStream(map, 1, !layout.padded));
    }
    level.collisionLayer = static_cast<int>(level.layers.size());
    level.layers.push_back(mainStream(map, layout.padded));
    if (layout.nearLayer) {
        level.layers.push_back(backStream(backdrop, map.theme, true, backColumns(map, true), !layout.padded));
    }
    level.layers.push_back(backStream(backdrop, map.theme, false, backColumns(map, false), layout.padded));
    return level;
}

// The kinds the main layer announces: enemies of kind 0 are the only ones the demo has.
void announceKinds(DemoLevel& level, bool enemies, uint32_t ignored) {
    KindsSection kinds;
    kinds.ignored = ignored;
    kinds.kinds[0] = enemies;
    level.layers[level.collisionLayer].kinds = kinds;
}

Result<std::vector<DemoLevel>> buildLevels(const Backdrops& backdrops, bool withFights) {
    std::vector<LevelMap> maps = {ashenRoad(),     lanternDocks(), saltMarsh(),    bellTower(),
                                  sunkenArchive(), glassOrchard(), ironCauseway(), stormTerrace(),
                                  hollowCrown(),   lastGate(),     arena()};
    if (withFights) {
        addEncounters(maps);
    }
    const Layout layouts[] = {{1, false, true}, {0, false, false}, {1, true, false}, {2, false, true},
                              {1, true, false}, {1, false, true},  {0, false, true}, {1, false, false},
                              {0, true, true},  {1, false, false}, {1, false, true}};
    std::vector<DemoLevel> levels;
    for (std::size_t k = 0; k < maps.size(); ++k) {
        TRY_VOID(maps[k].faults.result());
        levels.push_back(assemble(std::move(maps[k]), layouts[k], backdrops));
    }
    announceKinds(levels[0], true, 0);
    announceKinds(levels[1], false, 513);
    announceKinds(levels[10], true, 10);
    // A few cells of Ashen Road's ground are written as runs of length 0 and 1.
    TileLayer& road = *levels[0].layers[levels[0].collisionLayer].tiles;
    std::size_t row = static_cast<std::size_t>(road.columns) * (road.rows - 1);
    road.shortRuns = {{row + 101, 0}, {row + 140, 1}};
    // The first layer of Bell Tower carries the optional value the layer header may hold.
    levels[3].layers[0].tiles->ignored = 600;
    levels[3].layers[0].headerBits = 0x21;
    return levels;
}

Result<Backdrops> makeBackdrops() {
    Backdrops backdrops;
    for (int theme = 0; theme < themeCount; ++theme) {
        TRY(backdrops[theme], makeBackdrop(static_cast<Theme>(theme)));
    }
    return backdrops;
}

} // namespace

Result<std::vector<DemoLevel>> demoLevels(bool withFights) {
    TRY(Backdrops backdrops, makeBackdrops());
    return buildLevels(backdrops, withFights);
}

Result<DemoEntries> makeLevelWorld(bool withFights) {
    TRY(Backdrops backdrops, makeBackdrops());
    DemoEntries entries;
    for (int theme = 0; theme < themeCount; ++theme) {
        TRY_VOID(
            addEntry(entries, world::firstMainTileset + theme, makeMainTileset(static_cast<Theme>(theme))));
        entries.push_back({world::firstBackTileset + theme, backdrops[theme].tileset});
    }
    TRY(std::vector<DemoLevel> levels, buildLevels(backdrops, withFights));
    std::vector<LevelEntry> directory;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        LevelEntry entry{levels[k].collisionLayer, {}};
        for (std::size_t layer = 0; layer < levels[k].layers.size(); ++layer) {
            int32_t id = resourceId(world::firstLevelPack + static_cast<int>(k), static_cast<int>(layer));
            entry.layerIds.push_back(id);
            TRY_VOID(addEntry(entries, id, encodeLayerStream(levels[k].layers[layer])));
        }
        directory.push_back(std::move(entry));
    }
    TRY_VOID(addEntry(entries, format::ids::levelDirectory, encodeLevelDirectory(directory)));
    for (DemoEntry& table : makeBehaviourTables(withFights)) {
        entries.push_back(std::move(table));
    }
    TRY(DemoEntries decorations, makeDecorations());
    TRY(DemoEntries props, makeProps());
    TRY(DemoEntries hud, makeHud());
    for (DemoEntries* made : {&decorations, &props, &hud}) {
        for (DemoEntry& entry : *made) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

} // namespace datakit::demo
