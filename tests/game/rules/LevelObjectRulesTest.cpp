// The collision flags every level object sets, checked cell by cell over the whole grid, so that a
// footprint one cell too wide, too high or out of place shows.
#include "game/PortConfig.h"
#include "game/f.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "game/r.h"
#include "game/s.h"
#include "tests/game/DrawFixtures.h"
#include "tests/game/NoMidlet.h"
#include "tools/datakit/LevelData.h"
#include "tools/datakit/ResourcePack.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace j2me::rules {
namespace {

using datakit::BitField;
using datakit::LayerStream;
using datakit::ObjectGroup;

constexpr int32_t columns = 20, rows = 12, cellSize = 16;
constexpr int32_t layerPack = 41;

using Cells = std::map<std::pair<int32_t, int32_t>, int32_t>; // (column, row) -> flags

// Every cell of the rectangle from (left, top) to (right, bottom), edges included.
void fill(Cells& cells, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t flags) {
    // Cells already filled are overwritten, not combined, so callers fill in the order the objects
    // apply: a later fill with 0 cuts a hole in an earlier one.
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t column = left; column <= right; ++column) {
            cells[{column, row}] = flags;
        }
    }
}

// Each pair is a value and its width in bits. The order is kept, and it has to match the order in
// which the object's fields are read.
std::vector<BitField> fieldsOf(std::initializer_list<std::pair<uint32_t, int>> values) {
    std::vector<BitField> fields;
    for (auto [value, bits] : values) {
        fields.push_back({value, bits});
    }
    return fields;
}

// Objects are placed in pixels, so cell (8, 8) becomes (128, 128) with 16-pixel cells.
datakit::LayerObject at(int32_t column, int32_t row, std::vector<BitField> fields) {
    return {column * cellSize, row * cellSize, std::move(fields)};
}

class LevelObjectRules : public ::testing::Test {
protected:
    // expectGrid runs this again before each load, so a test can check many grids in a loop, each
    // on a new canvas.
    void SetUp() override {
        r::clinit();
        r::a_z(nullptr);
        s::clinit();
        n::clinit();
        PortConfig::clinit();
        canvas = make<n>(make<gametest::NoMidlet>());
        n::layout(800, 480);
        n::level = 3;
        n::collisionLayer = 0;
        f::a();
    }

    // Loads one collision layer of 16-pixel cells with `groups` and compares every cell.
    void expectGrid(const std::vector<ObjectGroup>& groups, const Cells& expected, const std::string& what) {
        SetUp();
        LayerStream stream;
        datakit::TileLayer map;
        map.baseCount = 8;
        map.tilesetImage = -1;
        map.tileWidth = cellSize;
        map.tileHeight = cellSize;
        map.columns = columns;
        map.rows = rows;
        // With each tile 0 the map itself is expected to add no flags, so whatever the grid shows
        // comes from the objects.
        map.tiles.assign(columns * rows, 0);
        stream.tiles = map;
        stream.objects = groups;
        folder.writePack(layerPack, {{datakit::EntryType::Data, datakit::encodeLayerStream(stream).value()}});
        r::a_z(nullptr);
        n::layerIndex = 0;
        // A resource number is the pack number shifted left by 10 bits, with the entry's index in
        // the low bits, so this names entry 0 of pack 41.
        canvas->a_Li(layerPack << 10, true);
        // A wrong width would make the cell lookups below meaningless. The assertion leaves only
        // this function, so the caller's loop goes on to its next case.
        ASSERT_EQ(q::width, columns) << what;
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                // A cell absent from the map must read 0, so the expected cells need to list just
                // the flagged ones.
                auto found = expected.find({column, row});
                int32_t flags = found == expected.end() ? 0 : found->second;
                EXPECT_EQ(q::flagsAt(column, row), flags) << what << ": cell " << column << "," << row;
            }
        }
    }

    test::DataFolder folder;
    Ref<n> canvas;
};

TEST_F(LevelObjectRules, ADoorsFootprintByKindClosedAndOpen) {
    // A rectangle of flag 0x40 under everything shows which cells an open door clears.
    const ObjectGroup under = {7, {at(2, 1, fieldsOf({{14, 8}, {10, 8}}))}};
    // Kinds 0, 2 and 5 lie flat, three cells wide on the object's own row. The other kinds stand
    // two wide and five high, and end one row above the object: placed at (8, 8), they take
    // columns 7 and 8, rows 3 to 7.
    for (int32_t kind = 0; kind < 8; ++kind) {
        bool hatch = kind == 0 || kind == 2 || kind == 5;
        for (bool open : {false, true}) {
            Cells expected;
            fill(expected, 2, 1, 15, 10, 0x40);
            // The conditional binds more loosely than the bitwise or, so a closed door's cells
            // read 0x41 and an open door's read 0, losing the 0x40 from the rectangle below as
            // well.
            int32_t flags = open ? 0 : 1 | 0x40;
            if (hatch) {
                fill(expected, 8, 8, 10, 8, flags);
            } else {
                fill(expected, 7, 3, 8, 7, flags);
            }
            // The rectangle's group goes before the door's in the list, in the same order as the
            // fills above. The other way round, the rectangle could cover what the door had
            // cleared.
            const ObjectGroup door = {8, {at(8, 8, datakit::objects::door(3, kind, open, false))}};
            expectGrid({under, door}, expected,
                       "door of kind " + std::to_string(kind) + (open ? ", open" : ", closed"));
        }
    }
}

TEST_F(LevelObjectRules, FlagLinesReachTheirLengthInEveryDirection) {
    // The flag number is a two-bit field, so 0 to 3 is its whole range, giving the flags 1, 2, 4
    // and 8.
    for (int32_t flagNumber = 0; flagNumber < 4; ++flagNumber) {
        Cells expected;
        int32_t flag = 1 << flagNumber;
        fill(expected, 10, 6 - 2, 10, 6 + 3, flag); // two up, three down
        fill(expected, 10 - 4, 6, 10 + 1, 6, flag); // four left, one right
        // After the flag number come the lengths up, down, left and right. They are all different,
        // so two swapped directions show: the lines cover rows 4 to 9 of column 10 and columns 6
        // to 11 of row 6.
        const ObjectGroup lines = {
            14,
            {at(10, 6, fieldsOf({{static_cast<uint32_t>(flagNumber), 2}, {2, 8}, {3, 8}, {4, 8}, {1, 8}}))}};
        expectGrid({lines}, expected, "flag number " + std::to_string(flagNumber));
    }
    // With four lengths of 0 the object still marks the cell it stands on; flag number 1 gives the
    // value 2.
    Cells single;
    single[{3, 3}] = 2;
    expectGrid({{14, {at(3, 3, fieldsOf({{1, 2}, {0, 8}, {0, 8}, {0, 8}, {0, 8}}))}}}, single, "no lines");
}

TEST_F(LevelObjectRules, RectanglesBlocksAndMarkedCells) {
    struct Case {
        const char* what;
        ObjectGroup group;
        std::vector<std::array<int32_t, 5>> rectangles; // left, top, right, bottom, flags
    };
    // A rectangle's size counts its own cell: 3 x 2 at (4, 5) ends at (6, 6). A block instead
    // covers the 2 x 2 cells above its position, so at (12, 9) its own row stays 0. The marked
    // cells sit on the grid's bottom row and in its top right corner, where a step too far would
    // leave the grid.
    const std::vector<Case> cases = {
        {"rectangle 3 x 2", {7, {at(4, 5, fieldsOf({{3, 8}, {2, 8}}))}}, {{4, 5, 6, 6, 0x40}}},
        {"rectangle 1 x 4", {7, {at(0, 0, fieldsOf({{1, 8}, {4, 8}}))}}, {{0, 0, 0, 3, 0x40}}},
        {"block", {18, {at(12, 9, {})}}, {{12, 7, 13, 8, 1}}},
        {"marked cell, bit set", {12, {at(5, 11, fieldsOf({{1, 1}}))}}, {{5, 11, 5, 11, 32}}},
        {"marked cell, bit clear", {12, {at(19, 0, fieldsOf({{0, 1}}))}}, {{19, 0, 19, 0, 16}}},
    };
    for (const Case& c : cases) {
        Cells expected;
        for (const auto& [left, top, right, bottom, flags] : c.rectangles) {
            fill(expected, left, top, right, bottom, flags);
        }
        expectGrid({c.group}, expected, c.what);
    }
}

} // namespace
} // namespace j2me::rules
