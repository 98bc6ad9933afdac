#pragma once
// Level data: the level directory and the bit-packed layer streams. A layer stream is read most
// significant bit first; it holds an 8-bit header, then three optional sections (the actor kinds,
// the tile layer, the objects), each announced by one bit. Bit 7 of the header asks for 6 padding
// bits after each present section (for the tile section, before its column and row counts, and
// for the objects once after each group).

#include "game/format/Level.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace datakit {

struct LevelEntry {
    int collisionLayer = 0;
    std::vector<int32_t> layerIds; // the first is drawn in front
};

// level count, then per level its layer count, collision layer and 32-bit layer resource ids.
Result<Bytes> encodeLevelDirectory(const std::vector<LevelEntry>& levels);

// Bits most significant first, the last byte padded with zero bits.
class BitWriter {
public:
    void bits(uint32_t value, int count);
    void bit(bool value) { bits(value ? 1 : 0, 1); }
    std::size_t bitCount() const { return totalBits; }
    Bytes finish() const { return bytes; }

private:
    Bytes bytes;
    std::size_t totalBits = 0;
};

// The smallest number of bits that writes every value from 0 to `value` (0 for 0).
int bitsFor(uint32_t value);

struct KindsSection {
    uint32_t ignored = 0; // a 10-bit value the game drops
    std::array<bool, format::level::kindCount> kinds{};
};

// Tile values: the tile number (1 .. baseCount, 0 for an empty cell) in bits 0..11 and the draw
// transform in bits 12..15.
struct TileLayer {
    int imageSlot = 0;               // 8 bits
    int baseCount = 1;               // 12 bits: tiles in the tileset
    int32_t tilesetImage = 0;        // signed 17 bits
    int tileWidth = 16;              // 10 bits
    int tileHeight = 16;             // 10 bits
    std::optional<uint32_t> ignored; // an optional 10-bit value the game drops
    int columns = 0;                 // 12 bits
    int rows = 0;                    // 12 bits
    std::vector<uint16_t> tiles;     // columns × rows, in rows
    // Cells (index into `tiles`) that repeat the previous cell and are written as a run of length
    // 0 or 1 (the value given); the reader emits one cell for either.
    std::map<std::size_t, int> shortRuns;
};

// One field an object reads after its position: `value` in `bits` bits.
struct BitField {
    uint32_t value = 0;
    int bits = 0;
};

struct LayerObject {
    int x = 0; // pixels
    int y = 0;
    std::vector<BitField> fields;
};

// Objects of one type. The stream stores positions as increasing offsets, so the writer emits a
// group's objects ordered by (y, x), keeping the given order among equal positions.
struct ObjectGroup {
    int type = 0; // 10 bits
    std::vector<LayerObject> objects;
};

struct LayerStream {
    bool padded = false;
    uint8_t headerBits = 0; // header bits 0..6, kept as given
    std::optional<KindsSection> kinds;
    std::optional<TileLayer> tiles;
    std::optional<std::vector<ObjectGroup>> objects;
};

Result<Bytes> encodeLayerStream(const LayerStream& stream);

// What the tile section packer chose, for tests and statistics.
struct TilePackingStats {
    int repeats = 0;           // op 0
    int runs = 0;              // op 1 on the previous code
    int plainCodes = 0;        // op 1 with a new code
    int predicted = 0;         // op 2
    int newPredictions = 0;    // op 3
    std::size_t tileBits = 0;  // bits of all cell operations
    std::size_t plainBits = 0; // bits had every cell been written as op 1 with its code
};

Result<Bytes> encodeLayerStream(const LayerStream& stream, TilePackingStats& stats);

// Object fields for the level object types, in the order the game reads them.
namespace objects {
std::vector<BitField> ambient(int kind);
std::vector<BitField> enemy(int id, int kind, int respawns, int respawnDelay, bool mirrored, bool active,
                            const Bytes& deathScript);
std::vector<BitField> decoration(int type, int animation, int depth);
std::vector<BitField> cameraLimit(int kind, int lengthCells);
std::vector<BitField> lantern(int look, int id);
std::vector<BitField> hazard(int widthCells, int heightCells);
std::vector<BitField> door(int id, int kind, bool open, bool mirrored);
std::vector<BitField> switchActor(int kind, bool first, bool second, std::array<int, 4> doorIds);
std::vector<BitField> cellMark(bool high);
// The flag by its bit number, and how many cells further up, down, left and right it reaches.
std::vector<BitField> flagLine(int flagBit, int up, int down, int left, int right);
std::vector<BitField> zone(int widthCells, int heightCells, bool flag);
std::vector<BitField> playerStart(bool mirrored);
std::vector<BitField> scriptRegion(int widthCells, int heightCells, const Bytes& script);
std::vector<BitField> trap(int kind, bool armed);
std::vector<BitField> breakable(int value, int kind, int health, int damage, bool mirrored, bool active);
std::vector<BitField> pickupZone(int widthCells, int heightCells, std::array<int, 4> values);
} // namespace objects

} // namespace datakit
