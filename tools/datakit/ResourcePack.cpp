/*
 * Serialises resource packs and frame tables. Both encoders validate while they work and return an
 * error rather than truncate a value. For a frame table, a 16-bit mask governs the layout: its low
 * bits drop whole groups of values, and the bits from firstWidthBit on choose one or two bytes for
 * each value that remains. narrowestMask derives such a mask from the frames and valueWidths
 * decodes it, so both must assign the bits in the same way.
 */
#include "tools/datakit/ResourcePack.h"

#include "tools/datakit/Errors.h"

#include <limits>

namespace datakit {
namespace {

constexpr int valueCount = format::frames::valueCount;
constexpr int firstWidthBit = format::frames::firstWidthBit;
constexpr const auto& groupOfValue = format::frames::groupOfValue;
constexpr int maxFrames = format::frames::mostFrames;
constexpr int maxBlockLength = 32767;

// The one-byte range depends on the value: 200 fits an unsigned one but not a signed one. Two-byte
// values are signed throughout.
bool fitsOneByte(int value, int32_t v) {
    return valueIsSigned(value) ? v >= -128 && v <= 127 : v >= 0 && v <= 255;
}
bool fitsTwoBytes(int32_t v) {
    return v >= -32768 && v <= 32767;
}

// Width in bytes of each value under a mask: 0 for values of absent groups.
std::array<int, 10> valueWidths(uint16_t mask) {
    std::array<int, 10> widths{};
    int bit = firstWidthBit;
    for (int value = 0; value < valueCount; ++value) {
        // A set group bit means absent. Values of such a group use up no width bit, so the
        // position of later width bits depends on the groups left out.
        if ((mask >> groupOfValue[value]) & 1) {
            continue;
        }
        widths[value] = ((mask >> bit) & 1) ? 1 : 2;
        ++bit;
    }
    return widths;
}

} // namespace

bool valueIsSigned(int value) {
    return !format::frames::unsignedByteValue[value];
}

Result<Bytes> encodePack(const std::vector<PackEntry>& entries, SizeWidth width) {
    TRY_VOID(require(entries.size() <= 0xFFFF, "resource pack with too many entries"));
    uint64_t total = 0;
    bool needsFour = false;
    for (const PackEntry& entry : entries) {
        // Summed in 64 bits so that the limit check below sees the true total.
        total += entry.bytes.size();
        needsFour = needsFour || entry.bytes.size() > 0xFFFF;
    }
    TRY_VOID(require(total <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()),
                     "resource pack too large"));
    // Smallest switches to 4-byte sizes for the whole pack as soon as one entry exceeds 65535
    // bytes. An explicit 2-byte width with such an entry is refused by the next check.
    bool four = width == SizeWidth::Four || (width == SizeWidth::Smallest && needsFour);
    TRY_VOID(require(four || !needsFour, "resource pack entry too large for 2-byte sizes"));
    ByteWriter out;
    out.u8(four ? 1 : 0);
    out.u16(static_cast<uint32_t>(entries.size()));
    for (const PackEntry& entry : entries) {
        four ? out.u32(static_cast<uint32_t>(entry.bytes.size()))
             : out.u16(static_cast<uint32_t>(entry.bytes.size()));
    }
    for (const PackEntry& entry : entries) {
        out.u8(static_cast<uint32_t>(entry.type));
    }
    out.u32(static_cast<uint32_t>(total));
    for (const PackEntry& entry : entries) {
        out.append(entry.bytes);
    }
    return out.take();
}

uint16_t narrowestMask(const std::vector<FrameValues>& frames) {
    uint16_t mask = 0;
    for (int group = 0; group < 3; ++group) {
        // A group is dropped only if all its values are 0 in every frame. Without frames this
        // holds trivially, and all three group bits are set.
        bool allZero = true;
        for (const FrameValues& frame : frames) {
            for (int value = 0; value < valueCount; ++value) {
                allZero = allZero && (groupOfValue[value] != group || frame[value] == 0);
            }
        }
        mask |= allZero ? 1 << group : 0;
    }
    // Walks the bits as valueWidths does; the group bits must be final before this starts.
    int bit = firstWidthBit;
    for (int value = 0; value < valueCount; ++value) {
        if ((mask >> groupOfValue[value]) & 1) {
            continue;
        }
        bool narrow = true;
        for (const FrameValues& frame : frames) {
            narrow = narrow && fitsOneByte(value, frame[value]);
        }
        mask |= narrow ? 1 << bit : 0;
        ++bit;
    }
    return mask;
}

Result<Bytes> encodeFrameTable(const FrameTable& table, std::optional<uint16_t> mask) {
    TRY_VOID(require(table.frames.size() <= maxFrames, "frame table with more than 4095 frames"));
    // A mask given by the caller is used as it is, and the loop below fails if a value does not
    // fit it.
    uint16_t used = mask ? *mask : narrowestMask(table.frames);
    std::array<int, 10> widths = valueWidths(used);
    ByteWriter columns;
    // Stored by column: one value for all frames, then the next value.
    for (int value = 0; value < valueCount; ++value) {
        for (const FrameValues& frame : table.frames) {
            int32_t v = frame[value];
            switch (widths[value]) {
            case 0:
                TRY_VOID(require(v == 0, "frame value in a group the mask leaves out"));
                break;
            case 1:
                TRY_VOID(require(fitsOneByte(value, v), "frame value too wide for one byte"));
                columns.u8(static_cast<uint32_t>(v));
                break;
            default:
                TRY_VOID(require(fitsTwoBytes(v), "frame value too wide for two bytes"));
                columns.u16(static_cast<uint32_t>(v));
                break;
            }
        }
    }
    // The 4 bytes are the mask and the frame count, which the block length includes: 30 bytes of
    // columns are announced as 34.
    TRY_VOID(require(columns.size() + 4 <= maxBlockLength, "frame table column data too long"));
    ByteWriter out;
    out.u16(table.imageId);
    out.u8(0); // not read by the game
    out.u16(static_cast<uint32_t>(columns.size() + 4));
    out.u16(used);
    out.u16(static_cast<uint32_t>(table.frames.size()));
    out.append(columns.bytes());
    return out.take();
}

} // namespace datakit
