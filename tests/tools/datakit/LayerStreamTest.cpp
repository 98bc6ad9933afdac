/*
 * Checks the level writers by encoding layers, objects and directories and reading them back with
 * the test readers, and checks the layer reader itself on streams written bit by bit. Most tests
 * pass through decode, which records the decoder's calls in order; callsOfKind then picks out one
 * kind and decodedTiles rebuilds the tile map from the tile calls. The hand-written streams fix
 * the meaning of the four cell operations without relying on the writer, so that a mistake shared
 * by writer and reader does not go unnoticed.
 */
#include "tests/support/ResultChecks.h"
#include "tests/tools/datakit/GameReaders.h"
#include "tools/datakit/LevelData.h"

#include <gtest/gtest.h>

namespace datakit {
namespace {

using test::LevelCall;
using test::LevelRead;

// The reader supplies one bits past the end, so a stream cut short could still decode to something
// plausible; the readPastEnd check catches that. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value.
LevelRead decode(const Bytes& bytes) {
    LevelRead read;
    EXPECT_TRUE(vptest::succeeded(test::decodeLayerStream(bytes, read)));
    EXPECT_FALSE(read.readPastEnd);
    return read;
}

std::vector<LevelCall> callsOfKind(const LevelRead& read, LevelCall::Kind kind) {
    std::vector<LevelCall> out;
    for (const LevelCall& call : read.calls) {
        if (call.kind == kind) {
            out.push_back(call);
        }
    }
    return out;
}

// The tile values the decoder's tile calls give, checked to arrive in row order.
std::vector<uint16_t> decodedTiles(const LevelRead& read, const TileLayer& layer) {
    std::vector<uint16_t> tiles;
    for (const LevelCall& call : callsOfKind(read, LevelCall::Tile)) {
        // The count of tiles so far gives the cell the next call must name: with 4 columns, the
        // sixth tile has index 5 and must be at column 1, row 1. Only the layer's column count is
        // used here.
        std::size_t index = tiles.size();
        EXPECT_EQ(call.values[0], static_cast<int64_t>(index % layer.columns));
        EXPECT_EQ(call.values[1], static_cast<int64_t>(index / layer.columns));
        tiles.push_back(static_cast<uint16_t>(call.values[2]));
    }
    return tiles;
}

// A map with long runs, repeated row patterns (which the prediction table learns), transformed
// tiles and empty cells.
TileLayer sampleLayer(int columns, int rows) {
    TileLayer layer;
    layer.imageSlot = 3;
    layer.baseCount = 40;
    layer.tilesetImage = 42001;
    layer.tileWidth = 24;
    layer.tileHeight = 20;
    layer.columns = columns;
    layer.rows = rows;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            uint16_t value = 0;
            if (y == rows - 1) {
                value = 1; // ground: one long run
            } else if (y == rows - 2) {
                value = static_cast<uint16_t>(2 + x % 3); // a repeating pattern
            } else if (y % 4 == 1 && x % 7 < 3) {
                // The transform sits above the tile number, from bit 12: odd columns give 0x2011
                // and even ones 0x1011, both tile 17. This branch comes before the diagonal, so
                // cell (1, 1) is a transformed tile and not 40.
                value = static_cast<uint16_t>((x % 2 ? 2 << 12 : 1 << 12) | 17); // mirrored and flipped tiles
            } else if (x == y) {
                // The highest plain tile, equal to baseCount, so the upper limit of the plain
                // codes is exercised too.
                value = 40;
            }
            layer.tiles.push_back(value);
        }
    }
    return layer;
}

TEST(LayerStreamWriter, TilesRoundTripPaddedAndPlain) {
    for (bool padded : {false, true}) {
        LayerStream stream;
        stream.padded = padded;
        stream.headerBits = 0x15;
        stream.tiles = sampleLayer(300, 12);
        // The ignored value must not disturb what follows it: 777 appears in none of the expected
        // calls, and the sizes and tiles after it still have to match.
        stream.tiles->ignored = 777;
        TilePackingStats stats;
        Bytes bytes = encodeLayerStream(stream, stats).value();
        LevelRead read = decode(bytes);
        std::vector<LevelCall> image = callsOfKind(read, LevelCall::LayerImage);
        ASSERT_EQ(image.size(), 1u);
        EXPECT_EQ(image[0].values, (std::vector<int64_t>{3, 42001, 24, 20}));
        std::vector<LevelCall> size = callsOfKind(read, LevelCall::LayerSize);
        ASSERT_EQ(size.size(), 1u);
        EXPECT_EQ(size[0].values, (std::vector<int64_t>{300, 12}));
        EXPECT_EQ(decodedTiles(read, *stream.tiles), stream.tiles->tiles);
        // Every operation shows up, and the packing beats writing each code plainly.
        for (int op = 0; op < 4; ++op) {
            EXPECT_NE(std::count(read.ops.begin(), read.ops.end(), op), 0) << "op " << op;
        }
        EXPECT_GT(stats.runs, 0);
        // The sample is regular enough that the tiles must take less than a third of the plain
        // size; a change to the packing that only stays correct but loses its gain fails here.
        EXPECT_LT(stats.tileBits, stats.plainBits / 3);
    }
}

TEST(LayerStreamWriter, NeverLargerThanPlainCodesEvenForNoise) {
    TileLayer layer;
    layer.baseCount = 200;
    layer.columns = 64;
    layer.rows = 16;
    uint32_t state = 12345;
    for (int k = 0; k < layer.columns * layer.rows; ++k) {
        // A linear congruential generator with a fixed seed, wrapping modulo 2^32, so the noise is
        // the same on each run.
        state = state * 1664525u + 1013904223u;
        // The top byte is reduced to 0..200, which keeps the tile within baseCount: 240 becomes
        // 39. Two other bits, both set about a quarter of the time, add transform 3, but tile 0
        // stays plain.
        uint16_t tile = static_cast<uint16_t>(state >> 24) % 201;
        layer.tiles.push_back(tile != 0 && (state & 0x300) == 0x300 ? static_cast<uint16_t>(tile | 3 << 12)
                                                                    : tile);
    }
    LayerStream stream;
    stream.tiles = layer;
    TilePackingStats stats;
    Bytes bytes = encodeLayerStream(stream, stats).value();
    // Equality is allowed: noise may leave nothing to gain, but the packing must not cost extra
    // bits.
    EXPECT_LE(stats.tileBits, stats.plainBits);
    EXPECT_EQ(decodedTiles(decode(bytes), layer), layer.tiles);
}

TEST(LayerStreamWriter, RunsAreCutAtTheRowEndAndAt255) {
    TileLayer layer;
    layer.baseCount = 2;
    layer.columns = 600;
    layer.rows = 2;
    // Both rows hold the same tile, so the values alone give no reason to end a run at column 600.
    layer.tiles.assign(1200, 1);
    LayerStream stream;
    stream.tiles = layer;
    LevelRead read = decode(encodeLayerStream(stream).value());
    EXPECT_EQ(decodedTiles(read, layer), layer.tiles);
    // The run length is stored in 8 bits, so 255 is the most one run can state; a row of 600 equal
    // tiles needs several. The check after the loop makes sure the writer really reaches that
    // limit.
    for (int run : read.runLengths) {
        EXPECT_LE(run, 255);
    }
    EXPECT_NE(std::find(read.runLengths.begin(), read.runLengths.end(), 255), read.runLengths.end());
}

// The code table keeps entry B + 1 empty and puts the transformed tiles after it.
TEST(LayerStreamWriter, TransformedTilesGetCodesAfterTheEmptyEntry) {
    TileLayer layer;
    layer.baseCount = 5;
    layer.columns = 4;
    layer.rows = 1;
    // With B = 5 the plain codes are 0 to 5 and entry 6 is empty, so the two distinct transformed
    // values, 0x2005 and 0x7001, take codes from 7 on.
    layer.tiles = {5, 0x2005, 0x7001, 0x2005};
    LayerStream stream;
    stream.tiles = layer;
    EXPECT_EQ(decodedTiles(decode(encodeLayerStream(stream).value()), layer), layer.tiles);
    // Tile 6 would fall on the empty entry B + 1, so the writer has to refuse it instead of
    // emitting that code.
    layer.tiles[0] = 6; // beyond the tileset
    stream.tiles = layer;
    EXPECT_FALSE(encodeLayerStream(stream));
}

// A stream built bit by bit: B = 2, K = 2 (no transformed tiles), so codes take 2 bits; four
// columns and three rows. Runs of 0 and 1 both give a single cell, a run of 3 gives three.
TEST(LayerStreamReader, RunsOfZeroOneAndMoreMatchTheGame) {
    BitWriter out;
    out.bits(0, 8);  // header, not padded
    out.bit(false);  // no kinds
    out.bit(true);   // tile section
    out.bits(0, 8);  // image slot
    out.bits(2, 12); // B
    out.bits(5, 17); // tileset image
    out.bits(8, 10);
    out.bits(8, 10);
    out.bit(false);  // no dropped value
    out.bits(2, 12); // K
    out.bits(0, 4);  // code width (nothing to read)
    out.bits(4, 12); // columns
    out.bits(3, 12); // rows
    out.bits(2, 2);  // P0 = 2
    // Row 0: code 1, run of 0 (one cell), run of 1 (one cell), repeat.
    out.bits(1, 2), out.bits(1, 2);
    // Each decision starts with a 2-bit operation. Operation 1 brings a code, and when that code
    // equals the previous one an 8-bit run length follows; the very first code has no predecessor
    // and so no length.
    out.bits(1, 2), out.bits(1, 2), out.bits(0, 8);
    out.bits(1, 2), out.bits(1, 2), out.bits(1, 8);
    // Operation 0 repeats the previous code for one cell and carries no further bits.
    out.bits(0, 2);
    // Row 1: predicted code (P0 = 2), then a run of 3 of it.
    out.bits(2, 2);
    // The previous code is now 2, so naming 2 again brings a run length; one predicted cell plus
    // three run cells fill the row.
    out.bits(1, 2), out.bits(2, 2), out.bits(3, 8);
    // Row 2: op 3 sets prediction[2] = 0, then op 2 on code 0 follows P0 = 2, then op 2 from 2 to 0.
    out.bits(3, 2), out.bits(0, 2);
    // Operation 3 has itself filled a cell with code 0, so the row reads 0, 2, 0 and then a
    // repeated 0.
    out.bits(2, 2);
    out.bits(2, 2);
    out.bits(0, 2);
    out.bit(false); // no objects
    LevelRead read = decode(out.finish());
    TileLayer layer;
    layer.columns = 4;
    layer.rows = 3;
    EXPECT_EQ(decodedTiles(read, layer), (std::vector<uint16_t>{1, 1, 1, 1, 2, 2, 2, 2, 0, 2, 0, 0}));
    // Lengths are recorded as read, so the run of 0 stays 0 here although it gave a cell.
    EXPECT_EQ(read.runLengths, (std::vector<int>{0, 1, 3}));
}

// Operation 2 looks up the prediction for the previous code. At the first cell there is none, so
// the lookup falls outside the table and the reader must report the Java exception instead of
// using P0. The map is a single cell with B = K = 1, which makes a code one bit wide.
TEST(LayerStreamReader, FirstCellMustNotUsePredictionBeforeAnyCode) {
    BitWriter out;
    out.bits(0, 8);
    out.bit(false);
    out.bit(true);
    out.bits(0, 8), out.bits(1, 12), out.bits(0, 17), out.bits(8, 10), out.bits(8, 10), out.bit(false);
    out.bits(1, 12), out.bits(0, 4), out.bits(1, 12), out.bits(1, 12);
    out.bits(0, 1); // P0
    out.bits(2, 2); // op 2 with no previous code
    LevelRead read;
    EXPECT_TRUE(
        vptest::failedWith(test::decodeLayerStream(out.finish(), read), "ArrayIndexOutOfBoundsException"));
}

TEST(LayerStreamWriter, KindsAndObjectsOfEveryTypeReadBackInPositionOrder) {
    for (bool padded : {false, true}) {
        LayerStream stream;
        stream.padded = padded;
        KindsSection kinds;
        kinds.ignored = 1000;
        kinds.kinds[0] = kinds.kinds[3] = kinds.kinds[10] = true;
        stream.kinds = kinds;
        stream.tiles = sampleLayer(20, 6);
        Bytes script = {0, 22, 0, 18, 1, 0, 0, 23};
        // The two enemies are given in the wrong order on purpose, to show that the writer sorts
        // within a group; the groups themselves must keep the order of this list, which is not
        // sorted by type.
        std::vector<ObjectGroup> groups = {
            {2,
             {{400, 96, objects::enemy(7, 3, 2, 1500, true, true, script)},
              {64, 96, objects::enemy(8, 0, 0, 0, false, false, {})}}},
            {17, {{48, 80, objects::playerStart(false)}}},
            {19, {{100, 20, objects::decoration(19, 45, 15)}}},
            {15, {{120, 20, objects::decoration(15, 7, 0)}}},
            {8, {{200, 100, objects::door(3, 5, true, false)}}},
            {11, {{210, 100, objects::switchActor(1, true, false, {3, 4, 0, 255})}}},
            {20, {{300, 40, objects::scriptRegion(4, 6, script)}}},
            {4, {{250, 30, objects::cameraLimit(2, 40)}}},
            {21, {{260, 30, {}}}},
        };
        stream.objects = groups;
        LevelRead read = decode(encodeLayerStream(stream).value());
        std::vector<LevelCall> kindCalls = callsOfKind(read, LevelCall::Kinds);
        ASSERT_EQ(kindCalls.size(), 1u);
        EXPECT_EQ(kindCalls[0].values, (std::vector<int64_t>{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(decodedTiles(read, *stream.tiles), stream.tiles->tiles);
        std::vector<LevelCall> groupCalls = callsOfKind(read, LevelCall::Group);
        ASSERT_EQ(groupCalls.size(), groups.size());
        std::vector<LevelCall> objectCalls = callsOfKind(read, LevelCall::Object);
        ASSERT_EQ(objectCalls.size(), 10u);
        // The enemies come back ordered by position: (64, 96) before (400, 96).
        EXPECT_EQ(objectCalls[0].values, (std::vector<int64_t>{2, 64, 96, 8, 0, 0, 0, 0, 0, 0}));
        // Type and position come first, then the enemy's fields in reading order; the 8 is the
        // script's length, and the script's bytes follow it.
        std::vector<int64_t> first = {2, 400, 96, 7, 3, 2, 1500, 1, 1, 8};
        first.insert(first.end(), script.begin(), script.end());
        EXPECT_EQ(objectCalls[1].values, first);
        // The two enemies fill the first two object calls, so the remaining groups, with one
        // object each, start at index 2.
        std::size_t next = 2;
        for (std::size_t g = 1; g < groups.size(); ++g) {
            EXPECT_EQ(groupCalls[g].values, (std::vector<int64_t>{groups[g].type, 1}));
            const LayerObject& object = groups[g].objects[0];
            std::vector<int64_t> expected = {groups[g].type, object.x, object.y};
            // The expected values come from the writer's own field list, so the reader must split
            // the bits at the same widths and in the same order. Type 21 has no fields and gives
            // only its type and position.
            for (const BitField& field : object.fields) {
                expected.push_back(field.value);
            }
            EXPECT_EQ(objectCalls[next++].values, expected) << "type " << groups[g].type;
        }
    }
}

// A section that is present but holds no groups must read like an absent one: no calls, and no
// bits read past the end.
TEST(LayerStreamWriter, EmptySectionsAndNoSections) {
    LayerStream none;
    LevelRead read = decode(encodeLayerStream(none).value());
    EXPECT_TRUE(read.calls.empty());
    LayerStream emptyObjects;
    emptyObjects.padded = true;
    emptyObjects.objects = std::vector<ObjectGroup>{};
    EXPECT_TRUE(decode(encodeLayerStream(emptyObjects).value()).calls.empty());
}

TEST(LevelDirectoryWriter, LevelsReadBack) {
    // The second level uses the largest positive 32-bit id, so a writer or reader that narrows ids
    // would fail.
    std::vector<LevelEntry> levels = {{1, {41 << 10, 41 << 10 | 1, 41 << 10 | 2}}, {0, {0x7FFFFFFF}}};
    std::vector<LevelEntry> read = test::readLevelDirectory(encodeLevelDirectory(levels).value());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].collisionLayer, 1);
    EXPECT_EQ(read[0].layerIds, levels[0].layerIds);
    EXPECT_EQ(read[1].layerIds, levels[1].layerIds);
    // Collision layer 3 cannot refer to one of only two layer ids, so the entry is refused.
    EXPECT_FALSE(encodeLevelDirectory({{3, {1, 2}}}));
}

} // namespace
} // namespace datakit
