#pragma once
// A jointed figure posed by joint angles and drawn as outlined, shaded capsules into palette-index
// pictures, and a builder that turns posed steps into a sprite set: the sheet, its image set, a
// palette resource and an animation bank whose frames carry attack boxes, trigger parts and the
// marker parts from which the game builds weapon trails.
//
// Angles are degrees in screen space: 0 points straight down, 90 forward (the way the figure
// faces), 180 straight up, -90 backward. Figures face right in the data; an actor facing left
// draws them mirrored.

#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"
#include "tools/datakit/demo/drawing/Picture.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace datakit::demo {

struct Limb {
    double upper = 0; // thigh or upper arm
    double lower = 0; // shin or forearm

    bool operator==(const Limb&) const = default;
};

enum class Hand { Near, Far, None };
enum class Support { Ground, NearHand };

struct Pose {
    // Ground: the lowest point of the body rests `lift` pixels above the anchor line, the hips
    // `shift` pixels forward of the anchor. NearHand: the near hand is held at (handX, handY).
    Support support = Support::Ground;
    double shift = 0;
    double lift = 0;
    double handX = 0, handY = 0;
    double lean = 0; // torso, forward of upright
    double nod = 0;  // head, forward of the torso's line
    Limb nearLeg, farLeg;
    Limb nearArm{10, 20}, farArm{-10, 10};
    double weapon = 120; // the blade's direction
    Hand weaponHand = Hand::Near;
    double pitch = 0;          // the whole figure turned forward about its hips (lying, somersaults)
    double tails = -70;        // the headband's tails, absolute
    bool glowing = false;      // drawn with the glow outline instead of the dark one
    bool eyesShut = false;     // dazed, dying
    bool headOverArms = false; // arms raised past the head leave the face in view (hanging)

    bool operator==(const Pose&) const = default;
};

struct Proportions {
    double scale = 1;
    double thigh = 12, shin = 12, foot = 5;
    double torso = 16, neck = 2, head = 5.2;
    double upperArm = 10, foreArm = 9;
    double grip = 4, blade = 22, bladeWidth = 1.4;
    double hipRadius = 4.2, chestRadius = 5.2;
    double thighRadius = 3.2, shinRadius = 2.5, armRadius = 2.3, handRadius = 2.1;
    bool bandTails = true; // a headband whose tails fly behind the head, else a hood
    double shield = 0;     // radius of a round shield on the far forearm, held before the body; 0 none
    double wings = 0;      // span of bat-like wings from the shoulders, in the band's colours; 0 none
};

// Every figure sheet shares this index layout; the colours differ per figure.
namespace ink {
inline constexpr uint8_t outline = 1;
inline constexpr uint8_t glow = 2;
inline constexpr uint8_t skin = 3; // three shades each from here on: light, mid, dark
inline constexpr uint8_t tunic = 6;
inline constexpr uint8_t trousers = 9;
inline constexpr uint8_t boots = 12;
inline constexpr uint8_t hair = 15;
inline constexpr uint8_t steel = 18;
inline constexpr uint8_t gold = 21;
inline constexpr uint8_t band = 24;
inline constexpr uint8_t eye = 27;
inline constexpr int count = 28;
} // namespace ink

struct FigureStyle {
    Proportions body;
    std::vector<uint32_t> palette; // ink::count colours, entry 0 transparent
};

struct Point {
    double x = 0, y = 0;
};

// A drawn pose: the picture cropped to its pixels, and the offset of its top-left corner from
// the anchor (the middle of the feet on the ground).
struct PosedPicture {
    IndexedPicture picture{1, 1};
    int left = 0, top = 0;
};

Result<PosedPicture> drawFigure(const Pose& pose, const FigureStyle& style);

// Where the blade's hilt and point are in anchor coordinates.
struct BladeLine {
    Point hilt, point;
};
BladeLine bladeOf(const Pose& pose, const Proportions& body);

// The joint angles and offsets a fraction t of the way from one pose to another; the placement
// and the flags come from `to`.
Pose between(const Pose& from, const Pose& to, double t);

// One step of a figure animation. `dx` and `dy` move the figure during the step, forward and
// down positive.
struct FigureStep {
    Pose pose;
    int duration = 100;
    int dx = 0, dy = 0;
    bool mirrored = false;          // the figure drawn facing back (the end of a turn)
    std::optional<FrameBox> attack; // the frame's first box, which hits
    std::optional<int> trigger;     // image of the frame's first part, a marker at `triggerAt`
    Point triggerAt;
    bool trail = false; // mesh markers for the blade's sweep from the previous step
    int keyLevel = 0;
};

struct FigureAnimation {
    int loops = 1;
    bool smooth = false; // the motion glides through each step instead of jumping at its start
    std::vector<FigureStep> steps;
};

// A step holding a pose for `duration` ms while the sprite moves by (dx, dy).
inline FigureStep hold(const Pose& pose, int duration, int dx = 0, int dy = 0) {
    FigureStep step;
    step.pose = pose;
    step.duration = duration;
    step.dx = dx;
    step.dy = dy;
    return step;
}

inline FigureAnimation once(std::vector<FigureStep> steps, bool smooth = false) {
    return {1, smooth, std::move(steps)};
}

inline FigureAnimation repeating(std::vector<FigureStep> steps, bool smooth = false) {
    return {-1, smooth, std::move(steps)};
}

// Marker images of a set that carries weapon trails.
struct TrailMarkers {
    int start = 0, point = 0, stripEnd = 0, end = 0;
};

struct FigureSprites {
    Bytes imageSet;
    Bytes sheet;
    Bytes palette; // a small PNG whose palette chunk the game swaps into the sheet
    Bytes bank;
    int images = 0;
    int poses = 0;
};

// Builds a sprite set: animation k of the bank is the k-th animation added. Identical poses
// share one image and identical frames one bank frame. The image set holds `imageCount` images
// (the poses, then empty ones up to the markers at its end), or just the poses with a count of 0.
class FigureSetBuilder {
public:
    FigureSetBuilder(FigureStyle style, int sheetWidth, int imageCount, TrailMarkers markers = {});
    void add(const FigureAnimation& animation);
    // The sprite set, or the first fault met while adding its animations.
    Result<FigureSprites> build(uint16_t sheetId);

private:
    int imageOf(const Pose& pose);
    int frameOf(BankFrame frame);
    BankFrame frameFor(const FigureStep& step, const Pose& previous);
    std::vector<FramePart> trailParts(const Pose& from, const Pose& to) const;

    FigureStyle style_;
    int sheetWidth_;
    int imageCount_;
    TrailMarkers markers_;
    std::vector<Pose> poses_;
    std::vector<PosedPicture> pictures_;
    AnimationBank bank_;
    FirstFailure faults_;
};

} // namespace datakit::demo
