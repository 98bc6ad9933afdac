#include "host/WindowShape.h"
#include "host/Host.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

struct AutoWidthCase {
    int32_t setting;
    ClientSize client;
    int32_t expected;
};

TEST(AutoWidth, FollowsTheClientShapeBetween800And970Even) {
    // Setting 0 means automatic: 480 * width / height is rounded, kept within 800 to 970 and
    // lowered to an even number. A zero side gives no usable ratio and yields 800.
    const AutoWidthCase cases[] = {
        {0, {1280, 720}, 852},                              // 853.33 rounds to 853, then down to even
        {0, {2560, 1080}, 970},                             // 1137.8 is clamped; the picture is letterboxed
        {0, {700, 500}, 800},                               // 672 is raised to the least width
        {0, {1940, 960}, 970},                              // exactly the widest
        {0, {1941, 960}, 970},                              // 970.5 rounds away from zero to 971, clamped
        {0, {1707, 960}, 854},                              // 853.5 rounds away from zero to 854
        {0, {1705, 960}, 852},                              // 852.5 rounds to 853, odd, down to 852
        {0, {0, 720}, 800},                                 // no client area yet
        {0, {1280, 0}, 800},      {1120, {700, 500}, 1120}, // a width setting wins over the shape
        {854, {2560, 1080}, 854},
    };
    for (const AutoWidthCase& c : cases) {
        EXPECT_EQ(autoWidth(c.setting, c.client), c.expected)
            << "setting " << c.setting << ", client " << c.client.width << " x " << c.client.height;
    }
}

struct InitialSizeCase {
    int32_t widthSetting;
    int32_t scale;
    ClientSize workArea;
    ClientSize expected;
};

TEST(InitialClientSize, ShrinksOneScaleStepAtATimeUntilItFits) {
    // The work area gives up 40 pixels of width and 80 of height before the fit is tested, so 1920
    // x 1040 offers 1880 x 960. For width 1120 at scale 3, both 3360 x 1440 and 2240 x 960 are too
    // wide, which leaves 1120 x 480.
    const InitialSizeCase cases[] = {
        {0, 8, {1920, 1040}, {1708, 960}}, // 6832 x 3840 down to scale 2 within 1880 x 960
        {0, 2, {1920, 1040}, {1708, 960}}, // fits at once
        {0, 2, {1920, 1039}, {854, 480}},  // one pixel short of the height
        {0, 3, {893, 559}, {854, 480}},    // never below one step
        {0, 1, {100, 100}, {854, 480}},      {1120, 3, {1920, 1080}, {1120, 480}},
        {800, 2, {1640, 1040}, {1600, 960}}, // the width margin is 40: exactly fits
        {800, 2, {1639, 1040}, {800, 480}},
    };
    for (const InitialSizeCase& c : cases) {
        const ClientSize size = initialClientSize(c.widthSetting, c.scale, c.workArea);
        EXPECT_EQ(size.width, c.expected.width) << "width " << c.widthSetting << " scale " << c.scale;
        EXPECT_EQ(size.height, c.expected.height) << "width " << c.widthSetting << " scale " << c.scale;
    }
}

struct PlacementCase {
    const char* name;
    ClientSize client;
    int32_t pictureWidth;
    bool wholePixels;
    bool softScaling;
    PicturePlacement expected;
};

TEST(PlacePicture, ScalesCentresAndLetterboxes) {
    const PlacementCase cases[] = {
        {"1.5x whole pixels draws 1x centred", {1200, 720}, 800, true, true, {200, 120, 800, 480, 1.0}},
        {"1.5x free scaling fills", {1200, 720}, 800, false, true, {0, 0, 1200, 720, 1.5}},
        {"0.8x stays fractional with whole pixels", {640, 384}, 800, true, false, {0, 0, 640, 384, 0.8}},
        {"0.8x free scaling", {640, 384}, 800, false, true, {0, 0, 640, 384, 0.8}},
        {"wide client letterboxed left and right", {2560, 1080}, 970, true, true, {310, 60, 1940, 960, 2.0}},
        {"wide client free", {2560, 1080}, 970, false, true, {188, 0, 2183, 1080, 2.25}},
        {"tall client bars above and below", {800, 1000}, 800, false, true, {0, 260, 800, 480, 1.0}},
        {"odd leftover rounds the offset toward zero", {801, 481}, 800, true, true, {0, 0, 800, 480, 1.0}},
        {"tiny client keeps one pixel", {1, 1}, 800, false, true, {0, 0, 1, 1, 1.0 / 800}},
    };
    for (const PlacementCase& c : cases) {
        const PicturePlacement placed =
            placePicture(c.client, c.pictureWidth, 480, c.wholePixels, c.softScaling);
        EXPECT_EQ(placed, c.expected) << c.name << ": " << placed.x << "," << placed.y << " " << placed.width
                                      << "x" << placed.height << " at " << placed.scale;
    }
}

// Blocky pixels copied to a factor a little above 1 double single columns of text here and there;
// below 1.5 the picture keeps its own pixels, soft scaling still fills.
TEST(PlacePicture, BlockyPixelsStayWholeBelowOneAndAHalf) {
    const PlacementCase cases[] = {
        {"1.03x blocky keeps 1x", {854, 495}, 828, false, false, {13, 7, 828, 480, 1.0}},
        {"1.03x soft fills", {854, 495}, 828, false, true, {0, 0, 854, 495, 495.0 / 480}},
        {"just below 1.5x blocky keeps 1x", {1190, 714}, 800, false, false, {195, 117, 800, 480, 1.0}},
        {"1.5x blocky stretches", {1200, 720}, 800, false, false, {0, 0, 1200, 720, 1.5}},
        {"1.6x blocky stretches", {1280, 800}, 800, false, false, {0, 16, 1280, 768, 1.6}},
        {"exactly 2x blocky", {1600, 960}, 800, false, false, {0, 0, 1600, 960, 2.0}},
        {"0.8x blocky shrinks", {640, 384}, 800, false, false, {0, 0, 640, 384, 0.8}},
    };
    for (const PlacementCase& c : cases) {
        const PicturePlacement placed =
            placePicture(c.client, c.pictureWidth, 480, c.wholePixels, c.softScaling);
        EXPECT_EQ(placed, c.expected) << c.name << ": " << placed.x << "," << placed.y << " " << placed.width
                                      << "x" << placed.height << " at " << placed.scale;
    }
}

} // namespace
} // namespace j2mehost
