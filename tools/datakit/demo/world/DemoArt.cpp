// The level world's shared art: its palette ramps and the shading and dithering helpers the
// decorations, the level objects and the HUD draw with.

#include "tools/datakit/demo/world/DemoArt.h"

#include "tools/datakit/AnimationBank.h"

#include <algorithm>
#include <cmath>

namespace datakit::demo::art {
namespace {

// Ordered-dither thresholds, each of 0 to 15 once. lit picks one by the pixel's row and column
// modulo 4, so the pattern repeats every four pixels.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

const std::vector<uint32_t>& palette() {
    static const std::vector<uint32_t> colours = {
        0x00000000, 0xFF16121A,                         // transparent, ink
        0xFFD4D0C6, 0xFFA29C90, 0xFF726E64, 0xFF46433C, // stone
        0xFFC8965E, 0xFF986838, 0xFF6A4422, 0xFF402812, // wood
        0xFFA8E070, 0xFF64B040, 0xFF3A7E2A, 0xFF1E4A1A, // leaf
        0xFFFF8070, 0xFFD83A30, 0xFF981A18, 0xFF580A0C, // red
        0xFFFFF0A0, 0xFFF0C040, 0xFFB88420, 0xFF6E4A10, // gold
        0xFFB8ECFF, 0xFF5AB8E8, 0xFF2A78B8, 0xFF184478, // blue
        0xFFD8B8F4, 0xFF9A70C8, 0xFF6A4898, 0xFF3E2860, // purple
        0xFFE6EAF0, 0xFFA8B0BC, 0xFF707884, 0xFF40464E, // iron
        0xFFFFF8E8, 0xFFE4D8BC, 0xFFB8A888, 0xFF7A6E58, // bone
        0xFFA8FFEC, 0xFF50D8C0, 0xFF20988A, 0xFF0E5850, // teal
        0xFFFFFFFF, 0xFFFF9A20, 0xFFFFE070, 0xFF000000,
        0x80000000, // white, flame, flame light, black, shadow
    };
    return colours;
}

// The tone t grows from bias at the upper left corner to 3.2 + bias at the lower right. In the
// middle of a box with bias 0 it is 1.6: base 1, and 0.6 * 16 = 9.6 beats the thresholds 0 to 9,
// so ten pixels in sixteen get shade 2 and the rest shade 1. shade clamps whatever a bias pushes
// past 3.
std::function<uint8_t(double, double)> lit(Ramp ramp, Box box, double bias) {
    return [=](double x, double y) {
        // The minimum of 1 keeps an empty or very thin box from dividing by zero.
        double w = std::max(1.0, box.right - box.left);
        double h = std::max(1.0, box.bottom - box.top);
        double t = ((x - box.left) / w * 0.55 + (y - box.top) / h * 0.45) * 3.2 + bias;
        int base = static_cast<int>(std::floor(t));
        double fraction = t - base;
        int threshold = bayer[static_cast<int>(y) & 3][static_cast<int>(x) & 3];
        return shade(ramp, base + (fraction * 16 > threshold + 0.5 ? 1 : 0));
    };
}

void fill(IndexedPicture& picture, const Shape& shape, Ramp ramp, double bias) {
    picture.paint(shape, lit(ramp, shape.bounds, bias));
}

std::pair<int, int> centreAnchor(const Placement& p) {
    return {-(p.width / 2), -(p.height / 2)};
}

std::pair<int, int> footAnchor(const Placement& p) {
    return {-(p.width / 2), -p.height};
}

Result<StillSet> stillSet(std::vector<IndexedPicture> pictures, uint16_t sheetId) {
    SpriteSheet sheet(palette(), 512);
    for (IndexedPicture& picture : pictures) {
        sheet.add(std::move(picture));
    }
    // Placements are read only after the sheet is built, and a failure here ends the function
    // before anything is encoded.
    TRY_VOID(sheet.build());
    std::vector<std::pair<int, int>> anchors;
    for (const Placement& p : sheet.placements()) {
        anchors.push_back(footAnchor(p));
    }
    StillSet set;
    TRY(std::vector<FrameValues> frames, sheet.imageSetFrames(anchors));
    TRY(set.images, encodeFrameTable({sheetId, std::move(frames)}));
    TRY(set.sheet, sheet.png());
    AnimationBank bank;
    // Frame k shows placement k and animation k plays frame k, so one number serves for all three.
    for (int k = 0; k < static_cast<int>(sheet.placements().size()); ++k) {
        bank.frames.push_back({{{k, 0, 0, 0}}, {}});
        bank.animations.push_back({1, {{100, 0, 0, k, 0, 0}}});
    }
    TRY(set.bank, encodeAnimationBank(bank));
    return set;
}

} // namespace datakit::demo::art
