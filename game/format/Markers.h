#pragma once
// Marker images: images of a sprite set whose parts in a frame are not drawn but mark something.
// A mesh (a weapon trail, a glowing blade) is a strip that runs from a part showing `start` to one
// showing `end`; `point` parts are its points and a `stripEnd` part ends a strip. A trigger image
// as the first part of a frame starts an effect.

#include <cstdint>

namespace format {

namespace markers {
struct Mesh {
    int32_t start;
    int32_t point;
    int32_t stripEnd;
    int32_t end;
};
inline constexpr Mesh noMesh{-1, -1, -1, -1};

inline constexpr Mesh player{343, 344, 345, 346};
inline constexpr int32_t playerShake = 341; // the screen shakes
inline constexpr int32_t playerSlash = 342; // a slash effect at the part's place
inline constexpr int32_t playerImageCount = 347;

inline constexpr Mesh levelObjects{32, 33, 34, 35}; // the level objects' image set (ids::propImages)

// The glowing weapons of the actor kinds that have one.
constexpr Mesh meshOfKind(int32_t kind) {
    switch (kind) {
    case 3:
        return {208, 209, 210, 211};
    case 4:
        return {138, 139, 140, 141};
    case 6:
        return {200, 201, 202, 203};
    case 8:
        return {140, 141, 142, 143};
    case 10:
        return {169, 170, 171, 172};
    default:
        return noMesh;
    }
}
constexpr bool hasGlowingWeapon(int32_t kind) {
    return meshOfKind(kind).start != noMesh.start;
}
inline constexpr int32_t kindSixShake = 199; // kind 6's stamp shakes the screen
} // namespace markers

} // namespace format
