// The decoration sprite sets the levels stamp into their layers: lamp posts, rocks, shrubs,
// flowers and the like, one still frame per animation.

#include "tools/datakit/demo/world/DemoDecorations.h"

#include "tools/datakit/demo/world/DemoArt.h"

#include <cmath>

namespace datakit::demo {
namespace {

using namespace art;

constexpr double pi = 3.14159265358979323846;

using Pictures = std::vector<IndexedPicture>;

IndexedPicture canvas(int width, int height) {
    return IndexedPicture(width, height);
}

// Called after the last paint of a piece, so that the ink goes round the finished silhouette and
// not round single parts.
void outlined(IndexedPicture& picture) {
    picture.outline(ink);
}

// A rounded crown of leaves over a trunk.
IndexedPicture tree(int width, int height, Ramp leaves, bool pine) {
    IndexedPicture p = canvas(width, height);
    double cx = width / 2.0;
    // The trunk spans from 45% of the height to the bottom edge. It is painted first because the
    // crown has to cover its upper end.
    fill(p, rectangle(cx - width * 0.07, height * 0.45, width * 0.14, height * 0.55), Wood);
    if (pine) {
        // Three tiers, each starting 20% of the height lower and 10% of the width wider to each
        // side than the one above. A tier is 32% high, so it overlaps the one before by 12% and no
        // gap shows. At 60 by 120 the lowest runs from 50.4 to 88.8 with a half width of 28.8.
        for (int k = 0; k < 3; ++k) {
            double top = height * (0.02 + k * 0.2);
            double half = width * (0.28 + k * 0.1);
            fill(p, polygon({{cx, top}, {cx + half, top + height * 0.32}, {cx - half, top + height * 0.32}}),
                 leaves);
        }
    } else {
        fill(p, circle(cx, height * 0.3, width * 0.3), leaves);
        // The two side crowns overlap the main one; their bias darkens them, which keeps the three
        // masses apart although they share a ramp.
        fill(p, circle(cx - width * 0.22, height * 0.42, width * 0.2), leaves, 0.4);
        fill(p, circle(cx + width * 0.22, height * 0.4, width * 0.22), leaves, 0.6);
    }
    outlined(p);
    return p;
}

// Returns the picture for one decor::Road value. The last value, LampPost, has no case of its own
// and is drawn by the default, as is a number outside the enum. Pieces reach down to the bottom of
// their canvas because stillSet anchors them at the middle of that edge; the signpost's post, for
// instance, starts at 8 and is 44 high on a canvas of 52.
IndexedPicture roadPiece(int which) {
    switch (which) {
    case decor::Signpost: {
        IndexedPicture p = canvas(34, 52);
        fill(p, rectangle(15, 8, 5, 44), Wood);
        fill(p, polygon({{2, 10}, {26, 10}, {32, 16}, {26, 22}, {2, 22}}), Wood, 0.5);
        p.paint(rectangle(6, 15, 16, 2), shade(Wood, 3));
        outlined(p);
        return p;
    }
    case decor::Milestone: {
        IndexedPicture p = canvas(22, 28);
        fill(p, roundedRectangle(2, 2, 18, 26, 7), Stone);
        p.paint(rectangle(8, 10, 6, 2), shade(Stone, 3));
        p.paint(rectangle(10, 8, 2, 8), shade(Stone, 3));
        outlined(p);
        return p;
    }
    case decor::BrokenColumn: {
        IndexedPicture p = canvas(30, 64);
        fill(p, polygon({{7, 64}, {7, 12}, {12, 6}, {16, 14}, {23, 8}, {23, 64}}), Stone);
        p.paint(rectangle(13, 14, 2, 50), shade(Stone, 2));
        // The base comes after the shaft and its groove, and hides the lowest eight rows of both.
        fill(p, rectangle(2, 56, 26, 8), Stone, 0.5);
        outlined(p);
        return p;
    }
    case decor::Rubble: {
        IndexedPicture p = canvas(44, 20);
        fill(p, ellipse(12, 14, 11, 7), Stone);
        fill(p, ellipse(28, 12, 12, 9), Stone, 0.4);
        fill(p, polygon({{34, 20}, {38, 8}, {44, 20}}), Stone, 0.8);
        outlined(p);
        return p;
    }
    case decor::CartWheel: {
        IndexedPicture p = canvas(34, 34);
        fill(p, ring(17, 17, 12, 16), Wood);
        for (int k = 0; k < 4; ++k) {
            double a = k * pi / 4;
            p.paint(polygon({{17 + std::cos(a) * 13, 17 + std::sin(a) * 13},
                             {17 + std::cos(a) * 13 + 1.5, 17 + std::sin(a) * 13 + 1.5},
                             {17 - std::cos(a) * 13 + 1.5, 17 - std::sin(a) * 13 + 1.5},
                             {17 - std::cos(a) * 13, 17 - std::sin(a) * 13}}),
                    shade(Wood, 1));
        }
        // The hub is painted over the spokes to cover the place where they cross.
        fill(p, circle(17, 17, 4), Iron);
        outlined(p);
        return p;
    }
    case decor::DeadTree: {
        IndexedPicture p = canvas(60, 90);
        fill(p,
             polygon({{26, 90},
                      {28, 40},
                      {12, 18},
                      {16, 16},
                      {30, 32},
                      {32, 6},
                      {36, 6},
                      {36, 34},
                      {50, 20},
                      {53, 23},
                      {37, 44},
                      {36, 90}}),
             Wood, 0.8);
        outlined(p);
        return p;
    }
    case decor::Barrel: {
        IndexedPicture p = canvas(26, 32);
        fill(p, ellipse(13, 16, 12, 16), Wood);
        // Intersecting each hoop with the barrel's own ellipse trims its ends to the curved sides.
        // The ellipse here must stay equal to the one filled above, or the hoops would stick out
        // or fall short.
        p.paint(intersect(ellipse(13, 16, 12, 16), rectangle(0, 7, 26, 2)), shade(Iron, 2));
        p.paint(intersect(ellipse(13, 16, 12, 16), rectangle(0, 23, 26, 2)), shade(Iron, 2));
        outlined(p);
        return p;
    }
    default: { // lamp post
        IndexedPicture p = canvas(22, 84);
        fill(p, rectangle(9, 16, 4, 68), Iron);
        fill(p, rectangle(5, 78, 12, 6), Iron, 0.5);
        fill(p, polygon({{3, 4}, {19, 4}, {16, 18}, {6, 18}}), Iron);
        // The light pane goes on first and the smaller flame over it, leaving a bright border
        // around the flame.
        p.paint(rectangle(7, 7, 8, 9), flameLight);
        p.paint(rectangle(9, 10, 4, 5), flame);
        outlined(p);
        return p;
    }
    }
}

// Returns the picture for one decor::Forest value; Log is drawn by the default. Both trees share
// tree(), which outlines its own result.
IndexedPicture forestPiece(int which) {
    switch (which) {
    case decor::BigTree:
        return tree(96, 140, Leaf, false);
    case decor::Pine:
        return tree(60, 120, Leaf, true);
    case decor::Bush: {
        IndexedPicture p = canvas(48, 28);
        fill(p, circle(14, 16, 12), Leaf);
        fill(p, circle(30, 14, 14), Leaf, 0.3);
        fill(p, circle(40, 19, 9), Leaf, 0.7);
        // Index 0 is the transparent entry, so this paint erases. All three circles end at 28, and
        // clearing rows 26 and 27 gives them a common flat base. It has to precede the outline,
        // which would otherwise be made for the round undersides.
        p.paint(rectangle(0, 26, 48, 2), 0);
        outlined(p);
        return p;
    }
    case decor::Mushrooms: {
        IndexedPicture p = canvas(30, 22);
        // Each triple is the stem's centre, the stem's height and the cap's radius. For {8, 12, 7}
        // the stem begins at 22 - 12 = 10, and the cap covers 5.1 to 10.
        for (auto [x, h, r] : {std::array<double, 3>{8, 12, 7}, {20, 18, 9}, {27, 8, 4}}) {
            fill(p, rectangle(x - 1.5, 22 - h, 3, h), Bone);
            // The rectangle ends at the ellipse's centre line, so only the upper half of the
            // ellipse is left as a domed cap with a flat underside.
            fill(p, intersect(ellipse(x, 22 - h, r, r * 0.7), rectangle(x - r, 22 - h - r, 2 * r, r)), Red);
            p.paint(circle(x - r * 0.3, 22 - h - r * 0.35, 1.2), white);
        }
        outlined(p);
        return p;
    }
    case decor::Reeds: {
        IndexedPicture p = canvas(30, 48);
        for (int k = 0; k < 6; ++k) {
            double x = 3 + k * 4.6;
            // The remainder scatters the tips without random numbers: the six tops are 6, 13, 20,
            // 11, 18 and 9. Even reeds lean two pixels left, odd ones two right.
            double top = 6 + (k * 7) % 16;
            p.paint(polygon({{x - 1, 48}, {x + 1, 48}, {x + (k % 2 ? 2 : -2), top}}), shade(Leaf, k % 3));
        }
        outlined(p);
        return p;
    }
    case decor::Stump: {
        IndexedPicture p = canvas(34, 24);
        fill(p, polygon({{4, 24}, {7, 6}, {27, 6}, {30, 24}}), Wood);
        fill(p, ellipse(17, 6, 10, 3.5), Bone);
        p.paint(ring(17, 6, 3, 4), shade(Wood, 2));
        outlined(p);
        return p;
    }
    case decor::Fern: {
        IndexedPicture p = canvas(40, 30);
        for (int k = -2; k <= 2; ++k) {
            // The fronds fan out around straight up, which is -pi / 2 because y grows downwards.
            // The middle one ends at (20, 4); the outer ones lean 0.9 radians to either side. Each
            // widens from 2 pixels at the root to 6 at its end.
            double a = -pi / 2 + k * 0.45;
            double ex = 20 + std::cos(a) * 22;
            double ey = 30 + std::sin(a) * 26;
            // Adding 2 keeps the remainder from going negative for the left fronds, so the shades
            // run 0, 1, 2, 0, 1.
            p.paint(polygon({{19, 30}, {21, 30}, {ex + 3, ey}, {ex - 3, ey}}), shade(Leaf, (k + 2) % 3));
        }
        outlined(p);
        return p;
    }
    default: { // log
        IndexedPicture p = canvas(60, 18);
        fill(p, roundedRectangle(2, 2, 52, 16, 8), Wood);
        // The cut face is painted over the right end of the trunk, which it overlaps from 46 to
        // 54, and the growth ring goes on top of it.
        fill(p, ellipse(52, 10, 6, 8), Bone);
        p.paint(ring(52, 10, 2, 3), shade(Wood, 2));
        outlined(p);
        return p;
    }
    }
}

// All points are fractions of the canvas, so one drawing serves the tall blue group and the wide
// teal one. The shards overlap at the base: the middle one covers the edge of the left, and the
// right one covers the edge of the middle. The side shards' bias makes them darker than the middle
// one.
IndexedPicture crystal(int width, int height, Ramp ramp) {
    IndexedPicture p = canvas(width, height);
    double w = width;
    double h = height;
    fill(p, polygon({{w * 0.1, h}, {w * 0.22, h * 0.35}, {w * 0.36, h}}), ramp, 0.4);
    fill(p, polygon({{w * 0.3, h}, {w * 0.5, 0}, {w * 0.7, h}}), ramp);
    fill(p, polygon({{w * 0.62, h}, {w * 0.8, h * 0.45}, {w * 0.92, h}}), ramp, 0.7);
    // A flat facet in the lightest shade on the left half of the middle shard, without dithering.
    p.paint(polygon({{w * 0.45, h * 0.3}, {w * 0.5, h * 0.05}, {w * 0.5, h * 0.6}}), shade(ramp, 0));
    outlined(p);
    return p;
}

// Returns the picture for one decor::Cave value; Scrolls is drawn by the default. The rock pieces
// use the purple ramp in place of stone, with a bias of at least 0.5 that keeps them dark.
IndexedPicture cavePiece(int which) {
    switch (which) {
    case decor::Stalagmite: {
        IndexedPicture p = canvas(20, 40);
        fill(p, polygon({{0, 40}, {8, 4}, {12, 4}, {20, 40}}), Purple, 0.6);
        outlined(p);
        return p;
    }
    case decor::BigStalagmite: {
        IndexedPicture p = canvas(40, 80);
        fill(p, polygon({{0, 80}, {12, 30}, {18, 2}, {24, 28}, {40, 80}}), Purple, 0.6);
        fill(p, polygon({{28, 80}, {33, 56}, {38, 80}}), Purple, 1.0);
        outlined(p);
        return p;
    }
    case decor::BlueCrystals:
        return crystal(30, 36, Blue);
    case decor::TealCrystals:
        return crystal(40, 28, Teal);
    case decor::GlowCaps: {
        IndexedPicture p = canvas(28, 18);
        // Each pair is a stem's centre and height. For {6, 10} the stem begins at 18 - 10 = 8 and
        // the cap is the upper half of an ellipse, from 4 to 8.
        for (auto [x, h] : {std::pair<double, double>{6, 10}, {15, 16}, {23, 8}}) {
            p.paint(rectangle(x - 1, 18 - h, 2, h), shade(Bone, 1));
            fill(p, intersect(ellipse(x, 18 - h, 5, 4), rectangle(x - 5, 18 - h - 4, 10, 4)), Teal);
        }
        outlined(p);
        return p;
    }
    case decor::RockPile: {
        IndexedPicture p = canvas(40, 22);
        fill(p, ellipse(12, 15, 11, 7), Purple, 0.5);
        fill(p, ellipse(27, 13, 12, 9), Purple, 0.8);
        outlined(p);
        return p;
    }
    case decor::Bookshelf: {
        IndexedPicture p = canvas(44, 60);
        fill(p, rectangle(0, 0, 44, 60), Wood, 0.6);
        for (int shelf = 0; shelf < 3; ++shelf) {
            // The recesses start at 4, 23 and 42. With a height of 15, each leaves a board of four
            // pixels above the next.
            double top = 4 + shelf * 19;
            p.paint(rectangle(4, top, 36, 15), shade(Wood, 3));
            for (int k = 0; k < 8; ++k) {
                Ramp ramp = k % 3 == 0 ? Red : k % 3 == 1 ? Blue : Gold;
                double h = 10 + (k * 5 + shelf * 3) % 5;
                // Books start at top + 15 - h, so whatever their height they stand on the board.
                // They are 4.3 apart and 3.5 wide, which leaves a dark slit between them; the
                // eighth ends at 5 + 7 * 4.3 + 3.5 = 38.6, inside the recess that ends at 40. The
                // shade alternates along the row, and each shelf starts on the other one.
                p.paint(rectangle(5 + k * 4.3, top + 15 - h, 3.5, h), shade(ramp, 1 + (k + shelf) % 2));
            }
        }
        outlined(p);
        return p;
    }
    default: { // scrolls
        IndexedPicture p = canvas(36, 16);
        fill(p, roundedRectangle(2, 8, 30, 8, 4), Bone);
        fill(p, roundedRectangle(8, 2, 26, 8, 4), Bone, 0.5);
        p.paint(rectangle(14, 4, 2, 4), shade(Red, 1));
        outlined(p);
        return p;
    }
    }
}

// Returns the picture for one decor::Castle value; Throne is drawn by the default.
IndexedPicture castlePiece(int which) {
    switch (which) {
    case decor::Banner: {
        IndexedPicture p = canvas(30, 64);
        p.paint(rectangle(0, 0, 30, 3), shade(Wood, 2));
        // The point at (15, 50) lies above the two lower corners at 60 and cuts the notch of the
        // swallowtail.
        fill(p, polygon({{3, 3}, {27, 3}, {27, 60}, {15, 50}, {3, 60}}), Red);
        p.paint(polygon({{15, 14}, {21, 24}, {15, 34}, {9, 24}}), shade(Gold, 1));
        outlined(p);
        return p;
    }
    case decor::Sconce: {
        IndexedPicture p = canvas(16, 34);
        fill(p, rectangle(6, 14, 4, 16), Iron);
        fill(p, polygon({{2, 12}, {14, 12}, {11, 17}, {5, 17}}), Iron, 0.5);
        p.paint(ellipse(8, 7, 5, 7), flame);
        p.paint(ellipse(8, 8, 2.5, 4), flameLight);
        outlined(p);
        return p;
    }
    case decor::Armour: {
        IndexedPicture p = canvas(32, 66);
        fill(p, roundedRectangle(10, 2, 12, 14, 5), Iron);
        p.paint(rectangle(12, 8, 8, 2), ink);
        fill(p, polygon({{6, 18}, {26, 18}, {24, 40}, {8, 40}}), Iron);
        fill(p, rectangle(9, 40, 6, 22), Iron, 0.5);
        fill(p, rectangle(17, 40, 6, 22), Iron, 0.8);
        fill(p, rectangle(2, 18, 4, 20), Iron, 0.5);
        fill(p, rectangle(26, 18, 4, 20), Iron, 0.5);
        fill(p, rectangle(6, 62, 20, 4), Wood);
        outlined(p);
        return p;
    }
    case decor::Statue: {
        IndexedPicture p = canvas(40, 90);
        fill(p, rectangle(4, 70, 32, 20), Stone, 0.6);
        fill(p, circle(20, 12, 8), Stone);
        fill(p, polygon({{10, 22}, {30, 22}, {28, 70}, {12, 70}}), Stone);
        fill(p, polygon({{30, 24}, {36, 24}, {36, 4}, {33, 0}, {30, 4}}), Stone, 0.4); // a raised sword
        outlined(p);
        return p;
    }
    case decor::Shield: {
        IndexedPicture p = canvas(30, 36);
        fill(p, polygon({{2, 2}, {28, 2}, {28, 16}, {15, 34}, {2, 16}}), Blue);
        p.paint(rectangle(13, 4, 4, 26), shade(Gold, 1));
        p.paint(rectangle(4, 12, 22, 4), shade(Gold, 1));
        outlined(p);
        return p;
    }
    case decor::StainedWindow: {
        IndexedPicture p = canvas(36, 60);
        Shape frame = unite(circle(18, 18, 16), rectangle(2, 18, 32, 42));
        fill(p, frame, Stone);
        // The same arch as the frame, four pixels smaller on each side, so that a stone border of
        // that width stays visible around the glass.
        Shape glass = unite(circle(18, 18, 12), rectangle(6, 18, 24, 38));
        p.paint(glass, [](double x, double y) {
            // Panes are 6 by 8 pixels, and the sum of column and row picks the colour, which gives
            // diagonal bands. Pixel (13, 20) has 2 + 2 = 4, remainder 0, and is red; (19, 20) in
            // the next column has 3 + 2 = 5, remainder 1, and is blue.
            int cell = (static_cast<int>(x) / 6 + static_cast<int>(y) / 8) % 4;
            return shade(cell == 0 ? Red : cell == 1 ? Blue : cell == 2 ? Gold : Teal, 1);
        });
        // The dark bars go over the glass, as they would otherwise be covered by the panes.
        p.paint(rectangle(17, 6, 2, 50), ink);
        p.paint(rectangle(6, 32, 24, 2), ink);
        outlined(p);
        return p;
    }
    case decor::Candles: {
        IndexedPicture p = canvas(28, 40);
        fill(p, rectangle(12, 18, 4, 20), Gold);
        fill(p, rectangle(6, 36, 16, 4), Gold, 0.5);
        fill(p, rectangle(2, 16, 24, 3), Gold);
        // The candles end at 8 + 8 = 16, where the crossbar starts. A flame is centred at x + 1.5,
        // the middle of a candle three pixels wide.
        for (double x : {4.0, 13.0, 22.0}) {
            p.paint(rectangle(x, 8, 3, 8), shade(Bone, 0));
            p.paint(ellipse(x + 1.5, 5, 1.8, 3), flame);
        }
        outlined(p);
        return p;
    }
    default: { // throne
        IndexedPicture p = canvas(44, 66);
        fill(p, polygon({{6, 0}, {38, 0}, {38, 40}, {6, 40}}), Gold);
        p.paint(rectangle(10, 6, 24, 30), shade(Red, 2));
        // The seat overlaps the lowest four rows of the back, and the legs start where the seat
        // ends at 46.
        fill(p, rectangle(2, 36, 40, 10), Gold, 0.5);
        fill(p, rectangle(4, 46, 6, 20), Gold, 0.8);
        fill(p, rectangle(34, 46, 6, 20), Gold, 0.8);
        outlined(p);
        return p;
    }
    }
}

// Five stems about six pixels apart, each moved right by 0 to 2 pixels depending on the seed. With
// seed 1 they stand at 4, 11, 15, 22 and 29. Nothing here is random, so a seed gives the same
// picture each time. The result has no ink outline, which would be heavy beside stems 1.2 wide.
IndexedPicture flowers(Ramp ramp, uint32_t seed) {
    IndexedPicture p = canvas(30, 20);
    for (int k = 0; k < 5; ++k) {
        double x = 3 + k * 6 + (seed + k) % 3;
        double top = 6 + ((seed * 7 + k * 5) % 7);
        p.paint(rectangle(x - 0.6, top, 1.2, 20 - top), shade(Leaf, 2));
        p.paint(circle(x, top, 2.4), shade(ramp, 1));
        p.paint(circle(x, top, 1), shade(Gold, 0));
    }
    return p;
}

// Returns the picture for one decor::Plants value; Weeds is drawn by the default. Of these pieces
// only the cattails are outlined.
IndexedPicture plantPiece(int which) {
    switch (which) {
    case decor::Tuft:
    case decor::TallGrass: {
        // Both grasses share one drawing, and only the height differs. Blades lean -3, 0 or 3
        // pixels in turn, and their tips alternate between 10% and 35% of the height from the top:
        // 3 and 10.5 for the tall grass.
        int height = which == decor::Tuft ? 14 : 30;
        IndexedPicture p = canvas(24, height);
        for (int k = 0; k < 6; ++k) {
            double x = 2 + k * 4;
            double lean = (k % 3 - 1) * 3.0;
            p.paint(polygon({{x - 1.4, double(height)},
                             {x + 1.4, double(height)},
                             {x + lean, height * (0.1 + (k % 2) * 0.25)}}),
                    shade(Leaf, k % 3));
        }
        return p;
    }
    case decor::RedFlowers:
        return flowers(Red, 1);
    case decor::YellowFlowers:
        return flowers(Gold, 2);
    case decor::BlueFlowers:
        return flowers(Blue, 3);
    case decor::Clover: {
        IndexedPicture p = canvas(26, 10);
        for (int k = 0; k < 5; ++k) {
            fill(p, circle(3 + k * 5, 6, 3), Leaf, 0.3);
        }
        return p;
    }
    case decor::Cattails: {
        IndexedPicture p = canvas(20, 44);
        for (int k = 0; k < 3; ++k) {
            double x = 4 + k * 6;
            // The multiplication comes before the remainder, so the tops are 4, 9 and 5. The brown
            // head begins three pixels below, leaving a bit of stem above it.
            double top = 4 + k * 5 % 9;
            p.paint(rectangle(x - 0.7, top, 1.4, 44 - top), shade(Leaf, 2));
            fill(p, roundedRectangle(x - 2, top + 3, 4, 10, 2), Wood, 0.6);
        }
        outlined(p);
        return p;
    }
    default: { // weeds
        IndexedPicture p = canvas(22, 16);
        for (int k = 0; k < 4; ++k) {
            double x = 3 + k * 5;
            p.paint(polygon({{x - 2, 16}, {x + 2, 16}, {x + (k % 2 ? 4 : -4), 4}}), shade(Leaf, 1 + k % 3));
        }
        return p;
    }
    }
}

// Returns the picture for one decor::Small value; Twigs is drawn by the default and is the one
// piece here without an outline.
IndexedPicture smallPiece(int which) {
    switch (which) {
    case decor::Skull: {
        IndexedPicture p = canvas(14, 12);
        // Skull and jaw are joined before filling, so the shading runs across both as a single
        // shape without a seam.
        fill(p, unite(circle(7, 6, 5.5), rectangle(4, 8, 6, 4)), Bone);
        p.paint(circle(5, 6, 1.4), ink);
        p.paint(circle(9, 6, 1.4), ink);
        outlined(p);
        return p;
    }
    case decor::Bones: {
        IndexedPicture p = canvas(24, 8);
        fill(p, roundedRectangle(2, 3, 20, 3, 1.5), Bone);
        fill(p, polygon({{4, 7}, {6, 8}, {18, 1}, {16, 0}}), Bone, 0.5);
        outlined(p);
        return p;
    }
    case decor::Stones:
    case decor::Pebbles: {
        IndexedPicture p = canvas(20, 8);
        int count = which == decor::Stones ? 3 : 5;
        for (int k = 0; k < count; ++k) {
            double r = which == decor::Stones ? 3.5 : 2;
            // The count sets the spacing, 16 / 3 for stones and 16 / 5 for pebbles, so both rows
            // fill the same width. The centre lies r * 0.8 above the bottom, exactly the vertical
            // radius, so every stone rests on the edge at 8. The bias makes each one darker than
            // its left neighbour.
            fill(p, ellipse(3 + k * (16.0 / count) + r / 2, 8 - r * 0.8, r, r * 0.8), Stone, 0.3 * k);
        }
        outlined(p);
        return p;
    }
    case decor::Ribs: {
        IndexedPicture p = canvas(26, 14);
        p.paint(rectangle(2, 11, 22, 2), shade(Bone, 1));
        for (int k = 0; k < 4; ++k) {
            p.paint(ring(6 + k * 5, 12, 5, 6.4), shade(Bone, 1));
        }
        // Clears the lower parts of the rings, so that only the arches above the spine remain.
        // Like the bush's cut, it must come before the outline.
        p.paint(rectangle(0, 12.5, 26, 2), 0);
        outlined(p);
        return p;
    }
    case decor::Sword: {
        IndexedPicture p = canvas(14, 34);
        fill(p, polygon({{6, 34}, {6, 10}, {7, 8}, {8, 10}, {8, 34}}), Iron);
        fill(p, rectangle(1, 8, 12, 3), Gold);
        fill(p, rectangle(6, 1, 2, 7), Wood);
        outlined(p);
        return p;
    }
    case decor::Helmet: {
        IndexedPicture p = canvas(18, 14);
        // The rectangle stops at the ellipse's centre line, which leaves a dome with a flat rim.
        fill(p, intersect(ellipse(9, 13, 8, 12), rectangle(0, 0, 18, 13)), Iron);
        p.paint(rectangle(4, 7, 10, 2), ink);
        outlined(p);
        return p;
    }
    default: { // twigs
        IndexedPicture p = canvas(22, 8);
        p.paint(polygon({{1, 7}, {2, 8}, {20, 3}, {19, 2}}), shade(Wood, 1));
        p.paint(polygon({{8, 5}, {9, 6}, {12, 0}, {11, 0}}), shade(Wood, 2));
        return p;
    }
    }
}

// Type 19: rocks, shrubs and flowers of many sizes and colours by rule, then the blood stains.
IndexedPicture mixedPiece(int which) {
    // The two stains are tested first because the rules below accept any number and would turn
    // them into rocks or shrubs. Neither stain is outlined.
    if (which == decor::bloodPool) {
        IndexedPicture p = canvas(40, 8);
        fill(p, ellipse(20, 5, 18, 3), Red, 1.2);
        fill(p, ellipse(8, 6, 5, 2), Red, 1.5);
        return p;
    }
    if (which == decor::bloodSplash) {
        IndexedPicture p = canvas(32, 24);
        for (int k = 0; k < 7; ++k) {
            // The multipliers spread the seven drops over the canvas in a fixed scatter: the first
            // three lie at (4, 4), (15, 11) and (26, 18). Radii cycle through 1.5, 2.5 and 3.5.
            double x = 4 + (k * 11) % 26;
            double y = 4 + (k * 7) % 16;
            fill(p, circle(x, y, 1.5 + k % 3), Red, 1.0);
        }
        fill(p, ellipse(16, 20, 12, 3), Red, 1.2);
        return p;
    }
    // The number alone decides everything: size from 10 to 33, ramp by the remainder of 5, form by
    // the remainder of 3. A pairing of form and ramp returns only after 15 numbers. Number 5 gives
    // size 10 + 35 % 24 = 21, stone, a cluster, on a canvas of 46 by 23.
    int size = 10 + (which * 7) % 24;
    Ramp ramps[] = {Stone, Leaf, Purple, Wood, Teal};
    Ramp ramp = ramps[which % 5];
    IndexedPicture p = canvas(size * 2 + 4, size + 2);
    if (which % 3 == 0) { // a boulder
        // Leaf is swapped for stone, so no boulder is green. The ellipse is 1.2 times size high
        // from row 2 down while the canvas ends at size + 2, so its lowest part falls outside and
        // the boulder sits flat.
        fill(p, ellipse(size + 2, size * 0.6 + 2, size * 0.95, size * 0.6), ramp == Leaf ? Stone : ramp);
    } else if (which % 3 == 1) { // a shrub
        fill(p, circle(size * 0.7 + 2, size * 0.6 + 2, size * 0.5), Leaf, 0.2 * (which % 4));
        fill(p, circle(size * 1.3 + 2, size * 0.55 + 2, size * 0.55), Leaf, 0.2 * (which % 3));
        // Clears the last row before the outline is made. Shrubs ignore the chosen ramp and use
        // leaf throughout.
        p.paint(rectangle(0, size + 1, size * 2 + 4, 1), 0);
    } else { // a cluster of small stones or crystals
        for (int k = 0; k < 3; ++k) {
            // The step equals a shard's width, so the three stand side by side. At size 21 they
            // start at 3, 15.6 and 28.2, with tips at 4.2, 8.4 and 12.6: each is lower and darker
            // than the one before.
            double x = 3 + k * size * 0.6;
            fill(p,
                 polygon({{x, double(size + 2)},
                          {x + size * 0.3, size * (0.2 + 0.2 * k)},
                          {x + size * 0.6, double(size + 2)}}),
                 ramp, 0.3 * k);
        }
    }
    outlined(p);
    return p;
}

// Piece k becomes picture k, and stillSet makes one animation per placement, so the order here has
// to match the enums in the header. The types must match those listed in decor::sets; one without
// a case gets mixed pieces. A count above eight for the other types would only repeat the piece of
// the maker's default.
Pictures piecesOf(int type, int count) {
    Pictures pictures;
    for (int k = 0; k < count; ++k) {
        switch (type) {
        case 1:
            pictures.push_back(roadPiece(k));
            break;
        case 3:
            pictures.push_back(forestPiece(k));
            break;
        case 6:
            pictures.push_back(cavePiece(k));
            break;
        case 9:
            pictures.push_back(castlePiece(k));
            break;
        case 13:
            pictures.push_back(plantPiece(k));
            break;
        case 15:
            pictures.push_back(smallPiece(k));
            break;
        default:
            pictures.push_back(mixedPiece(k));
            break;
        }
    }
    return pictures;
}

} // namespace

// Builds each set in turn and returns at the first one that fails, so a caller gets all entries or
// an error. A set yields three: the bank, the frame table and the sheet.
Result<DemoEntries> makeDecorations() {
    DemoEntries entries;
    for (const decor::Set& set : decor::sets) {
        // The frame table stores the id of its sheet, so the number passed here must be the one
        // the sheet is entered under below, images + 1. It is narrowed to 16 bits and has to fit.
        TRY(StillSet still,
            stillSet(piecesOf(set.type, set.animations), static_cast<uint16_t>(set.images + 1)));
        entries.push_back({set.bank, std::move(still.bank)});
        entries.push_back({set.images, std::move(still.images)});
        entries.push_back({set.images + 1, std::move(still.sheet)});
    }
    return entries;
}

} // namespace datakit::demo
