#pragma once
// The resource manager. Assets live in numbered packs ("RP" + number); a resource id holds the pack
// number above its low 10 bits and the entry index in them. One pack is in memory at a time: asking
// for an id of another pack loads that pack in place of the current one. Ids below 1024 never load
// a pack; they address the pack that is loaded.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/Streams.h"
#include "runtime/lcdui/Image.h"

namespace j2me {

class g;
class j;

class r final : public Object {
public:
    // The sprite frames of a frame-table entry; null on any failure.
    static Arr<Ref<j>> a_ALj(int32_t id);
    // The same with the sheet drawn with `palette` (a palette chunk: PLTE data and CRC).
    static Arr<Ref<j>> a_ALj(int32_t id, Arr<int8_t> palette);
    // The image of a PNG entry.
    static Ref<Image> a_LImage(int32_t id);
    // The image of a PNG entry drawn with `palette` (null: its own).
    static Ref<Image> a_LImage(int32_t id, Arr<int8_t> palette);
    // Exchanges `palette` with the palette of the PNG at `pos` in `bytes`; twice restores both.
    static void a(Arr<int8_t> bytes, int32_t pos, Arr<int8_t> palette);
    // The palette chunk (PLTE data and CRC) of a PNG entry, or null.
    static Arr<int8_t> a_Ab(int32_t id);
    // Moves a PNG stream to its palette data: the palette's length, or -1 when IEND comes first;
    // `paletteOffset` holds where the data starts.
    static int32_t a_i(Ref<DataInputStream> in);
    // A copy of an entry.
    static Arr<int8_t> b(int32_t id);
    // A stream over an entry.
    static Ref<DataInputStream> a_LDataInputStream(int32_t id);
    // The offset of entry `index` in `packData`.
    static int32_t a_i(int32_t index);
    // Makes sure the pack of `id` is loaded.
    static void a_v(int32_t id);
    // Reads a pack from `in` into the tables; a null stream unloads.
    static bool a_z(Ref<DataInputStream> in);
    // The animation bank of a resource id.
    static Ref<g> a_Lg(int32_t id);
    // A stream over `length` bytes of `bytes` from `offset`.
    static Ref<DataInputStream> a(Arr<int8_t> bytes, int32_t offset, int32_t length);

#define VP_R_STATICS(X)                                                                                      \
    X(int32_t, currentPack, -1, fieldKept)                                                                   \
    X(Arr<int32_t>, entrySizes, nullptr, fieldKept)                                                          \
    X(Arr<int8_t>, entryTypes, nullptr, fieldKept)                                                           \
    X(Arr<int8_t>, packData, nullptr, fieldKept)                                                             \
    X(int32_t, paletteOffset, 0, fieldKept)
    VP_DECLARE_STATICS(r, VP_R_STATICS)
};

} // namespace j2me
