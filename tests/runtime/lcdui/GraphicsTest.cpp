/*
 * Holds the pixel blending functions and the drawing methods of Graphics against independently
 * stated results. The blend tests compare the fast single-pixel and span versions with a plain
 * division formula. The drawing tests mostly go through checkPictures, which runs a callback on a
 * canvas and compares the image with ASCII art, where '.' is black and '#' white. Tests of alpha
 * read the raw pixels instead, and failure tests compare the text of the thrown exception.
 */
#include "runtime/lcdui/Graphics.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/Pixels.h"
#include "tests/runtime/lcdui/PictureArt.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

#include <functional>

namespace j2me {
namespace {

using testsupport::thrownText;

using test::artOf;
using test::artRows;
using test::blankImage;
using test::imageFromArt;

// The blend rule written out with divisions, to hold the fast one against.
uint32_t referenceBlend(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) {
        return s;
    }
    if (a == 0) {
        return d;
    }
    // The result is opaque whatever alpha the destination had; that alpha survives only in the
    // clear case above, which returns d untouched. Adding 127 before dividing by 255 rounds to the
    // nearest value.
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const uint32_t dc = (d >> shift) & 0xFF;
        const uint32_t sc = (s >> shift) & 0xFF;
        out |= ((dc * (255 - a) + sc * a + 127) / 255) << shift;
    }
    return out;
}

// The largest sum the blend rule can produce is 255 * 255 + 127 = 65152, so the tested range, up
// to 65534, covers every dividend it needs.
TEST(Blend, DivisionFreeQuotientIsExactOverTheWholeRange) {
    for (uint32_t x = 0; x < 65535; ++x) {
        ASSERT_EQ(divideBy255(x), x / 255) << x;
    }
}

TEST(Blend, MatchesTheRuleForEveryAlpha) {
    // Every alpha against a spread of channel values; the red and blue lanes share one word, so
    // the destination and source channels differ per lane to catch a carry between them.
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t d = 0; d < 256; d += 15) {
            for (uint32_t s = 0; s < 256; s += 17) {
                const uint32_t destination = 0xFF000000u | (d << 16) | ((255 - d) << 8) | (d ^ 0x5A);
                const uint32_t source = (a << 24) | ((255 - s) << 16) | (s << 8) | (s ^ 0xA5);
                ASSERT_EQ(blend(destination, source), referenceBlend(destination, source))
                    << a << " " << d << " " << s;
            }
        }
    }
}

TEST(Blend, SpansMatchThePixelRuleWhateverTheirLengthAndMix) {
    // Sources mixing runs of opaque, clear and translucent pixels, so every block of four takes
    // each path of the span writers, and lengths that leave every possible tail.
    uint32_t seed = 12345;
    // A fixed seed and wrapping 32-bit arithmetic give the same pixels on each run, so a failing
    // length can be reproduced.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (std::size_t length = 0; length < 40; ++length) {
        std::vector<uint32_t> source(length), destination(length);
        for (std::size_t i = 0; i < length; ++i) {
            // The kind changes with each block of four and shifts with the length. At length 7 the
            // first block has (0 + 7) % 3 = 1, clear, and the tail of three has 2, a random alpha.
            const uint32_t kind = (i / 4 + length) % 3;
            const uint32_t alpha = kind == 0 ? 255u : kind == 1 ? 0u : next() >> 24;
            source[i] = alpha << 24 | (next() & 0xFFFFFFu);
            // Every fifth pixel keeps a random alpha, which shows whether a clear source leaves
            // the destination alone and a translucent one makes it opaque.
            destination[i] = next() | (i % 5 == 0 ? 0u : 0xFF000000u);
        }
        std::vector<uint32_t> expected = destination;
        for (std::size_t i = 0; i < length; ++i) {
            expected[i] = referenceBlend(expected[i], source[i]);
        }
        std::vector<uint32_t> blended = destination;
        blendSpan(blended.data(), source.data(), length);
        EXPECT_EQ(blended, expected) << length;

        // The fill alpha follows length % 4: 0, 0x40, 0x80 or 0xC0. Fills are therefore clear or
        // translucent here, and lengths divisible by four must leave the destination unchanged.
        const uint32_t color = (next() & 0xFFFFFFu) | ((length % 4 == 0 ? 0u : 0x40u * (length % 4)) << 24);
        std::vector<uint32_t> filled = destination;
        fillSpan(filled.data(), length, color);
        for (std::size_t i = 0; i < length; ++i) {
            ASSERT_EQ(filled[i], referenceBlend(destination[i], color)) << length << " " << i;
        }

        std::vector<uint32_t> copied(length);
        // The colour is taken over without blending and alpha is forced to 255, even where the
        // input alpha is 0.
        copySpanOpaque(copied.data(), destination.data(), length);
        for (std::size_t i = 0; i < length; ++i) {
            ASSERT_EQ(copied[i], destination[i] | 0xFF000000u) << length << " " << i;
        }
    }
}

struct PictureCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    const char* expected;
};

// Each case draws in white on a black canvas the size of its expected picture.
void checkPictures(const std::vector<PictureCase>& cases) {
    for (const PictureCase& c : cases) {
        // One string serves as both expected result and canvas size, so making a picture larger
        // also gives stray pixels more room to show up.
        const std::vector<std::string> rows = artRows(c.expected);
        Ref<Image> canvas =
            blankImage(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
        Ref<Graphics> g = canvas->getGraphics();
        g->setColor(0xFFFFFF);
        c.draw(*g);
        EXPECT_EQ(artOf(*canvas), std::string(c.expected)) << c.name;
    }
}

TEST(Graphics, StartsOpaqueBlackWithTheWholeImageAsClip) {
    Ref<Image> canvas = Image::createImage(5, 3);
    Ref<Graphics> g = canvas->getGraphics();
    EXPECT_EQ(g->color, 0xFF000000u);
    // There is no font until one is set or text is drawn.
    EXPECT_EQ(g->font.get(), nullptr);
    EXPECT_EQ(g->clipW, 5);
    EXPECT_EQ(g->clipH, 3);
    g->fillRect(0, 0, 5, 3);
    EXPECT_EQ(artOf(*canvas), "\n.....\n.....\n.....");
}

TEST(Graphics, ClipAndColourAccessorsWorkInUserSpace) {
    Ref<Graphics> g = blankImage(10, 10)->getGraphics();
    g->translate(3, 4);
    // The fields hold image coordinates, 3 + 1 = 4 and 4 + 2 = 6, and the getters take the
    // translation off again. A negative width becomes 0, while the height stays 7 although 6 + 7
    // runs past the image's 10 rows: the clip is not trimmed to the image here.
    g->setClip(1, 2, -5, 7);
    EXPECT_EQ(g->clipX, 4);
    EXPECT_EQ(g->clipY, 6);
    EXPECT_EQ(g->getClipX(), 1);
    EXPECT_EQ(g->getClipY(), 2);
    EXPECT_EQ(g->getClipWidth(), 0);
    EXPECT_EQ(g->getClipHeight(), 7);
    g->setColor(0x12345678);
    EXPECT_EQ(g->color, 0xFF345678u);
    EXPECT_EQ(g->getColor(), 0x345678);
    g->setColor(1, 2, 3);
    EXPECT_EQ(g->getColor(), 0x010203);
}

// fillRect covers width by height pixels, but drawRect covers one more in each direction. That is
// why a size of 0 fills nothing yet still outlines a point or a column, and why a negative size
// has to be refused separately.
TEST(Graphics, RectanglesAndClips) {
    checkPictures({
        {"fillRect", [](Graphics& g) { g.fillRect(1, 1, 3, 2); },
         R"(
........
.###....
.###....
........)"},
        {"fillRect of width 0 or negative height",
         [](Graphics& g) {
             g.fillRect(1, 1, 0, 2);
             g.fillRect(1, 1, 2, -1);
         },
         R"(
........
........)"},
        {"fillRect after translate",
         [](Graphics& g) {
             g.translate(2, 1);
             g.fillRect(0, 0, 2, 2);
         },
         R"(
........
..##....
..##....
........)"},
        {"clip reaching past the top-left corner",
         [](Graphics& g) {
             // Columns -5 to 4 leave 0 to 4 visible. Moving the corner to 0 while keeping the
             // width of 10 would fill the row.
             g.setClip(-5, -5, 10, 10);
             g.fillRect(-5, -5, 10, 10);
         },
         R"(
#####...
#####...
#####...
#####...
#####...
........)"},
        {"fill far past every edge",
         [](Graphics& g) { g.fillRect(-100000, -100000, 2000000000, 2000000000); },
         R"(
###
###)"},
        {"clip of size 0",
         [](Graphics& g) {
             g.setClip(1, 1, 0, 3);
             g.fillRect(0, 0, 4, 4);
         },
         R"(
....
....)"},
        {"drawRect of 0 by 0 is one pixel", [](Graphics& g) { g.drawRect(1, 1, 0, 0); },
         R"(
....
.#..
....)"},
        {"drawRect covers width + 1 by height + 1", [](Graphics& g) { g.drawRect(1, 1, 3, 2); },
         R"(
......
.####.
.#..#.
.####.
......)"},
        {"drawRect of width 0 is a column", [](Graphics& g) { g.drawRect(1, 0, 0, 2); },
         R"(
.#..
.#..
.#..
....)"},
        {"drawRect of negative size draws nothing",
         [](Graphics& g) {
             g.drawRect(1, 1, -1, 2);
             g.drawRect(1, 1, 2, -1);
         },
         R"(
....
....)"},
        {"drawRect cut by the clip",
         [](Graphics& g) {
             g.setClip(0, 0, 3, 3);
             g.drawRect(1, 1, 3, 3);
         },
         R"(
.....
.##..
.#...
.....
.....)"},
    });
}

TEST(Graphics, ColoursWithAlphaBlend) {
    Ref<Image> canvas = blankImage(3, 1);
    Ref<Graphics> g = canvas->getGraphics();
    g->color = 0x80FFFFFFu; // only drawing code sets alpha; setColor forces it opaque
    g->fillRect(0, 0, 1, 1);
    g->color = 0x00FFFFFFu;
    g->fillRect(1, 0, 1, 1);
    g->color = 0x80FF0000u;
    g->drawLine(2, 0, 2, 0);
    // An alpha of 128 turns 255 over 0 into 128, the clear fill leaves black, and a line of one
    // point blends by the same rule as a rectangle.
    EXPECT_EQ(canvas->pixels, (std::vector<uint32_t>{0xFF808080u, 0xFF000000u, 0xFF800000u}));

    // Each row blends with its own pixels.
    Ref<Image> rows = imageFromArt("\nrr\nbb");
    Ref<Graphics> over = rows->getGraphics();
    over->color = 0x80FFFFFFu;
    over->fillRect(0, 0, 2, 2);
    EXPECT_EQ(rows->pixels, (std::vector<uint32_t>{0xFFFF8080u, 0xFFFF8080u, 0xFF8080FFu, 0xFF8080FFu}));
}

// A line includes both end points and takes the same pixels in either direction: (0,0), (1,0),
// (2,1), (3,1) for the first two cases.
TEST(Graphics, Lines) {
    // In the bounded case the point at (0,0) is number 99999 and (1,1) is number 100000, so (2,2)
    // and (3,3) stay black.
    checkPictures({
        {"shallow Bresenham", [](Graphics& g) { g.drawLine(0, 0, 3, 1); },
         R"(
##....
..##..
......)"},
        {"the same line drawn backwards", [](Graphics& g) { g.drawLine(3, 1, 0, 0); },
         R"(
##....
..##..
......)"},
        {"steep", [](Graphics& g) { g.drawLine(1, 0, 2, 5); },
         R"(
.#..
.#..
.#..
..#.
..#.
..#.)"},
        {"horizontal given right to left", [](Graphics& g) { g.drawLine(5, 1, 1, 1); },
         R"(
.......
.#####.
.......)"},
        {"a single point", [](Graphics& g) { g.drawLine(2, 1, 2, 1); },
         R"(
....
..#.)"},
        {"cut by the clip",
         [](Graphics& g) {
             g.setClip(2, 0, 3, 4);
             // Clipping must not restart the line at the clip edge. Columns 2 and 3 stay on row 1
             // and column 4 on row 2, as in the uncut line, where y is 3x / 7 rounded.
             g.drawLine(0, 0, 7, 3);
             g.drawLine(0, 3, 7, 3);
         },
         R"(
........
..##....
....#...
..###...)"},
        {"bounded to 100000 points: the far end is never reached",
         [](Graphics& g) { g.drawLine(-99998, -99998, 3, 3); },
         R"(
#....
.#...
.....
.....)"},
    });
}

// Angles start at the right-hand side and run counterclockwise, so 0..90 is the upper right
// quadrant and a negative arc goes clockwise. fillArc covers width by height while drawArc covers
// one more each way, so 8 by 6 filled and 7 by 5 drawn occupy the same box.
TEST(Graphics, Arcs) {
    const char* fullEllipse = R"(
..........
...####...
..######..
.########.
.########.
..######..
...####...
..........)";
    // The centre lies at (5, 4), on the edge between pixels, so the quadrant begins at column 5
    // and ends with row 3.
    const char* firstQuadrant = R"(
..........
.....##...
.....###..
.....####.
..........
..........
..........
..........)";
    // A partial outline is not simply a cut of the full one: drawArc over 0..90 sets column 7 of
    // row 1, which the full circle leaves black. The arcs 0..90 and 0..-90 both include the point
    // at angle 0, column 8 of row 4.
    checkPictures({
        {"fillArc of 360 degrees", [](Graphics& g) { g.fillArc(1, 1, 8, 6, 0, 360); }, fullEllipse},
        {"fillArc past 360 degrees is the full ellipse", [](Graphics& g) { g.fillArc(1, 1, 8, 6, 0, 400); },
         fullEllipse},
        {"fillArc of the quadrant 0..90", [](Graphics& g) { g.fillArc(1, 1, 8, 6, 0, 90); }, firstQuadrant},
        {"fillArc with a negative arc runs back from its start",
         [](Graphics& g) { g.fillArc(1, 1, 8, 6, 90, -90); }, firstQuadrant},
        {"fillArc of the upper half", [](Graphics& g) { g.fillArc(1, 1, 8, 6, 0, 180); },
         R"(
..........
...####...
..######..
.########.
..........
..........
..........
..........)"},
        {"fillArc over 180 degrees takes either side of the gap",
         [](Graphics& g) { g.fillArc(1, 1, 8, 6, 45, 270); },
         R"(
..........
...####...
..#####...
.#####....
.#####....
..#####...
...####...
..........)"},
        {"fillArc cut by the clip",
         [](Graphics& g) {
             g.setClip(0, 0, 5, 3);
             g.fillArc(1, 1, 8, 6, 0, 360);
         },
         R"(
..........
...##.....
..###.....
..........)"},
        {"fillArc of 1 by 1", [](Graphics& g) { g.fillArc(1, 1, 1, 1, 0, 360); }, "\n...\n.#.\n..."},
        {"fillArc of no size or no arc draws nothing",
         [](Graphics& g) {
             g.fillArc(1, 1, 0, 2, 0, 360);
             g.fillArc(1, 1, 2, 2, 0, 0);
         },
         "\n...\n...\n..."},
        {"drawArc of 360 degrees", [](Graphics& g) { g.drawArc(1, 1, 7, 5, 0, 360); },
         R"(
..........
...####...
.##....##.
.#......#.
.#......#.
.##....##.
...####...
..........)"},
        {"drawArc of the quadrant 0..90", [](Graphics& g) { g.drawArc(1, 1, 7, 5, 0, 90); },
         R"(
..........
.....###..
.......##.
........#.
........#.
..........)"},
        {"drawArc clockwise from 0", [](Graphics& g) { g.drawArc(1, 1, 7, 5, 0, -90); },
         R"(
..........
..........
..........
..........
........#.
.......##.
.....###..
..........)"},
        {"drawArc of 0 by 0 is a point", [](Graphics& g) { g.drawArc(1, 1, 0, 0, 0, 360); },
         "\n...\n.#.\n..."},
        {"drawArc with arc 0 or a negative size draws nothing",
         [](Graphics& g) {
             g.drawArc(1, 1, 2, 2, 0, 0);
             g.drawArc(1, 1, -1, 2, 0, 90);
         },
         "\n...\n...\n..."},
    });
}

TEST(Graphics, ArcPointsBlendOnlyOnce) {
    // The closing point of a full circle equals the first one and is not written twice.
    Ref<Image> canvas = blankImage(5, 5);
    Ref<Graphics> g = canvas->getGraphics();
    g->color = 0x80FFFFFFu;
    g->drawArc(0, 0, 4, 4, 0, 360);
    // A pixel written twice would be blended again, from 128 to (128 * 127 + 255 * 128 + 127) /
    // 255 = 192, and show up as 0xC0.
    for (uint32_t pixel : canvas->pixels) {
        EXPECT_TRUE(pixel == 0xFF000000u || pixel == 0xFF808080u) << std::hex << pixel;
    }
}

// Each row is filled between the two edges with x rounded to the nearest column, both ends
// included. In the first case the left edge is at 0.6 in row 2, giving column 1, and at 0.4 in row
// 3, giving column 0.
TEST(Graphics, Triangles) {
    // The last case spans 4000000000 rows, more than a 32-bit int holds, so edge arithmetic needs
    // a wider type and the walk must start at the clip. At row 0 the right edge is near 1.5 and
    // rounds to column 2.
    checkPictures({
        {"pointing up", [](Graphics& g) { g.fillTriangle(1, 0, 6, 5, 0, 5); },
         R"(
.#......
.##.....
.###....
#####...
######..
#######.)"},
        {"flat top in argument order", [](Graphics& g) { g.fillTriangle(6, 1, 1, 1, 3, 4); },
         R"(
........
.######.
..####..
..###...
...#....
........)"},
        {"general", [](Graphics& g) { g.fillTriangle(0, 0, 7, 2, 2, 5); },
         R"(
#.......
#####...
.#######
.#####..
..###...
..#.....)"},
        {"after translate and cut by the clip",
         [](Graphics& g) {
             g.translate(1, 0);
             // The clip is shifted by the translation as well, so its left edge is column 1 of the
             // image.
             g.setClip(0, 2, 8, 2);
             g.fillTriangle(0, 0, 7, 2, 2, 5);
         },
         R"(
........
........
..######
..#####.
........
........)"},
        {"all on one row: the first two vertices only", [](Graphics& g) { g.fillTriangle(5, 1, 1, 1, 7, 1); },
         "\n........\n.#####..\n........"},
        {"rows far outside the image are skipped",
         [](Graphics& g) { g.fillTriangle(0, -2000000000, 3, 2000000000, 0, 2000000000); },
         "\n###.\n###.\n###."},
    });
}

TEST(Graphics, Regions) {
    const char* source = R"(
rgb
cmy)";
    auto region = [source](int32_t transform, int32_t x = 1, int32_t y = 1, int32_t anchor = 0) {
        // Captures by value because this callback is stored and runs after region has returned,
        // when the parameters are gone.
        return [=](Graphics& g) {
            g.drawRegion(imageFromArt(source, false, false), 0, 0, 3, 2, transform, x, y, anchor);
        };
    };
    // Four of the transforms turn the 3 by 2 source into a 2 by 3 picture, and anchors use the
    // turned size: TRANS_ROT90 anchored right and bottom at (3, 4) starts at (1, 1). Centring at
    // (3, 2) starts at 3 - 3 / 2 = 2 and 2 - 2 / 2 = 1.
    checkPictures({
        {"TRANS_NONE", region(Graphics::TRANS_NONE), "\n.....\n.rgb.\n.cmy.\n....."},
        {"TRANS_MIRROR_ROT180", region(Graphics::TRANS_MIRROR_ROT180), "\n.....\n.cmy.\n.rgb.\n....."},
        {"TRANS_MIRROR", region(Graphics::TRANS_MIRROR), "\n.....\n.bgr.\n.ymc.\n....."},
        {"TRANS_ROT180", region(Graphics::TRANS_ROT180), "\n.....\n.ymc.\n.bgr.\n....."},
        {"TRANS_MIRROR_ROT270", region(Graphics::TRANS_MIRROR_ROT270), "\n....\n.rc.\n.gm.\n.by.\n...."},
        {"TRANS_ROT90", region(Graphics::TRANS_ROT90), "\n....\n.cr.\n.mg.\n.yb.\n...."},
        {"TRANS_ROT270", region(Graphics::TRANS_ROT270), "\n....\n.by.\n.gm.\n.rc.\n...."},
        {"TRANS_MIRROR_ROT90", region(Graphics::TRANS_MIRROR_ROT90), "\n....\n.yb.\n.mg.\n.cr.\n...."},
        {"centred on both axes, halves rounded down", region(0, 3, 2, Graphics::HCENTER | Graphics::VCENTER),
         "\n......\n..rgb.\n..cmy.\n......"},
        {"anchored right and bottom", region(0, 4, 3, Graphics::RIGHT | Graphics::BOTTOM),
         "\n.....\n.rgb.\n.cmy.\n....."},
        {"baseline counts as top", region(0, 1, 1, Graphics::LEFT | Graphics::BASELINE),
         "\n.....\n.rgb.\n.cmy.\n....."},
        {"rotated size anchored right and bottom",
         region(Graphics::TRANS_ROT90, 3, 4, Graphics::RIGHT | Graphics::BOTTOM),
         "\n....\n.cr.\n.mg.\n.yb.\n...."},
        {"cut by the clip",
         [&](Graphics& g) {
             g.setClip(2, 0, 2, 5);
             region(0)(g);
         },
         "\n.....\n..gb.\n..my.\n....."},
        {"mirrored and cut on its left",
         [&](Graphics& g) {
             // The clip hides the first drawn column, so reading must start one source pixel
             // further along the mirrored row, at 'g' instead of 'b'.
             g.setClip(2, 0, 5, 5);
             region(Graphics::TRANS_MIRROR)(g);
         },
         "\n.....\n..gr.\n..mc.\n....."},
        {"part of the source",
         [&](Graphics& g) {
             // The region holds just "my"; turned by 90 degrees it becomes a column with 'm' on
             // top.
             g.drawRegion(imageFromArt(source, false, false), 1, 1, 2, 1, Graphics::TRANS_ROT90, 1, 0, 0);
         },
         "\n.m.\n.y.\n..."},
        {"a transform value without meaning reads only inside the region", region(8),
         "\n....\n.rg.\n.cm.\n....\n...."},
        {"drawImage draws the whole image",
         [&](Graphics& g) {
             g.translate(1, 0);
             // The anchor point is translated to (4, 2), and taking off the 3 by 2 size puts the
             // image at (1, 0).
             g.drawImage(imageFromArt(source, false, false), 3, 2, Graphics::RIGHT | Graphics::BOTTOM);
         },
         "\n.rgb.\n.cmy.\n....."},
    });
}

TEST(Graphics, ImageTransparency) {
    // '_' is fully transparent, 'h' white at half alpha.
    const char* source = "\nh_r";
    Ref<Image> canvas = blankImage(3, 2);
    Ref<Graphics> g = canvas->getGraphics();
    g->drawImage(imageFromArt(source, true, false), 0, 0, 0);
    g->drawImage(imageFromArt(source, false, false), 0, 1, 0);
    // Without the alpha flag every pixel is stored opaque, even one whose alpha byte is 0.
    EXPECT_EQ(artOf(*canvas), "\nw.r\n#.r");

    // On black, a skipped pixel and an opaque black one look the same. A white canvas tells them
    // apart: the pixel must turn black.
    Ref<Image> white = blankImage(1, 1, 0xFFFFFFFFu);
    white->getGraphics()->drawImage(imageFromArt("\n_", false, false), 0, 0, 0);
    EXPECT_EQ(artOf(*white), "\n.");
}

TEST(Graphics, RegionFailures) {
    Ref<Image> canvas = blankImage(4, 4);
    Ref<Graphics> g = canvas->getGraphics();
    Ref<Image> source = imageFromArt("\nrg\ncm", false, false);
    EXPECT_EQ(thrownText([&] { g->drawRegion(nullptr, 0, 0, 1, 1, 0, 0, 0, 0); }),
              "java.lang.NullPointerException");
    EXPECT_EQ(thrownText([&] { g->drawImage(nullptr, 0, 0, 0); }), "java.lang.NullPointerException");
    // The source is 2 by 2. The first two regions end at 1 + 2 = 3, one past the edge in x or y,
    // and the other two start at -1.
    struct {
        int32_t x, y, w, h;
    } outside[] = {{1, 0, 2, 1}, {0, 1, 1, 2}, {-1, 0, 1, 1}, {0, -1, 1, 1}};
    for (const auto& r : outside) {
        EXPECT_EQ(thrownText([&] { g->drawRegion(source, r.x, r.y, r.w, r.h, 0, 0, 0, 0); }),
                  "java.lang.IllegalArgumentException: drawRegion source")
            << r.x << " " << r.y << " " << r.w << " " << r.h;
    }
    // An empty region is checked for nothing else.
    EXPECT_EQ(thrownText([&] { g->drawRegion(source, 5, 5, 0, 9, 0, 0, 0, 0); }), testsupport::nothingThrown);
    EXPECT_EQ(thrownText([&] { g->drawRegion(source, -5, 5, 9, -1, 0, 0, 0, 0); }),
              testsupport::nothingThrown);
    // The source has no black pixels, so a region drawn before its failure was noticed would be
    // visible here.
    EXPECT_EQ(artOf(*canvas), "\n....\n....\n....\n....");
}

} // namespace
} // namespace j2me
