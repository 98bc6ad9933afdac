#pragma once
// The font metrics table: for the sizes small, medium and large and each style 0..3, one line of
// size, style, height, baseline and the advance widths of the characters 0 to 255.

#include <string>

namespace j2mehost {

std::string fontMetricsTable();

} // namespace j2mehost
