#pragma once
// The whole game state reduced to one 64-bit digest: every game class's static fields, the
// current game canvas, and the objects the static fields hold; with `lines`, one text line per
// contributed value so that two runs can be compared field by field.

#include <cstdint>
#include <string>
#include <vector>

namespace j2me {

uint64_t takeGameDigest(std::vector<std::string>* lines);

} // namespace j2me
