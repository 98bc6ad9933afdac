// The demo's pictures: the start-up sprites (splash emblem, menu background, title lettering,
// menu arrows) with their banks, the hit-effect sprites with their palettes, and the two loose
// pictures of the archive.

#include "tools/datakit/demo/presentation/DemoPictures.h"

#include "game/format/Screens.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/demo/drawing/Lettering.h"
#include "tools/datakit/demo/drawing/SpriteSheet.h"

#include <array>
#include <cmath>
#include <memory>

namespace datakit::demo {
namespace {

constexpr double pi = 3.14159265358979323846;

// Palette of the start-up sheet.
constexpr uint8_t outlineInk = 1;
// Each ramp is a run of consecutive entries in startupPalette, given by its first index and a
// count. Golds take 2..7 and the night blues 8..15, so moving a colour in the table means moving
// these constants with it.
constexpr uint8_t goldFirst = 2; // six golds, light to deep
constexpr int goldCount = 6;
constexpr uint8_t nightFirst = 8; // eight blues, dark to light
constexpr int nightCount = 8;
constexpr uint8_t white = 16;
constexpr uint8_t paleBlue = 17;
constexpr uint8_t silver = 18;
constexpr uint8_t darkSilver = 19;
constexpr uint8_t crimson = 20;
constexpr uint8_t darkCrimson = 21;
constexpr uint8_t dimLight = 22;
constexpr uint8_t dimDark = 23;
constexpr uint8_t duskFirst = 24; // eight shades of the menu background, light to dark
constexpr int duskCount = 8;

// Entries are 0xAARRGGBB and their position is the index the constants above name. Entry 0 is
// fully transparent, so unpainted pixels let the background through. The dusk ramp fills the last
// eight of the 32 entries, 24..31.
const std::vector<uint32_t> startupPalette = {
    0x00000000, 0xFF120A06, 0xFFFFF6C8, 0xFFFFE48A, 0xFFF9C650, 0xFFF0A232, 0xFFD87C1C, 0xFFA8550E,
    0xFF05060F, 0xFF0A0D22, 0xFF101638, 0xFF18214E, 0xFF222E66, 0xFF2E3E80, 0xFF3D5098, 0xFF5066B0,
    0xFFFFFFFF, 0xFFC8D8FF, 0xFFB0B8C8, 0xFF707888, 0xFFB01830, 0xFF600818, 0xFF7A7A7A, 0xFF3A3A3A,
    0xFF1C1234, 0xFF180F2D, 0xFF140D26, 0xFF100B1F, 0xFF0C0918, 0xFF080612, 0xFF05040C, 0xFF020206};

// Ordered 4 × 4 dithering between neighbouring shades of a ramp, so gradients need few colours.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t rampShade(uint8_t first, int count, double t, double x, double y) {
    double position = std::clamp(t, 0.0, 1.0) * (count - 1);
    int base = static_cast<int>(std::floor(position));
    double fraction = position - base;
    int threshold = bayer[static_cast<int>(y) & 3][static_cast<int>(x) & 3];
    int shade = std::min(count - 1, base + (fraction * 16 > threshold + 0.5 ? 1 : 0));
    return static_cast<uint8_t>(first + shade);
}

// A four-pointed star: two thin diamonds crossed.
Shape star(double cx, double cy, double radius) {
    // The half-thickness is a quarter of the arm length, so the star keeps its proportions at any
    // size: radius 8 gives arms 2 pixels to either side of the centre line.
    double thin = radius / 4;
    return unite(polygon({{cx - radius, cy}, {cx, cy - thin}, {cx + radius, cy}, {cx, cy + thin}}),
                 polygon({{cx, cy - radius}, {cx + thin, cy}, {cx, cy + radius}, {cx - thin, cy}}));
}

// Built from back to front, each shape covering what lies under it, so the order of the paint
// calls is part of the design.
IndexedPicture emblemPicture() {
    constexpr int size = 200;
    constexpr double centre = size / 2.0;
    IndexedPicture picture(size, size);
    picture.paint(circle(centre, centre, 98), goldFirst + 3);
    picture.paint(ring(centre, centre, 93, 96), goldFirst + 1);
    // The night disc has radius 91 on a gold disc of 98, which leaves a gold rim 7 pixels wide.
    // The blue ramp runs dark to light, and 1 - y / size turns it round: the sky is lightest at
    // the top and darkest at the bottom.
    picture.paint(circle(centre, centre, 91), [&](double x, double y) {
        return rampShade(nightFirst, nightCount, 1.0 - y / size, x, y);
    });
    // Stars at fixed places of our own choosing.
    const std::array<std::array<double, 3>, 9> stars = {{{52, 62, 3},
                                                         {70, 40, 2},
                                                         {140, 58, 4},
                                                         {150, 92, 2},
                                                         {40, 110, 2},
                                                         {120, 34, 2},
                                                         {62, 140, 3},
                                                         {160, 130, 2},
                                                         {100, 22, 2}}};
    // The third value is half the radius passed to star() and also picks the ink: entries of 3 and
    // 4 become white stars of radius 6 and 8, entries of 2 become pale blue ones of radius 4.
    for (const auto& s : stars) {
        picture.paint(star(s[0], s[1], s[2] * 2), s[2] > 2 ? white : paleBlue);
    }
    // A crescent is a disc with a second disc, shifted up and to the right, cut out of it. Both
    // passes use the same cut, so the white crescent shares the inner edge of the pale one and
    // leaves a 3-pixel pale rim on the outer side only.
    picture.paint(subtract(circle(118, 78, 34), circle(132, 68, 30)), paleBlue);
    picture.paint(subtract(circle(118, 78, 31), circle(132, 68, 30)), white);
    // A sword standing on its point, hilt at the top.
    picture.paint(polygon({{96, 56}, {104, 56}, {104, 150}, {100, 168}, {96, 150}}), silver);
    // The right half of the blade is painted over in the darker silver, which makes x = 100 look
    // like a central ridge. Both polygons share the point at (100, 168).
    picture.paint(polygon({{100, 56}, {104, 56}, {104, 150}, {100, 168}}), darkSilver);
    picture.paint(roundedRectangle(78, 48, 44, 8, 3), goldFirst + 2);
    picture.paint(roundedRectangle(96, 26, 8, 22, 2), crimson);
    picture.paint(circle(100, 24, 6), goldFirst + 1);
    picture.paint(polygon({{60, 170}, {140, 170}, {150, 182}, {100, 176}, {50, 182}}), darkCrimson);
    // The outline comes last so that it follows the finished silhouette. The largest disc ends 2
    // pixels short of the picture's edge, which leaves room for it.
    picture.outline(outlineInk);
    return picture;
}

// The factor 1.15 makes the ramp reach its darkest shade before the bottom: t passes 1 at y = 480
// / 1.15, about 417, and rampShade clamps the rest. The width of 64 is a multiple of the 4-pixel
// dither cell, so copies laid side by side continue the pattern without a seam.
IndexedPicture backgroundStrip() {
    IndexedPicture picture(64, 480);
    picture.paint(rectangle(0, 0, 64, 480),
                  [](double x, double y) { return rampShade(duskFirst, duskCount, y / 480.0 * 1.15, x, y); });
    return picture;
}

// One letter of the title: the bold face at a large size, a golden ramp from top to bottom of the
// letter cell and a two-pixel dark outline. `anchor` gets the offsets from the pen position on the
// baseline to the picture's top-left corner.
IndexedPicture titleLetter(j2me::GlyphFace& face, char16_t c, std::pair<int, int>& anchor, int& advance) {
    GlyphInk ink = inkOf(face, c);
    advance = ink.advance;
    // The 4 extra pixels in each direction are the 2-pixel margin on every side that the two
    // outline passes fill; the ink is therefore written at an offset of 2.
    IndexedPicture picture(ink.width + 4, ink.height + 4);
    for (int y = 0; y < ink.height; ++y) {
        // The gradient is measured over the face's height and not over this letter's ink, so equal
        // heights get equal gold across the whole title, whatever each letter's shape. The ramp
        // starts at t = 0.15 and is at its deepest from about t = 0.86.
        double t = double(ink.top + y) / face.height();
        for (int x = 0; x < ink.width; ++x) {
            if (ink.mask[static_cast<std::size_t>(y) * ink.width + x] != 0) {
                picture.set(x + 2, y + 2, rampShade(goldFirst, goldCount, (t - 0.15) * 1.4, x, y));
            }
        }
    }
    picture.outline(outlineInk);
    // Each pass adds one pixel, so the second one surrounds the first.
    picture.outline(outlineInk);
    // Subtracting the ascent moves the origin from the top of the cell to the baseline, and the 2
    // accounts for the outline margin. Ink starting 10 rows down a face with an ascent of 50 gives
    // a vertical offset of 10 - 2 - 50 = -42, that is, above the baseline.
    anchor = {ink.left - 2, ink.top - 2 - face.ascent()};
    return picture;
}

// The blade lies flat with its point to the right; the lower half is repainted darker below y = 8.
// The pommel starts at x = 1 and the guard spans y = 1..15, keeping a pixel free for the outline.
IndexedPicture bladePicture() {
    IndexedPicture picture(300, 16);
    picture.paint(polygon({{40, 5}, {290, 7}, {298, 8}, {290, 9}, {40, 11}}), silver);
    picture.paint(polygon({{40, 8}, {298, 8}, {290, 9}, {40, 11}}), darkSilver);
    picture.paint(roundedRectangle(32, 1, 8, 14, 2), goldFirst + 2);
    picture.paint(roundedRectangle(8, 6, 24, 4, 2), crimson);
    picture.paint(circle(6, 8, 5), goldFirst + 1);
    picture.outline(outlineInk);
    return picture;
}

// The star's radius stops half a pixel short of the edge: size 9 gives a radius of 4 around the
// centre 4.5.
IndexedPicture sparklePicture(int size) {
    IndexedPicture picture(size, size);
    double c = size / 2.0;
    picture.paint(star(c, c, c - 0.5), goldFirst);
    picture.paint(circle(c, c, size / 6.0), white);
    return picture;
}

// Draws the left-pointing arrow. The bright and the dim one share the picture size and the head
// polygon, so swapping one for the other does not move the arrow on screen.
IndexedPicture arrowPicture(bool bright) {
    IndexedPicture picture(22, 30);
    Shape head = polygon({{3, 15}, {19, 3}, {19, 27}});
    if (bright) {
        picture.paint(head,
                      [](double x, double y) { return rampShade(goldFirst, goldCount, y / 30.0, x, y); });
    } else {
        picture.paint(head, dimLight);
        picture.paint(polygon({{11, 15}, {19, 9}, {19, 21}}), dimDark);
    }
    picture.outline(outlineInk);
    return picture;
}

// Offsets that put the middle of the image on the sprite's position. The division drops the
// remainder before the sign is applied, so a width of 9 gives -4 and a width of 22 gives -11.
std::pair<int, int> centred(const Placement& p) {
    return {-(p.width / 2), -(p.height / 2)};
}

// Turns {frame, duration} pairs into animation steps with the remaining step values at zero. The
// pairs name the frame first while a step stores the duration first, so the order is swapped here.
Animation holding(std::initializer_list<std::pair<int, int>> framesAndDurations, int loops) {
    Animation animation{loops, {}};
    for (auto [frame, duration] : framesAndDurations) {
        animation.steps.push_back({duration, 0, 0, frame, 0, 0});
    }
    return animation;
}

} // namespace

// Draws all start-up images into one sheet, then derives the frame table and the two banks from
// it. The order of the add() calls is a contract with the startup:: constants, which are used
// below as image numbers; inserting or moving a picture means changing them too. Any failing step
// returns its error at once, and no partly filled result is handed out.
Result<StartupSprites> makeStartupSprites(j2me::GlyphRasteriser& rasteriser, uint16_t sheetId) {
    SpriteSheet sheet(startupPalette, 512);
    sheet.add(emblemPicture());
    sheet.add(backgroundStrip());
    std::unique_ptr<j2me::GlyphFace> face = rasteriser.openFace({"Tahoma", 60, true, false});
    const std::u16string titleText = u"VEYRA+";
    std::vector<std::pair<int, int>> letterAnchors;
    std::vector<int> pens;
    int pen = 0;
    // Records for each letter its anchor and its pen position, with 3 pixels of extra spacing.
    // Advances of 40 and 30 would give pens 0 and 43 and leave the pen at 76; the spacing after
    // the last letter is then taken off, for a title width of 73.
    for (char16_t c : titleText) {
        std::pair<int, int> anchor;
        int advance = 0;
        sheet.add(titleLetter(*face, c, anchor, advance));
        letterAnchors.push_back(anchor);
        pens.push_back(pen);
        pen += advance + 3;
    }
    int titleWidth = pen - 3;
    sheet.add(bladePicture());
    sheet.add(sparklePicture(9));
    sheet.add(sparklePicture(17));
    sheet.add(arrowPicture(true));
    sheet.add(arrowPicture(false));
    // The sheet has to be built before its placements, frames and PNG are read below.
    TRY_VOID(sheet.build());

    std::vector<std::pair<int, int>> anchors;
    // Three kinds of anchor: the background hangs from its top-left corner, letters sit on the
    // baseline at their pen position, and the others are centred. The index k is taken to follow
    // the order of the add() calls.
    for (std::size_t k = 0; k < sheet.placements().size(); ++k) {
        bool letter = k >= startup::firstLetter && k < startup::firstLetter + titleText.size();
        anchors.push_back(k == startup::background ? std::pair<int, int>{0, 0}
                          : letter                 ? letterAnchors[k - startup::firstLetter]
                                                   : centred(sheet.placements()[k]));
    }
    StartupSprites sprites;
    TRY(std::vector<FrameValues> frames, sheet.imageSetFrames(anchors));
    // The frames are moved into the table and must not be used afterwards. The sheet id travels
    // with them, so it has to be the id under which the PNG is stored.
    TRY(sprites.imageSet, encodeFrameTable({sheetId, std::move(frames)}));
    TRY(sprites.sheet, sheet.png());

    // The title is centred on the sprite's position, its baseline 20 pixels below it.
    constexpr int baseline = 20;
    AnimationBank title;
    // Builds a frame showing the first `count` letters. Half the full title width is subtracted
    // even while few letters are shown, so letters already visible stay in place as the next ones
    // appear.
    auto letters = [&](std::size_t count) {
        BankFrame frame;
        for (std::size_t k = 0; k < count; ++k) {
            frame.parts.push_back(
                {static_cast<int>(startup::firstLetter + k), pens[k] - titleWidth / 2, baseline, 0});
        }
        return frame;
    };
    for (std::size_t count = 1; count <= titleText.size(); ++count) {
        title.frames.push_back(letters(count)); // frames 0..5
    }
    // The blade is anchored at its centre, so x = 0 puts it in the middle under the title, at y =
    // 20 + 18 = 38.
    BankFrame whole = letters(titleText.size());
    whole.parts.push_back({startup::blade, 0, baseline + 18, 0});
    title.frames.push_back(whole); // frame 6
    for (std::size_t k = 0; k < titleText.size(); ++k) {
        BankFrame shining = whole; // frames 7..12: a sparkle passes over each letter
        // The sparkle is centred 30 pixels right of the letter's pen position and 48 above the
        // baseline. `whole` is copied for each frame, so the sparkles do not pile up.
        shining.parts.push_back({startup::largeSparkle, pens[k] - titleWidth / 2 + 30, baseline - 48, 0});
        title.frames.push_back(shining);
    }
    // Sized by the count in the menu format, with the slots filled by name. The frame numbers
    // below are written out for a title of six characters: a longer or shorter text would shift
    // the bladed frame from 6 and the shining ones from 7..12.
    title.animations.resize(format::menu::titleAnimations);
    title.animations[format::menu::titleReveal] =
        holding({{0, 90}, {1, 90}, {2, 90}, {3, 90}, {4, 90}, {5, 90}, {6, 400}}, 1);
    // Six sparkle frames of 100 each are followed by 1400 on the plain title, so the shine takes
    // 600 out of every 2000.
    title.animations[format::menu::titleShine] =
        holding({{7, 100}, {8, 100}, {9, 100}, {10, 100}, {11, 100}, {12, 100}, {6, 1400}}, -1);
    TRY(sprites.titleBank, encodeAnimationBank(title));

    // Right arrows are the left ones drawn mirrored (part transform 2).
    AnimationBank arrows;
    // Frames 0 and 1 are the left arrow at rest and 4 pixels further left, 2 and 3 the right arrow
    // likewise to the right, 4 and 5 the two dimmed ones. Alternating within a pair makes the
    // bright arrows nudge outwards; the dimmed ones have a single frame and stay still.
    arrows.frames = {{{{startup::arrow, 0, 0, 0}}, {}},    {{{startup::arrow, -4, 0, 0}}, {}},
                     {{{startup::arrow, 0, 0, 2}}, {}},    {{{startup::arrow, 4, 0, 2}}, {}},
                     {{{startup::dimArrow, 0, 0, 0}}, {}}, {{{startup::dimArrow, 0, 0, 2}}, {}}};
    namespace menu = format::menu;
    arrows.animations.resize(menu::arrowAnimations);
    arrows.animations[menu::leftArrow] = holding({{0, 250}, {1, 250}}, -1);
    arrows.animations[menu::rightArrow] = holding({{2, 250}, {3, 250}}, -1);
    arrows.animations[menu::leftArrowDimmed] = holding({{4, 100}}, 0);
    arrows.animations[menu::rightArrowDimmed] = holding({{5, 100}}, 0);
    TRY(sprites.arrowBank, encodeAnimationBank(arrows));
    return sprites;
}

namespace {

// Palette of the effects sheet: entries 1..6 are the splatter. The game copies the red or the
// green splatter palette over the start of this one, so the splatter palettes begin with entry
// 0's colour (transparent through the sheet's own transparency chunk) and then the six shades.
constexpr uint8_t splatterFirst = 1;
// The indices from here on lie after the six splatter shades, so exchanging the splatter palette
// leaves these colours alone.
constexpr uint8_t flashWhite = 7;
constexpr uint8_t paleYellow = 8;
constexpr uint8_t yellow = 9;
constexpr uint8_t orange = 10;
constexpr uint8_t lightGrey = 11;
constexpr uint8_t midGrey = 12;
constexpr uint8_t darkGrey = 13;
constexpr uint8_t cyan = 14;
constexpr uint8_t lightCyan = 15;

// Six shades from dark to light. The green list must have the same length and order, because
// splatPicture stores only indices and the same pixels are shown in either colour.
const std::vector<uint32_t> redSplatterColours = {0xFF4A0000, 0xFF700404, 0xFF981010,
                                                  0xFFC01E1E, 0xFFDE3A2C, 0xFFFF6A52};
const std::vector<uint32_t> greenSplatterColours = {0xFF003A0A, 0xFF065A12, 0xFF12801E,
                                                    0xFF22A42C, 0xFF42C84A, 0xFF7AF070};

// Sixteen entries: transparent, the six red shades as the default splatter at 1..6, then nine
// colours in the order of the constants flashWhite to lightCyan, 7..15.
std::vector<uint32_t> effectsPalette() {
    std::vector<uint32_t> palette = {0x00000000};
    palette.insert(palette.end(), redSplatterColours.begin(), redSplatterColours.end());
    palette.insert(palette.end(), {0xFFFFFFFF, 0xFFFFF8C0, 0xFFFFD840, 0xFFFF8C1A, 0xFFC8C8C8, 0xFF8C8C8C,
                                   0xFF505050, 0xFF30D8FF, 0xFFB8F4FF});
    return palette;
}

// Nested stars painted from the largest to the smallest, so the colour grows hotter towards the
// centre. At size 17 the radii are 8, about 6 and about 3.8, with a white disc of about 2.8 on
// top.
IndexedPicture sparkPicture(int size) {
    IndexedPicture picture(size, size);
    double c = size / 2.0;
    picture.paint(star(c, c, c - 0.5), orange);
    picture.paint(star(c, c, c * 0.7), yellow);
    picture.paint(star(c, c, c * 0.45), paleYellow);
    picture.paint(circle(c, c, size / 6.0), flashWhite);
    return picture;
}

// The slash is the sliver between two equal circles, one set lower than the other, whose centres
// lie below the picture so that only their tops show. For 40 × 24 the radius is 30 and the shift
// 7.2, which is the thickness in the middle. The white core uses a smaller shift and a radius one
// less, so it starts a pixel inside the pale edge.
IndexedPicture slashPicture(int width, int height) {
    IndexedPicture picture(width, height);
    double r = width * 0.75;
    Shape arc = subtract(circle(width / 2.0, height + r * 0.55, r),
                         circle(width / 2.0, height + r * 0.55 + height * 0.3, r));
    picture.paint(intersect(arc, rectangle(0, 0, width, height)), lightCyan);
    Shape core = subtract(circle(width / 2.0, height + r * 0.55, r - 1),
                          circle(width / 2.0, height + r * 0.55 + height * 0.18, r));
    picture.paint(intersect(core, rectangle(0, 0, width, height)), flashWhite);
    return picture;
}

// A splash: a main blob with drops flung around it, shaded deep at the bottom.
IndexedPicture splatPicture(int width, int height, uint32_t seed) {
    IndexedPicture picture(width, height);
    double cx = width / 2.0;
    double cy = height / 2.0;
    // Picks the shade by height in the picture: the top gets index 6, the lightest, and the bottom
    // index 1. In a picture 30 high, y = 15 gives 5 - 2.5, cut to 2, so index 3. The clamp keeps
    // the result within the six splatter entries.
    auto shade = [&](double, double y) {
        return static_cast<uint8_t>(splatterFirst + std::clamp(static_cast<int>(5 - 5 * y / height), 0, 5));
    };
    picture.paint(ellipse(cx, cy, width * 0.28, height * 0.3), shade);
    uint32_t state = seed;
    for (int k = 0; k < 7; ++k) {
        // A small generator that relies on unsigned arithmetic wrapping at 32 bits. The same seed
        // gives the same splash each time, so rebuilding the data does not change the picture.
        // Angle, distance and size are taken from different bits of one state.
        state = state * 1664525u + 1013904223u;
        double angle = (state >> 8) % 360 * pi / 180;
        // Drop centres lie between 0.30 and just under 0.48 of the width and height from the
        // middle, so they stay inside the picture and near or beyond the main blob's edge. The
        // radius is 5 to 9 percent of the width but at least 1, which keeps drops visible in the
        // 16-pixel splash.
        double distance = 0.3 + ((state >> 20) % 100) / 100.0 * 0.18;
        double radius = std::max(1.0, width * (0.05 + ((state >> 12) % 5) / 100.0));
        picture.paint(
            circle(cx + std::cos(angle) * width * distance, cy + std::sin(angle) * height * distance, radius),
            shade);
    }
    return picture;
}

// Four overlapping puffs, the middle two larger. Each centre is one radius above the bottom edge,
// so all of them rest on the same ground line.
IndexedPicture dustPicture(int width, int height) {
    IndexedPicture picture(width, height);
    for (int k = 0; k < 4; ++k) {
        double x = width * (0.2 + 0.2 * k);
        double r = height * (k == 1 || k == 2 ? 0.42 : 0.3);
        picture.paint(circle(x, height - r, r), k % 2 ? midGrey : lightGrey);
    }
    picture.outline(darkGrey);
    return picture;
}

// The radii are fractions of the half size, so the small and the large ring look alike. The pale
// band from 0.68 to 0.85 lies within the cyan one, which stays visible on both sides of it.
IndexedPicture ringPicture(int size) {
    IndexedPicture picture(size, size);
    double c = size / 2.0;
    picture.paint(ring(c, c, c * 0.6, c - 0.5), cyan);
    picture.paint(ring(c, c, c * 0.68, c * 0.85), lightCyan);
    return picture;
}

// An impact streak across the hit point: a long, thin lens with a white core.
IndexedPicture streakPicture(int width, int height) {
    IndexedPicture picture(width, height);
    double cx = width / 2.0;
    double cy = height / 2.0;
    picture.paint(ellipse(cx, cy, width / 2.0 - 0.5, height / 2.0 - 0.5), yellow);
    picture.paint(ellipse(cx, cy, width * 0.36, height * 0.3), paleYellow);
    // The lower limit of 0.8 keeps the core from vanishing in a very flat streak; at a height of 9
    // the value is 1.26 and the limit does not act.
    picture.paint(ellipse(cx, cy, width * 0.22, std::max(0.8, height * 0.14)), flashWhite);
    return picture;
}

// Three puffs painted from dark to light, the lightest highest and last, so the cloud seems lit
// from above.
IndexedPicture smokePicture(int size) {
    IndexedPicture picture(size, size);
    double c = size / 2.0;
    picture.paint(circle(c - size * 0.15, c + size * 0.1, size * 0.28), darkGrey);
    picture.paint(circle(c + size * 0.15, c + size * 0.05, size * 0.3), midGrey);
    picture.paint(circle(c, c - size * 0.15, size * 0.3), lightGrey);
    return picture;
}

// A palette resource as the resource manager reads it: a PNG whose palette chunk holds the
// colours (a one-row picture showing each of them once).
Result<Bytes> paletteResource(const std::vector<uint32_t>& colours) {
    std::vector<uint8_t> everyIndex;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        everyIndex.push_back(static_cast<uint8_t>(k));
    }
    return encodePng(indexedImage(static_cast<int>(colours.size()), 1, everyIndex, colours));
}

// Gives seven entries, the transparent one and six shades. Copied over the start of the effects
// palette they replace entries 0..6 and leave 7..15 as they are.
std::vector<uint32_t> splatterPalette(const std::vector<uint32_t>& shades) {
    std::vector<uint32_t> palette = {effectsPalette().front()};
    palette.insert(palette.end(), shades.begin(), shades.end());
    return palette;
}

} // namespace

// Draws the effect images and produces the frame table, sheet, palettes and animation bank. The
// image numbers noted beside the add() calls are also the frame numbers in the animations below,
// so a new picture belongs at the end unless those are renumbered.
Result<EffectSprites> makeEffectSprites(uint16_t sheetId) {
    std::vector<uint32_t> palette = effectsPalette();
    SpriteSheet sheet(palette, 256);
    sheet.add(sparkPicture(9));          // 0
    sheet.add(sparkPicture(17));         // 1
    sheet.add(slashPicture(40, 24));     // 2
    sheet.add(slashPicture(56, 30));     // 3
    sheet.add(splatPicture(16, 14, 11)); // 4
    sheet.add(splatPicture(28, 22, 12)); // 5
    sheet.add(splatPicture(44, 30, 13)); // 6
    sheet.add(dustPicture(18, 12));      // 7
    sheet.add(dustPicture(30, 18));      // 8
    sheet.add(ringPicture(16));          // 9
    sheet.add(ringPicture(28));          // 10
    sheet.add(smokePicture(24));         // 11
    sheet.add(streakPicture(38, 9));     // 12
    sheet.add(streakPicture(9, 38));     // 13
    TRY_VOID(sheet.build());
    std::vector<std::pair<int, int>> anchors;
    // With each image centred, an effect that steps from a small image to a larger one grows
    // around the hit point instead of drifting.
    for (const Placement& p : sheet.placements()) {
        anchors.push_back(centred(p));
    }
    EffectSprites sprites;
    TRY(std::vector<FrameValues> frames, sheet.imageSetFrames(anchors));
    TRY(sprites.imageSet, encodeFrameTable({sheetId, std::move(frames)}));
    TRY(sprites.sheet, sheet.png());
    TRY(sprites.palette, paletteResource(palette));
    TRY(sprites.redSplatter, paletteResource(splatterPalette(redSplatterColours)));
    TRY(sprites.greenSplatter, paletteResource(splatterPalette(greenSplatterColours)));

    // One frame per image; every effect plays once and ends, which removes it.
    AnimationBank bank;
    for (int image = 0; image < static_cast<int>(sheet.placements().size()); ++image) {
        bank.frames.push_back({{{image, 0, 0, 0}}, {}});
    }
    // Each step is written as {image, duration, shift}, the shift going into the step's last
    // value; the big splatter uses it to sink. The single loop is set here for all effects.
    auto once = [](std::initializer_list<std::array<int, 3>> steps) {
        Animation animation{1, {}};
        for (const auto& step : steps) {
            animation.steps.push_back({step[1], 0, 0, step[0], 0, step[2]});
        }
        return animation;
    };
    // An effect is known by its position in this list, so reordering or inserting entries would
    // make existing numbers select a different effect.
    bank.animations = {
        once({{0, 40, 0}, {1, 60, 0}, {0, 40, 0}}),   // sparks
        once({{4, 60, 0}, {5, 80, 0}}),               // small splatter
        once({{2, 40, 0}, {3, 60, 0}, {1, 40, 0}}),   // slash
        once({{5, 60, 0}, {6, 100, 0}, {6, 100, 2}}), // big splatter, sinking
        once({{9, 50, 0}, {10, 70, 0}, {0, 40, 0}}),  // pickup flash
        // An enemy struck down for good: a burst that leaves smoke and dust (kind 0: the falling
        // splatter below).
        once({{1, 40, 0}, {6, 90, 0}, {5, 80, 0}, {11, 120, -4}, {8, 100, 2}, {7, 80, 2}}),
        once({{6, 80, 0}, {5, 80, 0}, {4, 80, 0}}), // falling splatter
        // The flash of a landed blow, by the player's attack: a level cut, a rising or falling
        // one, any other blow.
        once({{12, 40, 0}, {0, 40, 0}, {12, 40, 0}}),
        once({{13, 40, 0}, {0, 40, 0}, {13, 40, 0}}),
        once({{9, 40, 0}, {0, 40, 0}, {10, 50, 0}}),
    };
    TRY(sprites.bank, encodeAnimationBank(bank));
    return sprites;
}

// Painted in full colour on opaque black, unlike the palette-based sprites above.
Result<Bytes> makeBrandPicture(j2me::GlyphRasteriser& rasteriser) {
    constexpr int width = 400;
    constexpr int height = 240;
    Picture picture(width, height, 0xFF000000);
    // The ramp runs from y = 20 to y = 130 in picture coordinates, not per shape, so the ring and
    // both blades are shaded as one piece of metal; y = 75 is the halfway tone.
    auto gold = [](double, double y) {
        return mix(0xFFFFF0B0, 0xFFD87818, (y - 20) / 110);
    };
    picture.paint(ring(200, 78, 54, 60), gold);
    picture.paint(ring(200, 78, 48, 50), 0xFF6A3A10);
    // A "V" of two blades meeting at the bottom, with a small cross to the right.
    picture.paint(polygon({{166, 42}, {180, 42}, {204, 112}, {196, 122}}), gold);
    picture.paint(polygon({{234, 42}, {220, 42}, {196, 112}, {204, 122}}), gold);
    picture.paint(rectangle(226, 92, 22, 6), 0xFFC8D8FF);
    picture.paint(rectangle(234, 84, 6, 22), 0xFFC8D8FF);
    double textWidth = 0;
    double textHeight = 0;
    // This first call only measures the text. The second one must use the same font, text and
    // spacing, or the title would be off centre. Rounding puts the start on a whole pixel: a width
    // of 231 gives 84.5, hence 85.
    textShape(rasteriser, {"Tahoma", 40, true, false}, u"VEYRA+", 0, 0, 4, &textWidth, &textHeight);
    picture.paint(textShape(rasteriser, {"Tahoma", 40, true, false}, u"VEYRA+",
                            std::round((width - textWidth) / 2), 146, 4),
                  [](double, double y) { return mix(0xFFFFF6D0, 0xFFE08A20, (y - 150) / 40); });
    double smallWidth = 0;
    textShape(rasteriser, {"Tahoma", 14, false, false}, u"desktop edition \u00B7 demo data", 0, 0, 4,
              &smallWidth);
    picture.paint(textShape(rasteriser, {"Tahoma", 14, false, false}, u"desktop edition \u00B7 demo data",
                            std::round((width - smallWidth) / 2), 204, 4),
                  0xFF9098A8);
    return encodePng(compactImage(width, height, picture.pixels()));
}

// Each phone is a rounded body with the screen cut out, so whatever is behind shows through the
// opening. The half-transparent white makes the upright one look like the position being left.
Result<Bytes> makeTurnScreenPicture() {
    constexpr int size = 200;
    Picture picture(size, size);
    // The phone upright, faded, and the phone turned, bright, with a curved arrow between them.
    picture.paint(subtract(roundedRectangle(20, 30, 60, 110, 10), roundedRectangle(26, 42, 48, 86, 4)),
                  0x80FFFFFF);
    picture.paint(subtract(roundedRectangle(70, 120, 120, 64, 10), roundedRectangle(82, 126, 96, 52, 4)),
                  0xFFFFFFFF);
    picture.paint(circle(76, 152, 3), 0xFFFFFFFF);
    // The polygon keeps only the quarter of the ring up and to the right of (110, 90). The arc
    // ends at y = 90 between x = 154 and 162, where the arrowhead, 144 to 168 wide, takes over and
    // points down at the turned phone.
    Shape arc = intersect(ring(110, 90, 44, 52), polygon({{110, 90}, {110, 0}, {200, 0}, {200, 90}}));
    picture.paint(arc, 0xFFF0B040);
    picture.paint(polygon({{144, 90}, {168, 90}, {156, 110}}), 0xFFF0B040);
    return encodePng(compactImage(size, size, picture.pixels()));
}

} // namespace datakit::demo
