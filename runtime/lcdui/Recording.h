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
#include <vector>

namespace j2me {

enum MarkKind : int32_t { markKindScreen = 0, markKindWorld = 1, markKindTileLayer = 2, markKindActor = 3 };

// One group boundary of a paint: the commands after it, up to the next mark, move together.
struct FrameMark {
    int32_t kind = markKindScreen;
    int32_t index = 0;                // tile-layer number within the paint; 0 for other kinds
    const Object* identity = nullptr; // the actor, compared by address; null for other kinds
    Ref<Object> keepAlive;            // holds the actor so that its address cannot be reused
    int32_t x = 0, y = 0;             // where the group is in this paint
    int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

enum CommandType : int32_t {
    commandFillRect = 0,
    commandDrawRect = 1,
    commandDrawLine = 2,
    commandFillArc = 3,
    commandDrawArc = 4,
    commandFillTriangle = 5,
    commandImageRegion = 6,
    commandDrawString = 8,
};

// One recorded drawing operation, its positions in device coordinates.
struct DrawCommand {
    int32_t type = commandFillRect;
    int32_t mark = 0; // index of the mark in force
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    int32_t srcX = 0, srcY = 0, transform = 0;
    int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    uint32_t color = 0;
    Ref<Image> image;
    Ref<String> text; // strings never change, so the command shares the drawn one
    Ref<Font> font;
    bool tiled = false;
    int32_t stepX = 0, stepY = 0;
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

struct RecordingState {
    bool interpolationOn = false;
    Ref<Graphics> recordingGraphics; // the screen's Graphics while a paint is recorded
    bool replaying = false;
    FrameRecording current;
    FrameRecording latest;
    FrameRecording previous;
    std::map<const Image*, TileSteps> tileRegistry;
    std::map<const Image*, Ref<Image>> tileSnapshots;
    std::vector<uint32_t> prePaintPixels; // the screen just before the latest recorded paint
    std::vector<uint32_t> sparePixels;    // the copy being taken for the paint in progress
    int32_t recordedPaints = 0;
    Ref<Image> inBetweenImage;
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
void recordShape(const Graphics& g, CommandType type, int32_t a, int32_t b, int32_t c, int32_t d,
                 int32_t e = 0, int32_t f = 0);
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

} // namespace j2me
