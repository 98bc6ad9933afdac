#pragma once
// The game's resource packs ("RP" + number) and the sprite-frame tables (image sets) inside them.
// A resource id is (pack number << 10) | entry index.

#include "game/format/FrameTable.h"
#include "game/format/Resources.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datakit {

constexpr int32_t resourceId(int pack, int index) {
    return format::resourceId(pack, index);
}
constexpr int packOf(int32_t id) {
    return format::packOf(id);
}
constexpr int indexOf(int32_t id) {
    return format::entryOf(id);
}

// Entry type codes; the sound manager picks a player by them and any code it does not list plays
// as MIDI, so data entries and MIDI files share code 0.
enum class EntryType : uint8_t { Data = format::entry::data, Wave = format::entry::wave };

struct PackEntry {
    EntryType type = EntryType::Data;
    Bytes bytes;
};

enum class SizeWidth { Two, Four, Smallest };

// flags, count, the entry sizes (2 or 4 bytes each), the type codes, the data length and the data.
Result<Bytes> encodePack(const std::vector<PackEntry>& entries, SizeWidth width = SizeWidth::Smallest);

// The ten values of one sprite frame, in the order the frame table stores them: anchor x, anchor
// y, source x, source y, width, height, two signed and two unsigned further values.
using FrameValues = std::array<int32_t, 10>;

struct FrameTable {
    uint16_t imageId = 0; // resource id of the PNG sheet
    std::vector<FrameValues> frames;
};

// Values 0, 1, 6 and 7 are signed, the others unsigned when one byte wide; two-byte values are
// signed 16-bit numbers whatever their place.
bool valueIsSigned(int value);

// The field mask that stores the frames in the fewest bytes: groups whose values are all 0 are
// left out and each value takes one byte where every frame's value fits.
uint16_t narrowestMask(const std::vector<FrameValues>& frames);

// With no mask given, the narrowest one. A given mask must hold every value.
Result<Bytes> encodeFrameTable(const FrameTable& table, std::optional<uint16_t> mask = std::nullopt);

} // namespace datakit
