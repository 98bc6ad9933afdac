#pragma once
// The level world's numbers: actor kinds, level object types, the levels, the collision flags.

#include <cstdint>

namespace format {

namespace level {
inline constexpr int32_t kindCount = 11;   // actor kinds 0..10
inline constexpr int32_t objectTypes = 25; // level object types 0..24
inline constexpr int32_t count = 11;       // levels 0..9 and the arena
inline constexpr int32_t lastCampaignLevel = 9;
inline constexpr int32_t arena = 10;

// The bosses keep their last health point and fight in phases; the harmless kinds neither take
// hits nor follow their behaviour table.
constexpr bool isBoss(int32_t kind) {
    return kind == 6 || kind == 8 || kind == 10;
}
constexpr bool isHarmless(int32_t kind) {
    return kind == 5 || kind == 7 || kind == 9;
}
} // namespace level

// The level object types of a layer stream's object section (the decoration types 1, 3, 6, 9, 13,
// 15 and 19 aside).
namespace object {
inline constexpr int32_t ambient = 0;
inline constexpr int32_t enemy = 2;
inline constexpr int32_t cameraLimit = 4;
inline constexpr int32_t lantern = 5;
inline constexpr int32_t hazard = 7;
inline constexpr int32_t door = 8;
inline constexpr int32_t nothing = 10;
inline constexpr int32_t switchActor = 11;
inline constexpr int32_t cellMark = 12;
inline constexpr int32_t flagLine = 14; // sets one collision flag (by its bit number) along a run of cells
inline constexpr int32_t zone = 16;
inline constexpr int32_t playerStart = 17;
inline constexpr int32_t block = 18;
inline constexpr int32_t script = 20;
inline constexpr int32_t nothingEither = 21;
inline constexpr int32_t trap = 22;
inline constexpr int32_t breakable = 23;
inline constexpr int32_t pickupZone = 24;
} // namespace object

// The widths in bits of the fields each level object type reads after its position, in the order
// it reads them; a yes-or-no field takes one bit. A script (an enemy's death script, a script
// region's) is its length in bytes, then its bytes.
namespace objectField {
inline constexpr int32_t flagBits = 1;
inline constexpr int32_t scriptLengthBits = 16, scriptByteBits = 8;
inline constexpr int32_t depthBits = 4; // a decoration's, after its animation (Decoration::animationBits)
namespace ambient {
inline constexpr int32_t kindBits = 3;
}
namespace enemy { // then mirrored, active, the death script
inline constexpr int32_t idBits = 8, kindBits = 4, respawnsBits = 4, respawnDelayBits = 16;
}
namespace cameraLimit {
inline constexpr int32_t kindBits = 2, lengthBits = 8;
}
namespace lantern {
inline constexpr int32_t lookBits = 4, idBits = 16;
}
namespace hazard { // in cells
inline constexpr int32_t widthBits = 8, heightBits = 8;
}
namespace door { // then open, mirrored
inline constexpr int32_t idBits = 8, kindBits = 3;
}
namespace switchActor { // the kind, on, mirrored, then the ids of the doors it works
inline constexpr int32_t kindBits = 3, doorIdBits = 8, doorCount = 4;
}
namespace flagLine { // the flag's bit number, then the reach up, down, left and right in cells
inline constexpr int32_t flagBits = 2, reachBits = 8;
}
namespace zone { // in cells; then a flag
inline constexpr int32_t heightBits = 4, widthBits = 4;
}
namespace trap { // then armed
inline constexpr int32_t kindBits = 2;
}
namespace breakable { // then mirrored, active
inline constexpr int32_t valueBits = 8, kindBits = 3, healthBits = 16, damageBits = 16;
}
namespace pickupZone { // in cells; then its values, most significant first
inline constexpr int32_t widthBits = 8, heightBits = 8, valueBits = 8, valueCount = 4;
}
namespace scriptRegion { // in cells; then its script
inline constexpr int32_t widthBits = 8, heightBits = 8;
}
} // namespace objectField

// The decoration types (the level object types that stamp a still sprite into their layer): their
// sprite sets (the sheet follows the image set) and the bits of an object's animation field.
struct Decoration {
    int32_t type;
    int32_t bank;
    int32_t images;
    int32_t animationBits;
};
inline constexpr Decoration decorations[] = {
    {1, 12288, 12289, 7},  {3, 13312, 13314, 6},  {6, 14336, 14337, 7},  {9, 15360, 15361, 6},
    {13, 16384, 16385, 6}, {15, 17408, 17409, 3}, {19, 11264, 11265, 7},
};
// The mixed scenery's decoration type, and its blood stains, which the green variant leaves out.
namespace decoration {
inline constexpr int32_t mixed = 19;
inline constexpr int32_t bloodPool = 45, bloodSplash = 46;
} // namespace decoration
// The decoration of `type`, or null for a type that is none.
constexpr const Decoration* decorationOf(int32_t type) {
    for (const Decoration& decoration : decorations) {
        if (decoration.type == type) {
            return &decoration;
        }
    }
    return nullptr;
}

// The flags of a collision grid cell, by bit number and as the bit itself.
namespace collision {
inline constexpr int32_t solidBit = 0;
inline constexpr int32_t ceilingBit = 1; // the underside of an overhang: the player hangs from it
inline constexpr int32_t ledgeBit = 2;
inline constexpr int32_t waterBit = 3;
inline constexpr int32_t solid = 1 << solidBit;
inline constexpr int32_t ceiling = 1 << ceilingBit;
inline constexpr int32_t ledge = 1 << ledgeBit;
inline constexpr int32_t water = 1 << waterBit;
inline constexpr int32_t springboard = 32;
inline constexpr int32_t object = 0x40; // a box a level object sets (a hazard for the enemies)
} // namespace collision

} // namespace format
