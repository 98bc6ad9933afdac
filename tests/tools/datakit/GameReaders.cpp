/*
 * Decodes the binary formats into plain structures that tests can compare with what they encoded.
 * The byte formats go through DataReader, a big-endian cursor that returns zeros past the end and
 * raises a failed flag, so a decoder can read straight on and test the flag once. Malformed input
 * is reported as an error result named after a Java exception. Level layer streams are bit-packed
 * instead: LevelBits feeds the tile and object decoders, which log what they decode as a list of
 * calls. Further helpers rearrange font glyphs and edit the palette chunk of a PNG.
 */
#include "tests/tools/datakit/GameReaders.h"

#include "game/format/Screens.h"

namespace datakit::test {

// Past the end this returns 0 and sets failed, which nothing in these readers clears again.
// Callers may therefore finish a run of reads before checking, but must check before using the
// values as indexes.
int DataReader::readUnsignedByte() {
    if (position >= data.size()) {
        failed = true;
        return 0;
    }
    return data[position++];
}

// The cast gives the sign: byte 0xFF becomes -1 and 0x80 becomes -128.
int DataReader::readByte() {
    return static_cast<int8_t>(readUnsignedByte());
}

int DataReader::readShort() {
    return static_cast<int16_t>(readUnsignedShort());
}

int DataReader::readUnsignedShort() {
    // Read in a statement of its own because C++ does not fix the order in which the operands of |
    // are evaluated. Two reads in one expression could swap the bytes.
    int high = readUnsignedByte();
    return high << 8 | readUnsignedByte();
}

int32_t DataReader::readInt() {
    // The upper half is kept unsigned so that shifting a set top bit does not overflow a signed
    // int. The separate statement fixes the read order, as above.
    uint32_t high = static_cast<uint32_t>(readUnsignedShort());
    return static_cast<int32_t>(high << 16 | static_cast<uint32_t>(readUnsignedShort()));
}

// Unlike readUnsignedByte, this reports the end as -1 and leaves failed alone. LevelBits depends
// on that value.
int DataReader::read() {
    return position < data.size() ? data[position++] : -1;
}

// The pack stores sizes, not offsets, so the start of an entry is the sum of the sizes before it.
// An index equal to the entry count gives the end of the last entry.
int32_t Pack::offsetOf(int index) const {
    int32_t offset = 0;
    for (int k = 0; k < index; ++k) {
        offset += entrySizes[k];
    }
    return offset;
}

// Returns a copy. The index must be below the entry count, and the sizes up to and including it
// must stay within packData.
std::vector<uint8_t> Pack::entry(int index) const {
    auto start = packData.begin() + offsetOf(index);
    return std::vector<uint8_t>(start, start + entrySizes[index]);
}

// Layout: flags byte, two-byte count, all sizes, all types, four-byte data length, data. Sizes and
// types are whole columns, so both loops run over the same count.
j2me::sys::Result<void> readPack(std::span<const uint8_t> bytes, Pack& pack) {
    DataReader in(bytes);
    pack = {};
    int flags = in.readByte();
    int count = in.readUnsignedShort();
    for (int k = 0; k < count; ++k) {
        // Bit 0 of the flags selects four-byte sizes; otherwise they are two bytes and unsigned,
        // up to 65535.
        pack.entrySizes.push_back((flags & 1) ? in.readInt() : in.readUnsignedShort());
    }
    for (int k = 0; k < count; ++k) {
        pack.entryTypes.push_back(static_cast<int8_t>(in.readByte()));
    }
    int32_t length = in.readInt();
    if (length < 0) {
        return j2me::sys::makeError("NegativeArraySizeException");
    }
    for (int32_t k = 0; k < length; ++k) {
        pack.packData.push_back(static_cast<uint8_t>(in.readByte()));
    }
    // One check covers all the reads above, since a short file only produced zeros until here.
    if (in.failed) {
        return j2me::sys::makeError("EOFException");
    }
    return {};
}

// The mask describes ten columns in three groups. Bits 0 to 2 drop a whole group, whose values
// then read as zero, and the bits from 5 up choose one or two bytes for the columns that remain.
j2me::sys::Result<void> readFrameTable(std::span<const uint8_t> bytes, FrameTableRead& table) {
    static constexpr int groupOfValue[10] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    // Applies to one-byte columns only; two-byte columns are signed throughout. A byte 0xFF is
    // thus 255 in value 2 but -1 in value 0.
    static constexpr bool unsignedByte[10] = {false, false, true, true, true, true, false, false, true, true};
    DataReader in(bytes);
    table = {};
    table.imageId = in.readUnsignedShort();
    in.readByte();
    int blockLength = in.readShort();
    // The block length counts the mask and the frame count, two bytes each, so anything below 4
    // would leave a negative column size.
    if (blockLength < 4) {
        return j2me::sys::makeError("NegativeArraySizeException");
    }
    int mask = in.readShort();
    int frames = in.readShort() & 0xFFF;
    int widths[10] = {};
    // Advances only for values that are present, so width bits are packed without gaps. With group
    // 0 absent, value 2 takes bit 5; with it present, values 0 and 1 take bits 5 and 6 and value 2
    // takes bit 7.
    int bit = 5;
    for (int value = 0; value < 10; ++value) {
        if ((mask & (1 << groupOfValue[value])) == 0) {
            widths[value] = (mask & (1 << bit)) != 0 ? 1 : 2;
            ++bit;
        }
    }
    // The columns are copied out so that the second reader ends where the block ends. Widths that
    // ask for more than the block holds then fail instead of running into later bytes.
    std::vector<uint8_t> columns;
    for (int k = 0; k < blockLength - 4; ++k) {
        columns.push_back(static_cast<uint8_t>(in.readByte()));
    }
    if (in.failed) {
        return j2me::sys::makeError("EOFException");
    }
    table.frames.assign(static_cast<std::size_t>(frames), {});
    DataReader column(columns);
    // Data is stored by column: value 0 of all frames, then value 1 of all frames, and so on.
    // Swapping these loops would scramble any table with more than one frame.
    for (int value = 0; value < 10; ++value) {
        for (int frame = 0; frame < frames; ++frame) {
            int v = widths[value] == 0    ? 0
                    : widths[value] == 2  ? column.readShort()
                    : unsignedByte[value] ? column.readUnsignedByte()
                                          : column.readByte();
            table.frames[frame][value] = static_cast<int16_t>(v);
        }
    }
    if (column.failed) {
        return j2me::sys::makeError("EOFException");
    }
    return {};
}

namespace {

// Values 0 to 254 take one byte. 255 is an escape for an unsigned short, so the bytes FF 03 E8
// give 1000.
int ub(DataReader& in) {
    int v = in.readUnsignedByte();
    return v == 255 ? in.readUnsignedShort() : v;
}

// The signed form escapes with -128 instead, so 80 00 C8 gives 200 and -128 itself has to be
// written in the long form.
int sb(DataReader& in) {
    int v = in.readByte();
    return v == -128 ? in.readShort() : v;
}

// Moves the field's top bit to bit 31 and shifts back, which copies the sign down. For six bits,
// 63 becomes -1, 32 becomes -32 and 31 stays 31. Higher bits of the input are dropped.
int signedBits(int value, int bits) {
    int shift = 32 - bits;
    return static_cast<int>(static_cast<uint32_t>(value) << shift) >> shift;
}

std::vector<int> readList(DataReader& in, int count, int (*reader)(DataReader&)) {
    std::vector<int> values;
    for (int k = 0; k < count; ++k) {
        values.push_back(reader(in));
    }
    return values;
}

// Applied to the per-animation or per-frame counts, this gives the length of the flattened columns
// that follow them.
int sum(const std::vector<int>& values) {
    int total = 0;
    for (int v : values) {
        total += v;
    }
    return total;
}

} // namespace

// Works in two passes. The file keeps each field as one column over all animations or frames, so
// the first pass reads the columns in file order and the second deals them out to animations,
// steps, frames, parts and boxes. The order of the reads is the format itself; moving one shifts
// everything after it.
j2me::sys::Result<void> readAnimationBank(std::span<const uint8_t> bytes, AnimationBank& bank) {
    DataReader in(bytes);
    bank = {};
    in.readByte();
    int animations = in.readUnsignedShort();
    std::vector<int> stepsOf = readList(in, animations, ub);
    std::vector<int> loops = readList(in, animations, sb);
    int steps = sum(stepsOf);
    std::vector<int> descriptors = readList(in, steps, ub);
    std::vector<int> frameOf = readList(in, steps, ub);
    std::vector<int> dx = readList(in, steps, sb);
    std::vector<int> dy = readList(in, steps, sb);
    int frames = in.readUnsignedShort();
    std::vector<int> partsOf = readList(in, frames, ub);
    int parts = sum(partsOf);
    std::vector<int> transforms;
    int packed = 0;
    for (int k = 0; k < parts; ++k) {
        // Four two-bit transforms share one value, the first in the top bits: 0xE4 unpacks to 3,
        // 2, 1, 0. Here k counts parts over all frames, so a group of four may span two frames.
        if (k % 4 == 0) {
            packed = ub(in);
        }
        transforms.push_back((packed >> (6 - 2 * (k % 4))) & 3);
    }
    std::vector<int> images = readList(in, parts, ub);
    std::vector<int> px = readList(in, parts, sb);
    std::vector<int> py = readList(in, parts, sb);
    std::vector<int> boxesOf = readList(in, frames, ub);
    int boxes = sum(boxesOf);
    std::vector<int> bx = readList(in, boxes, sb);
    std::vector<int> by = readList(in, boxes, sb);
    std::vector<int> bw = readList(in, boxes, ub);
    std::vector<int> bh = readList(in, boxes, ub);
    std::vector<int> kinds = readList(in, boxes, ub);
    // The duration table follows everything that refers to it, so the step descriptors stay raw
    // until now.
    int durationCount = in.readUnsignedShort();
    std::vector<int> durations = readList(in, durationCount, ub);
    if (in.failed) {
        return j2me::sys::makeError("EOFException");
    }
    // Runs on across animations, because the step columns are not restarted for each one.
    int step = 0;
    for (int a = 0; a < animations; ++a) {
        Animation animation;
        animation.loops = signedBits(loops[a] & 63, 6);
        for (int k = 0; k < stepsOf[a]; ++k, ++step) {
            // The low six bits index the duration table, and two two-bit fields follow from bits 6
            // and 8. A descriptor of 706 splits into 2, 3 and 2, since 2 + 3 * 64 + 2 * 256 = 706.
            int index = descriptors[step] & 63;
            if (index >= durationCount) {
                return j2me::sys::makeError("ArrayIndexOutOfBoundsException");
            }
            animation.steps.push_back({durations[index], (descriptors[step] >> 6) & 3,
                                       (descriptors[step] >> 8) & 3, frameOf[step], signedBits(dx[step], 10),
                                       signedBits(dy[step], 10)});
        }
        bank.animations.push_back(animation);
    }
    // Like step above, part and box run on through all frames. They stay in line only because the
    // inner loops use the same counts that were summed to size the columns.
    int part = 0;
    int box = 0;
    for (int f = 0; f < frames; ++f) {
        BankFrame frame;
        for (int k = 0; k < partsOf[f]; ++k, ++part) {
            frame.parts.push_back(
                {images[part], signedBits(px[part], 10), signedBits(py[part], 10), transforms[part]});
        }
        for (int k = 0; k < boxesOf[f]; ++k, ++box) {
            // Box positions are signed eleven-bit values, -1024 to 1023. Sizes are unsigned
            // ten-bit values and the kind has six bits.
            frame.boxes.push_back({signedBits(bx[box], 11), signedBits(by[box], 11), bw[box] & 0x3FF,
                                   bh[box] & 0x3FF, kinds[box] & 63});
        }
        bank.frames.push_back(frame);
    }
    return {};
}

// The resource is a two-byte count followed by texts, each behind its own two-byte length. The
// texts are joined into one byte array, with an offset table beside it marking where they begin.
j2me::sys::Result<void> readTextTable(std::span<const uint8_t> resource, TextTableRead& table) {
    DataReader in(resource);
    table = {};
    int count = in.readShort();
    // The size is made signed before subtracting, so a resource too short for its count gives a
    // negative number rather than a huge unsigned one.
    if (count + 1 < 0 || static_cast<int64_t>(resource.size()) - (count + 1) * 2 < 0) {
        return j2me::sys::makeError("NegativeArraySizeException");
    }
    table.offsets.assign(static_cast<std::size_t>(count + 1), 0);
    // What is left after the count and one length per text is exactly the text bytes. For "ok" and
    // an empty text the resource has 8 bytes, and 8 - 3 * 2 = 2.
    table.bytes.assign(resource.size() - static_cast<std::size_t>(count + 1) * 2, 0);
    int total = 0;
    for (int k = 0; k < count; ++k) {
        table.offsets[k] = static_cast<char16_t>(total);
        int length = in.readShort();
        if (length > 0) {
            // Tested before copying, so a length that overstates its text cannot write beyond the
            // array.
            if (total + length > static_cast<int>(table.bytes.size())) {
                return j2me::sys::makeError("IndexOutOfBoundsException");
            }
            for (int b = 0; b < length; ++b) {
                table.bytes[total + b] = static_cast<uint8_t>(in.readByte());
            }
        }
        total += length;
    }
    // The extra entry closes the last text, which lets text() take offsets[id + 1] as the end for
    // any valid id.
    table.offsets[count] = static_cast<char16_t>(total);
    if (in.failed) {
        return j2me::sys::makeError("EOFException");
    }
    return {};
}

// Decodes UTF-8 of up to three bytes: C3 A9 gives 0xE9 and E2 82 AC gives 0x20AC. Continuation
// bytes are masked but not checked, so a text has to end on a complete character.
std::u16string TextTableRead::text(int id) const {
    std::u16string out;
    int end = offsets[id + 1];
    for (int i = offsets[id]; i < end;) {
        int lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char16_t>(lead));
            i += 1;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            out.push_back(static_cast<char16_t>((lead & 0x1F) << 6 | (bytes[i + 1] & 0x3F)));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            out.push_back(static_cast<char16_t>((lead & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 |
                                                (bytes[i + 2] & 0x3F)));
            i += 3;
        } else {
            i += 1; // starts no sequence: passed over
        }
    }
    return out;
}

// A count byte, then for each level its layer count, its collision layer and a four-byte id per
// layer. There is no error result; truncated input shows up as zeros.
std::vector<LevelEntry> readLevelDirectory(std::span<const uint8_t> bytes) {
    DataReader in(bytes);
    std::vector<LevelEntry> levels(static_cast<std::size_t>(in.readUnsignedByte()));
    for (LevelEntry& level : levels) {
        int layers = in.readUnsignedByte();
        level.collisionLayer = in.readUnsignedByte();
        for (int k = 0; k < layers; ++k) {
            level.layerIds.push_back(in.readInt());
        }
    }
    return levels;
}

// The table has no count of its own, so its length decides: 10 bytes give two entries and the last
// two bytes are ignored.
std::vector<uint32_t> readMenuTable(std::span<const uint8_t> bytes) {
    DataReader in(bytes);
    std::vector<uint32_t> entries;
    for (std::size_t k = 0; k + 4 <= bytes.size(); k += 4) {
        entries.push_back(static_cast<uint32_t>(in.readInt()));
    }
    return entries;
}

// The caller must pass at least 34 * 16 = 544 bytes. Cell [12][8] comes from byte 12 * 16 + 8 =
// 200.
BehaviourTable readBehaviourTable(std::span<const uint8_t> bytes) {
    BehaviourTable table{};
    for (int state = 0; state < 34; ++state) {
        for (int event = 0; event < 16; ++event) {
            table[state][event] = static_cast<int8_t>(bytes[state * 16 + event]);
        }
    }
    return table;
}

ProgressRecord readProgressRecord(std::span<const uint8_t> bytes) {
    ProgressRecord record;
    // The size test comes first so that the version byte exists when it is looked at. A short
    // record or another version yields a default-constructed ProgressRecord, not an error.
    if (bytes.size() < static_cast<size_t>(format::progress::size) ||
        bytes[format::progress::versionAt] != format::progress::version) {
        return record;
    }
    DataReader in(bytes);
    record.version = in.readByte();
    record.needLanguage = in.readByte() != 0;
    record.languageItem = in.readByte();
    record.comboLength = in.readByte();
    record.attackPower = in.readUnsignedShort();
    record.unlockedLevel = in.readByte();
    for (bool& flag : record.progressFlags) {
        // Only the exact value 1 sets a progress flag, whereas needLanguage above accepts any
        // non-zero byte.
        flag = in.readByte() == 1;
    }
    record.highScore = in.readUnsignedShort();
    return record;
}

// Values 4 and 5 move behind 6 to 9 to match the field order of Glyph, so the initializer breaks
// if that order changes.
Glyph glyphOf(const std::array<int16_t, 10>& v) {
    return {v[0], v[1], v[2], v[3], v[6], v[7], v[8], v[9], v[4], v[5]};
}

// A value of 255 in the fourth glyph's h marks a packed font. It is reset to 0 before unpacking,
// so a second call leaves the glyphs alone.
void unpackFont(std::vector<Glyph>& glyphs) {
    if (glyphs.size() < 4 || glyphs[3].h != 255) {
        return;
    }
    glyphs[3].h = 0;
    int sum = 0;
    for (Glyph& glyph : glyphs) {
        // a_s and b together hold a distance from the previous glyph and must be read before they
        // are overwritten. Pairs (0, 5) and (1, 2) give running sums of 5 and 5 + 258 = 263, which
        // end up in e.
        sum += glyph.a_s * 256 + glyph.b;
        glyph.a_s = glyph.e;
        glyph.b = glyph.f;
        glyph.e = static_cast<int16_t>(sum);
    }
}

// Walks the PNG chunks after the 8-byte signature and returns the palette's length, with offset at
// its first data byte, or -1 if there is none. With a 13-byte IHDR directly before the palette,
// offset goes 8, 16, 33, 41.
int findPalette(std::span<const uint8_t> png, int& offset) {
    DataReader in(png);
    for (int k = 0; k < 8; ++k) {
        in.readByte();
    }
    offset = 8;
    while (!in.failed) {
        int length = in.readInt();
        int type = in.readInt();
        offset += 8;
        if (type == 0x504C5445) { // "PLTE"
            return length;
        }
        if (type == 0x49454E44) { // "IEND"
            return -1;
        }
        // The extra four bytes are the chunk's CRC, which its length field does not count.
        for (int k = 0; k < length + 4; ++k) {
            in.readByte();
        }
        offset += length + 4;
    }
    return -1;
}

// Exchanges bytes instead of copying, so palette receives the old colours and a second call
// restores them. The run is as long as palette, so four CRC bytes at its end land on the chunk's
// own CRC.
void swapPalette(std::vector<uint8_t>& png, std::vector<uint8_t>& palette) {
    int offset = 0;
    if (findPalette(png, offset) < 0) {
        return;
    }
    for (std::size_t k = 0; k < palette.size() && offset + k < png.size(); ++k) {
        std::swap(png[offset + k], palette[k]);
    }
}

// Expects colour data followed by four spare bytes, and fills those with the CRC. PNG computes it
// over the chunk type as well as the data, and the type is not part of the vector, so it is put in
// front here. The vector must hold at least four bytes.
void fillPaletteCrc(std::vector<uint8_t>& chunk) {
    std::vector<uint8_t> summed = {'P', 'L', 'T', 'E'};
    summed.insert(summed.end(), chunk.begin(), chunk.end() - 4);
    // Standard CRC-32 as PNG uses it: start from all ones, work from the low bit up, complement at
    // the end. The result is stored high byte first.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : summed) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    crc = ~crc;
    for (int k = 0; k < 4; ++k) {
        chunk[chunk.size() - 4 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    }
}

namespace {

// The canvas base's bit reader: `store` holds the last byte read, `left` how many of its bits
// are still unread; a byte past the end reads as -1, all one bits.
class LevelBits {
public:
    LevelBits(std::span<const uint8_t> bytes, LevelRead& readInto) : in(bytes), read(readInto) {}
    // Takes bits from the top of each byte down: from 0xB0, bits(3) gives 5 and bits(2) then gives
    // 2. A count of 0 consumes nothing and returns 0.
    int bits(int count) {
        int value = 0;
        for (int k = 0; k < count; ++k) {
            if (left == 0) {
                store = in.read();
                // Sticks once set, so the caller can tell that padding ones were decoded as data
                // even when the decode succeeds.
                read.readPastEnd = read.readPastEnd || store < 0;
                left = 8;
            }
            --left;
            value = value << 1 | ((store >> left) & 1);
        }
        return value;
    }
    bool bit() { return bits(1) == 1; }

private:
    DataReader in;
    LevelRead& read;
    int store = 0;
    int left = 0;
};

// Logs the length ahead of the bytes, so a script's extent can be recovered from the flat value
// list.
void readScriptFields(LevelBits& in, LevelCall& call) {
    int length = in.bits(16);
    call.values.push_back(length);
    for (int k = 0; k < length; ++k) {
        call.values.push_back(in.bits(8));
    }
}

// The field widths each object type reads, in order; -1 stands for a script (a 16-bit length and
// that many bytes).
std::vector<int> objectFieldWidths(int type) {
    switch (type) {
    case 0:
        return {3};
    case 1:
    case 6:
    case 19:
        return {7, 4};
    case 3:
    case 9:
    case 13:
        return {6, 4};
    case 15:
        return {3, 4};
    case 2:
        return {8, 4, 4, 16, 1, 1, -1};
    case 4:
        return {2, 8};
    case 5:
        return {4, 16};
    case 7:
        return {8, 8};
    case 8:
        return {8, 3, 1, 1};
    case 11:
        return {3, 1, 1, 8, 8, 8, 8};
    case 12:
    case 17:
        return {1};
    case 14:
        return {2, 8, 8, 8, 8};
    case 16:
        return {4, 4, 1};
    case 20:
        return {8, 8, -1};
    case 22:
        return {2, 1};
    case 23:
        return {8, 3, 16, 16, 1, 1};
    case 24:
        return {8, 8, 8, 8, 8, 8};
    // Other types, such as 10, 18 and 21, carry no fields beyond their position. Nothing in the
    // stream separates objects, so one wrong width here would misread all that follows.
    default:
        return {};
    }
}

void placeObject(LevelBits& in, LevelRead& read, int type, int x, int y) {
    LevelCall call{LevelCall::Object, {type, x, y}};
    for (int width : objectFieldWidths(type)) {
        if (width < 0) {
            readScriptFields(in, call);
        } else {
            call.values.push_back(in.bits(width));
        }
    }
    read.calls.push_back(call);
}

// Width of the largest code: 5 needs 3 bits, 8 needs 4 and 0 needs none. The count > 0 test also
// keeps a negative count from looping, as shifting it right never reaches zero.
int bitsNeeded(int count) {
    int bits = 0;
    while (count > 0 && (count >> bits) != 0) {
        ++bits;
    }
    return bits;
}

// Reads the layer header, builds a table of tile codes, then decodes the map as two-bit
// operations. Operation 0 repeats the current index, 1 reads a new one or a run, 2 follows the
// index saved for the current one, and 3 reads a new index and saves it there.
j2me::sys::Result<void> decodeTiles(LevelBits& in, LevelRead& read, bool wide) {
    int slot = in.bits(8);
    int perRow = in.bits(12);
    int image = signedBits(in.bits(17), 17);
    int tileWidth = in.bits(10);
    int tileHeight = in.bits(10);
    if (in.bit()) {
        // The value is not used, but its bits must be consumed to stay aligned with the stream.
        in.bits(10);
    }
    int count = in.bits(12);
    read.calls.push_back({LevelCall::LayerImage, {slot, image, tileWidth, tileHeight}});
    std::vector<int16_t> codes(static_cast<std::size_t>(count + 1), 0);
    int codeWidth = in.bits(4);
    for (int k = 0; k <= perRow; ++k) {
        if (k > count) {
            return j2me::sys::makeError("ArrayIndexOutOfBoundsException");
        }
        codes[k] = static_cast<int16_t>(k);
    }
    // Writes from entry perRow + 2 on, so entry perRow + 1 keeps its initial 0.
    for (int k = perRow + 1; k <= count - 1; ++k) {
        int v = in.bits(codeWidth);
        // Tested inside the loop, so a perRow of zero is an error only when there are further
        // codes to compute.
        if (perRow == 0) {
            return j2me::sys::makeError("ArithmeticException");
        }
        // Splits v into a quotient in the bits from 12 up and a one-based remainder below. With
        // perRow 8, v = 19 gives 2 and 3, stored as 8195.
        codes[k + 1] = static_cast<int16_t>(((v - 1) / perRow) << 12 | ((v - 1) % perRow + 1));
    }
    if (wide) {
        in.bits(6);
    }
    int columns = in.bits(12);
    int rows = in.bits(12);
    read.calls.push_back({LevelCall::LayerSize, {columns, rows}});
    int codeBits = bitsNeeded(count);
    // One index is read from the stream and used as the starting value for the whole table.
    std::vector<int> saved(static_cast<std::size_t>(count + 1), in.bits(codeBits));
    // No tile has been decoded yet. Only operation 1 can replace -1, so a map that opens with
    // another operation ends in an error.
    int current = -1;
    auto inTable = [&](int code) {
        return code >= 0 && code <= count;
    };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns;) {
            int op = in.bits(2);
            read.ops.push_back(op);
            if (op == 2) {
                if (!inTable(current)) {
                    return j2me::sys::makeError("ArrayIndexOutOfBoundsException");
                }
                current = saved[current];
            } else if (op == 3) {
                int v = in.bits(codeBits);
                if (!inTable(current)) {
                    return j2me::sys::makeError("ArrayIndexOutOfBoundsException");
                }
                saved[current] = v;
                current = v;
            } else if (op == 1) {
                int v = in.bits(codeBits);
                // Reading the index that is already current would be redundant, so it announces a
                // run. A run of 5 logs four tiles here and the fifth below; lengths 0 and 1 both
                // give a single tile.
                if (v == current) {
                    int run = in.bits(8);
                    read.runLengths.push_back(run);
                    for (int k = 0; k < run - 1; ++k) {
                        // codes[v] is within the table because v equals current, which passed the
                        // check when the previous tile was logged.
                        read.calls.push_back({LevelCall::Tile, {x, y, codes[v]}});
                        ++x;
                    }
                }
                current = v;
            }
            if (!inTable(current)) {
                return j2me::sys::makeError("ArrayIndexOutOfBoundsException");
            }
            read.calls.push_back({LevelCall::Tile, {x, y, codes[current]}});
            ++x;
        }
    }
    return {};
}

// Objects come in groups of one type. Positions are running sums of deltas over a grid laid out
// row by row: with stride 40, origin (2, 1) and deltas 45 and 10, the positions 45 and 55 become
// (7, 2) and (17, 2).
j2me::sys::Result<void> decodeObjects(LevelBits& in, LevelRead& read, bool wide) {
    int stride = in.bits(16);
    int originX = in.bits(10);
    int originY = in.bits(10);
    int groups = in.bits(10);
    int deltaBits = in.bits(5);
    for (int g = 0; g < groups; ++g) {
        int type = in.bits(10);
        int count = in.bits(12);
        read.calls.push_back({LevelCall::Group, {type, count}});
        // The deltas of the whole group come before the fields of its first object, so the
        // positions are collected first.
        std::vector<int> positions;
        int position = 0;
        for (int k = 0; k < count; ++k) {
            position += in.bits(deltaBits);
            positions.push_back(position);
        }
        for (int p : positions) {
            if (stride == 0) {
                return j2me::sys::makeError("ArithmeticException");
            }
            placeObject(in, read, type, originX + p % stride, originY + p / stride);
        }
        if (wide) {
            in.bits(6);
        }
    }
    return {};
}

} // namespace

// Up to three sections follow the flags byte, in fixed order: kinds, tiles, objects. A single bit
// before each says whether it is present. Running off the end is not an error here but is recorded
// in readPastEnd, and after a failure read still holds the calls logged so far.
j2me::sys::Result<void> decodeLayerStream(std::span<const uint8_t> bytes, LevelRead& read) {
    read = {};
    LevelBits in(bytes, read);
    int flags = in.bits(8);
    // In the wide form six more bits follow the kinds, the tile codes and each object group. They
    // are skipped, but leaving them unread would shift the rest of the stream.
    bool wide = (flags & 0x80) != 0;
    if (in.bit()) {
        in.bits(10);
        LevelCall kinds{LevelCall::Kinds, {}};
        for (int k = 0; k < 11; ++k) {
            kinds.values.push_back(in.bits(1));
        }
        read.calls.push_back(kinds);
        if (wide) {
            in.bits(6);
        }
    }
    if (in.bit()) {
        TRY_VOID(decodeTiles(in, read, wide));
    }
    if (in.bit()) {
        TRY_VOID(decodeObjects(in, read, wide));
    }
    return {};
}

} // namespace datakit::test
