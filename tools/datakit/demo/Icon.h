#pragma once
// The program's icon, drawn by rule at any size: a gold V with a plus sign on a dusk-coloured
// rounded square, so the menus and the window list show the same mark at 16 pixels and at 256.

#include "tools/datakit/demo/drawing/Picture.h"

namespace datakit::demo {

constexpr int smallestIcon = 16;
constexpr int largestIcon = 1024;

// A square picture of `size` pixels (smallestIcon..largestIcon), transparent outside the square's
// rounded corners.
Picture drawIcon(int size);

} // namespace datakit::demo
