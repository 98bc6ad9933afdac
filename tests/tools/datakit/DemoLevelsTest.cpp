/*
 * Decodes the generated demo levels, sprite banks, overlay and scripts again and checks them
 * against what the game needs from them. DemoPacks builds the data and indexes its packs;
 * decodeLevels turns the level directory and layer streams into tile maps plus lists of loader
 * calls, from which objectsOf, collisionGrid and scriptsOf derive their views. LevelPainter draws
 * decoded levels and sprites into ARGB buffers for the picture tests, which are skipped unless an
 * environment variable names a folder. The test of the fights works on the level descriptions from
 * demoLevels instead of on encoded bytes.
 */
#include "tools/datakit/demo/world/DemoLevels.h"
#include "runtime/io/Png.h"
#include "runtime/sys/SystemFonts.h"
#include "tests/support/ResultChecks.h"
#include "tests/tools/datakit/DecodedPng.h"
#include "tests/tools/datakit/GameReaders.h"
#include "tools/datakit/Errors.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/demo/DemoData.h"
#include "tools/datakit/demo/presentation/DemoHud.h"
#include "tools/datakit/demo/presentation/DemoTexts.h"
#include "tools/datakit/demo/world/DemoDecorations.h"
#include "tools/datakit/demo/world/DemoProps.h"
#include "tools/datakit/demo/world/DemoScripts.h"
#include "tools/datakit/demo/world/DemoTiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace datakit::demo {
namespace {

// The demo data's packs by number, read as the resource manager reads them.
class DemoPacks {
public:
    // The ASSERT macros cannot be used in a constructor, so a missing rasteriser is recorded as a
    // failure and leaves the map empty. The tests then go on with entry returning empty vectors.
    DemoPacks() {
        auto rasteriser = j2me::sys::openSystemGlyphRasteriser();
        if (!rasteriser) {
            ADD_FAILURE() << rasteriser.errorText();
            return;
        }
        const std::vector<DataFile> files = buildDemoData(**rasteriser).value();
        for (const DataFile& file : files) {
            // A pack is known by its name: "RP" followed by its number, so RP12 is stored under
            // key 12. Other files are passed over. std::stoi throws if no digits follow the
            // prefix.
            if (file.name.rfind("RP", 0) == 0) {
                EXPECT_TRUE(
                    vptest::succeeded(test::readPack(file.bytes, packs[std::stoi(file.name.substr(2))])))
                    << file.name;
            }
        }
    }
    // An id combines a pack number and an index within that pack. An unknown pack or an index past
    // the end gives an empty vector instead of an exception, so a wrong id surfaces in the decoder
    // that receives the bytes. Callers that index the result directly need an id that exists.
    std::vector<uint8_t> entry(int32_t id) const {
        auto pack = packs.find(packOf(id));
        if (pack == packs.end() || indexOf(id) >= static_cast<int>(pack->second.entrySizes.size())) {
            return {};
        }
        return pack->second.entry(indexOf(id));
    }

private:
    std::map<int, test::Pack> packs;
};

// A layer as the game's level loader sees it: the calls of its stream, and its tile map.
struct DecodedLayer {
    // Kept beside the tile map because objects and run lengths are read from it after decoding.
    test::LevelRead read;
    // The resource id of the tileset picture, to be resolved through DemoPacks::entry.
    int32_t tileset = 0;
    int tileWidth = 0, tileHeight = 0, columns = 0, rows = 0;
    // Row by row, columns * rows values. The low 12 bits are the tile number, counted from 1 with
    // 0 for an empty cell; the top 4 bits are the transform. 0x2003 is tile 3 with transform 2.
    std::vector<uint16_t> tiles;
    int width() const { return columns * tileWidth; }
    int height() const { return rows * tileHeight; }
};

// ids and layers run in parallel: layers[k] was decoded from the entry ids[k]. Index 0 is the
// nearest layer and higher indices lie further back. collisionLayer indexes both lists and picks
// the main layer, from which the tests take the actors and the collision objects.
struct DecodedLevel {
    int collisionLayer = 0;
    std::vector<int32_t> ids;
    std::vector<DecodedLayer> layers;
};

// Replays the loader calls in stream order: the image call gives tileset and tile size, the size
// call allocates the map, and tile calls fill it. A tile that arrives before the size call makes
// at() throw on the empty vector. The flag last says whether this is the level's final layer,
// which decides what happens to tile value 1.
DecodedLayer decodeLayer(const std::vector<uint8_t>& bytes, bool last) {
    DecodedLayer layer;
    EXPECT_TRUE(vptest::succeeded(test::decodeLayerStream(bytes, layer.read)));
    EXPECT_FALSE(layer.read.readPastEnd);
    for (const test::LevelCall& call : layer.read.calls) {
        if (call.kind == test::LevelCall::LayerImage) {
            layer.tileset = static_cast<int32_t>(call.values[1]);
            layer.tileWidth = static_cast<int>(call.values[2]);
            layer.tileHeight = static_cast<int>(call.values[3]);
        } else if (call.kind == test::LevelCall::LayerSize) {
            layer.columns = static_cast<int>(call.values[0]);
            layer.rows = static_cast<int>(call.values[1]);
            // Widening the first factor makes the product a size_t. Cells without a tile call keep
            // 0, the empty tile.
            layer.tiles.assign(static_cast<std::size_t>(layer.columns) * layer.rows, 0);
        } else if (call.kind == test::LevelCall::Tile) {
            // A tile call carries column, row and value. With 10 columns, column 3 of row 2 lands
            // at 2 * 10 + 3 = 23. The comparison below is on the whole 16 bits, so tile 1 with a
            // transform, such as 0x2001, is kept in whichever layer it stands.
            auto value = static_cast<uint16_t>(call.values[2]);
            // The game keeps tile value 1 only in a level's last layer.
            layer.tiles.at(static_cast<std::size_t>(call.values[1] * layer.columns + call.values[0])) =
                value == 1 && !last ? 0 : value;
        }
    }
    return layer;
}

std::vector<DecodedLevel> decodeLevels(const DemoPacks& demo) {
    std::vector<DecodedLevel> levels;
    for (const LevelEntry& entry : test::readLevelDirectory(demo.entry(ids::levelDirectory))) {
        DecodedLevel level;
        level.collisionLayer = entry.collisionLayer;
        level.ids = entry.layerIds;
        // The final id has to be decoded with last set: with three layers that is k = 2, where k +
        // 1 equals the size. The order of the directory becomes the level number the tests use.
        for (std::size_t k = 0; k < entry.layerIds.size(); ++k) {
            level.layers.push_back(
                decodeLayer(demo.entry(entry.layerIds[k]), k + 1 == entry.layerIds.size()));
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

// Copies the object calls in stream order. values[0] is the object type, values[1] and values[2]
// its position in pixels; what follows depends on the type. The result is a new vector, which a
// range-for over the call keeps alive for the whole loop.
std::vector<test::LevelCall> objectsOf(const DecodedLayer& layer) {
    std::vector<test::LevelCall> out;
    for (const test::LevelCall& call : layer.read.calls) {
        if (call.kind == test::LevelCall::Object) {
            out.push_back(call);
        }
    }
    return out;
}

// ---- Structure ----

TEST(DemoLevels, DirectoryAndEveryLayerStreamDecode) {
    DemoPacks demo;
    std::vector<DecodedLevel> levels = decodeLevels(demo);
    // Fatal, because a different count would shift what the fixed level numbers in this and later
    // tests mean; number 10 is the arena.
    ASSERT_EQ(levels.size(), 11u);
    std::set<int> collisionLayers;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const DecodedLevel& level = levels[k];
        // The next statements index layers with this value, so a number past the end has to stop
        // the test here.
        ASSERT_LT(level.collisionLayer, static_cast<int>(level.layers.size()));
        collisionLayers.insert(level.collisionLayer);
        const DecodedLayer& main = level.layers[level.collisionLayer];
        for (std::size_t layer = 0; layer < level.layers.size(); ++layer) {
            // Level k keeps its layers in a pack of its own: level 3 in pack firstLevelPack + 3.
            EXPECT_EQ(packOf(level.ids[layer]), world::firstLevelPack + static_cast<int>(k));
            const DecodedLayer& decoded = level.layers[layer];
            // columns is still 0 if the stream held no size call.
            ASSERT_GT(decoded.columns, 0) << "level " << k << " layer " << layer;
            j2me::PngPicture tileset = test::decodedPng(demo.entry(decoded.tileset));
            // Tile numbers count from 1, so a number equal to tileCount is still valid. A 256 ×
            // 128 sheet of 16-pixel tiles holds 16 * 8 = 128 tiles, and 0 to 128 pass below once
            // the mask has dropped the transform bits.
            int tileCount = (tileset.width / decoded.tileWidth) * (tileset.height / decoded.tileHeight);
            for (uint16_t value : decoded.tiles) {
                EXPECT_LE(value & 0xFFF, tileCount) << "level " << k << " layer " << layer;
            }
            if (static_cast<int>(layer) > level.collisionLayer) {
                // Back layers: wider than the widest screen, narrower than the play, so they
                // scroll slower.
                EXPECT_GT(decoded.width(), 1120) << "level " << k << " layer " << layer;
                EXPECT_LT(decoded.width(), main.width()) << "level " << k << " layer " << layer;
                // 480 - 54 = 426 pixels is the height of the play view that the picture tests
                // paint. A back layer that is lower would leave a bare band.
                EXPECT_GE(decoded.height(), 480 - 54) << "covers the play area";
            }
        }
        EXPECT_GE(main.height(), 480 - 54);
        int starts = 0;
        for (const test::LevelCall& call : objectsOf(main)) {
            // The comparison adds 1 for an object of type 17, the player start, and 0 for the
            // others.
            starts += call.values[0] == 17;
        }
        EXPECT_EQ(starts, 1) << "level " << k << " has one player start";
    }
    EXPECT_GE(collisionLayers.size(), 3u) << "collision layers 0, 1 and 2 all occur";
    EXPECT_TRUE(collisionLayers.count(0) && collisionLayers.count(2));
}

// Collects which object types and encodings occur over the whole campaign and checks the totals at
// the end, so a feature may be missing from one level as long as another has it.
TEST(DemoLevels, UseEveryObjectTypeAndEveryStreamForm) {
    DemoPacks demo;
    std::set<int64_t> types;
    std::set<int> runLengths;
    std::set<bool> padding;
    int transformedTiles = 0;
    int levelsWithParallax = 0;
    std::set<int64_t> trees;
    for (const DecodedLevel& level : decodeLevels(demo)) {
        // The difference counts the main layer and those behind it, so 2 means there is at least
        // one back layer. Three layers with collision layer 1 give 3 - 1 = 2.
        levelsWithParallax += level.layers.size() - level.collisionLayer >= 2;
        for (std::size_t k = 0; k < level.layers.size(); ++k) {
            const DecodedLayer& layer = level.layers[k];
            // The top bit of a stream's first byte tells the padded form from the unpadded one.
            // The set keeps distinct values, so a size of 2 later proves that both forms occur.
            padding.insert((demo.entry(level.ids[k])[0] & 0x80) != 0);
            runLengths.insert(layer.read.runLengths.begin(), layer.read.runLengths.end());
            for (uint16_t value : layer.tiles) {
                transformedTiles += (value >> 12) != 0;
            }
            for (const test::LevelCall& call : objectsOf(layer)) {
                types.insert(call.values[0]);
                if (call.values[0] == 19) {
                    // For this type values[3] is the number of the animation shown.
                    trees.insert(call.values[3]);
                }
            }
        }
    }
    // The list leaves out 10 and 21, of which the check after the loop wants at least one.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24}) {
        EXPECT_TRUE(types.count(type)) << "object type " << type;
    }
    EXPECT_TRUE(types.count(10) || types.count(21)) << "a type that makes nothing";
    EXPECT_TRUE(runLengths.count(0) && runLengths.count(1)) << "runs of length 0 and 1";
    EXPECT_TRUE(runLengths.size() > 2) << "and longer runs";
    EXPECT_EQ(padding.size(), 2u) << "padded and unpadded streams";
    EXPECT_GT(transformedTiles, 100);
    // There are 11 levels, so this asks for a back layer in each of them.
    EXPECT_GE(levelsWithParallax, 11);
    EXPECT_TRUE(trees.count(45) && trees.count(46)) << "the decorations the green edition hides";
}

// ---- Sprite sets ----

struct SpriteSetRead {
    // The three members refer to one another by number: animation steps name frames of the bank,
    // frame parts name images of the table, and an image is a rectangle of the sheet.
    AnimationBank bank;
    test::FrameTableRead images;
    j2me::PngPicture sheet;
};

// A bank with the image set it draws from; every step shows a frame of the bank, every part an
// image of the set, and every image lies inside the sheet.
SpriteSetRead readSpriteSet(const DemoPacks& demo, int32_t bankId, int32_t imagesId) {
    SpriteSetRead set;
    EXPECT_TRUE(vptest::succeeded(test::readAnimationBank(demo.entry(bankId), set.bank))) << bankId;
    EXPECT_TRUE(vptest::succeeded(test::readFrameTable(demo.entry(imagesId), set.images))) << imagesId;
    // The image table itself names the picture it cuts from, so it has to be read before the sheet
    // can be found.
    set.sheet = test::decodedPng(demo.entry(set.images.imageId));
    EXPECT_TRUE(set.sheet.hasAlpha) << imagesId;
    // An image record holds its anchor offset in [0] and [1], its place in the sheet in [2] and
    // [3], and its width and height in [4] and [5]. An image at x = 100 that is 28 wide needs a
    // sheet at least 128 wide.
    for (const auto& v : set.images.frames) {
        EXPECT_LE(v[2] + v[4], set.sheet.width) << imagesId;
        EXPECT_LE(v[3] + v[5], set.sheet.height) << imagesId;
    }
    for (const Animation& animation : set.bank.animations) {
        // The painters read steps[0] to show an animation, so one without steps could not be
        // drawn.
        EXPECT_FALSE(animation.steps.empty()) << bankId;
        for (const AnimationStep& step : animation.steps) {
            EXPECT_LT(step.frame, static_cast<int>(set.bank.frames.size())) << bankId;
        }
    }
    for (const BankFrame& frame : set.bank.frames) {
        for (const FramePart& part : frame.parts) {
            EXPECT_LT(part.image, static_cast<int>(set.images.frames.size())) << bankId;
        }
    }
    return set;
}

TEST(DemoLevels, DecorationSetsHoldTheAnimationsLevelsUse) {
    DemoPacks demo;
    // Each entry ties an object type to its bank, its images and the number of animations declared
    // for it. Reading the set through readSpriteSet also runs the checks on frames, parts and
    // image bounds.
    for (const decor::Set& set : decor::sets) {
        SpriteSetRead read = readSpriteSet(demo, set.bank, set.images);
        EXPECT_EQ(static_cast<int>(read.bank.animations.size()), set.animations) << "type " << set.type;
    }
    // Type 19 reaches animations 45 and 46, the ones the green edition hides.
    EXPECT_GE(decor::sets[6].animations, 47);
    // Pins the position 6 used above to type 19: a reordered table fails here instead of checking
    // the wrong set.
    EXPECT_EQ(decor::sets[6].type, 19);
}

TEST(DemoLevels, ObjectSpritesHaveEveryKindAndThePickupsCarryAGlowMesh) {
    DemoPacks demo;
    // Counting goes through readSpriteSet, so each bank named below also has its frame, part and
    // image numbers checked against props::images.
    auto animations = [&](int32_t bank) {
        return readSpriteSet(demo, bank, props::images).bank.animations.size();
    };
    // The banks of the eight kinds have consecutive ids, so a kind is added to the first id.
    // paintObjects finds doors and switches the same way.
    for (int kind = 0; kind < 8; ++kind) {
        EXPECT_EQ(animations(props::firstDoorBank + kind), 4u) << "door kind " << kind;
        EXPECT_EQ(animations(props::firstSwitchBank + kind), 4u) << "switch kind " << kind;
    }
    EXPECT_EQ(animations(props::ambientBank), 8u);
    EXPECT_EQ(animations(props::lanternBank), 4u);
    EXPECT_EQ(animations(props::trapBank), 4u);
    EXPECT_EQ(animations(props::breakableBank), 16u);
    EXPECT_GE(animations(props::blockBank), 1u);
    // Building the mesh overlay from the pickup bank: every frame with a start and an end marker
    // gives a strip of the parts between them, the last one marking the strip's end.
    SpriteSetRead pickups = readSpriteSet(demo, props::pickupBank, props::images);
    EXPECT_EQ(pickups.bank.animations.size(), 4u);
    // The loop relies on the marker images having consecutive numbers from meshStart to meshEnd.
    for (int marker = props::meshStart; marker <= props::meshEnd; ++marker) {
        EXPECT_EQ(pickups.images.frames[marker][4], 1) << "marker images show nothing";
    }
    int meshes = 0;
    for (const BankFrame& frame : pickups.bank.frames) {
        // Gives the first part of this frame that shows the image, or parts.end() when there is
        // none.
        auto find = [&](int image) {
            return std::find_if(frame.parts.begin(), frame.parts.end(),
                                [&](const FramePart& part) { return part.image == image; });
        };
        auto start = find(props::meshStart);
        auto end = find(props::meshEnd);
        if (start == frame.parts.end() || end == frame.parts.end()) {
            continue;
        }
        // Both iterators point into the same vector, so this demands that the start marker precede
        // the end marker. In the other order the range built next would be invalid.
        ASSERT_LT(start, end);
        // Takes the parts strictly between the markers: with the start at part 2 and the end at
        // part 7, the strip is made of parts 3 to 6.
        std::vector<FramePart> points(start + 1, end);
        ASSERT_GE(points.size(), 3u) << "a strip needs a triangle";
        EXPECT_EQ(points.back().image, props::meshStripEnd);
        ++meshes;
    }
    // The loop passes over frames that lack a marker without complaint, so it is this total that
    // requires a mesh in each frame of the bank.
    EXPECT_EQ(meshes, static_cast<int>(pickups.bank.frames.size()));
}

TEST(DemoLevels, HudCarriesTheLayoutTheOverlayReads) {
    DemoPacks demo;
    SpriteSetRead set = readSpriteSet(demo, hud::bank, hud::images);
    // The lookups below go up to image healthEnd, so a shorter table has to stop the test here.
    ASSERT_GT(set.images.frames.size(), static_cast<std::size_t>(hud::healthEnd));
    // The hud animation names are used as indices into the bank. Equal counts show that names and
    // animations cover the same range.
    EXPECT_EQ(set.bank.animations.size(), static_cast<std::size_t>(hud::AnimationCount));
    // Health segments: spacing is the segment's width + 1; they run from image 34's anchor to
    // image 35's anchor x.
    const auto& segment = set.images.frames[hud::healthSegment];
    const auto& start = set.images.frames[hud::healthStart];
    const auto& end = set.images.frames[hud::healthEnd];
    // The division is in whole segments: with anchors 200 apart and a segment 9 wide, spacing is
    // 10 and the bar holds 20. HudForLooking uses the same formula to place the segments.
    int spacing = segment[4] + 1;
    EXPECT_EQ((end[0] - start[0]) / spacing, hud::segmentCount) << "segments at full health";
    EXPECT_GT(start[0], 40) << "right of the banner icon at x = 280";
    // The anchor's y counts from the bottom edge of the screen, so places inside the 32-pixel
    // bottom strip run from -32 to 0.
    EXPECT_LT(start[1], 0);
    EXPECT_GT(start[1] + segment[5], -32) << "the segments lie inside the bottom strip";
    EXPECT_LE(start[1] + segment[5], 0);
    // The anchors' x is relative to 280, where the health bar has its origin; 800 is the narrowest
    // screen width.
    EXPECT_LE(280 + end[0] + 5, 800) << "the bar fits the narrowest screen";
    // The meter's span comes from the empty meter's first two parts.
    const BankFrame& meter = set.bank.frames[set.bank.animations[hud::MeterEmpty].steps[0].frame];
    ASSERT_GE(meter.parts.size(), 2u);
    EXPECT_EQ(meter.parts[1].x - meter.parts[0].x, hud::meterSpan);
    // The meter is drawn with its origin at W/2, so the first part lies half a span to the left,
    // and with the distance checked above the second lies half a span to the right.
    EXPECT_EQ(meter.parts[0].x, -hud::meterSpan / 2) << "centred on x = W/2";
    // The overlay picks a banner by its state, and a first frame without parts would show nothing
    // in that state.
    for (int animation :
         {hud::BannerIdle, hud::BannerReady, hud::BannerActivation, hud::BannerActive, hud::BannerWarning}) {
        EXPECT_FALSE(set.bank.frames[set.bank.animations[animation].steps[0].frame].parts.empty())
            << animation;
    }
    EXPECT_LT(set.bank.animations[hud::BannerReady].loops, 0) << "the ready banner keeps glowing";
    const BankFrame& banner = set.bank.frames[set.bank.animations[hud::BigBanner].steps[0].frame];
    ASSERT_FALSE(banner.parts.empty());
    // HudForLooking centres the picture with (w - 240) / 2, which holds for this width alone.
    EXPECT_EQ(set.images.frames[banner.parts[0].image][4], 240) << "the banner picture is 240 wide";
    SpriteSetRead prompts = readSpriteSet(demo, hud::promptBank, hud::images);
    EXPECT_EQ(prompts.bank.animations.size(), 5u) << "up, down, left, right, fire";
}

// ---- Pictures ----

// Draws the layers of a level as the play screen shows them at one camera position: the main
// layer at the camera, every other layer scrolled in proportion (parallax).
class LevelPainter {
public:
    // Stores references and copies nothing, so the packs and the level must outlive the painter.
    // The tests keep both in locals declared before it.
    LevelPainter(const DemoPacks& demo, const DecodedLevel& level) : demo(demo), level(level) {}

    // Paints from the last layer to the first, so nearer layers cover those behind them. out holds
    // ARGB pixels row by row, width to a row, and is painted over without being cleared, so the
    // caller fills it first. A layer smaller than the view covers the top left part alone.
    void paintView(std::vector<uint32_t>& out, int width, int height, int cameraX, int cameraY) {
        const DecodedLayer& main = level.layers[level.collisionLayer];
        int mainViewW = std::min(width, main.width());
        int mainViewH = std::min(height, main.height());
        // The test runs before the decrement, so the unsigned index goes from size - 1 down to 0
        // and does not wrap inside the body.
        for (std::size_t k = level.layers.size(); k-- > 0;) {
            const DecodedLayer& layer = level.layers[k];
            int viewW = std::min(width, layer.width());
            int viewH = std::min(height, layer.height());
            // A layer can scroll by its size minus its visible part. With a view 1120 wide, a main
            // layer of 3360 scrolls 2240 and a back layer of 1680 scrolls 560, so camera 1120 puts
            // the back layer at 1120 * 560 / 2240 = 280. For the main layer both ranges are equal
            // and the camera passes through, clamped.
            int sx = scaled(cameraX, layer.width() - viewW, main.width() - mainViewW);
            int sy = scaled(cameraY, layer.height() - viewH, main.height() - mainViewH);
            paintLayer(out, width, layer, sx, sy, viewW, viewH);
            // A layer's decorations go on right after its tiles, before the next nearer layer is
            // painted, so that layer can cover them.
            paintDecorations(out, width, layer, sx, sy, viewW, viewH);
        }
    }

    // Decodes a picture at its first use and keeps it. The returned reference stays valid when
    // more pictures are added, because std::map does not move its elements.
    const j2me::PngPicture& tileset(int32_t id) {
        auto found = images.find(id);
        if (found == images.end()) {
            found = images.emplace(id, test::decodedPng(demo.entry(id))).first;
        }
        return found->second;
    }

private:
    const DemoPacks& demo;
    const DecodedLevel& level;
    std::map<int32_t, j2me::PngPicture> images;

    // Maps a camera position in the main layer's range onto this layer's range. A layer that fits
    // the view has no range and stays at 0, and the same early return avoids a division by zero
    // when the main layer cannot scroll. The product is taken in 64 bits and the result clamped,
    // so the view stays inside the layer.
    static int scaled(int camera, int range, int mainRange) {
        if (range <= 0 || mainRange <= 0) {
            return 0;
        }
        return std::clamp(static_cast<int>(static_cast<int64_t>(camera) * range / mainRange), 0, range);
    }

    // Looks up the tile under each visible pixel, so tiles cut by the view's edge need no case of
    // their own. Lookups stay inside the map because scaled limits sx and sy to the layer's size
    // minus the view. width is the row length of out and can exceed viewW.
    void paintLayer(std::vector<uint32_t>& out, int width, const DecodedLayer& layer, int sx, int sy,
                    int viewW, int viewH) {
        const j2me::PngPicture& sheet = tileset(layer.tileset);
        int perRow = sheet.width / layer.tileWidth;
        for (int y = 0; y < viewH; ++y) {
            for (int x = 0; x < viewW; ++x) {
                int wx = sx + x;
                int wy = sy + y;
                uint16_t value = layer.tiles[static_cast<std::size_t>(wy / layer.tileHeight) * layer.columns +
                                             wx / layer.tileWidth];
                int number = value & 0xFFF;
                if (number == 0) {
                    continue;
                }
                int tx = wx % layer.tileWidth;
                int ty = wy % layer.tileHeight;
                int transform = value >> 12;
                // Bit 2 mirrors left to right and bit 1 flips top to bottom; both may be set. In a
                // mirrored 16-pixel tile, column 3 is read from column 16 - 1 - 3 = 12.
                if (transform & 2) {
                    tx = layer.tileWidth - 1 - tx;
                }
                if (transform & 1) {
                    ty = layer.tileHeight - 1 - ty;
                }
                // The number is brought to a count from 0 before it is split into column and row.
                // On a sheet with 16 tiles per row, tile 18 has index 17: column 1 of row 1.
                int px = (number - 1) % perRow * layer.tileWidth + tx;
                int py = (number - 1) / perRow * layer.tileHeight + ty;
                blendOver(out[static_cast<std::size_t>(y) * width + x], sheet.pixels[py * sheet.width + px]);
            }
        }
    }

    // A decoration set: its bank, its images and their sheet.
    struct StillSprites {
        AnimationBank bank;
        test::FrameTableRead images;
        j2me::PngPicture sheet;
    };

public:
    // Loads a bank with its images at the first request and keeps the set. The cache goes by the
    // bank id alone, so a bank must be asked for with the same images each time; later calls do
    // not look at imagesId.
    const StillSprites& spriteSet(int32_t bankId, int32_t imagesId) {
        auto found = sprites.find(bankId);
        if (found == sprites.end()) {
            StillSprites set;
            EXPECT_TRUE(vptest::succeeded(test::readAnimationBank(demo.entry(bankId), set.bank))) << bankId;
            EXPECT_TRUE(vptest::succeeded(test::readFrameTable(demo.entry(imagesId), set.images)))
                << imagesId;
            set.sheet = test::decodedPng(demo.entry(set.images.imageId));
            found = sprites.emplace(bankId, std::move(set)).first;
        }
        return found->second;
    }

    // Finds the set for a decoration's object type. An unknown type is recorded as a failure and
    // answered with the first set, since a reference to something has to be returned.
    const StillSprites& decorations(int type) {
        for (const decor::Set& known : decor::sets) {
            if (known.type == type) {
                return spriteSet(known.bank, known.images);
            }
        }
        ADD_FAILURE() << "no decoration set of type " << type;
        return spriteSet(decor::sets[0].bank, decor::sets[0].images);
    }

    // Draws the first frame of an animation at (x, y) of a picture, mirrored when asked.
    void paintSprite(std::vector<uint32_t>& out, int width, int height, const StillSprites& set,
                     int animation, int x, int y, bool mirrored = false) {
        // A number past the end or an animation without steps is recorded and ends the call before
        // steps[0] is read; nothing is drawn then.
        ASSERT_LT(animation, static_cast<int>(set.bank.animations.size()));
        ASSERT_FALSE(set.bank.animations[animation].steps.empty());
        paintFrame(out, width, height, set, set.bank.animations[animation].steps[0].frame, x, y, mirrored);
    }

    // (x, y) is the frame's origin, to which the offsets of part and image are added. Parts are
    // drawn in list order, so later ones cover earlier ones. Pixels outside the picture are
    // dropped one by one, which lets a sprite hang over an edge.
    void paintFrame(std::vector<uint32_t>& out, int width, int height, const StillSprites& set,
                    int frameNumber, int x, int y, bool mirrored = false) {
        const BankFrame& frame = set.bank.frames.at(frameNumber);
        for (const FramePart& part : frame.parts) {
            const auto& v = set.images.frames.at(part.image);
            // Two mirrorings cancel out: a part that is mirrored in its frame is drawn unmirrored
            // when the whole sprite is mirrored.
            bool flip = mirrored != ((part.transform & 2) != 0);
            // A flipped image is reflected around x along with its offsets. With x = 100, part.x =
            // 5, anchor 3 and width 20, the plain image starts at 108 and the flipped one at 100 -
            // 5 - 3 - 20 = 72, each 8 pixels away from the origin.
            int left = flip ? x - part.x - v[0] - v[4] : x + part.x + v[0];
            int top = y + part.y + v[1];
            for (int py = 0; py < v[5]; ++py) {
                for (int px = 0; px < v[4]; ++px) {
                    int sx = flip ? v[4] - 1 - px : px;
                    if (left + px >= 0 && left + px < width && top + py >= 0 && top + py < height) {
                        blendOver(out[static_cast<std::size_t>(top + py) * width + left + px],
                                  set.sheet.pixels[static_cast<std::size_t>(v[3] + py) * set.sheet.width +
                                                   v[2] + sx]);
                    }
                }
            }
        }
    }

    // The level's actors where the level places them, in their first pose.
    void paintObjects(std::vector<uint32_t>& out, int width, int height, int cameraX, int cameraY) {
        // Takes the objects of the main layer and draws them over what is already there, so it
        // runs after paintView. paintView clamps its camera while this method subtracts it as
        // given; the two line up as long as the camera lies within the main layer's scroll range.
        const DecodedLayer& main = level.layers[level.collisionLayer];
        for (const test::LevelCall& call : objectsOf(main)) {
            int t = static_cast<int>(call.values[0]);
            int x = static_cast<int>(call.values[1]) - cameraX;
            int y = static_cast<int>(call.values[2]) - cameraY;
            const std::vector<int64_t>& v = call.values;
            // px is a parameter of its own because a block is drawn one tile to the right of its
            // object's position.
            auto prop = [&](int32_t bank, int animation, int px, bool mirrored = false) {
                paintSprite(out, width, height, spriteSet(bank, props::images), animation, px, y, mirrored);
            };
            switch (t) {
            case 0:
                prop(props::ambientBank, static_cast<int>(v[3]), x);
                break;
            case 5:
                // The low two bits choose one of the four lantern animations, so a value of 6
                // shows animation 2.
                prop(props::lanternBank, static_cast<int>(v[3] & 3), x);
                break;
            case 8:
                // v[4] is the door's kind and selects the bank; v[5] chooses between the first two
                // animations. v[3], which is not needed here, is the number by which scripts
                // address the door.
                prop(props::firstDoorBank + static_cast<int>(v[4]), v[5] ? 1 : 0, x);
                break;
            case 11:
                prop(props::firstSwitchBank + static_cast<int>(v[3]), 0, x);
                break;
            case 18:
                prop(props::blockBank, 0, x + main.tileWidth);
                break;
            case 22:
                prop(props::trapBank, static_cast<int>(v[3]), x);
                break;
            case 23:
                prop(props::breakableBank, static_cast<int>(v[4]), x);
                break;
            case 2:
            case 17: {
                // Stand-ins for the fighters: their collision rectangles.
                int w = t == 17 ? 30 : 24;
                int h = t == 17 ? 50 : 40;
                uint32_t colour = t == 17 ? 0xFF40FF40 : 0xFFFF4040;
                // The object's position is the middle of the rectangle's lower edge. A player at
                // (100, 200) covers columns 85 to 114 and rows 150 to 199, of which the edge
                // pixels are drawn.
                for (int py = y - h; py < y; ++py) {
                    for (int px = x - w / 2; px < x + w / 2; ++px) {
                        bool edge = py == y - h || py == y - 1 || px == x - w / 2 || px == x + w / 2 - 1;
                        if (edge && px >= 0 && px < width && py >= 0 && py < height) {
                            out[static_cast<std::size_t>(py) * width + px] = colour;
                        }
                    }
                }
                break;
            }
            // The remaining types draw nothing here. Decorations among them have already been
            // painted with their layer.
            default:
                break;
            }
        }
    }

private:
    // Decorations are stamped into their layer by depth, each showing its animation's first
    // frame.
    void paintDecorations(std::vector<uint32_t>& out, int width, const DecodedLayer& layer, int sx, int sy,
                          int viewW, int viewH) {
        std::vector<test::LevelCall> decorationCalls;
        for (const test::LevelCall& call : objectsOf(layer)) {
            int64_t t = call.values[0];
            // A type in this list needs an entry in decor::sets, or decorations records a failure
            // for it.
            if (t == 1 || t == 3 || t == 6 || t == 9 || t == 13 || t == 15 || t == 19) {
                decorationCalls.push_back(call);
            }
        }
        // values[4] is the depth: lower values are painted first and end up behind. The sort is
        // stable, so decorations of equal depth keep their order in the stream.
        std::stable_sort(
            decorationCalls.begin(), decorationCalls.end(),
            [](const test::LevelCall& a, const test::LevelCall& b) { return a.values[4] < b.values[4]; });
        for (const test::LevelCall& call : decorationCalls) {
            const StillSprites& set = decorations(static_cast<int>(call.values[0]));
            std::size_t animation = static_cast<std::size_t>(call.values[3]);
            // A negative number turns into a huge one in the unsigned type, so this comparison
            // refuses it too.
            ASSERT_LT(animation, set.bank.animations.size());
            const BankFrame& frame = set.bank.frames.at(set.bank.animations[animation].steps.at(0).frame);
            for (const FramePart& part : frame.parts) {
                const auto& v = set.images.frames.at(part.image);
                int left = static_cast<int>(call.values[1]) + part.x + v[0] - sx;
                int top = static_cast<int>(call.values[2]) + part.y + v[1] - sy;
                for (int y = 0; y < v[5]; ++y) {
                    for (int x = 0; x < v[4]; ++x) {
                        // Clips to the visible part of the layer, which can be smaller than the
                        // picture; width serves solely as the row length of out.
                        if (left + x >= 0 && left + x < viewW && top + y >= 0 && top + y < viewH) {
                            blendOver(out[static_cast<std::size_t>(top + y) * width + left + x],
                                      set.sheet.pixels[static_cast<std::size_t>(v[3] + y) * set.sheet.width +
                                                       v[2] + x]);
                        }
                    }
                }
            }
        }
    }

    // Keyed by bank id and filled by spriteSet.
    std::map<int, StillSprites> sprites;

    // Lays an ARGB pixel with straight alpha over an opaque target. Fully opaque and fully
    // transparent sources skip the arithmetic. Otherwise each colour channel is mixed: source 200
    // at alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255 = 150. The result is opaque again,
    // so further layers can be laid on it.
    static void blendOver(uint32_t& target, uint32_t source) {
        uint32_t alpha = source >> 24;
        if (alpha == 255) {
            target = source;
        } else if (alpha != 0) {
            uint32_t result = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t s = source >> shift & 0xFF;
                uint32_t t = target >> shift & 0xFF;
                result |= ((s * alpha + t * (255 - alpha)) / 255) << shift;
            }
            target = result;
        }
    }
};

// With VP_LEVEL_PICTURES naming a folder, writes each level as the player would see it at its
// start, its middle and its end on the widest screen (1120 × 426), for looking at.
TEST(DemoLevels, PicturesForLooking) {
    const char* folder = std::getenv("VP_LEVEL_PICTURES");
    // The variable is unset in an ordinary run, and the test then counts as skipped before any
    // data is built.
    if (!folder) {
        GTEST_SKIP() << "set VP_LEVEL_PICTURES to a folder to get the pictures";
    }
    DemoPacks demo;
    std::vector<DecodedLevel> levels = decodeLevels(demo);
    constexpr int width = 1120;
    constexpr int height = 426;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        LevelPainter painter(demo, levels[k]);
        const DecodedLayer& main = levels[k].layers[levels[k].collisionLayer];
        int startY = 0;
        for (const test::LevelCall& call : objectsOf(main)) {
            if (call.values[0] == 17) {
                startY = static_cast<int>(call.values[2]);
            }
        }
        // Places the line one tile above the start two thirds down the view. For startY 600 and
        // 16-pixel tiles that is 600 - 16 - 284 = 300, which a layer 800 high allows since its
        // limit is 800 - 426 = 374. The inner max keeps the upper bound from falling below 0 on a
        // low layer, as std::clamp requires.
        int cameraY =
            std::clamp(startY - main.tileHeight - 2 * (height / 3), 0, std::max(0, main.height() - height));
        int maxX = std::max(0, main.width() - width);
        // Room for three views, one below the other.
        std::vector<uint32_t> picture(static_cast<std::size_t>(width) * height * 3, 0xFF000000);
        for (int view = 0; view < 3; ++view) {
            // The painters clip to the size they are given, so each view gets a buffer of its own
            // and cannot spill into its neighbours. The camera stands at 0, maxX / 2 and maxX in
            // turn.
            std::vector<uint32_t> part(static_cast<std::size_t>(width) * height, 0xFF000000);
            painter.paintView(part, width, height, maxX * view / 2, cameraY);
            painter.paintObjects(part, width, height, maxX * view / 2, cameraY);
            // Views are whole rows of equal width, so one copy is enough: view 1 starts at row 426
            // of the picture.
            std::copy(part.begin(), part.end(),
                      picture.begin() + static_cast<std::ptrdiff_t>(view) * width * height);
        }
        Bytes png = encodePng(compactImage(width, height * 3, picture)).value();
        std::filesystem::create_directories(folder);
        // The temporary stream closes the file at the end of the statement. Binary mode keeps
        // line-end translation from changing the PNG's bytes.
        std::ofstream(std::filesystem::path(folder) / ("level" + std::to_string(k) + ".png"),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
}

// The collision grid as the level's objects build it (lines, rectangles, marks, doors, blocks).
std::vector<uint8_t> collisionGrid(const DecodedLayer& main) {
    // One byte of flags per tile cell, row by row. Objects add their bits with OR, so overlapping
    // objects leave the flags of both in a cell.
    std::vector<uint8_t> grid(static_cast<std::size_t>(main.columns) * main.rows, 0);
    // Gives null for a cell outside the map, so shapes may reach past its edges and the part
    // outside is dropped.
    auto cell = [&](int64_t column, int64_t row) -> uint8_t* {
        if (column < 0 || row < 0 || column >= main.columns || row >= main.rows) {
            return nullptr;
        }
        return &grid[static_cast<std::size_t>(row * main.columns + column)];
    };
    for (const test::LevelCall& call : objectsOf(main)) {
        const std::vector<int64_t>& v = call.values;
        int64_t column = v[1] / main.tileWidth;
        int64_t row = v[2] / main.tileHeight;
        switch (v[0]) {
        // A rectangle v[3] cells wide and v[4] high, going right and down from the object's cell.
        // From cell (4, 10) with 3 and 1, columns 4 to 6 of row 10 are marked; a size of 0 marks
        // nothing.
        case 7:
            for (int64_t y = row; y < row + v[4]; ++y) {
                for (int64_t x = column; x < column + v[3]; ++x) {
                    if (uint8_t* c = cell(x, y)) {
                        *c |= 0x40;
                    }
                }
            }
            break;
        // Marks a single cell with one of two flags; a non-zero v[3] gives 32, the one
        // CollisionMapsForLooking tints as a springboard.
        case 12:
            if (uint8_t* c = cell(column, row)) {
                *c |= v[3] ? 32 : 16;
            }
            break;
        // Two lines that cross in the object's cell. v[3] is the number of the flag bit; v[4] to
        // v[7] are the lengths up, down, left and right, ends included. At cell (10, 5) with v[3]
        // = 0, 2 to the left and 3 to the right, columns 8 to 13 of row 5 get flag 1. With all
        // four lengths 0 the cell itself is still marked.
        case 14: {
            auto flag = static_cast<uint8_t>(1 << v[3]);
            for (int64_t y = row - v[4]; y <= row + v[5]; ++y) {
                if (uint8_t* c = cell(column, y)) {
                    *c |= flag;
                }
            }
            for (int64_t x = column - v[6]; x <= column + v[7]; ++x) {
                if (uint8_t* c = cell(x, row)) {
                    *c |= flag;
                }
            }
            break;
        }
        default:
            break;
        }
    }
    return grid;
}

// Ashen Road, Bell Tower and Sunken Archive hold every feature of play: room to scroll, ledges,
// ceilings, a block, pits, platforms and camera limits.
TEST(DemoLevels, ThreeRichLevelsHoldEveryFeatureOfPlay) {
    DemoPacks demo;
    std::vector<DecodedLevel> levels = decodeLevels(demo);
    // The positions of the three levels named above in the directory.
    for (int k : {0, 3, 4}) {
        const DecodedLayer& main = levels[k].layers[levels[k].collisionLayer];
        EXPECT_GT(main.width(), 1120 * 3 / 2) << "level " << k << " scrolls";
        // Level size may come from either direction, so a tall tower passes as well as a long
        // road: over 2240 pixels wide or over 852 high.
        EXPECT_TRUE(main.width() > 2 * 1120 || main.height() > 2 * 426) << "level " << k << " scrolls far";
        std::vector<uint8_t> grid = collisionGrid(main);
        // Counts cells that have the bit set, whatever other flags they hold.
        auto cells = [&](uint8_t flag) {
            return std::count_if(grid.begin(), grid.end(), [&](uint8_t f) { return (f & flag) != 0; });
        };
        EXPECT_GT(cells(1), 100) << "level " << k << " ground";
        EXPECT_GE(cells(2), 3) << "level " << k << " ceilings";
        EXPECT_GE(cells(4), 2) << "level " << k << " ledges";
        EXPECT_GE(cells(0x40), 3) << "level " << k << " pits";
        std::set<int64_t> types;
        for (const test::LevelCall& call : objectsOf(main)) {
            types.insert(call.values[0]);
        }
        for (int type : {4, 7, 17, 18}) {
            EXPECT_TRUE(types.count(type)) << "level " << k << " object type " << type;
        }
        // A platform: a solid run of cells with open cells above and below.
        int platforms = 0;
        // The first and last row are left out because the check looks one row up and one down. It
        // counts cells and not runs: a single platform three cells wide already adds 3.
        for (int y = 1; y + 1 < main.rows; ++y) {
            for (int x = 0; x < main.columns; ++x) {
                auto at = [&](int cx, int cy) {
                    return grid[static_cast<std::size_t>(cy) * main.columns + cx];
                };
                platforms += (at(x, y) & 1) && !(at(x, y - 1) & 1) && !(at(x, y + 1) & 1);
            }
        }
        EXPECT_GE(platforms, 3) << "level " << k << " platforms";
    }
}

// With VP_LEVEL_PICTURES, the main layers of the three largest levels whole, with their
// collision flags tinted: hanging cells blue, ledges yellow, water cyan, hazards red,
// springboards green.
TEST(DemoLevels, CollisionMapsForLooking) {
    const char* folder = std::getenv("VP_LEVEL_PICTURES");
    if (!folder) {
        GTEST_SKIP() << "set VP_LEVEL_PICTURES to a folder to get the pictures";
    }
    DemoPacks demo;
    std::vector<DecodedLevel> levels = decodeLevels(demo);
    for (int k : {0, 3, 4}) {
        DecodedLevel alone = levels[k];
        // A copy is needed, since the next statement replaces the vector that holds the original.
        const DecodedLayer main = alone.layers[alone.collisionLayer];
        alone.layers = {main};
        // The main layer is now the sole one, so its index has to follow.
        alone.collisionLayer = 0;
        // The painter keeps a reference to alone, which must therefore be complete and stay in
        // place until the drawing below is done.
        LevelPainter painter(demo, alone);
        int w = main.width();
        int h = main.height();
        std::vector<uint32_t> picture(static_cast<std::size_t>(w) * h, 0xFF202020);
        // The view is as large as the layer, so there is nothing to scroll and the picture's
        // pixels match the layer's.
        painter.paintView(picture, w, h, 0, 0);
        std::vector<uint8_t> grid = collisionGrid(main);
        // Later pairs overwrite earlier ones in the same pixel: a cell that is both ledge (4) and
        // hazard (0x40) comes out red.
        const std::pair<uint8_t, uint32_t> tints[] = {
            {2, 0xFF3060FF}, {4, 0xFFFFE020}, {8, 0xFF20E0FF}, {0x40, 0xFFFF2020}, {32, 0xFF20FF40}};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t flags =
                    grid[static_cast<std::size_t>(y / main.tileHeight) * main.columns + x / main.tileWidth];
                for (auto [flag, colour] : tints) {
                    // Colours one pixel in four, along diagonals, so the tiles stay visible under
                    // the tint.
                    if ((flags & flag) && (x + y) % 4 == 0) {
                        picture[static_cast<std::size_t>(y) * w + x] = colour;
                    }
                }
            }
        }
        // Drawn after the tint so that the actors are not striped by it.
        painter.paintObjects(picture, w, h, 0, 0);
        Bytes png = encodePng(compactImage(w, h, picture)).value();
        std::ofstream(std::filesystem::path(folder) / ("map" + std::to_string(k) + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
}

// With VP_LEVEL_PICTURES, also a contact sheet of every animation of the level object banks:
// one row per bank, every frame of each animation side by side.
TEST(DemoLevels, ObjectSpritesForLooking) {
    const char* folder = std::getenv("VP_LEVEL_PICTURES");
    if (!folder) {
        GTEST_SKIP() << "set VP_LEVEL_PICTURES to a folder to get the pictures";
    }
    DemoPacks demo;
    std::vector<DecodedLevel> levels = decodeLevels(demo);
    // Sprite sets and frames do not depend on the level; one is passed because the constructor
    // asks for it.
    LevelPainter painter(demo, levels[0]);
    std::vector<int32_t> banks = {props::pickupBank,  props::blockBank, props::ambientBank,
                                  props::lanternBank, props::trapBank,  props::breakableBank};
    for (int kind = 0; kind < 8; ++kind) {
        banks.push_back(props::firstDoorBank + kind);
        banks.push_back(props::firstSwitchBank + kind);
    }
    constexpr int width = 1600;
    constexpr int rowHeight = 150;
    // Six single banks and eight kinds of doors and switches make 22 rows, or 3300 pixels.
    int height = rowHeight * static_cast<int>(banks.size());
    std::vector<uint32_t> picture(static_cast<std::size_t>(width) * height, 0xFF405060);
    for (std::size_t row = 0; row < banks.size(); ++row) {
        const auto& set = painter.spriteSet(banks[row], props::images);
        // Frames stand 60 pixels apart with 30 more between animations, their origin 130 pixels
        // down a row of 150. Whatever reaches past the 1600 pixels of width is clipped by
        // paintFrame.
        int x = 40;
        for (const Animation& animation : set.bank.animations) {
            for (const AnimationStep& step : animation.steps) {
                painter.paintFrame(picture, width, height, set, step.frame, x,
                                   static_cast<int>(row) * rowHeight + 130);
                x += 60;
            }
            x += 30;
        }
    }
    Bytes png = encodePng(compactImage(width, height, picture)).value();
    std::ofstream(std::filesystem::path(folder) / "objects.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// With VP_LEVEL_PICTURES, the overlay laid out over the first level on an 800 × 480 screen the
// way the play screen draws it, with the meter half full and the health at two thirds.
TEST(DemoLevels, HudForLooking) {
    const char* folder = std::getenv("VP_LEVEL_PICTURES");
    if (!folder) {
        GTEST_SKIP() << "set VP_LEVEL_PICTURES to a folder to get the pictures";
    }
    DemoPacks demo;
    std::vector<DecodedLevel> levels = decodeLevels(demo);
    LevelPainter painter(demo, levels[0]);
    constexpr int w = 800;
    constexpr int h = 480;
    std::vector<uint32_t> picture(static_cast<std::size_t>(w) * h, 0xFF000000);
    // The world has its own buffer of 426 rows, so nothing of it is painted under the strips at
    // the top and bottom.
    std::vector<uint32_t> world(static_cast<std::size_t>(w) * (h - 54), 0xFF000000);
    painter.paintView(world, w, h - 54, 0, 150);
    painter.paintObjects(world, w, h - 54, 0, 150);
    // Shifts the world down by 23 rows: it fills rows 23 to 448 and leaves 31 free below.
    std::copy(world.begin(), world.end(), picture.begin() + 23 * w);
    const auto& set = painter.spriteSet(hud::bank, hud::images);
    // The strips are repeated across the screen with the width of image 8 as the step. That width
    // must be above 0, or the loop would not end.
    for (int x = 0; x < w; x += set.images.frames[8][4]) {
        painter.paintSprite(picture, w, h, set, hud::TopStrip, x, 0);
        painter.paintSprite(picture, w, h, set, hud::BottomStrip, x, h - 32);
    }
    // From here on each call draws over the earlier ones, so the order of the calls decides what
    // lies on top.
    painter.paintSprite(picture, w, h, set, hud::MeterFull, w / 2, 0);
    painter.paintSprite(picture, w, h, set, hud::MeterTip, w / 2, 12);
    painter.paintSprite(picture, w, h, set, hud::BottomMarker, 280, h - 32);
    painter.paintSprite(picture, w, h, set, hud::HealthFrame, 280, h);
    painter.paintSprite(picture, w, h, set, hud::BannerReady, 280, h - 31);
    painter.paintSprite(picture, w, h, set, hud::ReadyMarker, 280, h - 31);
    const auto& frames = set.images.frames;
    int spacing = frames[hud::healthSegment][4] + 1;
    // Multiplying before dividing avoids rounding too early. With anchors 200 apart and spacing 10
    // the full bar has 20 segments, and two thirds come to 200 * 2 / 30 = 13.
    int segments = (frames[hud::healthEnd][0] - frames[hud::healthStart][0]) * 2 / (3 * spacing);
    for (int i = 0; i < segments; ++i) {
        // The anchors are offsets from (280, h), the same origin the health frame is drawn at.
        // Their y is negative, so the segments lie above the bottom edge.
        int x = frames[hud::healthStart][0] + 280 + i * spacing;
        int y = frames[hud::healthStart][1] + h;
        for (int py = 0; py < frames[hud::healthSegment][5]; ++py) {
            for (int px = 0; px < frames[hud::healthSegment][4]; ++px) {
                // Copies without blending or clipping, so the segments must lie inside the
                // picture. HudCarriesTheLayoutTheOverlayReads checks the anchors for that.
                picture[static_cast<std::size_t>(y + py) * w + x + px] =
                    set.sheet.pixels[static_cast<std::size_t>(frames[hud::healthSegment][3] + py) *
                                         set.sheet.width +
                                     frames[hud::healthSegment][2] + px];
            }
        }
    }
    painter.paintSprite(picture, w, h, set, hud::BigBanner, (w - 240) / 2, h / 2);
    // The prompts are ordered up, down, left, right, fire, so 0, 3 and 4 show up, right and fire.
    painter.paintSprite(picture, w, h, painter.spriteSet(hud::promptBank, hud::images), 0, 600, 150);
    painter.paintSprite(picture, w, h, painter.spriteSet(hud::promptBank, hud::images), 3, 640, 150);
    painter.paintSprite(picture, w, h, painter.spriteSet(hud::promptBank, hud::images), 4, 680, 150);
    painter.paintSprite(picture, w, h, set, hud::FinishingMarker, 560, 150);
    painter.paintFrame(picture, w, h, set, set.bank.animations[hud::PortraitFrame].steps[0].frame, 8, 60);
    Bytes png = encodePng(compactImage(w, h, picture)).value();
    std::ofstream(std::filesystem::path(folder) / "hud.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// ---- Scripts ----

// A script as a level carries it: in a region (type 20) or as an enemy's death script (type 2).
struct PlacedScript {
    int level = 0;
    // True for a region's script, false for an enemy's death script.
    bool region = false;
    Bytes bytes;
};

std::vector<PlacedScript> scriptsOf(const std::vector<DecodedLevel>& levels) {
    std::vector<PlacedScript> scripts;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        for (const DecodedLayer& layer : levels[k].layers) {
            for (const test::LevelCall& call : objectsOf(layer)) {
                // Regions: type, x, y, width, height, length, bytes; enemies: type, x, y, six
                // fields, length, bytes.
                std::size_t lengthAt = call.values[0] == 20 ? 5 : call.values[0] == 2 ? 9 : 0;
                // Index 0 holds the type and so cannot be a length's place, which lets 0 stand for
                // object types that carry no script. A length of 0 is an object whose script is
                // empty.
                if (lengthAt == 0 || call.values[lengthAt] == 0) {
                    continue;
                }
                PlacedScript script{static_cast<int>(k), call.values[0] == 20, {}};
                // One value holds one byte, right after the length. A region with length 4 has its
                // script in values[6] to values[9], and the check below compares that count with
                // the length.
                for (std::size_t b = lengthAt + 1; b < call.values.size(); ++b) {
                    script.bytes.push_back(static_cast<uint8_t>(call.values[b]));
                }
                EXPECT_EQ(script.bytes.size(), static_cast<std::size_t>(call.values[lengthAt]));
                scripts.push_back(std::move(script));
            }
        }
    }
    return scripts;
}

// The scripts use every instruction between them; each parses whole; what they address exists:
// dialog texts in every language, portraits, doors, actors placed or spawned before; every level
// but the arena has a way out that wins it, and the arena's bout ends lost.
TEST(DemoLevels, ScriptsUseEveryInstructionAndAddressWhatExists) {
    DemoPacks demo;
    std::vector<DecodedLevel> levels = decodeLevels(demo);
    std::set<int> opcodes;
    std::vector<int> wins(levels.size(), 0), losses(levels.size(), 0);
    for (const PlacedScript& script : scriptsOf(levels)) {
        SCOPED_TRACE("level " + std::to_string(script.level));
        std::vector<Instruction> instructions;
        // The checks below need the whole script, so one that does not parse ends the test.
        ASSERT_TRUE(decodeScript(script.bytes, instructions));
        // Built anew for each script: the level's own enemies and doors count, but an actor
        // spawned by one script does not make it known to another.
        std::set<int64_t> actors, doors;
        for (const DecodedLayer& layer : levels[script.level].layers) {
            for (const test::LevelCall& call : objectsOf(layer)) {
                if (call.values[0] == 2) {
                    actors.insert(call.values[3]);
                } else if (call.values[0] == 8) {
                    doors.insert(call.values[3]);
                }
            }
        }
        // Taken in order, so a spawned actor is known from its Spawn on; an instruction that
        // addresses it earlier in the script fails.
        for (const Instruction& instruction : instructions) {
            opcodes.insert(instruction.opcode);
            const auto& v = instruction.operands;
            switch (instruction.opcode) {
            case op::Say:
                // A negative speaker needs no portrait: the narrator is written as -1.
                EXPECT_TRUE(v[0] < 0 || v[0] < hud::portraitCount) << "speaker " << v[0];
                for (int language = 0; language < languageCount; ++language) {
                    // The text number is an index into the bank of each language, and at() throws
                    // if the bank is shorter.
                    EXPECT_FALSE(textBank(language).at(static_cast<std::size_t>(v[1])).empty()) << v[1];
                }
                break;
            case op::Spawn:
                actors.insert(v[0]);
                break;
            case op::PlaceActor:
            case op::ActorState:
            case op::FaceActor:
            case op::CameraOnActor:
            case op::FocusActor:
            case op::Kill:
            case op::ActorHealth:
            case op::ActorValue:
            case op::ActorDelay:
                EXPECT_TRUE(actors.count(v[0]))
                    << "actor " << v[0] << " of instruction " << instruction.opcode;
                break;
            case op::ToggleDoor:
                EXPECT_TRUE(doors.count(v[0])) << "door " << v[0];
                break;
            case op::PlayMusic:
                EXPECT_TRUE(v[0] >= 1 && v[0] <= 5) << v[0];
                break;
            case op::Effect:
                EXPECT_TRUE(v[0] >= 0 && v[0] < 8) << "effect animation " << v[0];
                break;
            default:
                break;
            }
        }
        // back() needs at least one instruction.
        ASSERT_FALSE(instructions.empty());
        const Instruction& last = instructions.back();
        // Operand 1 counts as a win and other values as a loss, tallied for the script's level.
        if (last.opcode == op::EndLevel) {
            EXPECT_TRUE(script.region) << "levels end in regions";
            (last.operands[0] == 1 ? wins : losses)[static_cast<std::size_t>(script.level)] += 1;
        }
        // A level ends only with a script's last instruction.
        for (std::size_t k = 0; k + 1 < instructions.size(); ++k) {
            EXPECT_NE(instructions[k].opcode, op::EndLevel);
        }
    }
    // An entry of 0 in instructionWords marks a number that is no instruction, so it must not
    // occur; the other numbers must turn up in at least one script. count on a set gives 0 or 1.
    for (int opcode = 1; opcode <= op::Highest; ++opcode) {
        EXPECT_EQ(opcodes.count(opcode), instructionWords[opcode] > 0 ? 1u : 0u) << "instruction " << opcode;
    }
    // Levels 0 to 9 are the campaign and 10 is the arena.
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(wins[k], 1) << "level " << k << " has one way out";
    }
    EXPECT_EQ(wins[10], 0);
    EXPECT_EQ(losses[10], 1) << "the arena's bout ends";
}

// An enemy as its level object gives it.
struct PlacedEnemy {
    // enemiesOf fills the struct by position, so a member that is added or moved here has to be
    // added or moved in its initialiser too.
    int level = 0, id = 0, kind = 0, respawns = 0, respawnDelay = 0;
    Bytes deathScript;
    int x = 0;
};

// Lists the type 2 objects of the level descriptions. Here the fields of an object start after
// type and position, so field 0 is what scriptsOf and its test see as values[3].
std::vector<PlacedEnemy> enemiesOf(const std::vector<DemoLevel>& levels) {
    std::vector<PlacedEnemy> enemies;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        for (const LayerStream& layer : levels[k].layers) {
            // A layer may have no object list, which value_or turns into an empty one. The list is
            // returned by value and lives as long as the loop.
            for (const ObjectGroup& group : layer.objects.value_or(std::vector<ObjectGroup>{})) {
                if (group.type != 2) {
                    continue;
                }
                for (const LayerObject& object : group.objects) {
                    const std::vector<BitField>& f = object.fields;
                    PlacedEnemy enemy{static_cast<int>(k),
                                      static_cast<int>(f[0].value),
                                      static_cast<int>(f[1].value),
                                      static_cast<int>(f[2].value),
                                      static_cast<int>(f[3].value),
                                      {},
                                      object.x};
                    // Fields 0 to 6 come before the script, the last of them being its length, so
                    // the bytes start at 7. An enemy without a death script leaves it empty.
                    for (std::size_t b = 7; b < f.size(); ++b) {
                        enemy.deathScript.push_back(static_cast<uint8_t>(f[b].value));
                    }
                    enemies.push_back(std::move(enemy));
                }
            }
        }
    }
    return enemies;
}

// The opcodes of the level's region scripts, all together.
std::vector<Instruction> regionInstructions(const DemoLevel& level) {
    std::vector<Instruction> all;
    for (const LayerStream& layer : level.layers) {
        for (const ObjectGroup& group : layer.objects.value_or(std::vector<ObjectGroup>{})) {
            if (group.type != 20) {
                continue;
            }
            for (const LayerObject& object : group.objects) {
                Bytes script;
                // Width, height and length take fields 0 to 2, so the script's bytes start at 3.
                for (std::size_t b = 3; b < object.fields.size(); ++b) {
                    script.push_back(static_cast<uint8_t>(object.fields[b].value));
                }
                // The regions share one output vector, which is why the result no longer tells
                // which region an instruction came from.
                EXPECT_TRUE(decodeScript(script, all));
            }
        }
    }
    return all;
}

// Tells whether an instruction with this opcode occurs. A negative firstOperand accepts whatever
// operands it has, so -1 asks for the opcode alone and a negative operand cannot be searched for.
bool has(const std::vector<Instruction>& instructions, int opcode, int firstOperand) {
    return std::any_of(instructions.begin(), instructions.end(), [&](const Instruction& i) {
        return i.opcode == opcode && (firstOperand < 0 || i.operands[0] == firstOperand);
    });
}

// Where the regions whose scripts show actor `id` start, in pixels.
std::vector<int> regionsShowing(const DemoLevel& level, int id) {
    std::vector<int> xs;
    for (const LayerStream& layer : level.layers) {
        for (const ObjectGroup& group : layer.objects.value_or(std::vector<ObjectGroup>{})) {
            // Groups of other types are replaced by an empty list, so the body runs for regions
            // alone.
            for (const LayerObject& object : group.type == 20 ? group.objects : std::vector<LayerObject>{}) {
                Bytes script;
                for (std::size_t b = 3; b < object.fields.size(); ++b) {
                    script.push_back(static_cast<uint8_t>(object.fields[b].value));
                }
                // Each region is decoded into a vector of its own, unlike in regionInstructions,
                // because the answer depends on which region shows the actor.
                std::vector<Instruction> instructions;
                // A script that does not parse is passed over here; regionInstructions, which the
                // test calls first on the same level, reports it.
                if (decodeScript(script, instructions) && has(instructions, op::CameraOnActor, id)) {
                    xs.push_back(object.x);
                }
            }
        }
    }
    return xs;
}

// With the fights on, every kind meets the player in the campaign; the bosses stand in their
// levels with no respawns, behind a trigger that locks the camera on the fight, and their death
// scripts release it without killing the fallen boss again (that would run the script once more).
// The arena's crowd keeps coming back. With the fights off, the campaign keeps only idle kind 0.
TEST(DemoLevels, TheFightsMeetEveryKindAndEndEachBossByItsScript) {
    std::vector<DemoLevel> levels = demoLevels(true).value();
    std::vector<PlacedEnemy> enemies = enemiesOf(levels);
    std::set<int> kindsInCampaign;
    std::map<int, std::set<int>> bossLevels;
    // Pairs of level and id, since an id has to be unique within its level but may return in
    // another.
    std::set<std::pair<int, int>> ids;
    for (const PlacedEnemy& enemy : enemies) {
        SCOPED_TRACE("level " + std::to_string(enemy.level) + " enemy " + std::to_string(enemy.id));
        // insert reports false in second when the pair is already there.
        EXPECT_TRUE(ids.insert({enemy.level, enemy.id}).second) << "ids are unique in a level";
        // Levels below 10 are the campaign; the other branch is the arena, whose enemies must
        // respawn after a delay.
        if (enemy.level < 10) {
            kindsInCampaign.insert(enemy.kind);
        } else {
            EXPECT_GE(enemy.respawns, 1);
            EXPECT_GT(enemy.respawnDelay, 0);
        }
        // Kinds 6, 8 and 10 are the bosses, and the checks after this point are for them.
        if (enemy.kind != 6 && enemy.kind != 8 && enemy.kind != 10) {
            continue;
        }
        bossLevels[enemy.kind].insert(enemy.level);
        EXPECT_EQ(enemy.respawns, 0);
        std::vector<Instruction> death;
        ASSERT_TRUE(decodeScript(enemy.deathScript, death));
        EXPECT_TRUE(has(death, op::ReleaseArena, -1));
        EXPECT_TRUE(has(death, op::ToggleDoor, -1)) << "its fall opens the gate before the way out";
        EXPECT_FALSE(has(death, op::Kill, enemy.id));
        std::vector<Instruction> regions = regionInstructions(levels[static_cast<std::size_t>(enemy.level)]);
        EXPECT_TRUE(has(regions, op::CameraOnActor, enemy.id)) << "a trigger shows the boss";
        // Entering the trigger makes the player's checkpoint: a retry must not put it at the boss.
        for (int x : regionsShowing(levels[static_cast<std::size_t>(enemy.level)], enemy.id)) {
            // The difference is signed, so a boss standing to the left of its trigger fails as
            // well.
            EXPECT_GE(enemy.x - x, 8 * tileSize) << "the boss waits well beyond its trigger";
        }
        // has compares the first operand alone, so the fifth one is tested here directly.
        EXPECT_TRUE(std::any_of(regions.begin(), regions.end(), [](const Instruction& i) {
            return i.opcode == op::LockArena && i.operands[4] == 1;
        })) << "a trigger locks the camera on the boss";
    }
    // Kind 2 has no sprite set of its own: it would be an enemy no one sees.
    for (int kind = 0; kind <= 10; ++kind) {
        EXPECT_EQ(kindsInCampaign.count(kind), kind == 2 ? 0u : 1u) << "kind " << kind;
    }
    // A boss kind that was not met gets an empty set from operator[], and the comparison then
    // fails without an exception.
    EXPECT_EQ(bossLevels[6], (std::set<int>{1, 2, 7}));
    for (const PlacedEnemy& enemy : enemies) {
        if (enemy.level == 0) {
            EXPECT_EQ(enemy.kind, 0) << "the first level is a gentle start: light cleavers only";
        }
    }
    EXPECT_EQ(bossLevels[8], (std::set<int>{6, 8}));
    EXPECT_EQ(bossLevels[10], (std::set<int>{9}));
    std::set<int> arenaKinds;
    for (const PlacedEnemy& enemy : enemies) {
        if (enemy.level == 10) {
            arenaKinds.insert(enemy.kind);
        }
    }
    EXPECT_EQ(arenaKinds, (std::set<int>{0, 1, 3}));

    // No filter on the level: without the fights, enemies of the arena would have to be of kind 0
    // as well.
    for (const PlacedEnemy& enemy : enemiesOf(demoLevels(false).value())) {
        EXPECT_EQ(enemy.kind, 0) << "level " << enemy.level;
    }
}

TEST(DemoLevels, ScriptBuilderWritesBigEndianWordsAndRefusesWhatDoesNotFit) {
    Bytes script = ScriptBuilder().say(speaker::Narrator, 300).flash(2, 0xFF8040).win().bytes().value();
    // Opcodes and operands are 16-bit words, high byte first. Say is 2, then -1 as FF FF for the
    // narrator, then 300 as 1 * 256 + 0x2C. Flash is 34, its 2, and the colour 0xFF8040 split into
    // the words 0x00FF and 0x8040. The win ends the script as 21 with operand 1.
    EXPECT_EQ(script, (Bytes{0, 2, 0xFF, 0xFF, 1, 0x2C, 0, 34, 0, 2, 0, 0xFF, 0x80, 0x40, 0, 21, 0, 1}));
    std::vector<Instruction> instructions;
    ASSERT_TRUE(decodeScript(script, instructions));
    ASSERT_EQ(instructions.size(), 3u);
    EXPECT_EQ(instructions[0].operands[0], -1);
    // Operands are read back as signed words, so the colour's lower half 0x8040 comes out as
    // -32704; code that needs the colour has to undo the sign.
    EXPECT_EQ(instructions[1].operands[2], static_cast<int16_t>(0x8040));
    // An instruction that does not fit fails the script where its bytes are taken, naming the
    // first such instruction, and the instructions after it are still put without effect.
    Result<Bytes> tooLong = ScriptBuilder().wait(70000).wait(-40000).win().bytes();
    ASSERT_FALSE(tooLong);
    // Both waits are out of range, and the message names 70000 because it came first.
    EXPECT_EQ(tooLong.errorText(), "script operand 70000 does not fit 16 bits");
    // A cut instruction, an unknown opcode and a lone byte are refused.
    for (const Bytes& bad : {Bytes{0, 2, 0, 1}, Bytes{0, 4}, Bytes{0, 1, 0}}) {
        // The first list is a say with one of its two operands, and the last has three bytes,
        // which cannot be whole words.
        std::vector<Instruction> out;
        EXPECT_FALSE(decodeScript(bad, out));
    }
}

} // namespace
} // namespace datakit::demo
