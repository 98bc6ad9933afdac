// The sprites of the level objects: energy pickups, doors, switches, blocks, ambient actors,
// lanterns, traps and breakables, over one image set.

#include "tools/datakit/demo/world/DemoProps.h"

#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/Errors.h"
#include "tools/datakit/demo/world/DemoArt.h"
#include "tools/datakit/demo/world/DemoTiles.h"

#include <array>
#include <cmath>

namespace datakit::demo {
namespace {

using namespace art;

// Angles in this file are in radians on images whose y grows downward, so -pi/2 points straight up
// (a switch arm) and pi/2 straight down (the swinging blade).
constexpr double pi = 3.14159265358979323846;

// Which point of a picture lands on its position: Foot is the middle of the bottom edge, Top the
// middle of the top edge, Centre the middle, TopLeft the corner. Pictures that replace each other
// in an animation share an anchor, and mostly a canvas size, so they do not jump when the frame
// changes.
enum class Anchor { Foot, Centre, TopLeft, Top };

// The pictures of one image set with their anchors; images 32..35 stay empty, as mesh markers.
class ImageSetBuilder {
public:
    // Stores a picture and returns its image number, which the banks then use in their frame
    // parts. The sheet and the anchors must grow in step, because the number is simply the
    // position in the anchors. Reaching the first marker number inserts the four empty images
    // first: with the present order the switch arms of kind 0 get 29 to 31, and the next arm gets
    // 36.
    int add(IndexedPicture picture, Anchor anchor) {
        if (static_cast<int>(anchors.size()) == props::meshStart) {
            for (int k = 0; k < 4; ++k) {
                sheet.addEmpty();
                anchors.push_back({0, 0});
            }
        }
        // The size is read here because the picture is moved into the sheet further down.
        int w = picture.width();
        int h = picture.height();
        switch (anchor) {
        case Anchor::Foot:
            // Offsets from the position to the picture's top left corner, with halves rounded
            // towards zero: a picture 22 wide and 12 high standing on its foot gets (-11, -12),
            // and a centred one of 5 by 5 gets (-2, -2).
            anchors.push_back({-(w / 2), -h});
            break;
        case Anchor::Centre:
            anchors.push_back({-(w / 2), -(h / 2)});
            break;
        case Anchor::TopLeft:
            anchors.push_back({0, 0});
            break;
        case Anchor::Top:
            anchors.push_back({-(w / 2), 0});
            break;
        }
        sheet.add(std::move(picture));
        return static_cast<int>(anchors.size()) - 1;
    }

    // Writes the shared frame table and the sheet picture. It runs once, after the last add, since
    // pictures added later would be in the banks' numbering but not in the entries.
    Result<void> finish(DemoEntries& entries) {
        // The markers are inserted only when a further picture arrives after the first 32. A
        // smaller set would lack them, while the pickup frames already refer to their numbers.
        TRY_VOID(require(anchors.size() > static_cast<std::size_t>(props::meshEnd),
                         "the mesh markers are in the set"));
        // The sheet is built before the frame table and the PNG are taken from it, so both
        // describe the same layout.
        TRY_VOID(sheet.build());
        TRY(std::vector<FrameValues> frames, sheet.imageSetFrames(anchors));
        // The table refers to its sheet by a 16-bit id, so props::sheet has to stay within that
        // range.
        TRY_VOID(addEntry(entries, props::images,
                          encodeFrameTable({static_cast<uint16_t>(props::sheet), std::move(frames)})));
        return addEntry(entries, props::sheet, sheet.png());
    }

private:
    SpriteSheet sheet{palette(), 512};
    std::vector<std::pair<int, int>> anchors;
};

// One animation step in the short form the functions below write. All of them leave dx and dy at
// zero and move things through the part offsets of their frames instead.
struct Step {
    int frame, duration, dx = 0, dy = 0;
};

// Collects the frames and animations of one bank. Frames come first: frame() returns the index
// that a Step then names, and that index is valid only within the same builder. Animations are
// numbered by the order in which they are added, so inserting one in the middle renumbers those
// after it.
class BankBuilder {
public:
    int frame(std::vector<FramePart> parts) {
        bank.frames.push_back({std::move(parts), {}});
        return static_cast<int>(bank.frames.size()) - 1;
    }
    // A frame of a single picture placed exactly at its anchor.
    int still(int image) { return frame({{image, 0, 0, 0}}); }
    // Loops is 0 for the resting states of doors, switches, the block and breakables, 1 for their
    // one-time transitions, and -1 for the cycles that repeat.
    void animation(int loops, std::vector<Step> steps) {
        Animation animation{loops, {}};
        for (const Step& step : steps) {
            // The bank's step lists its fields in another order than Step: the duration leads and
            // the frame index comes fourth. Mixing them up would still compile, as all are
            // integers.
            animation.steps.push_back({step.duration, 0, 0, step.frame, step.dx, step.dy});
        }
        bank.animations.push_back(std::move(animation));
    }
    Result<Bytes> encode() const { return encodeAnimationBank(bank); }

private:
    AnimationBank bank;
};

void outlined(IndexedPicture& picture) {
    picture.outline(ink);
}

// ---- Energy pickups ----

IndexedPicture gem(Ramp ramp, bool bright) {
    IndexedPicture p(12, 12);
    fill(p, polygon({{6, 0}, {12, 6}, {6, 12}, {0, 6}}), ramp, bright ? -0.6 : 0);
    p.paint(polygon({{6, 2}, {8, 5}, {6, 6}, {4, 5}}), bright ? white : shade(ramp, 0));
    return p;
}

// Each pickup pulses, and its frames carry a diamond of glow around it as a mesh.
Result<void> addPickups(ImageSetBuilder& images, DemoEntries& entries) {
    // One bank holds all four pickups, and the animation number is the place in the ramp list: 0
    // Teal, 1 Gold, 2 Purple, 3 Blue.
    BankBuilder bank;
    const Ramp ramps[] = {Teal, Gold, Purple, Blue};
    for (Ramp ramp : ramps) {
        int dim = images.add(gem(ramp, false), Anchor::Centre);
        int bright = images.add(gem(ramp, true), Anchor::Centre);
        // The marker images are not pictures to draw but instructions within the part list, and
        // the parts between start and end give the corners by their offsets. The corners run left,
        // top, bottom, right, as a triangle strip needs: two triangles sharing the vertical
        // diagonal. Going round the outline instead would not fill the diamond.
        auto withGlow = [&](int image, int size) {
            return bank.frame({{image, 0, 0, 0},
                               {props::meshStart, 0, 0, 0},
                               {props::meshPoint, -size, 0, 0},
                               {props::meshPoint, 0, -size, 0},
                               {props::meshPoint, 0, size, 0},
                               {props::meshStripEnd, size, 0, 0},
                               {props::meshEnd, 0, 0, 0}});
        };
        // The gem reaches 6 pixels from its centre, so the glow stands out 3 pixels beyond it in
        // the dim frame and 5 in the bright one, which makes the pulse.
        int a = withGlow(dim, 9);
        int b = withGlow(bright, 11);
        bank.animation(-1, {{a, 120}, {b, 120}});
    }
    TRY_VOID(addEntry(entries, props::pickupBank, bank.encode()));
    return {};
}

// ---- Doors ----

struct Material {
    Ramp ramp;
    Ramp trim;
};

// Hatches (kinds 0, 2, 5) lie over three cells from the position to the right; gates (the other
// kinds) stand two cells wide and five high on the position. A gate's bars are five pieces that
// slide up into its lintel one after the other.
Result<void> addDoors(ImageSetBuilder& images, DemoEntries& entries) {
    // Indexed by door kind. For gates the ramp also picks the look of the bars: kinds 1, 4 and 7
    // (Iron, Gold, Purple) get a grille, kinds 3 and 6 (Wood, Stone) a solid panel.
    const std::array<Material, 8> materials = {{{Wood, Iron},
                                                {Iron, Stone},
                                                {Iron, Wood},
                                                {Wood, Iron},
                                                {Gold, Stone},
                                                {Stone, Iron},
                                                {Stone, Purple},
                                                {Purple, Iron}}};
    for (int kind = 0; kind < 8; ++kind) {
        Material m = materials[kind];
        // Each kind has a bank of its own, and both branches add the same four animations in the
        // same order: 0 closed, 1 open, 2 opening, 3 closing. That order has to match between
        // hatches and gates, so that a door can be handled without regard to its shape.
        BankBuilder bank;
        if (kind == 0 || kind == 2 || kind == 5) {
            int width = 3 * tileSize;
            IndexedPicture flat(width, 10);
            fill(flat, rectangle(0, 0, width, 10), m.ramp);
            for (int k = 1; k < 6; ++k) {
                flat.paint(rectangle(k * 12, 1, 1, 8), shade(m.ramp, 3));
            }
            flat.paint(rectangle(2, 3, width - 4, 2), shade(m.trim, 1));
            outlined(flat);
            // An open hatch shows this leaf at both ends of the opening. Anchored at the top left,
            // its 36 rows hang down from the level of the closed hatch.
            IndexedPicture leaf(10, 36);
            fill(leaf, rectangle(0, 0, 10, 36), m.ramp, 0.5);
            leaf.paint(rectangle(4, 2, 2, 32), shade(m.trim, 1));
            outlined(leaf);
            IndexedPicture half(36, 10);
            fill(half, polygon({{0, 0}, {8, 0}, {36, 8}, {36, 10}, {0, 10}}), m.ramp, 0.3);
            outlined(half);
            int flatImage = images.add(std::move(flat), Anchor::TopLeft);
            int leafImage = images.add(std::move(leaf), Anchor::TopLeft);
            int halfImage = images.add(std::move(half), Anchor::TopLeft);
            int closed = bank.still(flatImage);
            int open = bank.frame({{leafImage, 0, 0, 0}, {leafImage, width - 10, 0, 0}});
            // The two halves are 36 pixels wide each and placed against opposite ends, so they
            // meet in the middle only while three tiles measure 72 pixels.
            int moving = bank.frame({{halfImage, 0, 0, 0}, {halfImage, width - 36, 0, 2}});
            bank.animation(0, {{closed, 100}});
            bank.animation(0, {{open, 100}});
            bank.animation(1, {{closed, 60}, {moving, 80}, {open, 60}});
            bank.animation(1, {{open, 60}, {moving, 80}, {closed, 60}});
        } else {
            int width = 2 * tileSize;
            int height = 5 * tileSize;
            // The frame is 8 pixels wider than the two cells. Its posts take 6 pixels on each
            // side, which leaves an opening of width - 4, exactly the width of the bars. As both
            // pictures are centred on the position, the bars fall between the posts without an
            // offset.
            IndexedPicture frame(width + 8, height);
            fill(frame, rectangle(0, 0, 6, height), m.trim);
            fill(frame, rectangle(width + 2, 0, 6, height), m.trim, 0.5);
            fill(frame, rectangle(0, 0, width + 8, 12), m.trim, 0.2);
            outlined(frame);
            IndexedPicture bars(width - 4, tileSize);
            if (m.ramp == Iron || m.ramp == Gold || m.ramp == Purple) {
                for (int k = 0; k < 5; ++k) {
                    fill(bars, rectangle(2 + k * 9, 0, 4, tileSize), m.ramp);
                }
                fill(bars, rectangle(0, 10, width - 4, 4), m.ramp, 0.6);
            } else {
                fill(bars, rectangle(0, 0, width - 4, tileSize), m.ramp);
                bars.paint(rectangle(0, tileSize - 2, width - 4, 2), shade(m.ramp, 3));
                bars.paint(rectangle((width - 4) / 2, 0, 1, tileSize), shade(m.ramp, 3));
            }
            int frameImage = images.add(std::move(frame), Anchor::Foot);
            int barsImage = images.add(std::move(bars), Anchor::Top);
            // Frame s shows 5 - s pieces of bars under the lintel.
            std::array<int, 6> shown{};
            for (int s = 0; s <= 5; ++s) {
                std::vector<FramePart> parts;
                for (int k = 0; k < 5 - s; ++k) {
                    // The first piece starts at the lower edge of the 12-pixel lintel and the five
                    // share the height below it. Multiplying before dividing keeps the rounding
                    // from adding up: with a height of 120 the offsets from the lintel are 0, 21,
                    // 43, 64 and 86. Pieces are one tile high, more than their spacing, so they
                    // overlap and leave no gaps. As s grows, the lowest pieces go first.
                    parts.push_back({barsImage, 0, -height + 12 + k * (height - 12) / 5, 0});
                }
                parts.push_back({frameImage, 0, 0, 0});
                shown[s] = bank.frame(std::move(parts));
            }
            bank.animation(0, {{shown[0], 100}});
            bank.animation(0, {{shown[5], 100}});
            bank.animation(1, {{shown[0], 60},
                               {shown[1], 80},
                               {shown[2], 80},
                               {shown[3], 80},
                               {shown[4], 80},
                               {shown[5], 60}});
            bank.animation(1, {{shown[5], 60},
                               {shown[4], 80},
                               {shown[3], 80},
                               {shown[2], 80},
                               {shown[1], 80},
                               {shown[0], 60}});
        }
        // The banks take consecutive ids from firstDoorBank in the order of the kinds, so the
        // eight ids must be free for them.
        TRY_VOID(addEntry(entries, props::firstDoorBank + kind, bank.encode()));
    }
    return {};
}

// ---- Switches ----

Result<void> addSwitches(ImageSetBuilder& images, DemoEntries& entries) {
    const Ramp knobs[] = {Red, Blue, Gold, Teal};
    // Only two bases are drawn and shared: kinds 0 to 3 stand on the stone one, kinds 4 to 7 on
    // the iron one.
    std::array<int, 2> bases{};
    for (int b = 0; b < 2; ++b) {
        IndexedPicture base(22, 12);
        fill(base, roundedRectangle(0, 2, 22, 10, 3), b == 0 ? Stone : Iron);
        base.paint(rectangle(7, 2, 8, 3), ink);
        outlined(base);
        bases[b] = images.add(std::move(base), Anchor::Foot);
    }
    for (int kind = 0; kind < 8; ++kind) {
        // The arm at three angles: left (off), upright, right (on); its pivot at the image's
        // bottom middle.
        std::array<int, 3> arms{};
        for (int angle = 0; angle < 3; ++angle) {
            IndexedPicture arm(24, 22);
            // The arm is a bar 16 pixels long from the pivot at (12, 21), tilted 0.7 radians to
            // either side of upright. For the left position cos is about -0.64, which puts the tip
            // near (1.7, 8.8); upright it lies at (12, 5).
            double a = -pi / 2 + (angle - 1) * 0.7;
            double ex = 12 + std::cos(a) * 16;
            double ey = 21 + std::sin(a) * 16;
            // Half the arm's thickness at right angles to its direction. Adding and subtracting it
            // at both ends gives the four corners of a bar 3.2 pixels wide at any tilt.
            double nx = -std::sin(a) * 1.6;
            double ny = std::cos(a) * 1.6;
            arm.paint(
                polygon({{12 + nx, 21 + ny}, {12 - nx, 21 - ny}, {ex - nx, ey - ny}, {ex + nx, ey + ny}}),
                shade(Iron, 1));
            // The knob colour repeats every four kinds while the base changes after four, so the
            // eight kinds all look different: kind 5 has a blue knob on the iron base.
            fill(arm, circle(ex, ey, 3.5), knobs[kind % 4]);
            outlined(arm);
            arms[angle] = images.add(std::move(arm), Anchor::Foot);
        }
        int base = bases[kind / 4];
        BankBuilder bank;
        std::array<int, 3> frames{};
        for (int angle = 0; angle < 3; ++angle) {
            // The arm's pivot is one pixel above its foot, and the shift by -6 lifts it to -7.
            // That is the lower edge of the dark slot in the base, whose rows 2 to 5 of 12 lie
            // from -10 to -7, so the arm seems to come out of the slot.
            frames[angle] = bank.frame({{arms[angle], 0, -6, 0}, {base, 0, 0, 0}});
        }
        // Animations 0 off, 1 on, 2 turning on, 3 turning off. The transitions start and end on
        // the frames of the resting states, so there is no jump when one gives way to the other.
        bank.animation(0, {{frames[0], 100}});
        bank.animation(0, {{frames[2], 100}});
        bank.animation(1, {{frames[0], 60}, {frames[1], 80}, {frames[2], 60}});
        bank.animation(1, {{frames[2], 60}, {frames[1], 80}, {frames[0], 60}});
        TRY_VOID(addEntry(entries, props::firstSwitchBank + kind, bank.encode()));
    }
    return {};
}

// ---- Blocks ----

Result<void> addBlock(ImageSetBuilder& images, DemoEntries& entries) {
    int size = 2 * tileSize;
    IndexedPicture crate(size, size);
    fill(crate, rectangle(0, 0, size, size), Wood);
    fill(crate, rectangle(6, 6, size - 12, size - 12), Wood, 0.8);
    crate.paint(polygon({{6, 10}, {10, 6}, {size - 6.0, size - 10.0}, {size - 10.0, size - 6.0}}),
                shade(Wood, 1));
    // Four rivets in the 6-pixel border, each 3 pixels from its corner's edges. Only the first
    // pair names its type: the list takes its element type from it, as bare braces alone would
    // give the compiler nothing to deduce.
    for (auto [x, y] :
         {std::pair<double, double>{3, 3}, {size - 3.0, 3}, {3, size - 3.0}, {size - 3.0, size - 3.0}}) {
        crate.paint(circle(x, y, 1.8), shade(Iron, 1));
    }
    outlined(crate);
    int image = images.add(std::move(crate), Anchor::Foot);
    BankBuilder bank;
    int still = bank.still(image);
    int left = bank.frame({{image, -1, 0, 0}});
    int right = bank.frame({{image, 1, 0, 0}});
    bank.animation(0, {{still, 100}});
    // Shaking passes through the still frame between left and right, and the offsets belong to the
    // frames, so the block ends each round where it stood.
    bank.animation(-1, {{left, 60}, {still, 60}, {right, 60}, {still, 60}});
    TRY_VOID(addEntry(entries, props::blockBank, bank.encode()));
    return {};
}

// ---- Ambient actors ----

IndexedPicture moth(bool open) {
    IndexedPicture p(14, 10);
    if (open) {
        fill(p, ellipse(4, 4, 4, 3.5), Bone);
        fill(p, ellipse(10, 4, 4, 3.5), Bone, 0.4);
    } else {
        fill(p, ellipse(5, 5, 2, 4), Bone);
        fill(p, ellipse(9, 5, 2, 4), Bone, 0.4);
    }
    p.paint(rectangle(6.5, 3, 1, 6), ink);
    return p;
}

// Pecking only moves the head: eye and beak are placed relative to hx and hy, so they follow it.
IndexedPicture crow(bool pecking) {
    IndexedPicture p(22, 18);
    uint8_t body = shade(Purple, 3);
    p.paint(ellipse(11, 11, 8, 5), body);
    p.paint(polygon({{3, 10}, {0, 14}, {6, 12}}), body);
    double hx = pecking ? 17 : 16;
    double hy = pecking ? 11 : 6;
    p.paint(circle(hx, hy, 3.5), body);
    p.paint(polygon({{hx + 3, hy - 1}, {hx + 7, hy + 1}, {hx + 3, hy + 1}}), shade(Gold, 1));
    p.paint(circle(hx + 1, hy - 1, 0.8), white);
    p.paint(rectangle(9, 15, 1, 3), shade(Gold, 2));
    p.paint(rectangle(13, 15, 1, 3), shade(Gold, 2));
    return p;
}

// Three tongues painted from the outermost to the innermost, each covering part of the last. The
// middle one leans against the other two, which makes the flicker. At size 10, phase 0 shifts the
// tips by 1.2 pixels, phase 1 stands straight and phase 2 mirrors phase 0. The torch and the
// larger trap jet both use it.
IndexedPicture flameShape(int size, int phase) {
    IndexedPicture p(size, size * 2);
    double w = size;
    double h = size * 2.0;
    double lean = (phase - 1) * size * 0.12;
    p.paint(polygon({{w * 0.1, h}, {w * 0.5 + lean, h * 0.05}, {w * 0.9, h}}), shade(Red, 1));
    p.paint(polygon({{w * 0.2, h}, {w * 0.5 - lean, h * 0.25}, {w * 0.8, h}}), flame);
    p.paint(polygon({{w * 0.32, h}, {w * 0.5 + lean, h * 0.5}, {w * 0.68, h}}), flameLight);
    return p;
}

// Drop and splash share one canvas, so the fall below needs only a vertical offset for either.
IndexedPicture drop(bool splash) {
    IndexedPicture p(12, 8);
    if (splash) {
        p.paint(ellipse(6, 6, 5, 1.5), shade(Blue, 0));
        p.paint(circle(2, 2, 1), shade(Blue, 0));
        p.paint(circle(10, 2, 1), shade(Blue, 0));
    } else {
        fill(p, unite(circle(6, 5, 2.5), polygon({{4, 4.5}, {8, 4.5}, {6, 0}})), Blue);
    }
    return p;
}

IndexedPicture glow(uint8_t colour) {
    IndexedPicture p(5, 5);
    p.paint(circle(2.5, 2.5, 2.5), colour);
    p.paint(circle(2.5, 2.5, 1), white);
    return p;
}

// Both poses keep the body in the same place on the same canvas, so only the wings seem to move.
IndexedPicture bat(bool spread) {
    IndexedPicture p(22, 14);
    uint8_t body = shade(Purple, 3);
    p.paint(ellipse(11, 7, 3, 5), body);
    if (spread) {
        p.paint(polygon({{9, 4}, {0, 2}, {2, 8}, {5, 6}, {9, 9}}), body);
        p.paint(polygon({{13, 4}, {22, 2}, {20, 8}, {17, 6}, {13, 9}}), body);
    } else {
        p.paint(polygon({{8, 3}, {6, 12}, {9, 10}}), body);
        p.paint(polygon({{14, 3}, {16, 12}, {13, 10}}), body);
    }
    p.paint(circle(10, 9, 0.7), shade(Red, 0));
    p.paint(circle(12, 9, 0.7), shade(Red, 0));
    return p;
}

IndexedPicture puff(double radius) {
    // One pixel of margin on each side, with fractions cut off: radii 3, 5.5 and 8 give canvases
    // of 8, 13 and 18. The centre is halved as a double below, because 13 would otherwise lose its
    // half pixel.
    int size = static_cast<int>(radius * 2 + 2);
    IndexedPicture p(size, size);
    fill(p, circle(size / 2.0, size / 2.0, radius), Stone, 0.3);
    return p;
}

IndexedPicture pennant(int phase) {
    IndexedPicture p(40, 40);
    fill(p, rectangle(0, 0, 3, 40), Wood);
    // The edge at the pole and the notch stay fixed, while the middle of the cloth and its tips
    // move in opposite directions by up to 3 pixels. Phase 1 is the flat cloth between the two
    // extremes.
    double wave = (phase - 1) * 3.0;
    fill(p,
         polygon(
             {{3, 2}, {20, 4 + wave}, {38, 2 - wave}, {30, 10}, {38, 18 - wave}, {20, 16 + wave}, {3, 18}}),
         Red);
    outlined(p);
    return p;
}

Result<void> addAmbient(ImageSetBuilder& images, DemoEntries& entries) {
    BankBuilder bank;
    // Ambient actors stay where the level puts them: what moves inside them moves by the parts of
    // their frames, never by step offsets, which would carry the sprite away a little every loop.
    // 0 moth: flutters round a small loop.
    int mothOpen = images.add(moth(true), Anchor::Centre);
    int mothShut = images.add(moth(false), Anchor::Centre);
    // The four offsets form a closed diamond, so the last step leads back to the first without a
    // jump.
    bank.animation(-1, {{bank.frame({{mothOpen, 0, 0, 0}}), 90},
                        {bank.frame({{mothShut, 6, -4, 0}}), 90},
                        {bank.frame({{mothOpen, 12, 0, 0}}), 90},
                        {bank.frame({{mothShut, 6, 4, 0}}), 90}});
    // 1 crow: sits and pecks now and then.
    int crowUp = bank.still(images.add(crow(false), Anchor::Foot));
    int crowDown = bank.still(images.add(crow(true), Anchor::Foot));
    bank.animation(-1, {{crowUp, 1400}, {crowDown, 150}, {crowUp, 300}, {crowDown, 150}});
    // 2 torch flame: flickers.
    std::array<int, 3> flames{};
    for (int k = 0; k < 3; ++k) {
        flames[k] = bank.still(images.add(flameShape(10, k), Anchor::Foot));
    }
    bank.animation(-1, {{flames[0], 90}, {flames[1], 90}, {flames[2], 90}, {flames[1], 90}});
    // 3 dripping water: a drop falls from the roof and splashes.
    int dropImage = images.add(drop(false), Anchor::Top);
    int splashImage = images.add(drop(true), Anchor::Top);
    // A frame without parts shows nothing and serves as the pause between two drops.
    int nothing = bank.frame({});
    // The drop moves 12, then 20, then 28 pixels between equally long steps, so it speeds up as it
    // falls. The splash follows 4 pixels below its last place.
    bank.animation(-1, {{nothing, 900},
                        {bank.frame({{dropImage, 0, 0, 0}}), 80},
                        {bank.frame({{dropImage, 0, 12, 0}}), 80},
                        {bank.frame({{dropImage, 0, 32, 0}}), 80},
                        {bank.frame({{dropImage, 0, 60, 0}}), 80},
                        {bank.frame({{splashImage, 0, 64, 0}}), 120}});
    // 4 fireflies: three lights drifting in and out.
    int light = images.add(glow(shade(Gold, 0)), Anchor::Centre);
    int fliesA = bank.frame({{light, 0, 0, 0}, {light, 14, -6, 0}, {light, -10, 8, 0}});
    int fliesB = bank.frame({{light, 2, -2, 0}, {light, -8, 6, 0}});
    int fliesC = bank.frame({{light, 14, -8, 0}, {light, -12, 10, 0}, {light, 4, 4, 0}});
    bank.animation(-1, {{fliesA, 200}, {fliesB, 200}, {fliesC, 200}, {fliesB, 200}});
    // 5 bat: hangs and twitches its wings.
    int batShut = bank.still(images.add(bat(false), Anchor::Top));
    int batOpen = bank.still(images.add(bat(true), Anchor::Top));
    bank.animation(-1, {{batShut, 1600}, {batOpen, 120}, {batShut, 200}, {batOpen, 120}});
    // 6 smoke: puffs that rise and grow.
    std::array<int, 3> puffs{};
    for (int k = 0; k < 3; ++k) {
        puffs[k] = images.add(puff(3 + k * 2.5), Anchor::Centre);
    }
    // One puff can be followed through the steps: small at 0, middle-sized at -10, large at -22,
    // then large at -34 while the next one is already under way. The first step still shows the
    // large puff, so the column does not break off where the loop closes.
    bank.animation(-1, {{bank.frame({{puffs[0], 0, 0, 0}, {puffs[2], 5, -34, 0}}), 200},
                        {bank.frame({{puffs[1], 2, -10, 0}}), 200},
                        {bank.frame({{puffs[0], 0, 0, 0}, {puffs[2], 3, -22, 0}}), 200},
                        {bank.frame({{puffs[1], 2, -10, 0}, {puffs[2], 5, -34, 0}}), 200}});
    // 7 banner in the wind.
    std::array<int, 3> flags{};
    for (int k = 0; k < 3; ++k) {
        flags[k] = bank.still(images.add(pennant(k), Anchor::Foot));
    }
    bank.animation(-1, {{flags[0], 160}, {flags[1], 160}, {flags[2], 160}, {flags[1], 160}});
    TRY_VOID(addEntry(entries, props::ambientBank, bank.encode()));
    return {};
}

// ---- Lanterns (type 5): hanging things that swing ----

IndexedPicture hanging(int look, int phase) {
    IndexedPicture p(30, 44);
    // The chain bends from its upper end: the shift grows with y from nothing at the top to the
    // full lean at row 20, where the body hangs at cx. In phase 0 the lean is -4, so the link at
    // row 16 sits at 11.8 and the body at 11. With the Top anchor the chain's upper end stays on
    // the position in every phase.
    double lean = (phase - 1) * 4.0;
    double cx = 15 + lean;
    for (double y = 0; y < 20; y += 4) {
        double x = 15 + lean * y / 20;
        p.paint(ring(x, y + 2, 0.8, 1.9), shade(Iron, 2));
    }
    switch (look) {
    case 0:
    case 1: {
        Ramp glass = look == 0 ? Gold : Blue;
        fill(p, rectangle(cx - 7, 20, 14, 4), Iron);
        fill(p, rectangle(cx - 6, 24, 12, 14), glass, -0.5);
        p.paint(rectangle(cx - 2, 27, 4, 8), white);
        fill(p, rectangle(cx - 7, 38, 14, 3), Iron);
        break;
    }
    case 2:
        // Look 2 is chain alone: it carries on with the same slope past row 20, so no kink shows
        // between the two parts.
        for (double y = 20; y < 42; y += 4) {
            p.paint(ring(15 + lean * y / 20, y + 2, 0.8, 1.9), shade(Iron, 1));
        }
        break;
    default:
        fill(p, unite(circle(cx, 28, 8), rectangle(cx - 8, 28, 16, 12)), Iron);
        for (int k = 0; k < 3; ++k) {
            p.paint(rectangle(cx - 5 + k * 4, 24, 2, 15), 0);
        }
        break;
    }
    outlined(p);
    return p;
}

Result<void> addLanterns(ImageSetBuilder& images, DemoEntries& entries) {
    BankBuilder bank;
    for (int look = 0; look < 4; ++look) {
        std::array<int, 3> swings{};
        for (int phase = 0; phase < 3; ++phase) {
            swings[phase] = bank.still(images.add(hanging(look, phase), Anchor::Top));
        }
        // One animation per look, numbered like the look. The outer phases last longer than the
        // middle one, as a pendulum slows at its turning points.
        bank.animation(-1, {{swings[0], 300}, {swings[1], 200}, {swings[2], 300}, {swings[1], 200}});
    }
    TRY_VOID(addEntry(entries, props::lanternBank, bank.encode()));
    return {};
}

// ---- Traps (type 22) ----

Result<void> addTraps(ImageSetBuilder& images, DemoEntries& entries) {
    BankBuilder bank;
    // 0 spikes rising from a slot in the floor.
    IndexedPicture spikes(tileSize * 2, 18);
    // Six spikes of 8 pixels cover 48, which fills the two-tile picture only while a tile measures
    // 24.
    for (int k = 0; k < 6; ++k) {
        fill(spikes, polygon({{k * 8.0, 18}, {k * 8.0 + 8, 18}, {k * 8.0 + 4, 0}}), Iron);
    }
    outlined(spikes);
    IndexedPicture slot(tileSize * 2, 4);
    slot.paint(rectangle(0, 0, tileSize * 2, 4), ink);
    int spikeImage = images.add(std::move(spikes), Anchor::Foot);
    int slotImage = images.add(std::move(slot), Anchor::Foot);
    int down = bank.still(slotImage);
    // Shifted 10 down, the spikes show 8 of their 18 rows above the foot line. The slot is part of
    // all three frames, so the trap stays visible while it is down.
    int half = bank.frame({{spikeImage, 0, 10, 0}, {slotImage, 0, 0, 0}});
    int up = bank.frame({{spikeImage, 0, 0, 0}, {slotImage, 0, 0, 0}});
    bank.animation(-1, {{down, 1200}, {half, 60}, {up, 700}, {half, 60}});
    // 1 flame jet from a nozzle.
    IndexedPicture nozzle(16, 10);
    fill(nozzle, rectangle(0, 2, 16, 8), Iron);
    outlined(nozzle);
    int nozzleImage = images.add(std::move(nozzle), Anchor::Foot);
    std::array<int, 3> jets{};
    for (int k = 0; k < 3; ++k) {
        jets[k] = images.add(flameShape(16, k), Anchor::Foot);
    }
    int idle = bank.still(nozzleImage);
    std::array<int, 3> burning{};
    for (int k = 0; k < 3; ++k) {
        // The nozzle fills only the lower 8 rows of its 10-row canvas, so a jet raised by 8 stands
        // exactly on its top edge.
        burning[k] = bank.frame({{jets[k], 0, -8, 0}, {nozzleImage, 0, 0, 0}});
    }
    bank.animation(-1, {{idle, 1000},
                        {burning[0], 80},
                        {burning[1], 80},
                        {burning[2], 80},
                        {burning[1], 80},
                        {burning[0], 80}});
    // 2 a blade swinging on a pole from above.
    std::array<int, 3> blades{};
    for (int phase = 0; phase < 3; ++phase) {
        IndexedPicture p(60, 70);
        // The pole hangs from the middle of the top edge, which the Top anchor puts on the
        // position, so the pivot stays still during the swing. Phase 1 points straight down and
        // ends at (30, 56); the others turn by 0.6 radians either way.
        double a = pi / 2 + (phase - 1) * 0.6;
        double ex = 30 + std::cos(a) * 56;
        double ey = std::sin(a) * 56;
        double nx = -std::sin(a) * 1.5;
        double ny = std::cos(a) * 1.5;
        p.paint(polygon({{30 + nx, ny}, {30 - nx, -ny}, {ex - nx, ey - ny}, {ex + nx, ey + ny}}),
                shade(Wood, 2));
        fill(p, ellipse(ex, ey + 4, 12, 6), Iron, -0.3);
        outlined(p);
        blades[phase] = bank.still(images.add(std::move(p), Anchor::Top));
    }
    bank.animation(-1, {{blades[0], 180}, {blades[1], 140}, {blades[2], 180}, {blades[1], 140}});
    // 3 a crusher that drops and rises again (the sprite's motion carries it).
    IndexedPicture crusher(tileSize * 2, tileSize * 2);
    fill(crusher, rectangle(0, 0, tileSize * 2, tileSize * 2), Stone);
    for (int k = 0; k < 4; ++k) {
        crusher.paint(polygon({{k * 12.0, 44}, {k * 12.0 + 12, 44}, {k * 12.0 + 6, 48}}), shade(Iron, 1));
    }
    outlined(crusher);
    int block = images.add(std::move(crusher), Anchor::Foot);
    // The part offsets carry the movement. The block waits 72 above the foot line, falls past -36
    // in a single short step, rests at 0 and climbs back by 24 per step, the last of which is the
    // loop's return to -72. The slow climb makes the fall look sudden.
    bank.animation(-1, {{bank.frame({{block, 0, -72, 0}}), 900},
                        {bank.frame({{block, 0, -36, 0}}), 60},
                        {bank.frame({{block, 0, 0, 0}}), 500},
                        {bank.frame({{block, 0, -24, 0}}), 300},
                        {bank.frame({{block, 0, -48, 0}}), 300}});
    TRY_VOID(addEntry(entries, props::trapBank, bank.encode()));
    return {};
}

// ---- Breakables (type 23) ----

IndexedPicture breakablePicture(int kind, int state) {
    // All kinds and states share this canvas and its foot, so whole, cracked and broken pictures
    // replace each other in place. The kind must be 0 to 7, as it indexes the ramps without a
    // check.
    IndexedPicture p(28, 32);
    auto body = [&](Ramp ramp) {
        switch (kind) {
        case 0:
            fill(p, unite(ellipse(14, 20, 11, 11), rectangle(9, 4, 10, 8)), ramp);
            break; // urn
        case 1:
            fill(p, rectangle(3, 10, 22, 22), ramp);
            break; // crate
        case 2:
            fill(p, ellipse(14, 20, 10, 12), ramp);
            break; // barrel
        case 3:
            fill(p, unite(rectangle(2, 16, 24, 16), ellipse(14, 16, 12, 6)), ramp);
            break; // chest
        case 4:
            fill(p, unite(ellipse(14, 22, 9, 10), rectangle(11, 2, 6, 14)), ramp);
            break; // vase
        case 5:
            fill(p, unite(ellipse(14, 22, 12, 10), polygon({{9, 14}, {19, 14}, {14, 6}})), ramp);
            break; // sack
        case 6:
            fill(p, polygon({{4, 32}, {10, 6}, {16, 0}, {22, 8}, {26, 32}}), ramp);
            break; // crystal
        default:
            fill(p, unite(circle(9, 25, 6), unite(circle(19, 25, 6), circle(14, 17, 6))), ramp);
            break; // skulls
        }
    };
    const Ramp ramps[] = {Red, Wood, Wood, Gold, Blue, Bone, Teal, Bone};
    Ramp ramp = ramps[kind];
    if (state == 0) {
        body(ramp);
        outlined(p);
    } else if (state == 1) { // cracked
        body(ramp);
        p.paint(polygon({{14, 6}, {16, 6}, {12, 18}, {17, 22}, {13, 32}, {11, 32}, {15, 22}, {10, 18}}), ink);
        outlined(p);
    } else { // shards on the ground
        for (int k = 0; k < 5; ++k) {
            double x = 3 + k * 5.5;
            // The shards stand on the bottom row with tips at 26, 27 and 28 in turn, and each
            // takes a different shading offset, so that the pile looks uneven.
            fill(p, polygon({{x, 32}, {x + 2, 26 + k % 3}, {x + 5, 32}}), ramp, 0.3 * k);
        }
        outlined(p);
    }
    return p;
}

Result<void> addBreakables(ImageSetBuilder& images, DemoEntries& entries) {
    BankBuilder bank;
    std::array<std::array<int, 3>, 8> frames{};
    for (int kind = 0; kind < 8; ++kind) {
        for (int state = 0; state < 3; ++state) {
            frames[kind][state] = bank.still(images.add(breakablePicture(kind, state), Anchor::Foot));
        }
        bank.animation(0, {{frames[kind][0], 100}});
    }
    // A second loop, so that all whole pictures come first: animation k shows kind k whole and
    // animation 8 + k breaks it. Kind 3, the chest, uses 3 and 11. Joining the loops would
    // interleave the two and change the numbers.
    for (int kind = 0; kind < 8; ++kind) {
        bank.animation(1, {{frames[kind][1], 80}, {frames[kind][2], 400}});
    }
    TRY_VOID(addEntry(entries, props::breakableBank, bank.encode()));
    return {};
}

} // namespace

// Builds every prop over a single image set. Each add function draws its pictures into the shared
// builder and writes its own banks straight away, with image numbers that are final once given
// out. Their order may change, as the banks take the numbers from add, but finish has to stay
// last: it writes the table and the sheet for the 118 pictures and four markers.
Result<DemoEntries> makeProps() {
    DemoEntries entries;
    ImageSetBuilder images;
    TRY_VOID(addPickups(images, entries));
    TRY_VOID(addDoors(images, entries));
    TRY_VOID(addSwitches(images, entries));
    TRY_VOID(addBlock(images, entries));
    TRY_VOID(addAmbient(images, entries));
    TRY_VOID(addLanterns(images, entries));
    TRY_VOID(addTraps(images, entries));
    TRY_VOID(addBreakables(images, entries));
    TRY_VOID(images.finish(entries));
    return entries;
}

} // namespace datakit::demo
