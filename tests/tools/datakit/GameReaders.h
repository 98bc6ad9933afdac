#pragma once
// Readers of the game's own formats, written as the game reads them, so that the data kit's
// writers can be checked before the game's classes exist. Each keeps the steps, the widths and
// the signedness of the game's reading code; failures the game would raise as Java exceptions
// come back as a failed result naming the exception.

#include "runtime/sys/Result.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/GameRecords.h"
#include "tools/datakit/LevelData.h"
#include "tools/datakit/ResourcePack.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace datakit::test {

// The big-endian reads of a DataInputStream over bytes; reading past the end sets `failed`.
class DataReader {
public:
    explicit DataReader(std::span<const uint8_t> bytes) : data(bytes) {}
    int readUnsignedByte();
    int readByte();
    int readShort();
    int readUnsignedShort();
    int32_t readInt();
    // InputStream.read(): the next byte, or -1 at the end (not a failure).
    int read();
    bool failed = false;
    std::size_t position = 0;

private:
    std::span<const uint8_t> data;
};

struct Pack {
    std::vector<int32_t> entrySizes;
    std::vector<int8_t> entryTypes;
    std::vector<uint8_t> packData;

    int32_t offsetOf(int index) const; // the sum of the sizes before it
    std::vector<uint8_t> entry(int index) const;
};

// The pack parser; fails with "NegativeArraySizeException" or "EOFException".
j2me::sys::Result<void> readPack(std::span<const uint8_t> bytes, Pack& pack);

struct FrameTableRead {
    int imageId = 0;
    std::vector<std::array<int16_t, 10>> frames;
};

j2me::sys::Result<void> readFrameTable(std::span<const uint8_t> bytes, FrameTableRead& table);

// The animation bank, read into the writer's description (durations resolved through the table).
j2me::sys::Result<void> readAnimationBank(std::span<const uint8_t> bytes, AnimationBank& bank);

// The text table as the canvas base loads it, and one text as it decodes it (before any of its
// text substitutions).
struct TextTableRead {
    std::vector<char16_t> offsets; // count + 1 running totals
    std::vector<uint8_t> bytes;
    std::u16string text(int id) const;
    int count() const { return static_cast<int>(offsets.size()) - 1; }
};

j2me::sys::Result<void> readTextTable(std::span<const uint8_t> resource, TextTableRead& table);

std::vector<LevelEntry> readLevelDirectory(std::span<const uint8_t> bytes);
std::vector<uint32_t> readMenuTable(std::span<const uint8_t> bytes);
// The first 544 bytes, row after row.
BehaviourTable readBehaviourTable(std::span<const uint8_t> bytes);
// The progress record with the game's defaults for a missing or outdated record.
ProgressRecord readProgressRecord(std::span<const uint8_t> bytes);

// The glyph fields of the sprite image class as the font code names them, filled from a frame's
// ten values by the data kit's mapping: a_s, b = values 0, 1 (anchor), c, d = 2, 3 (source),
// i, j = 4, 5 (size), e, f = 6, 7, g, h = 8, 9.
struct Glyph {
    int16_t a_s, b, c, d, e, f, g, h, i, j;
};
Glyph glyphOf(const std::array<int16_t, 10>& values);
// The canvas base's bitmap-font set-up: turns the stored form into char codes in field e.
void unpackFont(std::vector<Glyph>& glyphs);

// The resource manager's palette search: the length of the PNG's PLTE chunk, with `offset` set
// to where its data starts; -1 when IEND comes first.
int findPalette(std::span<const uint8_t> png, int& offset);
// The resource manager's palette exchange: swaps palette.size() bytes between the PNG's palette
// data (and CRC) and `palette`; calling it twice restores both.
void swapPalette(std::vector<uint8_t>& png, std::vector<uint8_t>& palette);
// The canvas base's palette CRC: fills the last four bytes of a palette chunk (PLTE data and CRC).
void fillPaletteCrc(std::vector<uint8_t>& chunk);

// Every call the canvas base's level decoder and the game's callbacks make, in order.
struct LevelCall {
    enum Kind { Kinds, LayerImage, LayerSize, Tile, Group, Object } kind;
    std::vector<int64_t> values; // the call's arguments, then an object's fields in reading order
    bool operator==(const LevelCall&) const = default;
};

struct LevelRead {
    std::vector<LevelCall> calls;
    std::vector<int> ops; // the 2-bit operation of each cell decision, in stream order
    std::vector<int> runLengths;
    bool readPastEnd = false;
};

// Decodes a layer stream exactly as the canvas base does (its bit reader supplies one bits past
// the end) and reads each object's fields as the game's object callback does. False with the
// name of the Java exception the game would meet.
j2me::sys::Result<void> decodeLayerStream(std::span<const uint8_t> bytes, LevelRead& read);

} // namespace datakit::test
