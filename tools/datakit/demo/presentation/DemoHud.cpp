// The play screen's overlay sprites: the HUD strips, the veyralust meter and banner, the health
// bar, portraits, markers and the finishing-move prompts.

#include "tools/datakit/demo/presentation/DemoHud.h"

#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/demo/world/DemoArt.h"

#include <array>
#include <cmath>
#include <optional>

namespace datakit::demo {
namespace {

using namespace art;

// The HUD pictures by image number, each with its anchor offsets; numbers left out stay empty.
class HudImages {
public:
    // Pictures may be put in any order: both vectors grow together to the highest number seen, and
    // the gap before it is filled with empty slots. Putting a number twice replaces the earlier
    // picture and its anchor without notice. The number must not be negative, because it is used
    // as an index.
    void put(int number, IndexedPicture picture, std::pair<int, int> anchor) {
        if (pictures.size() <= static_cast<std::size_t>(number)) {
            pictures.resize(static_cast<std::size_t>(number) + 1);
            anchors.resize(static_cast<std::size_t>(number) + 1, {0, 0});
        }
        pictures[number].emplace(std::move(picture));
        anchors[number] = anchor;
    }
    // Call this once, after the last put: the pictures are moved out into the sheet and cannot be
    // packed a second time.
    Result<void> finish(DemoEntries& entries) {
        SpriteSheet sheet(palette(), 512);
        for (std::optional<IndexedPicture>& picture : pictures) {
            if (picture) {
                sheet.add(std::move(*picture));
            } else {
                // The empty slot keeps sheet positions equal to image numbers. Without it every
                // picture after a gap would move down by one and the banks would show the wrong
                // images.
                sheet.addEmpty();
            }
        }
        // The sheet has to be built before the frames and the PNG are taken from it, since the
        // frames describe where the pictures were placed.
        TRY_VOID(sheet.build());
        TRY(std::vector<FrameValues> frames, sheet.imageSetFrames(anchors));
        // The table carries the sheet's id, so the PNG must be stored under that same id.
        TRY_VOID(addEntry(entries, hud::images,
                          encodeFrameTable({static_cast<uint16_t>(hud::sheet), std::move(frames)})));
        return addEntry(entries, hud::sheet, sheet.png());
    }

private:
    std::vector<std::optional<IndexedPicture>> pictures;
    std::vector<std::pair<int, int>> anchors;
};

// Image numbers beyond the fixed ones.
enum Image {
    // The numbering starts right after the portraits, which take 0 to 7. The three health images
    // get their numbers from the format instead. They must stay clear of this range, or
    // drawImages, which puts them last, would overwrite a picture listed here.
    TopPiece = 8,
    BottomPiece,
    MeterLeft,
    MeterRight,
    MeterBody,
    MeterBodyFull,
    MeterBodyActive,
    Tip,
    Frame,
    Arrow,
    IconIdle,
    IconReady,
    IconGlow,
    IconActive,
    IconWarning,
    ReadySpark,
    HealthCap,
    Divider,
    Banner,
    Skull,
    More,
    PromptUp,
    PromptLeft,
    PromptFire,
    BarEdge
};

// The gold line and the dark line beside it lie on the edge that faces the play field: the last
// two rows for the top strip, the first two for the bottom one. The rivets sit at x = 4, 20, 36
// and 52, and as 16 divides the width of 64, copies laid side by side keep them evenly spaced.
IndexedPicture band(int width, int height, Ramp ramp, bool top) {
    IndexedPicture p(width, height);
    fill(p, rectangle(0, 0, width, height), ramp, 1.2);
    p.paint(rectangle(0, top ? height - 2 : 0, width, 1), shade(Gold, 1));
    p.paint(rectangle(0, top ? height - 1 : 1, width, 1), ink);
    for (int x = 4; x < width; x += 16) { // rivets
        p.paint(circle(x + 0.5, height / 2.0, 1.3), shade(ramp, 0));
    }
    return p;
}

// Dark lines run along the top and bottom but not down the sides, so pieces set next to each other
// read as one unbroken bar.
IndexedPicture meterPiece(int width, uint8_t colour, uint8_t light) {
    IndexedPicture p(width, 10);
    p.paint(rectangle(0, 0, width, 10), colour);
    p.paint(rectangle(0, 1, width, 2), light);
    p.paint(rectangle(0, 9, width, 1), ink);
    p.paint(rectangle(0, 0, width, 1), ink);
    return p;
}

// A triangle whose flat side faces the bar: the left cap has it at x = 8 and points left, the
// right cap has it at x = 0 and points right.
IndexedPicture cap(bool left) {
    IndexedPicture p(8, 14);
    fill(p,
         polygon(left ? std::vector<std::pair<double, double>>{{8, 0}, {8, 14}, {0, 7}}
                      : std::vector<std::pair<double, double>>{{0, 0}, {0, 14}, {8, 7}}),
         Gold);
    p.outline(ink);
    return p;
}

// The half size is kept as a double so that odd sizes stay symmetric: size 9 puts the corners at
// 4.5, not at 4.
IndexedPicture diamond(int size, Ramp ramp) {
    IndexedPicture p(size, size);
    double h = size / 2.0;
    fill(p, polygon({{h, 0}, {double(size), h}, {h, double(size)}, {0, h}}), ramp, -0.4);
    return p;
}

// The inner edge of a cut-scene bar: a gold line over the black with a notch every 16 pixels,
// fading out towards the picture.
IndexedPicture barEdge() {
    // Rows 0 to 2 belong to the bar and rows 3 to 5 hang into the picture, which is why the image
    // gets an anchor of -3. The last notch spans x = 51 to 58, so no notch is cut where two copies
    // meet.
    IndexedPicture p(64, 6);
    p.paint(rectangle(0, 0, 64, 3), black);
    p.paint(rectangle(0, 2, 64, 1), shade(Gold, 1));
    p.paint(rectangle(0, 3, 64, 1), shade(Gold, 3));
    for (int x = 6; x < 64; x += 16) {
        p.paint(polygon({{x - 3.0, 3}, {x + 4.0, 3}, {x + 0.5, 6}}), shade(Gold, 2));
    }
    return p;
}

// A face for the dialog: speaker 0 is the player; the others differ by hair, skin and dress.
IndexedPicture portrait(int speaker) {
    IndexedPicture p(36, 36);
    // Each of the three tables is indexed by speaker and needs one entry per portrait. Raising the
    // portrait count without extending them would read past their ends.
    const Ramp backs[] = {Blue, Teal, Stone, Wood, Purple, Red, Leaf, Gold};
    const Ramp hairs[] = {Wood, Bone, Iron, Gold, Purple, Red, Wood, Stone};
    const Ramp dress[] = {Red, Leaf, Iron, Blue, Purple, Wood, Gold, Teal};
    fill(p, rectangle(0, 0, 36, 36), backs[speaker], 1.0);
    // The layers go from back to front: dress, face, hair, then the features. This ellipse is
    // centred below the picture at y = 40, so just its top shows, from row 28 down, as the
    // shoulders.
    fill(p, ellipse(18, 40, 16, 12), dress[speaker]);
    fill(p, ellipse(18, 18, 9, 11), Bone, 0.2);
    // The hair ellipse reaches down to y = 24 and would hide the eyes in rows 18 and 19, so it is
    // cut off at y = 15.
    fill(p, intersect(ellipse(18, 14, 11, 10), rectangle(0, 0, 36, 15)), hairs[speaker]);
    if (speaker % 2 == 0) { // long hair at the sides
        fill(p, rectangle(7, 12, 4, 14), hairs[speaker], 0.5);
        fill(p, rectangle(25, 12, 4, 14), hairs[speaker], 0.5);
    }
    p.paint(rectangle(13, 18, 3, 2), ink);
    p.paint(rectangle(20, 18, 3, 2), ink);
    p.paint(rectangle(16, 25, 4, 1), shade(Red, 2));
    if (speaker == 3 || speaker == 6) { // a beard
        fill(p, intersect(ellipse(18, 26, 8, 6), rectangle(0, 24, 36, 12)), hairs[speaker], 0.6);
    }
    return p;
}

// The border is 2 pixels wide around an opening of 36 by 36, the size of a portrait. A portrait
// therefore fits when drawn 2 pixels right of and below the frame. The opening is left unpainted.
IndexedPicture frameRing() {
    IndexedPicture p(40, 40);
    p.paint(subtract(rectangle(0, 0, 40, 40), rectangle(2, 2, 36, 36)), shade(Gold, 1));
    p.paint(subtract(rectangle(1, 1, 38, 38), rectangle(2, 2, 36, 36)), shade(Gold, 0));
    for (auto [x, y] : {std::pair<double, double>{2, 2}, {38, 2}, {2, 38}, {38, 38}}) {
        p.paint(circle(x, y, 2.5), shade(Gold, 0));
    }
    return p;
}

// The veyralust icon: a blade in a slim badge; `glow` 0 dim, 1 lit, 2 bright, 3 red for the mode.
// In play the soft-key bar covers the strip's lower 18 pixels, so the badge fits the 13 above it.
IndexedPicture icon(int glow) {
    IndexedPicture p(40, 13);
    // The glow picks the ramps as well as the brightness: 0 is stone on iron, 1 and 2 are gold on
    // purple, and 3 is red on purple. Levels 2 and 3 also get the white spot on the blade.
    Ramp ring = glow == 3 ? Red : glow == 0 ? Stone : Gold;
    fill(p, roundedRectangle(1, 0, 38, 13, 4), glow == 0 ? Iron : Purple, 1.0);
    p.paint(subtract(roundedRectangle(1, 0, 38, 13, 4), roundedRectangle(2, 1, 36, 11, 3)),
            shade(ring, glow == 2 ? 0 : 1));
    p.paint(polygon({{7, 5}, {27, 4.5}, {33, 6.5}, {27, 8.5}, {7, 8}}), shade(ring, glow == 2 ? 0 : 1));
    p.paint(rectangle(6, 3, 2, 7), shade(ring, 0));
    if (glow >= 2) {
        p.paint(circle(20, 6.5, 1.5), white);
    }
    p.outline(ink);
    return p;
}

IndexedPicture bigBanner() {
    IndexedPicture p(240, 64);
    fill(p, rectangle(0, 4, 240, 56), Red, 0.8);
    p.paint(rectangle(0, 4, 240, 3), shade(Gold, 0));
    p.paint(rectangle(0, 57, 240, 3), shade(Gold, 0));
    // Flames along the band and a large blade sign in its middle.
    for (int k = 0; k < 12; ++k) {
        double x = 10 + k * 20;
        // This leaves out the flames at x = 110 and 130, where the sign stands. The neighbours at
        // 90 and 150 stay, because they reach only to 97 and from 143, while the sign covers 98 to
        // 142. The flame tips cycle through heights 14, 20 and 26.
        if (x > 90 && x < 150) {
            continue;
        }
        p.paint(polygon({{x - 7, 52}, {x, 14 + (k % 3) * 6}, {x + 7, 52}}), flame);
        p.paint(polygon({{x - 3, 52}, {x, 28 + (k % 3) * 6}, {x + 3, 52}}), flameLight);
    }
    p.paint(polygon({{98, 10}, {110, 10}, {120, 42}, {130, 10}, {142, 10}, {124, 56}, {116, 56}}),
            shade(Gold, 0));
    p.paint(polygon({{104, 12}, {108, 12}, {120, 48}, {132, 12}, {136, 12}, {122, 52}, {118, 52}}), white);
    return p;
}

// The shape keeps one pixel free on each side for the outline and is symmetric about x = 13, which
// matches the anchor of -13 given in drawImages.
IndexedPicture arrowUp() {
    IndexedPicture p(26, 26);
    fill(p, polygon({{13, 1}, {25, 13}, {18, 13}, {18, 25}, {8, 25}, {8, 13}, {1, 13}}), Gold, -0.3);
    p.outline(ink);
    return p;
}

// These are the points of arrowUp with x and y exchanged, so a change to one arrow should be made
// to the other as well.
IndexedPicture arrowLeft() {
    IndexedPicture p(26, 26);
    fill(p, polygon({{1, 13}, {13, 1}, {13, 8}, {25, 8}, {25, 18}, {13, 18}, {13, 25}}), Gold, -0.3);
    p.outline(ink);
    return p;
}

IndexedPicture fireButton() {
    IndexedPicture p(26, 26);
    fill(p, circle(13, 13, 12), Red, -0.3);
    p.paint(
        polygon(
            {{13, 4}, {15.5, 10.5}, {22, 13}, {15.5, 15.5}, {13, 22}, {10.5, 15.5}, {4, 13}, {10.5, 10.5}}),
        white);
    p.outline(ink);
    return p;
}

// One step of an animation: a frame number returned by Bank::frame, and how long it shows. The
// stored step has the duration first, so Bank::animation reorders the two.
struct Step {
    int frame, duration;
};

// Collects frames and animations, both numbered by the order in which they are added. Frames come
// first, as the steps refer to them by number.
class Bank {
public:
    int frame(std::vector<FramePart> parts) {
        bank.frames.push_back({std::move(parts), {}});
        return static_cast<int>(bank.frames.size()) - 1;
    }
    // The animation's number is its position among the calls, so inserting a call shifts all that
    // follow. In this file loops is 0 for animations of a single step and -1 for those that
    // alternate between frames.
    void animation(int loops, std::vector<Step> steps) {
        Animation animation{loops, {}};
        for (const Step& step : steps) {
            animation.steps.push_back({step.duration, 0, 0, step.frame, 0, 0});
        }
        bank.animations.push_back(std::move(animation));
    }
    Result<Bytes> encode() const { return encodeAnimationBank(bank); }

private:
    AnimationBank bank;
};

void drawImages(HudImages& images) {
    // The portraits fill the numbers just below TopPiece, so a ninth one would collide with the
    // top strip.
    for (int speaker = 0; speaker < hud::portraitCount; ++speaker) {
        images.put(speaker, portrait(speaker), {0, 0});
    }
    images.put(TopPiece, band(64, 23, Iron, true), {0, 0});
    images.put(BottomPiece, band(64, 32, Iron, false), {0, 0});
    // The anchor is the offset from the draw point to the picture's top-left corner. The left cap
    // ends at its point and the right cap begins there. In meterFrame both then cover y = 4 to 18
    // and share their lower edge with the body pieces, which cover 8 to 18.
    images.put(MeterLeft, cap(true), {-8, -2});
    images.put(MeterRight, cap(false), {0, -2});
    images.put(MeterBody, meterPiece(20, shade(Iron, 3), shade(Iron, 2)), {0, 0});
    images.put(MeterBodyFull, meterPiece(20, shade(Teal, 1), shade(Teal, 0)), {0, 0});
    images.put(MeterBodyActive, meterPiece(20, shade(Red, 1), shade(Red, 0)), {0, 0});
    images.put(Tip, diamond(9, Gold), {-4, -4});
    images.put(Frame, frameRing(), {0, 0});
    IndexedPicture arrow(14, 16);
    fill(arrow, polygon({{7, 0}, {14, 8}, {10, 8}, {10, 16}, {4, 16}, {4, 8}, {0, 8}}), Gold, -0.3);
    arrow.outline(ink);
    images.put(Arrow, std::move(arrow), {-7, -16});
    images.put(IconIdle, icon(0), {0, 0});
    images.put(IconReady, icon(1), {0, 0});
    images.put(IconGlow, icon(2), {0, 0});
    images.put(IconActive, icon(3), {0, 0});
    IndexedPicture warning = icon(3);
    warning.paint(rectangle(30, 3, 6, 6), shade(Gold, 0));
    images.put(IconWarning, std::move(warning), {0, 0});
    // Drawn at the same point as an icon, the spark covers x = 34 to 41 and sits across the
    // badge's upper right corner.
    images.put(ReadySpark, diamond(7, Gold), {34, -2});
    IndexedPicture healthCap(5, 12);
    fill(healthCap, rectangle(0, 0, 5, 12), Gold);
    // The cap covers x = 58 to 62, which leaves one free column before the bar at 64. At 12 pixels
    // high it stands out one pixel above and below the bar, which is 10 high.
    images.put(HealthCap, std::move(healthCap), {hud::healthStartX - 6, hud::healthStartY - 1});
    IndexedPicture divider(6, 32);
    fill(divider, rectangle(1, 0, 4, 32), Gold, 0.6);
    images.put(Divider, std::move(divider), {-6, 0});
    images.put(Banner, bigBanner(), {0, -32});
    // The picture itself is a red triangle with its point down and a white dot. The anchor puts
    // that point on the draw point.
    IndexedPicture skull(16, 14);
    fill(skull, polygon({{0, 0}, {16, 0}, {8, 14}}), Red, -0.3);
    skull.paint(circle(8, 4, 2), white);
    skull.outline(ink);
    images.put(Skull, std::move(skull), {-8, -14});
    IndexedPicture more(10, 6);
    more.paint(polygon({{0, 0}, {10, 0}, {5, 6}}), white);
    images.put(More, std::move(more), {-5, -3});
    images.put(BarEdge, barEdge(), {0, -3});
    // Centred, so that the flipped and mirrored prompts stay in place.
    images.put(PromptUp, arrowUp(), {-13, -13});
    images.put(PromptLeft, arrowLeft(), {-13, -13});
    images.put(PromptFire, fireButton(), {-13, -13});
    // The health bar: its segment, the empty bar under the segments (whose anchor is where the
    // segments start) and its end cap (whose anchor x is where the full bar ends).
    IndexedPicture segment(hud::segmentWidth, 10);
    fill(segment, rectangle(0, 0, hud::segmentWidth, 10), Red, -0.5);
    images.put(hud::healthSegment, std::move(segment), {0, 0});
    // Each segment of 5 pixels has one pixel of gap after it, so 40 segments take 6 × 40 = 240
    // pixels and the end cap lands at 64 + 240 = 304. The end cap's anchor has to come from this
    // same width, or it would part from the bar.
    int spacing = hud::segmentWidth + 1;
    int barWidth = spacing * hud::segmentCount;
    IndexedPicture back(barWidth, 10);
    back.paint(rectangle(0, 0, barWidth, 10), shade(Red, 3));
    back.paint(rectangle(0, 9, barWidth, 1), black);
    images.put(hud::healthStart, std::move(back), {hud::healthStartX, hud::healthStartY});
    IndexedPicture end(5, 12);
    fill(end, rectangle(0, 0, 5, 12), Gold);
    images.put(hud::healthEnd, std::move(end), {hud::healthStartX + barWidth, hud::healthStartY - 1});
}

// The meter drawn at (W/2, 0): its first two parts are the left and right ends of the span.
int meterFrame(Bank& bank, int body) {
    std::vector<FramePart> parts = {{MeterLeft, -hud::meterSpan / 2, 6, 0},
                                    {MeterRight, hud::meterSpan / 2, 6, 0}};
    // Ten pieces start at x = -100, -80 and so on to 80, and the last ends at 100, where the right
    // cap begins. The step must equal the width of the body pieces, and the span must be a
    // multiple of it, or the last piece would run under the cap.
    for (int x = -hud::meterSpan / 2; x < hud::meterSpan / 2; x += 20) {
        parts.push_back({body, x, 8, 0});
    }
    return bank.frame(std::move(parts));
}

// The calls to animation must follow the order of hud::Animation, whose values the format fixes.
// Nothing here checks this, so a call added or moved in the middle makes later names play the
// wrong animation.
Result<Bytes> hudBank() {
    Bank bank;
    // Each call adds a new frame, even for an image used before. Frames that several animations
    // share, such as the icons, are therefore kept in variables.
    auto still = [&](int image) {
        return bank.frame({{image, 0, 0, 0}});
    };
    bank.animation(0, {{still(TopPiece), 100}});
    bank.animation(0, {{still(BottomPiece), 100}});
    bank.animation(0, {{meterFrame(bank, MeterBody), 100}});
    bank.animation(0, {{meterFrame(bank, MeterBodyFull), 100}});
    bank.animation(0, {{meterFrame(bank, MeterBodyActive), 100}});
    int tip = still(Tip);
    int tipHigh = bank.frame({{Tip, 0, -1, 0}});
    bank.animation(-1, {{tip, 200}, {tipHigh, 200}});
    bank.animation(0, {{still(Frame), 100}});
    int arrow = still(Arrow);
    // A frame without parts shows nothing, which makes the arrow, the spark and the More marker
    // blink.
    int none = bank.frame({});
    bank.animation(-1, {{arrow, 300}, {none, 150}});
    int idle = still(IconIdle);
    int ready = still(IconReady);
    int glow = still(IconGlow);
    int active = still(IconActive);
    int warning = still(IconWarning);
    bank.animation(0, {{idle, 100}});                                          // 8 idle
    bank.animation(-1, {{ready, 250}, {glow, 250}});                           // 9 ready
    bank.animation(-1, {{glow, 60}, {active, 60}, {ready, 60}, {active, 60}}); // 10 activation
    bank.animation(-1, {{active, 300}, {glow, 100}});                          // 11 active
    bank.animation(-1, {{warning, 120}, {idle, 120}});                         // 12 warning
    int spark = still(ReadySpark);
    bank.animation(-1, {{spark, 200}, {none, 200}});
    // The three pieces are all drawn at (0, 0) because their anchors already hold the layout. The
    // segments are not part of this frame.
    bank.animation(
        0,
        {{bank.frame({{HealthCap, 0, 0, 0}, {hud::healthStart, 0, 0, 0}, {hud::healthEnd, 0, 0, 0}}), 100}});
    bank.animation(0, {{still(Divider), 100}});
    bank.animation(0, {{still(Banner), 100}});
    // The finishing marker: a skull over an arrow pointing down at the foe, the key that starts the
    // finishing move.
    int skull = bank.frame({{Skull, 0, 0, 0}, {Arrow, 0, -2, 1}});
    // Both parts rise by the same 3 pixels, so the marker bobs as one piece.
    int skullHigh = bank.frame({{Skull, 0, -3, 0}, {Arrow, 0, -5, 1}});
    bank.animation(-1, {{skull, 200}, {skullHigh, 200}});
    bank.animation(-1, {{still(More), 300}, {none, 200}});
    bank.animation(0, {{still(BarEdge), 100}});
    bank.animation(0, {{bank.frame({{BarEdge, 0, 0, 1}}), 100}}); // flipped: the notches point up
    return bank.encode();
}

// The prompts: up, down (the up arrow flipped), left, right (mirrored), fire; each bobs.
Result<Bytes> promptBank() {
    Bank bank;
    const std::array<FramePart, 5> prompts = {{{PromptUp, 0, 0, 0},
                                               {PromptUp, 0, 0, 1},
                                               {PromptLeft, 0, 0, 0},
                                               {PromptLeft, 0, 0, 2},
                                               {PromptFire, 0, 0, 0}}};
    // The part is a copy, so its y can be changed for the raised frame. Each prompt adds two
    // frames and one animation, and the animation numbers follow the order of the array.
    for (FramePart part : prompts) {
        int low = bank.frame({part});
        part.y = -4;
        int high = bank.frame({part});
        bank.animation(-1, {{low, 150}, {high, 150}});
    }
    return bank.encode();
}

} // namespace

// The pictures are all drawn before finish packs them. The banks refer to them by image number
// alone, so the image set and both banks belong together and must be regenerated together.
Result<DemoEntries> makeHud() {
    DemoEntries entries;
    HudImages images;
    drawImages(images);
    TRY_VOID(images.finish(entries));
    TRY_VOID(addEntry(entries, hud::bank, hudBank()));
    TRY_VOID(addEntry(entries, hud::promptBank, promptBank()));
    return entries;
}

} // namespace datakit::demo
