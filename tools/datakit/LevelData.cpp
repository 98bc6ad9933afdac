/*
 * Packs a level's layers into bit streams and the list of levels into a byte directory. A layer
 * stream is a header and three optional sections (kinds, tiles, objects), each behind a presence
 * bit. For tiles, a code table is built first, the cells are turned into its codes, and these are
 * packed against the previous cell and a prediction table. For objects, the builders at the end
 * make lists of values with bit widths, which the object section writes after the sorted
 * positions. Widths and counts have to go out before the data they describe, and the first value
 * that does not fit ends the encoding.
 */
#include "tools/datakit/LevelData.h"

#include "game/format/LayerStream.h"
#include "game/format/Level.h"
#include "tools/datakit/Errors.h"

#include <algorithm>
#include <map>
#include <string>

namespace datakit {
namespace {

namespace layer = format::layer;

constexpr int paddingBits = layer::paddingBits;
constexpr int runBits = layer::runBits;
// The longest run the length field can hold: 255 with 8 bits.
constexpr int maxRun = (1 << runBits) - 1;

// The op in front of a cell. Code is followed by a run length exactly when its code equals the
// previous one; writeCells keeps to this by using Code without a length for the first cell only.
enum Op : uint32_t {
    Repeat = layer::repeatCell,
    Code = layer::codeCell,
    Predicted = layer::predictedCell,
    NewPrediction = layer::newPredictionCell
};

// Writes a value only if it fits its field: 63 passes for 6 bits, while 64 and -1 are refused. A
// 32-bit field skips the check, so a negative number goes out as its two's complement pattern.
Result<void> fieldBits(BitWriter& out, int64_t value, int bits, const char* what) {
    if (bits != 32 && (value < 0 || value >= (int64_t{1} << bits))) {
        return j2me::sys::makeError(std::string("layer stream ") + what + " does not fit " +
                                    std::to_string(bits) + " bits: " + std::to_string(value));
    }
    out.bits(static_cast<uint32_t>(value), bits);
    return {};
}

// Adds the zero bits that close a section, or an object group, when the header's padding switch is
// on. The switch holds for the whole stream, so each caller passes the same value on.
void padding(BitWriter& out, bool padded) {
    if (padded) {
        out.bits(0, paddingBits);
    }
}

Result<void> writeKinds(BitWriter& out, const KindsSection& kinds, bool padded) {
    TRY_VOID(fieldBits(out, kinds.ignored, layer::kindsValueBits, "kinds value"));
    // One bit per kind with no count in front, so the number of flags is part of the format.
    for (bool present : kinds.kinds) {
        out.bit(present);
    }
    padding(out, padded);
    return {};
}

// The code table: codes 0 .. B stand for themselves (0 empty, 1 .. B a tile drawn plainly), code
// B + 1 is unused (it reads as empty), and codes from B + 2 on stand for transformed tiles.
struct CodeTable {
    int baseCount = 0;
    std::vector<uint16_t> transformed; // the tile value of codes B + 2, B + 3, ...
    int count = 0;                     // the highest code, K

    // Expects a value that buildCodeTable has seen; an unknown transformed value would get a code
    // past the end of the table. With B = 10 and transformed tiles 0x1003 and 0x2003, the value
    // 0x2003 is at index 1 and gets code 10 + 2 + 1 = 13.
    int codeOf(uint16_t value) const {
        if ((value >> layer::transformShift) == 0) {
            return value;
        }
        auto at = std::find(transformed.begin(), transformed.end(), value);
        return baseCount + 2 + static_cast<int>(at - transformed.begin());
    }
};

// Collects the distinct transformed tiles in order of first appearance, which fixes their codes,
// so the same cells give the same table.
Result<CodeTable> buildCodeTable(const TileLayer& layer) {
    CodeTable table;
    table.baseCount = layer.baseCount;
    for (uint16_t value : layer.tiles) {
        int tile = value & ((1 << layer::transformShift) - 1);
        TRY_VOID(require(tile <= layer.baseCount, "tile number beyond the tileset"));
        // With tile 0 the stored number would read back as another tile: for B = 10, transform 2
        // gives v = 20, which the reader turns into transform 1, tile 10.
        TRY_VOID(require(tile != 0 || value == 0, "a transformed empty tile cannot be written"));
        if ((value >> layer::transformShift) != 0 &&
            std::find(table.transformed.begin(), table.transformed.end(), value) == table.transformed.end()) {
            table.transformed.push_back(value);
        }
    }
    // Without transformed tiles the highest code is B itself; otherwise the unused code B + 1
    // counts too, so B = 10 with two transformed tiles gives 13.
    table.count = table.transformed.empty()
                      ? layer.baseCount
                      : layer.baseCount + 1 + static_cast<int>(table.transformed.size());
    TRY_VOID(require(table.count < 1 << layer::codeCountBits, "layer with too many tile codes"));
    return table;
}

// Each transformed tile is stored as v = transform × B + tile, which the reader turns back into
// ((v - 1) / B) << 12 | ((v - 1) % B + 1).
Result<void> writeCodeTable(BitWriter& out, const CodeTable& table) {
    // The widest entry sets the width of all. For B = 10, 0x1003 is stored as 13 and 0x2003 as 23,
    // so both take 5 bits; 23 reads back as 22 / 10 = 2 and 22 % 10 + 1 = 3. An empty table has
    // width 0 and no entries.
    uint32_t widest = 0;
    for (uint16_t value : table.transformed) {
        widest = std::max<uint32_t>(widest, (value >> layer::transformShift) * table.baseCount +
                                                (value & ((1 << layer::transformShift) - 1)));
    }
    int width = bitsFor(widest);
    // Only the width is written here; the number of entries follows from the base count and code
    // count that writeTiles has already put out.
    TRY_VOID(fieldBits(out, width, layer::codeWidthBits, "code width"));
    for (uint16_t value : table.transformed) {
        out.bits((value >> layer::transformShift) * table.baseCount +
                     (value & ((1 << layer::transformShift) - 1)),
                 width);
    }
    return {};
}

// Gives the code that fills the prediction table at the start. The map runs in ascending order and
// only a higher count replaces the best, so a tie goes to the smallest code; no codes at all give
// 0.
int mostFrequent(const std::vector<int>& codes) {
    std::map<int, int> frequency;
    for (int code : codes) {
        ++frequency[code];
    }
    int best = 0;
    int bestCount = -1;
    for (const auto& [code, count] : frequency) {
        if (count > bestCount) {
            best = code;
            bestCount = count;
        }
    }
    return best;
}

// Packs the cells: a repeat of the previous code costs 2 bits, so does the code the prediction
// table holds for the previous code; a run of repeats within the row costs 2 + L + 8 bits and is
// used where it is cheaper than its repeats; any other code is written in full (2 + L bits), and
// then also becomes the prediction for the previous code. No cell ever costs more than writing
// its code in full.
Result<void> writeCells(BitWriter& out, const TileLayer& layer, const std::vector<int>& codes, int codeBits,
                        TilePackingStats& stats) {
    std::size_t before = out.bitCount();
    int initial = mostFrequent(codes);
    out.bits(static_cast<uint32_t>(initial), codeBits);
    // Indexed by the previous code, so it needs a slot up to the highest code in use. An empty
    // layer still gets one slot, since there is no maximum to take.
    std::vector<int> prediction(
        static_cast<std::size_t>(codes.empty() ? 1 : *std::max_element(codes.begin(), codes.end()) + 1),
        initial);
    // No code equals -1, so the first cell can be neither a repeat nor a prediction and is written
    // as a plain Code.
    int previous = -1;
    for (int row = 0; row < layer.rows; ++row) {
        int column = 0;
        while (column < layer.columns) {
            std::size_t cell = static_cast<std::size_t>(row) * layer.columns + column;
            int code = codes[cell];
            // A cell listed in shortRuns is written as a run of length 0 or 1 although a repeat
            // would be cheaper, and either length moves on by one cell. This has to be tested
            // before the repeat branch, which would otherwise take the cell.
            if (auto shortRun = layer.shortRuns.find(cell); shortRun != layer.shortRuns.end()) {
                TRY_VOID(require(code == previous && (shortRun->second == 0 || shortRun->second == 1),
                                 "a short run must repeat the previous cell with length 0 or 1"));
                out.bits(Code, layer::cellOpBits);
                out.bits(static_cast<uint32_t>(code), codeBits);
                out.bits(static_cast<uint32_t>(shortRun->second), runBits);
                ++stats.runs;
                ++column;
                continue;
            }
            if (code == previous) {
                int length = 1;
                // The run ends with the row, at the longest length, at another code, or before a
                // cell that has a short run of its own to write.
                while (column + length < layer.columns && length < maxRun &&
                       !layer.shortRuns.count(cell + length) && codes[cell + length] == code) {
                    ++length;
                }
                // With 6-bit codes and 8-bit lengths a run costs 16 bits, so eight repeats stay
                // repeats and nine become a run. When the run loses, a single Repeat is written
                // and the next cell is weighed anew.
                if (2 * length > 2 + codeBits + runBits) {
                    out.bits(Code, layer::cellOpBits);
                    out.bits(static_cast<uint32_t>(code), codeBits);
                    out.bits(static_cast<uint32_t>(length), runBits);
                    ++stats.runs;
                    // The previous code needs no update, as every cell of the run equals it.
                    column += length;
                    continue;
                }
                out.bits(Repeat, layer::cellOpBits);
                ++stats.repeats;
            } else if (previous >= 0 && prediction[previous] == code) {
                out.bits(Predicted, layer::cellOpBits);
                ++stats.predicted;
            } else if (previous >= 0) {
                out.bits(NewPrediction, layer::cellOpBits);
                out.bits(static_cast<uint32_t>(code), codeBits);
                // A reader has to make this same update at the same cell, or later Predicted ops
                // would give other codes. For a row 4, 7, 4, 7 the table starts filled with 4: the
                // first 4 is a Code, the first 7 a new prediction after 4, and the last two cells
                // are Predicted.
                prediction[previous] = code;
                ++stats.newPredictions;
            } else {
                out.bits(Code, layer::cellOpBits);
                out.bits(static_cast<uint32_t>(code), codeBits);
                ++stats.plainCodes;
            }
            // Carried across the end of a row, so a row's first cell can repeat or be predicted
            // from the last cell of the row above.
            previous = code;
            ++column;
        }
    }
    // The initial prediction is left out of the size, so it can be set against plainBits, every
    // cell as an op and a full code. The row 4, 7, 4, 7 with 3-bit codes takes 5 + 5 + 2 + 2 = 14
    // bits against 20. These two totals are replaced on each call, while the op counters are added
    // to.
    stats.tileBits = out.bitCount() - before - codeBits;
    stats.plainBits = codes.size() * static_cast<std::size_t>(2 + codeBits);
    return {};
}

Result<void> writeTiles(BitWriter& out, const TileLayer& layer, bool padded, TilePackingStats& stats) {
    // writeCells indexes the codes by row and column, so a shorter list would be read past its
    // end.
    TRY_VOID(require(layer.tiles.size() == static_cast<std::size_t>(layer.columns) * layer.rows,
                     "tile layer size does not match its tiles"));
    // The reader divides by the base count to undo the code table, so it cannot be 0.
    TRY_VOID(require(layer.baseCount >= 1, "tile layer without tiles in its tileset"));
    TRY_VOID(fieldBits(out, layer.imageSlot, layer::imageSlotBits, "image slot"));
    TRY_VOID(fieldBits(out, layer.baseCount, layer::baseCountBits, "base count"));
    TRY_VOID(require(layer.tilesetImage >= -65536 && layer.tilesetImage <= 65535,
                     "tileset image does not fit 17 bits"));
    // Masks a signed number to its low 17 bits, so -1 is written as 0x1FFFF.
    out.bits(static_cast<uint32_t>(layer.tilesetImage) & ((1u << layer::tilesetImageBits) - 1),
             layer::tilesetImageBits);
    TRY_VOID(fieldBits(out, layer.tileWidth, layer::tileSizeBits, "tile width"));
    TRY_VOID(fieldBits(out, layer.tileHeight, layer::tileSizeBits, "tile height"));
    out.bit(layer.ignored.has_value());
    if (layer.ignored) {
        TRY_VOID(fieldBits(out, *layer.ignored, layer::ignoredValueBits, "ignored value"));
    }
    // Built before anything about it is written, because the code count goes out ahead of the
    // table.
    TRY(CodeTable table, buildCodeTable(layer));
    TRY_VOID(fieldBits(out, table.count, layer::codeCountBits, "code count"));
    TRY_VOID(writeCodeTable(out, table));
    padding(out, padded);
    TRY_VOID(fieldBits(out, layer.columns, layer::cellCountBits, "columns"));
    TRY_VOID(fieldBits(out, layer.rows, layer::cellCountBits, "rows"));
    std::vector<int> codes;
    codes.reserve(layer.tiles.size());
    for (uint16_t value : layer.tiles) {
        codes.push_back(table.codeOf(value));
    }
    // The cell code width is not stored; it follows from the code count, so a highest code of 13
    // means 4 bits.
    return writeCells(out, layer, codes, bitsFor(static_cast<uint32_t>(table.count)), stats);
}

// Numbers the cells row by row from the origin. With origin (2, 1) and stride 5, an object at (4,
// 3) is at 2 * 5 + 2 = 12. The 64-bit product keeps far-off rows from overflowing before the range
// check on the steps.
int64_t positionOf(const LayerObject& object, int originX, int originY, int stride) {
    return static_cast<int64_t>(object.y - originY) * stride + (object.x - originX);
}

// Takes two passes: the first finds the origin, the stride and the widest step over all groups,
// since these are written once ahead of the groups; the second writes each group.
Result<void> writeObjects(BitWriter& out, const std::vector<ObjectGroup>& groups, bool padded) {
    // Starting from 1023 caps the origin there; objects further out simply get larger offsets.
    int originX = 1023;
    int originY = 1023;
    int right = 0;
    bool any = false;
    for (const ObjectGroup& group : groups) {
        for (const LayerObject& object : group.objects) {
            TRY_VOID(require(object.x >= 0 && object.y >= 0, "object at a negative position"));
            originX = std::min(originX, object.x);
            originY = std::min(originY, object.y);
            right = std::max(right, object.x);
            any = true;
        }
    }
    if (!any) {
        originX = originY = 0;
    }
    // One more than the largest x offset, so two different cells never share a position. Without
    // objects it is 1.
    int stride = right - originX + 1;
    TRY_VOID(require(stride <= 0xFFFF, "objects spread too wide for the position stride"));
    // Order each group by position and find the widest step between neighbours.
    std::vector<std::vector<const LayerObject*>> ordered;
    int64_t widestStep = 0;
    for (const ObjectGroup& group : groups) {
        std::vector<const LayerObject*> list;
        for (const LayerObject& object : group.objects) {
            list.push_back(&object);
        }
        // Sorting keeps every step at 0 or above, as the unsigned deltas need. Being stable, it
        // leaves objects on the same cell in their given order, with a step of 0.
        std::stable_sort(list.begin(), list.end(), [&](const LayerObject* a, const LayerObject* b) {
            return positionOf(*a, originX, originY, stride) < positionOf(*b, originX, originY, stride);
        });
        // Counting from 0 makes the first step the distance from the origin. Positions 12, 3, 12
        // sort to 3, 12, 12 with steps 3, 9, 0, so this group needs 4 bits.
        int64_t last = 0;
        for (const LayerObject* object : list) {
            int64_t position = positionOf(*object, originX, originY, stride);
            widestStep = std::max(widestStep, position - last);
            last = position;
        }
        // The list holds pointers into `groups`, which stays unchanged until the second pass has
        // used them.
        ordered.push_back(std::move(list));
    }
    TRY_VOID(require(widestStep < (int64_t{1} << 31), "objects too far apart for the position deltas"));
    int deltaBits = bitsFor(static_cast<uint32_t>(widestStep));
    TRY_VOID(fieldBits(out, stride, layer::strideBits, "position stride"));
    TRY_VOID(fieldBits(out, originX, layer::originBits, "origin x"));
    TRY_VOID(fieldBits(out, originY, layer::originBits, "origin y"));
    TRY_VOID(fieldBits(out, static_cast<int64_t>(groups.size()), layer::groupCountBits, "group count"));
    TRY_VOID(fieldBits(out, deltaBits, layer::deltaWidthBits, "delta width"));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        TRY_VOID(fieldBits(out, groups[g].type, layer::objectTypeBits, "object type"));
        TRY_VOID(
            fieldBits(out, static_cast<int64_t>(ordered[g].size()), layer::objectCountBits, "object count"));
        // Starts again for each group, just as the width was measured; any other start could give
        // a step wider than deltaBits.
        int64_t last = 0;
        for (const LayerObject* object : ordered[g]) {
            int64_t position = positionOf(*object, originX, originY, stride);
            out.bits(static_cast<uint32_t>(position - last), deltaBits);
            last = position;
        }
        // Fields follow only after all positions of the group and in the same sorted order, so the
        // nth set belongs to the nth position. Their widths are not stored and have to follow from
        // the object type.
        for (const LayerObject* object : ordered[g]) {
            for (const BitField& field : object->fields) {
                TRY_VOID(fieldBits(out, field.value, field.bits, "object field"));
            }
        }
        padding(out, padded);
    }
    return {};
}

} // namespace

// Writes the level count, then per level its layer count, the index of its collision layer and the
// layer ids in 32 bits each. One level with two layers takes 1 + 2 + 8 = 11 bytes.
Result<Bytes> encodeLevelDirectory(const std::vector<LevelEntry>& levels) {
    TRY_VOID(require(levels.size() <= 255, "level directory with too many levels"));
    ByteWriter out;
    out.u8(static_cast<uint32_t>(levels.size()));
    for (const LevelEntry& level : levels) {
        // The collision layer is an index into this level's own list, so a level without layers is
        // refused as well.
        TRY_VOID(require(level.layerIds.size() <= 255 && level.collisionLayer >= 0 &&
                             level.collisionLayer < static_cast<int>(level.layerIds.size()),
                         "level directory entry with a bad layer count or collision layer"));
        out.u8(static_cast<uint32_t>(level.layerIds.size()));
        out.u8(static_cast<uint32_t>(level.collisionLayer));
        for (int32_t id : level.layerIds) {
            out.u32(static_cast<uint32_t>(id));
        }
    }
    return out.take();
}

// Appends the low `count` bits, highest first, and starts a zeroed byte whenever the last one is
// full. In an empty writer, the value 5 in 3 bits gives 0xA0. Higher bits of the value are dropped
// without notice, so callers check the range first; a count of 0 writes nothing.
void BitWriter::bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if (totalBits % 8 == 0) {
            bytes.push_back(0);
        }
        bytes.back() |= static_cast<uint8_t>(((value >> i) & 1) << (7 - totalBits % 8));
        ++totalBits;
    }
}

// The fewest bits that hold the value: 0 for 0, 1 for 1, 8 for 255, 9 for 256. The limit is tested
// first because shifting a 32-bit value by 32 is undefined.
int bitsFor(uint32_t value) {
    int bits = 0;
    while (bits < 32 && (value >> bits) != 0) {
        ++bits;
    }
    return bits;
}

Result<Bytes> encodeLayerStream(const LayerStream& stream, TilePackingStats& stats) {
    // The caller's header has to stay below the flag, which is set from `padded` alone.
    TRY_VOID(require(stream.headerBits < layer::paddedFlag, "layer header bit 7 is the padding switch"));
    BitWriter out;
    out.bits(static_cast<uint32_t>(stream.headerBits | (stream.padded ? layer::paddedFlag : 0)),
             layer::headerBits);
    out.bit(stream.kinds.has_value());
    if (stream.kinds) {
        TRY_VOID(writeKinds(out, *stream.kinds, stream.padded));
    }
    out.bit(stream.tiles.has_value());
    if (stream.tiles) {
        TRY_VOID(writeTiles(out, *stream.tiles, stream.padded, stats));
    }
    out.bit(stream.objects.has_value());
    if (stream.objects) {
        TRY_VOID(writeObjects(out, *stream.objects, stream.padded));
    }
    return out.finish();
}

Result<Bytes> encodeLayerStream(const LayerStream& stream) {
    TilePackingStats stats;
    return encodeLayerStream(stream, stats);
}

namespace objects {

namespace {
namespace field = format::objectField;

// A negative value turns into a huge unsigned one, so fieldBits refuses it later for any field
// narrower than 32 bits.
BitField unsignedField(int value, int bits) {
    return {static_cast<uint32_t>(value), bits};
}

BitField flag(bool value) {
    return {value ? 1u : 0u, field::flagBits};
}

// A script too long for its length field fails where the stream is written, as any field that
// does not fit.
void appendScript(std::vector<BitField>& fields, const Bytes& script) {
    // The length counts bytes and comes first, so a reader knows where the script ends.
    fields.push_back({static_cast<uint32_t>(script.size()), field::scriptLengthBits});
    for (uint8_t byte : script) {
        fields.push_back({byte, field::scriptByteBits});
    }
}
} // namespace

// In this and the following builders the order of the list is the order in the stream, and a
// type's fields have to keep it.
std::vector<BitField> ambient(int kind) {
    return {unsignedField(kind, field::ambient::kindBits)};
}

std::vector<BitField> enemy(int id, int kind, int respawns, int respawnDelay, bool mirrored, bool active,
                            const Bytes& deathScript) {
    std::vector<BitField> fields = {unsignedField(id, field::enemy::idBits),
                                    unsignedField(kind, field::enemy::kindBits),
                                    unsignedField(respawns, field::enemy::respawnsBits),
                                    unsignedField(respawnDelay, field::enemy::respawnDelayBits),
                                    flag(mirrored),
                                    flag(active)};
    // The script is the only part of varying length and goes after the fixed fields.
    appendScript(fields, deathScript);
    return fields;
}

std::vector<BitField> decoration(int type, int animation, int depth) {
    // The animation's width depends on the decoration type; a type without an entry in the table
    // gets 6 bits.
    const format::Decoration* set = format::decorationOf(type);
    int animationBits = set ? set->animationBits : 6;
    return {unsignedField(animation, animationBits), unsignedField(depth, field::depthBits)};
}

std::vector<BitField> cameraLimit(int kind, int lengthCells) {
    return {unsignedField(kind, field::cameraLimit::kindBits),
            unsignedField(lengthCells, field::cameraLimit::lengthBits)};
}

std::vector<BitField> lantern(int look, int id) {
    return {unsignedField(look, field::lantern::lookBits), unsignedField(id, field::lantern::idBits)};
}

std::vector<BitField> hazard(int widthCells, int heightCells) {
    return {unsignedField(widthCells, field::hazard::widthBits),
            unsignedField(heightCells, field::hazard::heightBits)};
}

std::vector<BitField> door(int id, int kind, bool open, bool mirrored) {
    return {unsignedField(id, field::door::idBits), unsignedField(kind, field::door::kindBits), flag(open),
            flag(mirrored)};
}

std::vector<BitField> switchActor(int kind, bool first, bool second, std::array<int, 4> doorIds) {
    // Ties the parameter's size to the format: all four ids are always written, with no count.
    static_assert(std::tuple_size_v<decltype(doorIds)> == field::switchActor::doorCount);
    std::vector<BitField> fields = {unsignedField(kind, field::switchActor::kindBits), flag(first),
                                    flag(second)};
    for (int id : doorIds) {
        fields.push_back(unsignedField(id, field::switchActor::doorIdBits));
    }
    return fields;
}

std::vector<BitField> cellMark(bool high) {
    return {flag(high)};
}

std::vector<BitField> flagLine(int flagBit, int up, int down, int left, int right) {
    return {unsignedField(flagBit, field::flagLine::flagBits), unsignedField(up, field::flagLine::reachBits),
            unsignedField(down, field::flagLine::reachBits), unsignedField(left, field::flagLine::reachBits),
            unsignedField(right, field::flagLine::reachBits)};
}

std::vector<BitField> zone(int widthCells, int heightCells, bool flagged) {
    // Height goes before width here, unlike in hazard, scriptRegion and pickupZone.
    return {unsignedField(heightCells, field::zone::heightBits),
            unsignedField(widthCells, field::zone::widthBits), flag(flagged)};
}

std::vector<BitField> playerStart(bool mirrored) {
    return {flag(mirrored)};
}

std::vector<BitField> scriptRegion(int widthCells, int heightCells, const Bytes& script) {
    std::vector<BitField> fields = {unsignedField(widthCells, field::scriptRegion::widthBits),
                                    unsignedField(heightCells, field::scriptRegion::heightBits)};
    appendScript(fields, script);
    return fields;
}

std::vector<BitField> trap(int kind, bool armed) {
    return {unsignedField(kind, field::trap::kindBits), flag(armed)};
}

std::vector<BitField> breakable(int value, int kind, int health, int damage, bool mirrored, bool active) {
    return {unsignedField(value, field::breakable::valueBits),
            unsignedField(kind, field::breakable::kindBits),
            unsignedField(health, field::breakable::healthBits),
            unsignedField(damage, field::breakable::damageBits),
            flag(mirrored),
            flag(active)};
}

std::vector<BitField> pickupZone(int widthCells, int heightCells, std::array<int, 4> values) {
    static_assert(std::tuple_size_v<decltype(values)> == field::pickupZone::valueCount);
    std::vector<BitField> fields = {unsignedField(widthCells, field::pickupZone::widthBits),
                                    unsignedField(heightCells, field::pickupZone::heightBits)};
    for (int value : values) {
        fields.push_back(unsignedField(value, field::pickupZone::valueBits));
    }
    return fields;
}

} // namespace objects

} // namespace datakit
