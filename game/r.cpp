#include "game/r.h"

#include "game/format/FrameTable.h"
#include "game/format/Resources.h"
#include "game/g.h"
#include "game/j.h"
#include "runtime/lang/Class.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/String.h"
#include "runtime/lang/System.h"
#include "runtime/lang/Trace.h"

#include <algorithm>

namespace j2me {

namespace {

constexpr int32_t chunkPLTE = 0x504C5445;
constexpr int32_t chunkIEND = 0x49454E44;

// Frame-table values 0..1, 2..5 and 6..9 form the groups the field mask leaves out.
constexpr const auto& groupOfValue = format::frames::groupOfValue;
// A one-byte value is unsigned for the source rectangle and the last two further values.
constexpr const auto& unsignedByteValue = format::frames::unsignedByteValue;

// The byte width of each of the ten values (0 for the values of a group the mask leaves out):
// mask bit g clear keeps group g; from bit 5 up, one bit per kept value, set for one byte.
void valueWidths(int32_t mask, int32_t widths[10]) {
    int32_t bit = format::frames::firstWidthBit;
    for (int32_t value = 0; value < format::frames::valueCount; ++value) {
        widths[value] = 0;
        if ((mask & (1 << groupOfValue[value])) == 0) {
            widths[value] = (mask & ishl(1, bit)) != 0 ? 1 : 2;
            ++bit;
        }
    }
}

int32_t readColumnValue(const Arr<int8_t>& columns, int32_t at, int32_t width, int32_t value) {
    if (width == 2) {
        return static_cast<int16_t>((columns[at] & 0xFF) << 8 | (columns[at + 1] & 0xFF));
    }
    return unsignedByteValue[value] ? (columns[at] & 0xFF) : columns[at];
}

// The frame objects of a decoded table: value `value` of frame `frame` is entry `frame` of the
// value's column; the columns follow each other in value order.
Arr<Ref<j>> framesOf(const Ref<Image>& sheet, const Arr<int8_t>& columns, const int32_t widths[10],
                     int32_t frameCount) {
    Arr<Ref<j>> frames = newArray<Ref<j>>(frameCount);
    int32_t columnStart[10];
    int32_t start = 0;
    for (int32_t value = 0; value < 10; ++value) {
        columnStart[value] = start;
        start += widths[value] * frameCount;
    }
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        Arr<int16_t> values = newArray<int16_t>(10);
        for (int32_t value = 0; value < 10; ++value) {
            if (widths[value] != 0) {
                values[value] = static_cast<int16_t>(readColumnValue(
                    columns, columnStart[value] + frame * widths[value], widths[value], value));
            }
        }
        Ref<j> image = make<j>();
        image->a_LImage = sheet;
        image->a(values);
        frames[frame] = image;
    }
    return frames;
}

// A length read from the data is checked against what the stream still holds before anything of
// that size is allocated, so a damaged length fails as a short stream instead of exhausting memory.
// A negative length passes: the allocation raises its own exception for it.
void requireBytes(const Ref<DataInputStream>& in, int32_t length) {
    if (length > in->available()) {
        throwEndOfFile();
    }
}

// A pack's data block as long as it says, or only as long as the bytes that follow when it is cut
// short: the entries that are there stay readable, and a damaged length cannot exhaust memory.
// A negative length passes: the allocation raises its own exception for it.
int32_t lengthBoundedByBytesLeft(const Ref<DataInputStream>& in, int32_t length) {
    return std::min(length, std::max(in->available(), 0));
}

// The checks of the array copy out of the pack, made ahead of it.
void requireSlice(const Arr<int8_t>& data, int32_t offset, int32_t size) {
    if (!data) {
        throwNullPointer();
    }
    if (offset < 0 || int64_t{offset} + size > data->length) {
        throwArrayIndex(size, data->length);
    }
}

} // namespace

VP_DEFINE_STATICS(r)

Arr<Ref<j>> r::a_ALj(int32_t id) {
    trace("r.a_ALj(I)[Lj;");
    return a_ALj(id, nullptr);
}

Arr<Ref<j>> r::a_ALj(int32_t id, Arr<int8_t> palette) {
    trace("r.a_ALj(I[B)[Lj;");
    try {
        Ref<DataInputStream> in = a_LDataInputStream(id);
        int32_t imageId = in->readUnsignedShort();
        in->readByte();
        int32_t blockLength = in->readShort();
        int32_t mask = in->readShort();
        int32_t frameCount = in->readShort() & 0xFFF;
        Arr<int8_t> columns = newArray<int8_t>(blockLength - 4);
        in->readFully(columns);
        int32_t widths[10];
        valueWidths(mask, widths);
        // The table is read whole before the sheet, whose entry may lie in another pack.
        Ref<Image> sheet = a_LImage(imageId, palette);
        return framesOf(sheet, columns, widths, frameCount);
    } catch (const JavaThrow&) {
        return nullptr;
    }
}

Ref<Image> r::a_LImage(int32_t id) {
    trace("r.a_LImage(I)Ljavax/microedition/lcdui/Image;");
    return a_LImage(id, nullptr);
}

Ref<Image> r::a_LImage(int32_t id, Arr<int8_t> palette) {
    trace("r.a_LImage(I[B)Ljavax/microedition/lcdui/Image;");
    a_v(id);
    int32_t index = format::entryOf(id);
    int32_t offset = a_i(index);
    Arr<int8_t> data = packData;
    a(data, offset, palette);
    Ref<Image> image;
    try {
        image = Image::createImage(data, offset, entrySizes[index]);
    } catch (const JavaThrow&) {
        // The pack keeps its own palette even when the picture cannot be decoded.
        a(data, offset, palette);
        throw;
    }
    a(std::move(data), offset, std::move(palette));
    return image;
}

void r::a(Arr<int8_t> bytes, int32_t pos, Arr<int8_t> palette) {
    trace("r.a([BI[B)V");
    if (!palette) {
        return;
    }
    try {
        if (a_i(a(bytes, pos, bytes->length - pos)) < 0) {
            // A picture without a palette has nothing to exchange; its IEND must stay intact.
            return;
        }
        int32_t at = pos + paletteOffset;
        for (int32_t k = 0; k < palette->length; ++k) {
            int8_t kept = bytes[at + k];
            bytes[at + k] = palette[k];
            palette[k] = kept;
        }
    } catch (const JavaThrow&) {
    }
}

Arr<int8_t> r::a_Ab(int32_t id) {
    trace("r.a_Ab(I)[B");
    try {
        Ref<DataInputStream> in = a_LDataInputStream(id);
        int32_t length = a_i(in);
        if (length < 0) {
            return nullptr;
        }
        requireBytes(in, length + 4);
        Arr<int8_t> chunk = newArray<int8_t>(length + 4);
        in->readFully(chunk);
        return chunk;
    } catch (const JavaThrow&) {
        return nullptr;
    }
}

int32_t r::a_i(Ref<DataInputStream> in) {
    trace("r.a_i(Ljava/io/DataInputStream;)I");
    in->skip(8);
    paletteOffset = 8;
    while (true) {
        int32_t length = in->readInt();
        int32_t type = in->readInt();
        paletteOffset += 8;
        if (type == chunkPLTE) {
            return length;
        }
        if (type == chunkIEND) {
            return -1;
        }
        in->skip(int64_t{length} + 4);
        paletteOffset += length + 4;
    }
}

Arr<int8_t> r::b(int32_t id) {
    trace("r.b(I)[B");
    a_v(id);
    int32_t index = format::entryOf(id);
    int32_t size = entrySizes[index];
    int32_t offset = a_i(index);
    Arr<int8_t> data = packData;
    if (size >= 0) {
        // The copy would fail on a missing or short pack; it fails before a damaged size can make
        // the new array huge.
        requireSlice(data, offset, size);
    }
    Arr<int8_t> copy = newArray<int8_t>(size);
    System::arraycopy(data, offset, copy, 0, size);
    return copy;
}

Ref<DataInputStream> r::a_LDataInputStream(int32_t id) {
    trace("r.a_LDataInputStream(I)Ljava/io/DataInputStream;");
    a_v(id);
    int32_t index = format::entryOf(id);
    return a(packData, a_i(index), entrySizes[index]);
}

int32_t r::a_i(int32_t index) {
    trace("r.a_i(I)I");
    int32_t offset = 0;
    for (int32_t k = 0; k < index; ++k) {
        offset += entrySizes[k];
    }
    return offset;
}

void r::a_v(int32_t id) {
    trace("r.a_v(I)V");
    int32_t pack = format::packOf(id);
    if (id < format::resourceId(1, 0) || pack == currentPack) {
        return;
    }
    a_z(nullptr);
    try {
        Ref<String> name = concat(literal(u"/RP"), String::valueOf(pack));
        Ref<DataInputStream> in =
            make<DataInputStream>(make<Object>()->getClass()->getResourceAsStream(name));
        a_z(in);
        in->close();
    } catch (const JavaThrow&) {
        // A missing or damaged pack leaves the tables empty; the next access fails.
    }
    currentPack = pack;
}

bool r::a_z(Ref<DataInputStream> in) {
    trace("r.a_z(Ljava/io/DataInputStream;)Z");
    entrySizes = nullptr;
    entryTypes = nullptr;
    packData = nullptr;
    if (!in) {
        currentPack = -1;
        return false;
    }
    currentPack = 0;
    try {
        bool wideSizes = (in->readByte() & 1) != 0;
        int32_t count = in->readUnsignedShort();
        entrySizes = newArray<int32_t>(count);
        for (int32_t k = 0; k < count; ++k) {
            entrySizes[k] = wideSizes ? in->readInt() : in->readUnsignedShort();
        }
        entryTypes = newArray<int8_t>(count);
        in->readFully(entryTypes);
        int32_t length = in->readInt();
        packData = newArray<int8_t>(lengthBoundedByBytesLeft(in, length));
        in->readFully(packData);
        if (packData->length < length) {
            throwEndOfFile();
        }
    } catch (const JavaThrow&) {
        // Whatever was read stays; the caller does not look at the result.
        return false;
    }
    return true;
}

Ref<g> r::a_Lg(int32_t id) {
    trace("r.a_Lg(I)Lg;");
    return g::a_Lg(id);
}

Ref<DataInputStream> r::a(Arr<int8_t> bytes, int32_t offset, int32_t length) {
    trace("r.a([BII)Ljava/io/DataInputStream;");
    return make<DataInputStream>(make<ByteArrayInputStream>(bytes, offset, length));
}

} // namespace j2me
