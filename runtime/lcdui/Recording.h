#pragma once
// Recorded paints for in-between pictures.
//
// While a paint of the game is recorded, every drawing operation on the screen's Graphics stores
// its arguments as a command under the group the game marked last (the world, a tile layer, an
// actor, or the fixed screen). Between two ticks the latest paint is replayed with every group
// moved part of the way back to where it was in the paint before, which shows moving things
// between their two positions while the simulation itself never runs in between.

#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"

#include <map>
#include <variant>
#include <vector>

namespace j2me {

enum class MarkKind : int32_t { Screen = 0, World = 1, TileLayer = 2, Actor = 3 };

// One group boundary of a paint: the commands after it, up to the next mark, move together.
struct FrameMark {
    MarkKind kind = MarkKind::Screen;
    int32_t index = 0;                // tile-layer number within the paint; 0 for other kinds
    const Object* identity = nullptr; // the actor, compared by address; null for other kinds
    Ref<Object> keepAlive;            // holds the actor so that its address cannot be reused
    int32_t x = 0, y = 0;             // where the group is in this paint
    int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

// What a recorded drawing operation drew, one record per kind. Positions are in device
// coordinates: the Graphics translation is already added.
namespace recorded {

struct FillRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FillRect&) const = default;
};
struct DrawRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DrawRect&) const = default;
};
struct DrawLine {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const DrawLine&) const = default;
};
struct FillArc {
    int32_t x = 0, y = 0, width = 0, height = 0, startAngle = 0, arcAngle = 0;
    bool operator==(const FillArc&) const = default;
};
struct DrawArc {
    int32_t x = 0, y = 0, width = 0, height = 0, startAngle = 0, arcAngle = 0;
    bool operator==(const DrawArc&) const = default;
};
struct FillTriangle {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    bool operator==(const FillTriangle&) const = default;
};
// An image region drawn untransformed at (x, y), its top-left after the anchor.
struct ImageRegion {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t srcX = 0, srcY = 0, transform = 0;
    Ref<Image> image;   // the drawn image, or the paint's snapshot of a registered tile buffer
    bool tiled = false; // a registered wrap-around buffer repeating every (stepX, stepY)
    int32_t stepX = 0, stepY = 0;
    bool operator==(const ImageRegion&) const = default;
};
// A text drawn with its top-left at (x, y).
struct Text {
    int32_t x = 0, y = 0;
    Ref<String> text; // strings never change, so the command shares the drawn one
    Ref<Font> font;
    bool operator==(const Text&) const = default;
};
using Shape = std::variant<FillRect, DrawRect, DrawLine, FillArc, DrawArc, FillTriangle, ImageRegion, Text>;

} // namespace recorded

// One recorded drawing operation with the group, clip and colour it was drawn with.
struct DrawCommand {
    int32_t mark = 0; // index of the mark in force
    int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    uint32_t color = 0;
    recorded::Shape shape;
};

struct FrameRecording {
    std::vector<DrawCommand> commands;
    std::vector<FrameMark> marks;
    bool valid = false;

    // Empties it, keeping the storage for the next paint.
    void clear() {
        commands.clear();
        marks.clear();
        valid = false;
    }
};

struct TileSteps {
    Ref<Image> image; // registered images stay alive for the rest of the process
    int32_t stepX = 0;
    int32_t stepY = 0;
};

// How far a group is drawn from its latest position in the picture being replayed.
struct GroupOffset {
    int32_t dx = 0;
    int32_t dy = 0;
    bool moved() const { return dx != 0 || dy != 0; }
};

struct RecordingState {
    bool interpolationOn = false;
    Ref<Graphics> recordingGraphics; // the screen's Graphics while a paint is recorded
    bool replaying = false;
    FrameRecording current;
    FrameRecording latest;
    FrameRecording previous;
    std::map<const Image*, TileSteps> tileRegistry;
    std::map<const Image*, Ref<Image>> tileSnapshots;
    // The screen just before the latest recorded paint, and the copy being taken for the paint in
    // progress: mutable pictures of their own, which a snapshot carries as it carries images.
    Ref<Image> prePaintPicture;
    Ref<Image> sparePicture;
    int32_t recordedPaints = 0;
    Ref<Image> inBetweenImage;
    bool showInBetween = false; // the next presentation shows inBetweenImage instead of the screen
    std::vector<GroupOffset> replayOffsets; // one per mark of the latest paint, kept to reuse its storage
};

RecordingState& recording();

// Is this Graphics's drawing to be recorded now?
inline bool recordsDrawing(const Graphics& g) {
    const RecordingState& state = recording();
    return state.recordingGraphics.get() == &g && !state.replaying;
}

// The interpolation switch; switching it off drops every recording.
void setInterpolation(bool on);

void beginRecording(Graphics& graphics);
void endRecording();
void clearRecordings();

// The paint driver's side, once per paint of the game canvas: a recorded paint starts with a copy
// of the screen's pixels and ends by making that copy the pixels under the latest paint; a paint
// that is not recorded drops every recording.
void startPaintRecording(Graphics& screenGraphics);
void finishPaintRecording();
void paintNotRecorded();

// Appending one command (device coordinates, translation already added). The first command of a
// paint without marks opens an implicit screen mark.
void recordShape(const Graphics& g, const recorded::Shape& shape);
void recordImageRegion(const Graphics& g, const Ref<Image>& image, int32_t xSrc, int32_t ySrc, int32_t width,
                       int32_t height, int32_t transform, int32_t x, int32_t y);
void recordString(const Graphics& g, const Ref<String>& text, int32_t x, int32_t y);

// Placing marks: the game's port class calls these (after its own switch test). Each does nothing
// unless a paint is being recorded.
void placeScreenMark();
void placeWorldMark(int32_t x, int32_t y);
void placeActorMark(const Ref<Object>& actor, int32_t x, int32_t y);
// Registers a wrap-around tile buffer with its repeat steps (kept across paints; a second
// registration replaces the steps).
void registerTileImage(const Ref<Image>& image, int32_t stepX, int32_t stepY);
void placeTileLayerMark(int32_t layer, int32_t x, int32_t y);
// The whole of the port class's tile-layer hook after its switch test: a wrapped buffer with
// positive steps is registered, then the layer's mark is placed at (x, y).
void markTileLayer(int32_t layer, const Ref<Image>& image, int32_t stepX, int32_t stepY, int32_t x, int32_t y,
                   bool wrapped);

// Redraws the latest recorded paint onto `g` with every group moved back by its share (1 - alpha)
// of the way to its previous position. False when there is nothing to replay.
bool replayLatest(Graphics& g, double alpha);

// Draws the in-between picture at alpha over the pixels that preceded the latest paint of
// `screen`, and shows it until hideInBetween. False when none can be made: interpolation off, or
// fewer than two recorded paints in a row.
bool drawInBetweenPicture(const Image& screen, double alpha);
// The in-between picture while it is shown, else null.
const Image* shownInBetween();
// The screen itself is shown again (a tick starts).
void hideInBetween();

} // namespace j2me
