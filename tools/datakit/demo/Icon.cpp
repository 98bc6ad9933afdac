// The program's icon: a gold V with a plus sign on a dusk-coloured rounded square, drawn with
// the picture painter at the size asked for.

#include "tools/datakit/demo/Icon.h"

namespace datakit::demo {
namespace {

// The drawing is laid out on a 64-unit grid and scaled to the size asked for.
constexpr double grid = 64.0;

constexpr uint32_t skyTop = 0xFF2B1E4A;
constexpr uint32_t skyBottom = 0xFFB8452A;
constexpr uint32_t frame = 0xFF160F28;
constexpr uint32_t goldTop = 0xFFFFE28A;
constexpr uint32_t goldBottom = 0xFFD8902A;
constexpr uint32_t shadow = 0x90000000;
constexpr uint32_t plusColour = 0xFFFFF6E0;

std::vector<std::pair<double, double>> scaled(std::vector<std::pair<double, double>> points, double unit,
                                              double shift) {
    for (auto& [x, y] : points) {
        x = (x + shift) * unit;
        y = (y + shift) * unit;
    }
    return points;
}

Shape letterV(double unit, double shift) {
    return polygon(
        scaled({{9, 12}, {21, 12}, {31, 41}, {41, 12}, {53, 12}, {37, 53}, {25, 53}}, unit, shift));
}

Shape plusSign(double unit, double shift) {
    const double cx = (51 + shift) * unit;
    const double cy = (49 + shift) * unit;
    const double arm = 8 * unit;
    const double half = 2.5 * unit;
    return unite(rectangle(cx - arm, cy - half, 2 * arm, 2 * half),
                 rectangle(cx - half, cy - arm, 2 * half, 2 * arm));
}

// A vertical blend between two colours over the grid's rows `from`..`to`.
std::function<uint32_t(double, double)> verticalBlend(uint32_t top, uint32_t bottom, double from, double to,
                                                      double unit) {
    return [=](double, double y) {
        double t = (y / unit - from) / (to - from);
        return mix(top, bottom, t < 0 ? 0 : (t > 1 ? 1 : t));
    };
}

} // namespace

Picture drawIcon(int size) {
    Picture icon(size, size);
    const double unit = size / grid;
    const Shape square = roundedRectangle(unit, unit, 62 * unit, 62 * unit, 12 * unit);
    icon.paint(square, frame);
    icon.paint(roundedRectangle(3 * unit, 3 * unit, 58 * unit, 58 * unit, 10 * unit),
               verticalBlend(skyTop, skyBottom, 3, 61, unit));
    // The shadow falls down and right, in grid units, so it grows with the icon.
    const double drop = 1.5;
    icon.paint(intersect(letterV(unit, drop), square), shadow);
    icon.paint(intersect(plusSign(unit, drop), square), shadow);
    icon.paint(letterV(unit, 0), verticalBlend(goldTop, goldBottom, 12, 53, unit));
    icon.paint(plusSign(unit, 0), plusColour);
    return icon;
}

} // namespace datakit::demo
