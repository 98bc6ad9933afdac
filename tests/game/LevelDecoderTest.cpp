/*
 * Builds layer streams, with the encoder or bit by bit, writes them as entries of a pack in a data
 * folder and lets the canvas decode them the way a level load does. The outcome is read from the
 * returned layer and its renderer, and from static fields of n and q, where objects, counts and
 * collision flags end up. Those statics outlive a test, so the fixture sets them up afresh. A test
 * sets what the decoder depends on (collision layer, colour flag), calls writeLayers, then load,
 * and only then looks at the statics.
 */
#include "game/PortConfig.h"
#include "game/a.h"
#include "game/c.h"
#include "game/f.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "game/r.h"
#include "game/s.h"
#include "game/v.h"
#include "tests/game/DrawFixtures.h"
#include "tests/game/NoMidlet.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/LevelData.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/ResourcePack.h"

#include <gtest/gtest.h>

namespace j2me {
namespace {

using datakit::BitField;
using datakit::BitWriter;
using datakit::Bytes;
using datakit::LayerObject;
using datakit::LayerStream;
using datakit::ObjectGroup;
using datakit::PackEntry;
using datakit::TileLayer;
using test::plainBytes;

// The pack number is arbitrary to the tests, but writeLayers and layerId must use the same one, or
// load would ask for entries that were not written.
constexpr int32_t layerPack = 41;

// A resource id holds the pack number above the low ten bits and the entry index in them: entry 2
// of pack 41 is 41 * 1024 + 2 = 41986. The index must stay below 1024, or it would spill into the
// pack number.
int32_t layerId(int32_t index) {
    return layerPack << 10 | index;
}

PackEntry entryOf(Bytes bytes) {
    return {datakit::EntryType::Data, std::move(bytes)};
}

// A tile layer without a tileset image (the map alone matters here) of 16-pixel cells.
TileLayer mapOf(int columns, int rows, std::vector<uint16_t> tiles, int baseCount = 8) {
    // `tiles` lists the cells row by row and should hold columns * rows values. The tile size is
    // left at the layer's default, which a test may change before encoding.
    TileLayer layer;
    layer.baseCount = baseCount;
    layer.tilesetImage = -1;
    layer.columns = columns;
    layer.rows = rows;
    layer.tiles = std::move(tiles);
    return layer;
}

// Copies the cells out, so the result stays valid after the layer is gone. The layer must have a
// renderer with a tile array.
std::vector<int16_t> tilesOf(const Ref<i>& layer) {
    const Arr<int16_t>& tiles = layer->renderer->tiles;
    return {tiles->begin(), tiles->end()};
}

// Gives each test a fresh canvas and data folder over the static state that the game classes
// share. Its helpers tie a stream's position in the pack to the layer index the decoder sees.
class LevelDecoder : public ::testing::Test {
protected:
    void SetUp() override {
        r::clinit();
        // Drops the pack kept from an earlier test; the tests reuse the same pack number, so stale
        // entries could otherwise be served.
        r::a_z(nullptr);
        s::clinit();
        n::clinit();
        PortConfig::clinit();
        canvas = make<n>(make<gametest::NoMidlet>());
        n::layout(800, 480);
        // The test of the green setting ends with this flag on, and it changes which decorations
        // are kept, so it is put back here.
        n::greenVeyra = false;
        n::level = 3;
        // Makes the layer loaded as index 0 the one that sizes q's grid. Tests that read cell
        // flags after load(0, ...) rely on this.
        n::collisionLayer = 0;
        f::a();
    }

    // The order of `streams` gives the entry indices, so streams[k] is what load(k, ...) decodes.
    // An empty list writes a pack without entries.
    void writeLayers(const std::vector<Bytes>& streams) {
        std::vector<PackEntry> entries;
        for (const Bytes& stream : streams) {
            entries.push_back(entryOf(stream));
        }
        folder.writePack(layerPack, entries);
        r::a_z(nullptr); // the resource manager keeps the pack it read last
    }

    // The layer index has to be set before decoding, since it is matched with n::collisionLayer to
    // pick the layer that shapes the grid. `last` says whether this is the level's final layer,
    // which decides what becomes of tile 1.
    Ref<i> load(int32_t index, bool last) {
        n::layerIndex = index;
        return canvas->a_Li(layerId(index), last);
    }

    test::DataFolder folder;
    Ref<n> canvas;
};

// Writes the tile section's header for codes 0..3 (no transformed tiles) over a 6 x 2 map, so that
// the cells can be written by hand, operation by operation.
BitWriter handWrittenMapHeader() {
    // The field order and widths here are the format itself; one bit more or less shifts
    // everything after it. With codes 0 to 3, each code written later takes two bits.
    BitWriter out;
    out.bits(0, 8);        // header, not padded
    out.bit(false);        // no kinds
    out.bit(true);         // tiles
    out.bits(0, 8);        // image slot
    out.bits(3, 12);       // base count B
    // Seventeen one bits are -1 in two's complement.
    out.bits(0x1FFFF, 17); // no tileset image (-1)
    out.bits(16, 10);
    out.bits(16, 10);
    out.bit(false);  // no dropped value
    out.bits(3, 12); // code count K
    out.bits(0, 4);  // code width: no codes beyond the base
    out.bits(6, 12); // columns
    out.bits(2, 12); // rows
    out.bits(2, 2);  // initial prediction: every code predicts 2
    return out;
}

// The two-bit operation in front of a cell. Repeat takes the previous code again, and Predicted
// takes the code stored as the successor of the previous one. NewPrediction reads a code, uses it
// for the cell and stores it as that successor. Code reads a code outright; if it equals the
// previous one, an 8-bit run length n follows.
enum Op : uint32_t { Repeat = 0, Code = 1, Predicted = 2, NewPrediction = 3 };

TEST_F(LevelDecoder, RunsOfZeroAndOneCellAddNothingBeforeTheirCell) {
    BitWriter out = handWrittenMapHeader();
    // Row 0: 2, then runs of the previous code 2 with n = 1 and n = 0, then 3 and a run of 3 cells.
    out.bits(Code, 2), out.bits(2, 2);
    // A run yields n cells but at least one, so n = 1 and n = 0 both give a single 2. With the
    // opening 2 that makes three cells; the 3 and its run of n = 2 fill the other three of the
    // row.
    out.bits(Code, 2), out.bits(2, 2), out.bits(1, 8);
    out.bits(Code, 2), out.bits(2, 2), out.bits(0, 8);
    out.bits(Code, 2), out.bits(3, 2);
    out.bits(Code, 2), out.bits(3, 2), out.bits(2, 8);
    // Row 1: the prediction of 3 (2), a repeat, a new prediction for 2 (code 3), then the
    // prediction of 3 (still 2), the prediction of 2 (now 3), and a repeat.
    out.bits(Predicted, 2);
    out.bits(Repeat, 2);
    // The previous cell is 2, so this cell becomes 3 and the successor of 2 changes from 2 to 3.
    // The successor of 3 stays 2, which is why the two predictions that follow give 2 and then 3.
    out.bits(NewPrediction, 2), out.bits(3, 2);
    out.bits(Predicted, 2);
    out.bits(Predicted, 2);
    out.bits(Repeat, 2);
    out.bit(false); // no objects
    writeLayers({out.finish()});

    Ref<i> layer = load(0, true);
    EXPECT_EQ(tilesOf(layer), (std::vector<int16_t>{2, 2, 2, 3, 3, 3, 2, 2, 3, 2, 3, 3}));
    EXPECT_EQ(layer->width, 96);
    EXPECT_EQ(layer->height, 32);
}

// Decodes one stream twice, changing only `last`: tile 1 turns into 0 in a layer that is not the
// last, while the other codes are kept.
TEST_F(LevelDecoder, TileOneStaysOnlyInTheLastLayer) {
    LayerStream stream;
    stream.tiles = mapOf(4, 1, {1, 2, 1, 0});
    writeLayers({datakit::encodeLayerStream(stream).value()});
    EXPECT_EQ(tilesOf(load(0, false)), (std::vector<int16_t>{0, 2, 0, 0}));
    EXPECT_EQ(tilesOf(load(0, true)), (std::vector<int16_t>{1, 2, 1, 0}));
}

// Padding follows each present section only: the same content decodes alike padded or not, with
// any of the sections left out.
TEST_F(LevelDecoder, PaddingFollowsOnlyThePresentSections) {
    struct Case {
        bool kinds, tiles, objects;
    };
    const Case cases[] = {{true, true, true},
                          {false, true, true},
                          {true, false, true},
                          {true, true, false},
                          {false, false, true}};
    for (bool padded : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "padded " << padded << " kinds " << c.kinds << " tiles "
                                            << c.tiles << " objects " << c.objects);
            // The cases share n's static state. The fourth expects no limits right after the third
            // has left two, so nothing may carry over.
            f::a();
            LayerStream stream;
            stream.padded = padded;
            if (c.kinds) {
                stream.kinds = datakit::KindsSection{1000, {}};
                stream.kinds->kinds[3] = true;
                stream.kinds->kinds[10] = true;
            }
            if (c.tiles) {
                stream.tiles = mapOf(3, 2, {1, 2, 3, 0x2003, 0x1002, 4});
            }
            if (c.objects) {
                stream.objects = std::vector<ObjectGroup>{
                    {17, {{40, 64, datakit::objects::playerStart(true)}}},
                    {4,
                     {{16, 0, datakit::objects::cameraLimit(3, 7)},
                      {48, 32, datakit::objects::cameraLimit(1, 2)}}},
                };
            }
            writeLayers({datakit::encodeLayerStream(stream).value()});
            Ref<i> layer = load(0, true);
            EXPECT_EQ(n::kindsPresent[3], c.kinds);
            EXPECT_EQ(n::kindsPresent[10], c.kinds);
            // Kind 4 is in no stream, so finding it set would mean that the kinds were read from
            // the wrong bits.
            EXPECT_FALSE(n::kindsPresent[4]);
            if (c.tiles) {
                EXPECT_EQ(tilesOf(layer), (std::vector<int16_t>{1, 2, 3, 0x2003, 0x1002, 4}));
            } else {
                EXPECT_EQ(layer->width, 0);
            }
            if (c.objects) {
                EXPECT_EQ(n::startX, 40);
                EXPECT_EQ(n::startY, 64);
                EXPECT_TRUE(n::startMirrored);
                ASSERT_EQ(n::limitCount, 2);
                // The second limit is checked because it is reached only if the first one's fields
                // were read at their exact widths.
                EXPECT_EQ(n::limitX[1], 48);
                EXPECT_EQ(n::limitY[1], 32);
                EXPECT_EQ(n::limitKind[1], 1);
                EXPECT_EQ(n::limitLength[1], 2);
            } else {
                EXPECT_EQ(n::limitCount, 0);
            }
            // Cleared by hand, so that the start position seen in the next case can come only from
            // its own stream.
            n::startX = n::startY = 0;
            n::startMirrored = false;
        }
    }
}

TEST_F(LevelDecoder, TheCollisionLayerSizesTheGridWhereverItStands) {
    LayerStream front;
    front.tiles = mapOf(10, 4, std::vector<uint16_t>(40, 2));
    LayerStream middle;
    middle.tiles = mapOf(30, 8, std::vector<uint16_t>(240, 3));
    // Cell sizes unlike the other layers' and unlike each other show a grid taken from the wrong
    // layer, or width and height swapped.
    middle.tiles->tileWidth = 24;
    middle.tiles->tileHeight = 20;
    LayerStream back;
    back.tiles = mapOf(5, 5, std::vector<uint16_t>(25, 1));
    writeLayers({datakit::encodeLayerStream(front).value(), datakit::encodeLayerStream(middle).value(),
                 datakit::encodeLayerStream(back).value()});
    // The middle layer is chosen so that the grid must neither come from the first layer nor be
    // replaced by the last.
    n::collisionLayer = 1;
    load(0, false);
    load(1, false);
    load(2, true);
    EXPECT_EQ(q::width, 30);
    EXPECT_EQ(q::height, 8);
    EXPECT_EQ(q::cellWidth, 24);
    EXPECT_EQ(q::cellHeight, 20);
    // 65536 / 24 is 2730, and the 1 added rounds the 16-bit fraction up. Multiplying and shifting
    // then divides exact multiples correctly: 48 * 2731 >> 16 is 2, while 48 * 2730 >> 16 would be
    // 1.
    EXPECT_EQ(q::reciprocalX, 65536 / 24 + 1);
    // The bounds keep one cell clear at the edges: 24 on the left, 720 - 24 = 696 on the right and
    // 160 - 20 = 140 at the bottom.
    EXPECT_EQ(q::minX, 24);
    EXPECT_EQ(q::maxX, 30 * 24 - 24);
    EXPECT_EQ(q::maxY, 8 * 20 - 20);
    EXPECT_EQ(q::cells->length, 240);
}

// The decoration set of type 19: 47 animations, each showing frame 0, one 4 x 4 image.
void writeDecorationSet(test::DataFolder& folder) {
    datakit::AnimationBank bank;
    bank.frames.push_back({{{0, 0, 0, 0}}, {}});
    for (int k = 0; k < 47; ++k) {
        bank.animations.push_back({1, {{100, 0, 0, 0, 0, 0}}});
    }
    // 11266 is 11 * 1024 + 2, the id of the sheet, which therefore has to stay the third entry of
    // pack 11 below.
    Bytes images = datakit::encodeFrameTable({11266, {{-2, -4, 0, 0, 4, 4, 0, 0, 0, 0}}}).value();
    Bytes sheet =
        datakit::encodePng(datakit::indexedImage(4, 4, std::vector<uint8_t>(16, 0), {0xFF00FF00})).value();
    folder.writePack(11,
                     {entryOf(datakit::encodeAnimationBank(bank).value()), entryOf(images), entryOf(sheet)});
}

TEST_F(LevelDecoder, GreenVeyraHidesTheStainsAmongTheMixedScenery) {
    writeDecorationSet(folder);
    LayerStream stream;
    stream.tiles = mapOf(8, 8, std::vector<uint16_t>(64, 0));
    stream.objects = std::vector<ObjectGroup>{{19,
                                               {{10, 20, datakit::objects::decoration(19, 44, 0)},
                                                {30, 20, datakit::objects::decoration(19, 45, 0)},
                                                {50, 20, datakit::objects::decoration(19, 46, 2)}}}};
    writeLayers({datakit::encodeLayerStream(stream).value()});
    for (bool green : {false, true}) {
        SCOPED_TRACE(green ? "green" : "red");
        n::greenVeyra = green;
        Ref<v> renderer = load(0, true)->renderer;
        ASSERT_EQ(renderer->decorationCount, green ? 1 : 3);
        // The first decoration survives in both settings, so the two dropped under green are
        // animations 45 and 46.
        EXPECT_EQ(renderer->decorationX[0], 10);
        EXPECT_EQ(renderer->decorationY[0], 20);
    }
}

// Turns pairs of value and width in bits into raw fields, kept in the order given, for the object
// types written here without a helper.
std::vector<BitField> fieldsOf(std::initializer_list<std::pair<uint32_t, int>> values) {
    std::vector<BitField> fields;
    for (auto [value, bits] : values) {
        fields.push_back({value, bits});
    }
    return fields;
}

// Every object type in one collision layer of 16-pixel cells.
TEST_F(LevelDecoder, PlacesEveryObjectType) {
    LayerStream stream;
    stream.padded = true;
    stream.tiles = mapOf(20, 12, std::vector<uint16_t>(240, 0));
    Bytes deathScript = {0, 21, 0, 1};
    // Each group is an object type followed by its objects as x, y and fields. Positions are in
    // pixels, so the cell is the position divided by 16: (48, 160) is cell (3, 10). A type whose
    // fields were read at the wrong width would upset the groups after it.
    stream.objects = std::vector<ObjectGroup>{
        {0, {{32, 48, fieldsOf({{5, 3}})}}},
        {2,
         {{64, 96, datakit::objects::enemy(7, 3, 2, 1500, true, false, deathScript)},
          {80, 96, datakit::objects::enemy(9, 1, 0, 0, false, true, {})}}},
        {21, {{0, 0, {}}}}, // no fields, nothing made
        {5, {{16, 16, fieldsOf({{6, 4}, {40000, 16}})}}},
        {7, {{48, 160, fieldsOf({{2, 8}, {1, 8}})}}},
        {8,
         {{96, 128, datakit::objects::door(4, 0, false, false)},
          {160, 128, datakit::objects::door(5, 1, true, true)}}},
        {11, {{112, 64, datakit::objects::switchActor(2, true, false, {4, 5, 0, 9})}}},
        {12, {{0, 176, fieldsOf({{1, 1}})}, {16, 176, fieldsOf({{0, 1}})}}},
        {14, {{160, 32, fieldsOf({{2, 2}, {1, 8}, {2, 8}, {0, 8}, {1, 8}})}}},
        {16, {{32, 32, fieldsOf({{3, 4}, {2, 4}, {1, 1}})}}},
        {18, {{240, 112, {}}}},
        {20, {{64, 0, datakit::objects::scriptRegion(2, 3, {0, 22})}}},
        {22, {{200, 50, fieldsOf({{3, 2}, {1, 1}})}}},
        {23, {{210, 60, fieldsOf({{200, 8}, {6, 3}, {300, 16}, {25, 16}, {1, 1}, {0, 1}})}}},
        {24, {{16, 64, fieldsOf({{3, 8}, {2, 8}, {1, 8}, {2, 8}, {3, 8}, {255, 8}})}}},
    };
    writeLayers({datakit::encodeLayerStream(stream).value()});
    load(0, true);

    ASSERT_EQ(n::ambientCount, 1);
    EXPECT_EQ(n::ambientActors[0]->kind, 5);
    EXPECT_EQ(n::ambientActors[0]->x, 32);

    // The active enemy is gathered in front of the one that waits.
    ASSERT_EQ(n::scriptedCount, 2);
    Ref<a> first = n::scriptedActors[0];
    Ref<a> second = n::scriptedActors[1];
    EXPECT_EQ(first->id, 9);
    EXPECT_TRUE(first->active);
    // An enemy written with an empty script gets no script object at all, so code that uses it
    // must test for null.
    EXPECT_FALSE(first->script);
    EXPECT_EQ(second->id, 7);
    EXPECT_EQ(second->kind, 3);
    EXPECT_EQ(second->respawnsLeft, 2);
    EXPECT_EQ(second->respawnDelay, 1500);
    EXPECT_FALSE(second->facingRight);
    ASSERT_TRUE(second->script);
    EXPECT_EQ(plainBytes(second->script->a_Ab), deathScript);
    // The stream carries neither the health nor the rectangle; both are filled in while loading,
    // the rectangle relative to the position (64, 96).
    EXPECT_EQ(second->health, 700);
    EXPECT_EQ(second->rectLeft, 64 - 15);
    EXPECT_EQ(second->rectTop, 96 - 50);
    // This stream has no kinds section, so the marks come from the enemies themselves.
    EXPECT_TRUE(n::kindsPresent[3]);
    EXPECT_TRUE(n::kindsPresent[1]);

    ASSERT_EQ(n::secondCount, 1);
    EXPECT_EQ(n::secondActors[0]->kind, 6);
    // 40000 does not fit a signed 16-bit number, so this also shows that the id is read as
    // unsigned.
    EXPECT_EQ(n::secondActors[0]->id, 40000);

    // Rectangle flags from cell (3, 10), two cells wide and one high.
    EXPECT_EQ(q::flagsAt(3, 10), 0x40);
    EXPECT_EQ(q::flagsAt(4, 10), 0x40);
    EXPECT_EQ(q::flagsAt(5, 10), 0);
    EXPECT_EQ(q::flagsAt(3, 11), 0);

    // A closed hatch blocks its cell and the two to its right; an open gate leaves its cells clear.
    ASSERT_EQ(n::doorCount, 2);
    EXPECT_EQ(q::flagsAt(6, 8), 1);
    EXPECT_EQ(q::flagsAt(8, 8), 1);
    EXPECT_EQ(q::flagsAt(9, 8), 0);
    EXPECT_EQ(n::doors[0]->id, 4);
    EXPECT_EQ(n::doors[0]->state, 0);
    EXPECT_EQ(n::doors[1]->kind, 1);
    EXPECT_EQ(n::doors[1]->state, 1);
    EXPECT_FALSE(n::doors[1]->facingRight);

    ASSERT_EQ(n::switchCount, 1);
    // The four values 4, 5, 0 and 9 are packed one to a byte, the first in the highest.
    EXPECT_EQ(n::switches[0]->id, 0x04050009);

    EXPECT_EQ(q::flagsAt(0, 11), 32);
    EXPECT_EQ(q::flagsAt(1, 11), 16);

    // Flag 4 along one cell up, two down and one right of cell (10, 2).
    for (auto [column, row] : {std::pair{10, 2}, {10, 1}, {10, 3}, {10, 4}, {11, 2}}) {
        // Masked because other flags may share the cell. The four lengths in the stream are 1 up,
        // 2 down, 0 left and 1 right, so the cell to the left stays clear.
        EXPECT_EQ(q::flagsAt(column, row) & 4, 4) << column << "," << row;
    }
    EXPECT_EQ(q::flagsAt(10, 5) & 4, 0);
    EXPECT_EQ(q::flagsAt(9, 2) & 4, 0);

    ASSERT_EQ(n::zoneCount, 1);
    // Here the height comes first in the stream: 3 and 2 cells make 48 high and 32 wide. The data
    // zone of type 24 has its width first.
    EXPECT_EQ(n::zoneWidth[0], 32);
    EXPECT_EQ(n::zoneHeight[0], 48);
    EXPECT_TRUE(n::zoneFlags[0]);

    // A block stands on its cell (15, 7) and the one right of it, two cells high.
    ASSERT_EQ(n::blockCount, 1);
    for (auto [column, row] : {std::pair{15, 6}, {15, 5}, {16, 6}, {16, 5}}) {
        EXPECT_EQ(q::flagsAt(column, row), 1) << column << "," << row;
    }
    EXPECT_EQ(q::flagsAt(15, 7), 0);
    // The object's x is moved one cell right of the stored 240, onto the seam between its two
    // columns.
    EXPECT_EQ(n::blocks[0]->x, 256);

    ASSERT_EQ(n::regionCount, 1);
    EXPECT_EQ(n::regionX[0], 64);
    EXPECT_EQ(n::regionWidth[0], 32);
    EXPECT_EQ(n::regionHeight[0], 48);
    EXPECT_EQ(plainBytes(n::regionScripts[0]->a_Ab), (Bytes{0, 22}));

    ASSERT_EQ(n::thirdCount, 1);
    EXPECT_EQ(n::thirdActors[0]->kind, 3);
    ASSERT_EQ(n::fourthCount, 1);
    EXPECT_EQ(n::fourthActors[0]->id, 200);
    EXPECT_EQ(n::fourthActors[0]->kind, 6);
    EXPECT_EQ(n::fourthActors[0]->health, 300);

    ASSERT_EQ(n::dataZoneCount, 1);
    EXPECT_EQ(n::dataZoneWidth[0], 48);
    // The last four bytes of the object form one number, highest byte first.
    EXPECT_EQ(n::dataZoneValues[0], 0x010203FF);
}

TEST_F(LevelDecoder, ANewLevelTakesOverTheRingBufferOfTheLastOne) {
    LayerStream stream;
    // 60 x 40 cells are 960 x 640 pixels, more than the 800 x 480 layout in both directions.
    stream.tiles = mapOf(60, 40, std::vector<uint16_t>(2400, 1));
    writeLayers({datakit::encodeLayerStream(stream).value()});
    n::layers = newArray<Ref<i>>(1);
    // The finished layer is entered in n::layers, with the count set, so that the next load can
    // find its buffer there.
    n::layers[0] = load(0, true);
    n::layerCount = 1;
    Image* ring = n::layers[0]->renderer->buffer.get();
    ASSERT_TRUE(ring);
    f::a();
    EXPECT_EQ(load(0, true)->renderer->buffer.get(), ring);
}

TEST_F(LevelDecoder, ADamagedStreamKeepsWhatCameBeforeTheDamage) {
    LayerStream stream;
    stream.tiles = mapOf(4, 2, {1, 2, 3, 4, 4, 3, 2, 1});
    Bytes bytes = datakit::encodeLayerStream(stream).value();
    // Cuts into the end of the stream only. The map's header is still whole, so the layer keeps
    // its full size of 4 x 2 cells.
    bytes.resize(bytes.size() - 2);
    writeLayers({bytes});
    Ref<i> layer = load(0, true);
    EXPECT_EQ(layer->width, 64);
    EXPECT_EQ(tilesOf(layer).size(), 8u);
}

// An id without an entry still yields a layer object, with zero sizes instead of null, so callers
// can read its fields.
TEST_F(LevelDecoder, AMissingLayerGivesAnEmptyLayer) {
    writeLayers({});
    Ref<i> layer = load(0, true);
    EXPECT_EQ(layer->width, 0);
    EXPECT_EQ(layer->viewWidth, 0);
}

} // namespace
} // namespace j2me
