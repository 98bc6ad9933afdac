#include "runtime/lcdui/Recording.h"

#include "runtime/lang/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace j2me {

RecordingState& recording() {
    // Never destroyed: recorded commands hold images and fonts until the process exits.
    static RecordingState* state = new RecordingState();
    return *state;
}

void setInterpolation(bool on) {
    recording().interpolationOn = on;
    if (!on) {
        clearRecordings();
    }
}

void beginRecording(Graphics& graphics) {
    RecordingState& state = recording();
    state.recordingGraphics = Ref<Graphics>::retain(&graphics);
    state.current.clear();
    state.tileSnapshots.clear();
}

void endRecording() {
    RecordingState& state = recording();
    if (!state.recordingGraphics) {
        return;
    }
    state.recordingGraphics = nullptr;
    state.current.valid = true;
    // previous <- latest <- current; the old previous becomes the empty current, keeping its
    // storage for the next paint.
    std::swap(state.previous, state.latest);
    std::swap(state.latest, state.current);
    state.current.clear();
}

void clearRecordings() {
    RecordingState& state = recording();
    state.recordingGraphics = nullptr;
    state.current.clear();
    state.latest.clear();
    state.previous.clear();
    state.tileSnapshots.clear();
}

void startPaintRecording(Graphics& screenGraphics) {
    RecordingState& state = recording();
    state.sparePixels = screenGraphics.target->pixels;
    beginRecording(screenGraphics);
}

void finishPaintRecording() {
    RecordingState& state = recording();
    endRecording();
    std::swap(state.prePaintPixels, state.sparePixels);
    if (state.recordedPaints < std::numeric_limits<int32_t>::max()) {
        ++state.recordedPaints;
    }
}

void paintNotRecorded() {
    clearRecordings();
    recording().recordedPaints = 0;
}

namespace {

void setMarkClip(FrameMark& mark, const Graphics& g) {
    mark.clipX = g.clipX;
    mark.clipY = g.clipY;
    mark.clipW = g.clipW;
    mark.clipH = g.clipH;
}

// Adds the command with the group, clip and colour in force; a paint that has placed no mark yet
// draws under an implicit screen mark.
DrawCommand& appendCommand(const Graphics& g, CommandType type) {
    FrameRecording& current = recording().current;
    if (current.marks.empty()) {
        FrameMark& screen = current.marks.emplace_back();
        setMarkClip(screen, g);
    }
    DrawCommand& command = current.commands.emplace_back();
    command.type = type;
    command.mark = static_cast<int32_t>(current.marks.size() - 1);
    command.clipX = g.clipX;
    command.clipY = g.clipY;
    command.clipW = g.clipW;
    command.clipH = g.clipH;
    command.color = g.color;
    return command;
}

void placeMark(FrameMark mark) {
    RecordingState& state = recording();
    if (!state.recordingGraphics) {
        return;
    }
    setMarkClip(mark, *state.recordingGraphics);
    state.current.marks.push_back(std::move(mark));
}

} // namespace

void recordShape(const Graphics& g, CommandType type, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                 int32_t f) {
    DrawCommand& command = appendCommand(g, type);
    command.a = a;
    command.b = b;
    command.c = c;
    command.d = d;
    command.e = e;
    command.f = f;
}

void recordImageRegion(const Graphics& g, const Ref<Image>& image, int32_t xSrc, int32_t ySrc, int32_t width,
                       int32_t height, int32_t transform, int32_t x, int32_t y) {
    RecordingState& state = recording();
    DrawCommand& command = appendCommand(g, commandImageRegion);
    command.a = x;
    command.b = y;
    command.c = width;
    command.d = height;
    command.srcX = xSrc;
    command.srcY = ySrc;
    command.transform = transform;
    auto registered = state.tileRegistry.find(image.get());
    if (registered == state.tileRegistry.end()) {
        command.image = image;
        return;
    }
    // A tile buffer is redrawn by the game every tick, so the paint keeps a copy of it as it
    // was when first drawn.
    Ref<Image>& snapshot = state.tileSnapshots[image.get()];
    if (!snapshot) {
        snapshot = Image::snapshotOf(*image);
    }
    command.image = snapshot;
    command.tiled = true;
    command.stepX = registered->second.stepX;
    command.stepY = registered->second.stepY;
}

void recordString(const Graphics& g, const Ref<String>& text, int32_t x, int32_t y) {
    DrawCommand& command = appendCommand(g, commandDrawString);
    command.a = x;
    command.b = y;
    command.text = text;
    command.font = g.font;
}

void placeScreenMark() {
    placeMark(FrameMark{});
}

void placeWorldMark(int32_t x, int32_t y) {
    FrameMark mark;
    mark.kind = markKindWorld;
    mark.x = x;
    mark.y = y;
    placeMark(std::move(mark));
}

void placeActorMark(const Ref<Object>& actor, int32_t x, int32_t y) {
    RecordingState& state = recording();
    if (!state.recordingGraphics) {
        return;
    }
    FrameMark mark;
    mark.kind = markKindActor;
    mark.identity = actor.get();
    mark.keepAlive = actor;
    mark.x = x;
    mark.y = y;
    setMarkClip(mark, *state.recordingGraphics);
    // An actor is cut to the world's view, not to whatever clip the actor's own drawing set.
    const std::vector<FrameMark>& marks = state.current.marks;
    auto world = std::find_if(marks.rbegin(), marks.rend(),
                              [](const FrameMark& m) { return m.kind == markKindWorld; });
    if (world != marks.rend()) {
        mark.clipX = world->clipX;
        mark.clipY = world->clipY;
        mark.clipW = world->clipW;
        mark.clipH = world->clipH;
    }
    state.current.marks.push_back(std::move(mark));
}

void registerTileImage(const Ref<Image>& image, int32_t stepX, int32_t stepY) {
    if (!image) {
        return;
    }
    recording().tileRegistry[image.get()] = TileSteps{image, stepX, stepY};
}

void placeTileLayerMark(int32_t layer, int32_t x, int32_t y) {
    FrameMark mark;
    mark.kind = markKindTileLayer;
    mark.index = layer;
    mark.x = x;
    mark.y = y;
    placeMark(std::move(mark));
}

void markTileLayer(int32_t layer, const Ref<Image>& image, int32_t stepX, int32_t stepY, int32_t x, int32_t y,
                   bool wrapped) {
    if (wrapped && stepX > 0 && stepY > 0) {
        registerTileImage(image, stepX, stepY);
    }
    placeTileLayerMark(layer, x, y);
}

namespace {

struct Offset {
    int32_t dx = 0;
    int32_t dy = 0;
    bool moved() const { return dx != 0 || dy != 0; }
};

// Moves larger than these are jumps (a respawn, a camera cut) and are not interpolated.
constexpr int64_t actorMoveLimit = 48;
constexpr int64_t groupMoveLimit = 64;

// Each group's share of the way back to its previous position: only the first mark of the
// previous paint with the same kind, identity and index counts.
void computeOffsets(const FrameRecording& latest, const FrameRecording& previous, double share,
                    std::vector<Offset>& offsets) {
    offsets.assign(latest.marks.size(), Offset{});
    if (!previous.valid || share <= 0) {
        return;
    }
    for (std::size_t i = 0; i < latest.marks.size(); ++i) {
        const FrameMark& mark = latest.marks[i];
        if (mark.kind == markKindScreen) {
            continue;
        }
        auto match = std::find_if(previous.marks.begin(), previous.marks.end(), [&](const FrameMark& p) {
            return p.kind == mark.kind && p.identity == mark.identity && p.index == mark.index;
        });
        if (match == previous.marks.end()) {
            continue;
        }
        const int64_t ddx = int64_t{match->x} - mark.x;
        const int64_t ddy = int64_t{match->y} - mark.y;
        const int64_t limit = mark.kind == markKindActor ? actorMoveLimit : groupMoveLimit;
        if (ddx < -limit || ddx > limit || ddy < -limit || ddy > limit) {
            continue;
        }
        offsets[i].dx = static_cast<int32_t>(std::lround(static_cast<double>(ddx) * share));
        offsets[i].dy = static_cast<int32_t>(std::lround(static_cast<double>(ddy) * share));
    }
}

void setClip(Graphics& g, int64_t x, int64_t y, int64_t width, int64_t height) {
    g.clipX = static_cast<int32_t>(x);
    g.clipY = static_cast<int32_t>(y);
    g.clipW = static_cast<int32_t>(std::max<int64_t>(width, 0));
    g.clipH = static_cast<int32_t>(std::max<int64_t>(height, 0));
}

// A group that moves takes its own clips along, cut to the clip its mark was placed with; the
// clip of the mark itself (the view) stays where it is.
void setReplayClip(Graphics& g, const DrawCommand& c, const FrameMark& mark, const Offset& offset) {
    const bool sameAsMark =
        c.clipX == mark.clipX && c.clipY == mark.clipY && c.clipW == mark.clipW && c.clipH == mark.clipH;
    if (sameAsMark || !offset.moved()) {
        setClip(g, c.clipX, c.clipY, c.clipW, c.clipH);
        return;
    }
    const int64_t x0 = std::max<int64_t>(int64_t{c.clipX} + offset.dx, mark.clipX);
    const int64_t y0 = std::max<int64_t>(int64_t{c.clipY} + offset.dy, mark.clipY);
    const int64_t x1 = std::min<int64_t>(int64_t{mark.clipX} + mark.clipW,
                                         int64_t{c.clipX} + offset.dx + std::max<int32_t>(0, c.clipW));
    const int64_t y1 = std::min<int64_t>(int64_t{mark.clipY} + mark.clipH,
                                         int64_t{c.clipY} + offset.dy + std::max<int32_t>(0, c.clipH));
    setClip(g, x0, y0, x1 - x0, y1 - y0);
}

// A moved wrap-around buffer is drawn at its eight neighbouring repeats too, so the seams the move
// opens show the buffer's other side, as the game would have drawn them.
void drawTiledRegion(Graphics& g, const DrawCommand& c, const Offset& offset) {
    setClip(g, c.clipX, c.clipY, c.clipW, c.clipH);
    for (int32_t sy : {-c.stepY, 0, c.stepY}) {
        for (int32_t sx : {-c.stepX, 0, c.stepX}) {
            g.drawRegion(c.image, c.srcX, c.srcY, c.c, c.d, c.transform, iadd(iadd(c.a, offset.dx), sx),
                         iadd(iadd(c.b, offset.dy), sy), 0);
        }
    }
}

void replayCommand(Graphics& g, const DrawCommand& c, const FrameMark& mark, const Offset& offset) {
    if (c.type == commandImageRegion && c.tiled && offset.moved()) {
        g.color = c.color;
        drawTiledRegion(g, c, offset);
        return;
    }
    setReplayClip(g, c, mark, offset);
    g.color = c.color;
    const int32_t dx = offset.dx;
    const int32_t dy = offset.dy;
    switch (c.type) {
    case commandFillRect:
        g.fillRect(iadd(c.a, dx), iadd(c.b, dy), c.c, c.d);
        break;
    case commandDrawRect:
        g.drawRect(iadd(c.a, dx), iadd(c.b, dy), c.c, c.d);
        break;
    case commandDrawLine:
        g.drawLine(iadd(c.a, dx), iadd(c.b, dy), iadd(c.c, dx), iadd(c.d, dy));
        break;
    case commandFillArc:
        g.fillArc(iadd(c.a, dx), iadd(c.b, dy), c.c, c.d, c.e, c.f);
        break;
    case commandDrawArc:
        g.drawArc(iadd(c.a, dx), iadd(c.b, dy), c.c, c.d, c.e, c.f);
        break;
    case commandFillTriangle:
        g.fillTriangle(iadd(c.a, dx), iadd(c.b, dy), iadd(c.c, dx), iadd(c.d, dy), iadd(c.e, dx),
                       iadd(c.f, dy));
        break;
    case commandImageRegion:
        g.drawRegion(c.image, c.srcX, c.srcY, c.c, c.d, c.transform, iadd(c.a, dx), iadd(c.b, dy), 0);
        break;
    case commandDrawString:
        g.font = c.font;
        g.drawString(c.text, iadd(c.a, dx), iadd(c.b, dy), Graphics::TOP | Graphics::LEFT);
        break;
    default:
        break;
    }
}

class ReplayingScope {
public:
    ReplayingScope() { recording().replaying = true; }
    ~ReplayingScope() { recording().replaying = false; }
    ReplayingScope(const ReplayingScope&) = delete;
    ReplayingScope& operator=(const ReplayingScope&) = delete;
};

} // namespace

bool replayLatest(Graphics& g, double alpha) {
    RecordingState& state = recording();
    const FrameRecording& latest = state.latest;
    if (!latest.valid) {
        return false;
    }
    const double share = alpha >= 1 ? 0.0 : alpha <= 0 ? 1.0 : 1.0 - alpha;
    static std::vector<Offset> offsets;
    computeOffsets(latest, state.previous, share, offsets);

    ReplayingScope replaying;
    g.translateX = 0;
    g.translateY = 0;
    for (const DrawCommand& c : latest.commands) {
        const std::size_t markIndex = static_cast<std::size_t>(c.mark);
        try {
            replayCommand(g, c, latest.marks[markIndex], offsets[markIndex]);
        } catch (JavaThrow&) {
            // Every command passed its checks when it was recorded and its images keep their
            // sizes, so nothing should throw here; a command that does is left out.
        }
    }
    return true;
}

} // namespace j2me
