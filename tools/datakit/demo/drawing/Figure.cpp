// The jointed figure: poses it from joint angles, draws it as shaded capsules into palette-index
// pictures, and builds sprite sets (sheet, image set, palette, animation bank) from posed steps.

#include "tools/datakit/demo/drawing/Figure.h"

#include "tools/datakit/Errors.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/demo/drawing/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace datakit::demo {
namespace {

constexpr double pi = 3.14159265358979323846;

// The scratch canvas every pose is drawn into before it is cropped; the anchor sits at
// (originX, originY), with room for a raised blade above and a hanging body below.
constexpr int canvasWidth = 200;
constexpr int canvasHeight = 190;
// The anchor is the figure's own (0, 0). Painter::at() adds it when drawing and cropped() takes it
// off again, so no canvas coordinate leaves this code.
constexpr int originX = 100;
constexpr int originY = 125;

// Angles are in degrees and y grows downwards: 0 points down, 90 to the right, 180 up. From (0, 0)
// with length 10, angle 90 gives (10, 0) and angle 180 gives (0, -10). All limbs, the head and the
// blade are placed with this rule.
Point along(Point from, double angle, double length) {
    double r = angle * pi / 180;
    return {from.x + std::sin(r) * length, from.y + std::cos(r) * length};
}

Point offset(Point p, Point by) {
    return {p.x + by.x, p.y + by.y};
}

Point lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The joints of one pose in pixels, before the canvas origin is added. The angles are kept beside
// the points because the torso, head and weapon are drawn with directions derived from them.
struct Skeleton {
    Point hips, neck, shoulder, headCentre;
    double torsoAngle = 0, headAngle = 0;
    Point nearKnee, nearAnkle, nearToe, farKnee, farAnkle, farToe;
    Point nearElbow, nearHand, farElbow, farHand;
    Point pommel, guard, point;
    double weaponAngle = 0;

    // Shifts the posed body as a whole; the angles stay valid because nothing turns. A joint added
    // to the struct must join this list too, or it would stay behind near the origin when the
    // others move.
    void move(Point by) {
        for (Point* p :
             {&hips, &neck, &shoulder, &headCentre, &nearKnee, &nearAnkle, &nearToe, &farKnee, &farAnkle,
              &farToe, &nearElbow, &nearHand, &farElbow, &farHand, &pommel, &guard, &point}) {
            *p = offset(*p, by);
        }
    }
};

void placeLeg(Point hips, const Limb& leg, double pitch, const Proportions& b, Point& knee, Point& ankle,
              Point& toe) {
    // The lower angle is measured from straight down, like the upper one, and not from the thigh:
    // equal values give a straight leg. Subtracting the pitch from each angle turns the whole body
    // as one piece.
    knee = along(hips, leg.upper - pitch, b.thigh * b.scale);
    ankle = along(knee, leg.lower - pitch, b.shin * b.scale);
    // The foot stands at a right angle to the shin. With the shin straight down, the toe direction
    // is 0 + 90, to the right, which is the way the figure faces.
    toe = along(ankle, leg.lower - pitch + 90, b.foot * b.scale);
}

void placeArm(Point shoulder, const Limb& arm, double pitch, const Proportions& b, Point& elbow,
              Point& hand) {
    elbow = along(shoulder, arm.upper - pitch, b.upperArm * b.scale);
    hand = along(elbow, arm.lower - pitch, b.foreArm * b.scale);
}

// The skeleton with its hips at (0, 0).
Skeleton skeletonAtOrigin(const Pose& pose, const Proportions& b) {
    Skeleton s;
    double k = b.scale;
    // An upright torso points at 180. A lean of 10 gives 170, which tips the top of the body to
    // the right, so positive values lean forwards.
    s.torsoAngle = 180 - pose.lean - pose.pitch;
    s.neck = along(s.hips, s.torsoAngle, b.torso * k);
    s.shoulder = along(s.hips, s.torsoAngle, (b.torso - 2.5) * k);
    s.headAngle = s.torsoAngle - pose.nod;
    // The head's radius is part of the distance, so the edge of the head circle ends up b.neck
    // away from the neck joint, before scaling.
    s.headCentre = along(s.neck, s.headAngle, (b.neck + b.head) * k);
    placeLeg(s.hips, pose.nearLeg, pose.pitch, b, s.nearKnee, s.nearAnkle, s.nearToe);
    placeLeg(s.hips, pose.farLeg, pose.pitch, b, s.farKnee, s.farAnkle, s.farToe);
    placeArm(s.shoulder, pose.nearArm, pose.pitch, b, s.nearElbow, s.nearHand);
    placeArm(s.shoulder, pose.farArm, pose.pitch, b, s.farElbow, s.farHand);
    // With no weapon in hand the near hand is used, so the blade points are filled in for every
    // pose and bladeOf() has something to return.
    Point hand = pose.weaponHand == Hand::Far ? s.farHand : s.nearHand;
    s.weaponAngle = pose.weapon - pose.pitch;
    // The pommel lies behind the hand, opposite to the blade. The guard sits 2 units in front of
    // the hand and the blade starts there, so the point is b.blade + 2 units from the hand.
    s.pommel = along(hand, s.weaponAngle + 180, b.grip * k);
    s.guard = along(hand, s.weaponAngle, 2 * k);
    s.point = along(s.guard, s.weaponAngle, b.blade * k);
    return s;
}

// The lowest body point (the largest y), counting each joint's thickness.
double lowestPoint(const Skeleton& s, const Proportions& b) {
    double k = b.scale;
    double lowest = -1e9;
    // The sword is left out of this search on purpose of the result: a blade hanging below the
    // feet does not lift the figure off the ground. Head, shoulder, elbows and hands do count, so
    // a lying or kneeling pose rests on whichever part is lowest.
    auto consider = [&](Point p, double radius) {
        lowest = std::max(lowest, p.y + radius * k);
    };
    for (Point p : {s.nearAnkle, s.nearToe, s.farAnkle, s.farToe}) {
        consider(p, 2.0);
    }
    for (Point p : {s.nearKnee, s.farKnee}) {
        consider(p, b.shinRadius);
    }
    consider(s.hips, b.hipRadius);
    consider(s.shoulder, b.chestRadius);
    consider(s.headCentre, b.head);
    for (Point p : {s.nearElbow, s.farElbow, s.nearHand, s.farHand}) {
        consider(p, b.armRadius);
    }
    return lowest;
}

// Poses the body around its hips first and then moves it into place, because the height of the
// hips above the ground is known only once the limbs are laid out.
Skeleton skeletonOf(const Pose& pose, const Proportions& b) {
    Skeleton s = skeletonAtOrigin(pose, b);
    if (pose.support == Support::NearHand) {
        // The near hand is pinned to the given spot and the body hangs from it; shift and lift
        // play no part in this case.
        s.move({pose.handX - s.nearHand.x, pose.handY - s.nearHand.y});
    } else {
        // Puts the lowest body point at y = -lift. If it lies at 31.5 and the lift is 10, the body
        // moves by -41.5 and ends 10 pixels above the anchor's level.
        s.move({pose.shift, -pose.lift - lowestPoint(s, b)});
    }
    return s;
}

// A capsule whose radius runs from ra at a to rb at b.
Shape capsule(Point a, Point b, double ra, double rb) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    // The bounds use the larger radius at both ends, so the box is roomy enough for a tapering
    // capsule whichever end is thicker.
    double reach = std::max(ra, rb);
    Box bounds{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
               std::max(a.y, b.y) + reach};
    return {bounds, [=](double x, double y) {
                // t is the place on the axis nearest to the pixel, 0 at a and 1 at b, and the
                // clamp gives the round ends. When both ends are the same point the division is
                // skipped and the shape is a disc of radius ra, which is how heads and hands are
                // drawn.
                double t =
                    length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0;
                double r = ra + (rb - ra) * t;
                double ox = x - (a.x + dx * t);
                double oy = y - (a.y + dy * t);
                return ox * ox + oy * oy <= r * r;
            }};
}

// Light falls from above and a little in front.
constexpr double lightX = 0.3;
constexpr double lightY = -0.954;

enum class Depth { Near, Far };

// Three shades from `ramp`: light where the surface faces the light, dark where it turns away;
// the far side of the body is one shade darker throughout.
uint8_t shadeFor(uint8_t ramp, double facing, Depth depth) {
    // A facing of 0.5 picks the ramp's first colour, 0 the second and -0.5 the third. On the far
    // side these become the second, third and third: the cap at 2 keeps the index from running
    // past the ramp's three colours.
    int shade = facing > 0.3 ? 0 : facing < -0.35 ? 2 : 1;
    if (depth == Depth::Far) {
        shade = std::min(2, shade + 1);
    }
    return static_cast<uint8_t>(ramp + shade);
}

// One capsule of a body part, already in canvas coordinates and pixels, with the first palette
// index of its three shades.
struct Piece {
    Point a, b;
    double ra = 0, rb = 0;
    uint8_t ramp = 0;
};

std::function<uint8_t(double, double)> capsuleShading(const Piece& piece, Depth depth) {
    // The piece is captured by copy, so the returned function does not depend on the caller's
    // object staying alive.
    return [piece, depth](double x, double y) {
        double dx = piece.b.x - piece.a.x;
        double dy = piece.b.y - piece.a.y;
        double length2 = dx * dx + dy * dy;
        double t =
            length2 > 0 ? std::clamp(((x - piece.a.x) * dx + (y - piece.a.y) * dy) / length2, 0.0, 1.0) : 0;
        // The lower limit keeps the division below well behaved for very thin pieces such as the
        // blade's tip, whose radius is 0.35.
        double r = std::max(0.5, piece.ra + (piece.rb - piece.ra) * t);
        // The pixel's offset from the axis, measured towards the light, as a share of the radius.
        // In a disc of radius 4, a pixel 2 above the centre gives 2 * 0.954 / 4, about 0.48, and
        // is drawn light; a pixel on the axis gives 0 and the middle shade.
        double facing = ((x - piece.a.x - dx * t) * lightX + (y - piece.a.y - dy * t) * lightY) / r;
        return shadeFor(piece.ramp, facing, depth);
    };
}

// A body part drawn as one unit: every piece's outline first, then every fill, so that the
// joints inside the unit stay seamless while the unit stands out from what lies behind it.
void paintUnit(IndexedPicture& picture, const std::vector<Piece>& pieces, Depth depth, uint8_t outlineInk) {
    // The outline is one pixel wide at every body scale. Within each pass later pieces cover
    // earlier ones, so the order of the list decides what shows at a joint.
    for (const Piece& p : pieces) {
        picture.paint(capsule(p.a, p.b, p.ra + 1, p.rb + 1), outlineInk);
    }
    for (const Piece& p : pieces) {
        picture.paint(capsule(p.a, p.b, p.ra, p.rb), capsuleShading(p, depth));
    }
}

// Draws the parts of one posed figure. It holds references to the canvas, pose, proportions and
// skeleton, so it must not outlive them, and its const methods still change the canvas. Each
// method paints over what is there, which leaves the stacking order to drawFigure().
struct Painter {
    IndexedPicture& picture;
    const Pose& pose;
    const Proportions& b;
    const Skeleton& s;
    uint8_t outlineInk;

    // Turns a figure point into a canvas point. Points from the skeleton and from onHead() need it
    // exactly once before painting.
    Point at(Point p) const { return {p.x + originX, p.y + originY}; }
    double k() const { return b.scale; }

    void leg(Point knee, Point ankle, Point toe, Depth depth) const {
        // The boot shaft starts 55% of the way down the shin and is a little thicker than the
        // trouser leg, so that being listed later it hides the cloth beneath.
        paintUnit(picture,
                  {{at(s.hips), at(knee), b.thighRadius * k(), b.shinRadius * k() + 0.3, ink::trousers},
                   {at(knee), at(ankle), b.shinRadius * k(), b.shinRadius * k() * 0.85, ink::trousers},
                   {at(lerp(knee, ankle, 0.55)), at(ankle), b.shinRadius * k() + 0.2, b.shinRadius * k(),
                    ink::boots},
                   {at(ankle), at(toe), 2.0 * k(), 1.6 * k(), ink::boots}},
                  depth, outlineInk);
    }

    void arm(Point elbow, Point hand, Depth depth) const {
        paintUnit(picture,
                  {{at(s.shoulder), at(elbow), b.armRadius * k() + 0.2, b.armRadius * k(), ink::tunic},
                   {at(elbow), at(hand), b.armRadius * k(), b.armRadius * k() * 0.8, ink::skin},
                   {at(hand), at(hand), b.handRadius * k(), b.handRadius * k(), ink::skin}},
                  depth, outlineInk);
    }

    void torso() const {
        Point chest = along(s.hips, s.torsoAngle, (b.torso - 4) * k());
        // A unit step at right angles to the spine, so the belt follows the hips when the body
        // leans or turns.
        Point across = along({0, 0}, s.torsoAngle + 90, 1);
        Point beltCentre = along(s.hips, s.torsoAngle, 1.5 * k());
        double half = b.hipRadius * k();
        paintUnit(picture,
                  {{at(s.hips), at(chest), b.hipRadius * k(), b.chestRadius * k(), ink::tunic},
                   {at(chest), at(s.neck), b.chestRadius * k() * 0.8, b.armRadius * k(), ink::tunic}},
                  Depth::Near, outlineInk);
        Piece belt{at({beltCentre.x - across.x * half, beltCentre.y - across.y * half}),
                   at({beltCentre.x + across.x * half, beltCentre.y + across.y * half}), 1.1 * k(), 1.1 * k(),
                   ink::band};
        // The belt is painted directly and not as a unit, since an outline around it would cut the
        // tunic in two.
        picture.paint(capsule(belt.a, belt.b, belt.ra, belt.rb), capsuleShading(belt, Depth::Near));
    }

    Point up() const { return along({0, 0}, s.headAngle, 1); }
    Point forward() const { return along({0, 0}, s.headAngle - 90, 1); }
    // Finds a point relative to the head's centre, in pixels that the caller has already scaled.
    // For an upright head, ahead is to the right and above is up; because both directions come
    // from the head's angle, face, hair and eye turn together when it nods.
    Point onHead(double ahead, double above) const {
        return {s.headCentre.x + forward().x * ahead + up().x * above,
                s.headCentre.y + forward().y * ahead + up().y * above};
    }

    // With no weapon in hand the sword rides in its scabbard across the back.
    void sheath() const {
        if (pose.weaponHand != Hand::None) {
            return;
        }
        // For an upright body these angles are 280 and 208: the lower end sits just behind the
        // hips, and the sheath rises from there up and to the rear.
        Point base = along(s.hips, s.torsoAngle + 100, 3 * k());
        Point top = along(base, s.torsoAngle + 28, (b.blade - 2) * k());
        Point hilt = along(top, s.torsoAngle + 28, 5 * k());
        paintUnit(picture,
                  {{at(base), at(top), 1.1 * k(), 1.2 * k(), ink::band},
                   {at(top), at(hilt), 1.0 * k(), 1.0 * k(), ink::gold}},
                  Depth::Far, outlineInk);
    }

    void tails() const {
        if (!b.bandTails) {
            return;
        }
        Point knot = onHead(-b.head * k() * 0.9, 2.0 * k());
        Point first = along(knot, pose.tails - pose.pitch, 7 * k());
        Point second = along(knot, pose.tails - pose.pitch + 18, 5.5 * k());
        paintUnit(picture,
                  {{at(knot), at(first), 1.3 * k(), 0.6 * k(), ink::band},
                   {at(knot), at(second), 1.2 * k(), 0.5 * k(), ink::band}},
                  Depth::Far, outlineInk);
    }

    void head() const {
        double r = b.head * k();
        Point centre = at(s.headCentre);
        // The head is built in layers, each covering part of the last: outline, darker skin,
        // lighter face, then hair or hood. Shapes that could stick out are intersected with the
        // head's disc, so the outline stays whole.
        picture.paint(capsule(centre, centre, r + 1, r + 1), outlineInk);
        Point face = at(onHead(0.8 * k(), -0.5 * k()));
        Point crown = at(onHead(-1.6 * k(), 1.0 * k()));
        picture.paint(capsule(centre, centre, r, r), ink::skin + 1);
        picture.paint(capsule(face, face, r * 0.8, r * 0.8), ink::skin);
        // The same setting that gives a figure its band tails also chooses hair and headband over
        // the hood.
        if (b.bandTails) {
            picture.paint(intersect(capsule(crown, crown, r * 0.95, r * 0.95), capsule(centre, centre, r, r)),
                          ink::hair + 1);
            Point back = at(onHead(-r, 2.3 * k()));
            Point front = at(onHead(r, 2.3 * k()));
            picture.paint(
                intersect(capsule(back, front, 0.85 * k(), 0.85 * k()), capsule(centre, centre, r, r)),
                ink::band);
        } else {
            // A hood that leaves the face open at the front.
            Point opening = at(onHead(1.5 * k(), -0.6 * k()));
            Point nape = at(onHead(-2.2 * k(), 0.8 * k()));
            picture.paint(
                subtract(capsule(centre, centre, r, r), capsule(opening, opening, r * 0.68, r * 0.68)),
                ink::hair + 1);
            picture.paint(intersect(capsule(nape, nape, r * 0.5, r * 0.5), capsule(centre, centre, r, r)),
                          ink::hair + 2);
            Point crest = at(onHead(-0.5 * k(), r * 0.75));
            picture.paint(intersect(capsule(crest, crest, r * 0.35, r * 0.35), capsule(centre, centre, r, r)),
                          ink::hair);
        }
        // The eye comes last, because the face and the hood's layers would otherwise cover it.
        eye();
    }

    void eye() const {
        Point e = at(onHead(b.head * k() * 0.55, 0.2 * k()));
        int x = static_cast<int>(std::floor(e.x));
        int y = static_cast<int>(std::floor(e.y));
        picture.set(x, y, ink::eye);
        // A shut eye gets a second pixel one step further back, which makes a short line. That
        // step is a whole pixel and not scaled, so for an upright head the two pixels touch at
        // every size.
        if (pose.eyesShut) {
            Point f = at(onHead(b.head * k() * 0.55 - 1, 0.2 * k()));
            picture.set(static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)), ink::eye);
        }
    }

    // A round shield strapped to the far forearm: a rim, a face and a boss.
    void shield() const {
        if (b.shield <= 0) {
            return;
        }
        Point centre = at(lerp(s.farElbow, s.farHand, 0.6));
        double r = b.shield * k();
        // The shield is 0.62 times as wide as it is high. Its outline adds one pixel all round, as
        // paintUnit() does for the limbs.
        picture.paint(ellipse(centre.x, centre.y, r * 0.62 + 1, r + 1), outlineInk);
        Piece face{centre, centre, r, r, ink::steel};
        picture.paint(ellipse(centre.x, centre.y, r * 0.62, r), capsuleShading(face, Depth::Near));
        picture.paint(subtract(ellipse(centre.x, centre.y, r * 0.62, r),
                               ellipse(centre.x, centre.y, r * 0.62 - 1.2 * k(), r - 1.2 * k())),
                      ink::gold + 1);
        picture.paint(ellipse(centre.x + 0.5 * k(), centre.y, 1.3 * k(), 1.8 * k()), ink::gold);
    }

    // Wings spread behind the shoulders: a membrane between ribs that fan out from the shoulder.
    void wings() const {
        if (b.wings <= 0) {
            return;
        }
        Point up = along({0, 0}, s.torsoAngle, 1);
        Point behind = along({0, 0}, s.torsoAngle + 90, 1);
        double span = b.wings * k();
        // Maps wing coordinates to the canvas: u runs up along the torso, w runs out behind it,
        // and 1 is the full span. The origin is already added, so these points must not go through
        // at().
        auto on = [&](double u, double w) {
            return at({s.shoulder.x + (up.x * u + behind.x * w) * span,
                       s.shoulder.y + (up.y * u + behind.y * w) * span});
        };
        const std::vector<std::pair<double, double>> outlinePoints = {
            {0.1, 0.1}, {0.75, 0.45}, {0.95, 1.0}, {0.35, 0.85},
            {0.2, 1.0}, {-0.05, 0.7}, {-0.2, 0.6}, {0.0, 0.25}};
        std::vector<std::pair<double, double>> membrane;
        for (const auto& [u, w] : outlinePoints) {
            Point p = on(u, w);
            membrane.push_back({p.x, p.y});
        }
        picture.paint(polygon(membrane), ink::band + 1);
        for (std::size_t n = 0; n < membrane.size(); ++n) {
            const auto& [ax, ay] = membrane[n];
            // The remainder joins the last corner to the first, which closes the outline.
            const auto& [bx, by] = membrane[(n + 1) % membrane.size()];
            picture.paint(capsule({ax, ay}, {bx, by}, 0.6, 0.6), outlineInk);
        }
        Point root = on(0.1, 0.1);
        // These are positions in outlinePoints, the corners where the ribs end. The thicker rib
        // below repeats corner 1 by its values. Reordering or moving the corners means changing
        // both.
        for (std::size_t tip : {2u, 4u, 6u}) {
            picture.paint(capsule(root, {membrane[tip].first, membrane[tip].second}, 0.9 * k(), 0.4),
                          ink::band + 2);
        }
        picture.paint(capsule(root, on(0.75, 0.45), 1.2 * k(), 0.8 * k()), ink::band + 2);
    }

    void weapon() const {
        if (pose.weaponHand == Hand::None) {
            return;
        }
        Point hand = pose.weaponHand == Hand::Far ? s.farHand : s.nearHand;
        Point guardLeft = along(s.guard, s.weaponAngle + 90, 3.2 * k());
        Point guardRight = along(s.guard, s.weaponAngle - 90, 3.2 * k());
        double w = b.bladeWidth * k();
        // Grip, guard and blade form one unit, so no outline separates them. The blade narrows to
        // 0.35 pixels at its point at every scale.
        paintUnit(picture,
                  {{at(s.pommel), at(hand), 1.1 * k(), 1.0 * k(), ink::band},
                   {at(guardLeft), at(guardRight), 1.0 * k(), 1.0 * k(), ink::gold},
                   {at(s.guard), at(s.point), w, 0.35, ink::steel}},
                  Depth::Near, outlineInk);
    }
};

// Cuts the canvas down to the painted pixels, index 0 being the empty one. The two offsets are
// written only on success and say where the picture's top left corner lies from the anchor: a
// first column of 90 and a first row of 60 give -10 and -65.
Result<IndexedPicture> cropped(const IndexedPicture& canvas, int& left, int& top) {
    int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.at(x, y) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // On an empty canvas x1 is still -1 while x0 is the full width. The edge test below would
    // accept that, and the new picture would get a negative size, so this check has to come first.
    TRY_VOID(require(x1 >= 0, "a figure pose without pixels"));
    // One free pixel is demanded on each side, because a figure that touches the border may have
    // been cut off there.
    TRY_VOID(require(x0 > 0 && y0 > 0 && x1 < canvas.width() - 1 && y1 < canvas.height() - 1,
                     "a figure pose reaches the edge of its canvas"));
    IndexedPicture out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            out.set(x - x0, y - y0, canvas.at(x, y));
        }
    }
    left = x0 - originX;
    top = y0 - originY;
    return out;
}

// Plain linear mixing, 0 giving a and 1 giving b. Angles are treated as ordinary numbers, so going
// from 350 to 10 turns back through 180 and not across 0.
double mixed(double a, double b, double t) {
    return a + (b - a) * t;
}

Limb mixed(const Limb& a, const Limb& b, double t) {
    return {mixed(a.upper, b.upper, t), mixed(a.lower, b.lower, t)};
}

// Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. A
// plain cast would pull points on both sides towards the anchor.
int rounded(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// Paints from back to front, and the order of the calls is the only depth there is. A weapon in
// the far hand goes behind the far arm; one in the near hand goes over the body but under the near
// arm, so the hand closes over the grip. The head comes before the near arm unless the pose asks
// for the opposite.
Result<PosedPicture> drawFigure(const Pose& pose, const FigureStyle& style) {
    const Proportions& b = style.body;
    Skeleton s = skeletonOf(pose, b);
    IndexedPicture canvas(canvasWidth, canvasHeight);
    Painter painter{canvas, pose, b, s, pose.glowing ? ink::glow : ink::outline};
    painter.wings();
    if (pose.weaponHand == Hand::Far) {
        painter.weapon();
    }
    painter.sheath();
    painter.arm(s.farElbow, s.farHand, Depth::Far);
    painter.leg(s.farKnee, s.farAnkle, s.farToe, Depth::Far);
    painter.tails();
    painter.torso();
    painter.leg(s.nearKnee, s.nearAnkle, s.nearToe, Depth::Near);
    painter.shield();
    if (!pose.headOverArms) {
        painter.head();
    }
    if (pose.weaponHand == Hand::Near) {
        painter.weapon();
    }
    painter.arm(s.nearElbow, s.nearHand, Depth::Near);
    if (pose.headOverArms) {
        painter.head();
    }
    PosedPicture posed;
    TRY(posed.picture, cropped(canvas, posed.left, posed.top));
    return posed;
}

// Uses the same skeleton as drawFigure(), so the line matches the drawn blade. It is relative to
// the anchor, without the canvas origin.
BladeLine bladeOf(const Pose& pose, const Proportions& body) {
    Skeleton s = skeletonOf(pose, body);
    return {s.guard, s.point};
}

Pose between(const Pose& from, const Pose& to, double t) {
    // Starting from the target means that whatever is not mixed below, such as the support and the
    // weapon hand, comes from it even at t = 0. A new numeric field of a pose has to be added
    // here, or it jumps instead of moving.
    Pose p = to;
    p.shift = mixed(from.shift, to.shift, t);
    p.lift = mixed(from.lift, to.lift, t);
    p.handX = mixed(from.handX, to.handX, t);
    p.handY = mixed(from.handY, to.handY, t);
    p.lean = mixed(from.lean, to.lean, t);
    p.nod = mixed(from.nod, to.nod, t);
    p.nearLeg = mixed(from.nearLeg, to.nearLeg, t);
    p.farLeg = mixed(from.farLeg, to.farLeg, t);
    p.nearArm = mixed(from.nearArm, to.nearArm, t);
    p.farArm = mixed(from.farArm, to.farArm, t);
    p.weapon = mixed(from.weapon, to.weapon, t);
    p.pitch = mixed(from.pitch, to.pitch, t);
    p.tails = mixed(from.tails, to.tails, t);
    return p;
}

FigureSetBuilder::FigureSetBuilder(FigureStyle style, int sheetWidth, int imageCount, TrailMarkers markers)
    : style_(std::move(style)), sheetWidth_(sheetWidth), imageCount_(imageCount), markers_(markers) {
    // A constructor cannot return a Result, so the problem is noted and build() reports it.
    faults_.note(style_.palette.size() == static_cast<std::size_t>(ink::count),
                 "a figure palette of every ink");
}

// Returns the image number of a pose and draws it only the first time it is seen. The number is
// the pose's position in poses_, and pictures_ must grow in step with it because build() adds the
// pictures in that order.
int FigureSetBuilder::imageOf(const Pose& pose) {
    auto found = std::find(poses_.begin(), poses_.end(), pose);
    if (found != poses_.end()) {
        return static_cast<int>(found - poses_.begin());
    }
    poses_.push_back(pose);
    Result<PosedPicture> picture = drawFigure(pose, style_);
    if (!picture) {
        faults_.note(std::move(picture).error());
        // A failed pose still gets an empty picture, so later poses keep the right numbers. The
        // noted fault makes build() fail before it is used.
        picture = PosedPicture{};
    }
    pictures_.push_back(std::move(*picture));
    return static_cast<int>(poses_.size()) - 1;
}

// Shares equal frames in the same way: steps with the same parts and boxes refer to one entry in
// the bank, numbered by first use.
int FigureSetBuilder::frameOf(BankFrame frame) {
    auto found = std::find(bank_.frames.begin(), bank_.frames.end(), frame);
    if (found != bank_.frames.end()) {
        return static_cast<int>(found - bank_.frames.begin());
    }
    bank_.frames.push_back(std::move(frame));
    return static_cast<int>(bank_.frames.size()) - 1;
}

// The blade's sweep from one pose to the next as a triangle strip: pairs of points along the
// blade (its point and a point near the hilt) at five moments of the swing.
std::vector<FramePart> FigureSetBuilder::trailParts(const Pose& from, const Pose& to) const {
    std::vector<FramePart> parts;
    constexpr int moments = 5;
    for (int k = 0; k < moments; ++k) {
        // The divisor is a double so that t runs 0, 0.25, 0.5, 0.75, 1. Whole-number division
        // would give 0 for the first four moments.
        BladeLine blade = bladeOf(between(from, to, k / double(moments - 1)), style_.body);
        Point inner = lerp(blade.hilt, blade.point, 0.45);
        parts.push_back({markers_.point, rounded(blade.point.x), rounded(blade.point.y), 0});
        parts.push_back({markers_.point, rounded(inner.x), rounded(inner.y), 0});
    }
    // The last point keeps its position, but its marker is exchanged for the one that ends the
    // strip. The list therefore always holds ten parts.
    parts.back().image = markers_.stripEnd;
    return parts;
}

BankFrame FigureSetBuilder::frameFor(const FigureStep& step, const Pose& previous) {
    BankFrame frame;
    if (step.trigger) {
        frame.parts.push_back({*step.trigger, rounded(step.triggerAt.x), rounded(step.triggerAt.y), 0});
    }
    // The order of the parts is fixed: trigger, figure, then the trail between its start and end
    // markers. The figure sits at (0, 0) because its offset from the anchor is stored in the image
    // set.
    frame.parts.push_back({imageOf(step.pose), 0, 0, step.mirrored ? 2 : 0});
    if (step.trail) {
        faults_.note(markers_.start != markers_.end, "a weapon trail in a set without trail markers");
        frame.parts.push_back({markers_.start, 0, 0, 0});
        std::vector<FramePart> strip = trailParts(previous, step.pose);
        frame.parts.insert(frame.parts.end(), strip.begin(), strip.end());
        frame.parts.push_back({markers_.end, 0, 0, 0});
    }
    if (step.attack) {
        frame.boxes.push_back(*step.attack);
    }
    return frame;
}

void FigureSetBuilder::add(const FigureAnimation& animation) {
    Animation out{animation.loops, {}};
    int x = 0, y = 0;
    // The first step counts as its own predecessor, so a trail there covers no distance. With no
    // steps the pointer is null, but the loop that reads it does not run.
    const Pose* previous = animation.steps.empty() ? nullptr : &animation.steps.front().pose;
    for (const FigureStep& step : animation.steps) {
        // Steps give their movement relative to the one before, while the bank gets running
        // totals: movements of 3, 0 and 4 are stored as 3, 3 and 7.
        x += step.dx;
        y += step.dy;
        int frame = frameOf(frameFor(step, *previous));
        out.steps.push_back({step.duration, step.keyLevel, animation.smooth ? 1 : 0, frame, x, y});
        previous = &step.pose;
    }
    bank_.animations.push_back(std::move(out));
}

Result<FigureSprites> FigureSetBuilder::build(uint16_t sheetId) {
    // Faults noted while animations were added come out here, before any placeholder picture can
    // reach the sheet.
    TRY_VOID(faults_.result());
    SpriteSheet sheet(style_.palette, sheetWidth_);
    std::vector<std::pair<int, int>> anchors;
    for (const PosedPicture& posed : pictures_) {
        sheet.add(posed.picture);
        anchors.emplace_back(posed.left, posed.top);
    }
    TRY_VOID(require(static_cast<int>(pictures_.size()) <= imageCount_ || imageCount_ == 0,
                     "more figure poses than the image set holds"));
    // Empty images fill the set up to its fixed size, at the end so that the numbers already used
    // in frames stay right. With 37 poses and a count of 40, three are added; a count of 0 means
    // no limit and no filling.
    while (static_cast<int>(anchors.size()) < imageCount_) {
        sheet.addEmpty();
        anchors.emplace_back(0, 0);
    }
    TRY_VOID(sheet.build());
    FigureSprites sprites;
    TRY(std::vector<FrameValues> frames, sheet.imageSetFrames(anchors));
    TRY(sprites.imageSet, encodeFrameTable({sheetId, std::move(frames)}));
    TRY(sprites.sheet, sheet.png());
    // The palette is stored as a picture one pixel high in which pixel k has index k, so each ink
    // appears once and in order.
    std::vector<uint8_t> everyIndex;
    for (int k = 0; k < ink::count; ++k) {
        everyIndex.push_back(static_cast<uint8_t>(k));
    }
    TRY(sprites.palette, encodePng(indexedImage(ink::count, 1, everyIndex, style_.palette)));
    TRY(sprites.bank, encodeAnimationBank(bank_));
    // This count includes the empty images added above, while the next one covers only the poses
    // that were drawn.
    sprites.images = static_cast<int>(anchors.size());
    sprites.poses = static_cast<int>(pictures_.size());
    return sprites;
}

} // namespace datakit::demo
