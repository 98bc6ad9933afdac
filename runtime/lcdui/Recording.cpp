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

namespace {

// Copies the screen into `copy`, keeping the copy's storage from paint to paint.
void copyScreen(const Image& screen, Ref<Image>& copy) {
    if (!copy) {
        copy = make<Image>();
        copy->mutableImage = true;
    }
    copy->width = screen.width;
    copy->height = screen.height;
    copy->hasAlpha = screen.hasAlpha;
    copy->pixels = screen.pixels;
    copy->pixelsChanged(screen.opaque);
}

} // namespace

void startPaintRecording(Graphics& screenGraphics) {
    RecordingState& state = recording();
    copyScreen(*screenGraphics.target, state.sparePicture);
    beginRecording(screenGraphics);
}

void finishPaintRecording() {
    RecordingState& state = recording();
    endRecording();
    std::swap(state.prePaintPicture, state.sparePicture);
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
DrawCommand& appendCommand(const Graphics& g) {
    FrameRecording& current = recording().current;
    if (current.marks.empty()) {
        FrameMark& screen = current.marks.emplace_back();
        setMarkClip(screen, g);
    }
    DrawCommand& command = current.commands.emplace_back();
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

void recordShape(const Graphics& g, const recorded::Shape& shape) {
    appendCommand(g).shape = shape;
}

void recordImageRegion(const Graphics& g, const Ref<Image>& image, int32_t xSrc, int32_t ySrc, int32_t width,
                       int32_t height, int32_t transform, int32_t x, int32_t y) {
    RecordingState& state = recording();
    recorded::ImageRegion& region = appendCommand(g).shape.emplace<recorded::ImageRegion>();
    region.x = x;
    region.y = y;
    region.width = width;
    region.height = height;
    region.srcX = xSrc;
    region.srcY = ySrc;
    region.transform = transform;
    auto registered = state.tileRegistry.find(image.get());
    if (registered == state.tileRegistry.end()) {
        region.image = image;
        return;
    }
    // A tile buffer is redrawn by the game every tick, so the paint keeps a copy of it as it
    // was when first drawn.
    Ref<Image>& snapshot = state.tileSnapshots[image.get()];
    if (!snapshot) {
        snapshot = Image::snapshotOf(*image);
    }
    region.image = snapshot;
    region.tiled = true;
    region.stepX = registered->second.stepX;
    region.stepY = registered->second.stepY;
}

void recordString(const Graphics& g, const Ref<String>& text, int32_t x, int32_t y) {
    appendCommand(g).shape = recorded::Text{x, y, text, g.font};
}

void placeScreenMark() {
    placeMark(FrameMark{});
}

void placeWorldMark(int32_t x, int32_t y) {
    FrameMark mark;
    mark.kind = MarkKind::World;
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
    mark.kind = MarkKind::Actor;
    mark.identity = actor.get();
    mark.keepAlive = actor;
    mark.x = x;
    mark.y = y;
    setMarkClip(mark, *state.recordingGraphics);
    // An actor is cut to the world's view, not to whatever clip the actor's own drawing set.
    const std::vector<FrameMark>& marks = state.current.marks;
    auto world = std::find_if(marks.rbegin(), marks.rend(),
                              [](const FrameMark& m) { return m.kind == MarkKind::World; });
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
    mark.kind = MarkKind::TileLayer;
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

// Moves larger than these are jumps (a respawn, a camera cut) and are not interpolated.
constexpr int64_t actorMoveLimit = 48;
constexpr int64_t groupMoveLimit = 64;

// Each group's share of the way back to its previous position: only the first mark of the
// previous paint with the same kind, identity and index counts.
void computeOffsets(const FrameRecording& latest, const FrameRecording& previous, double share,
                    std::vector<GroupOffset>& offsets) {
    offsets.assign(latest.marks.size(), GroupOffset{});
    if (!previous.valid || share <= 0) {
        return;
    }
    for (std::size_t i = 0; i < latest.marks.size(); ++i) {
        const FrameMark& mark = latest.marks[i];
        if (mark.kind == MarkKind::Screen) {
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
        const int64_t limit = mark.kind == MarkKind::Actor ? actorMoveLimit : groupMoveLimit;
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
void setReplayClip(Graphics& g, const DrawCommand& c, const FrameMark& mark, const GroupOffset& offset) {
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
void drawTiledRegion(Graphics& g, const DrawCommand& c, const recorded::ImageRegion& r,
                     const GroupOffset& offset) {
    setClip(g, c.clipX, c.clipY, c.clipW, c.clipH);
    for (int32_t sy : {-r.stepY, 0, r.stepY}) {
        for (int32_t sx : {-r.stepX, 0, r.stepX}) {
            g.drawRegion(r.image, r.srcX, r.srcY, r.width, r.height, r.transform,
                         iadd(iadd(r.x, offset.dx), sx), iadd(iadd(r.y, offset.dy), sy), 0);
        }
    }
}

// Draws one recorded shape with every position moved by (dx, dy).
class MovedShapeDrawer {
public:
    MovedShapeDrawer(Graphics& g, const GroupOffset& offset) : g_(g), dx_(offset.dx), dy_(offset.dy) {}

    void operator()(const recorded::FillRect& r) const {
        g_.fillRect(iadd(r.x, dx_), iadd(r.y, dy_), r.width, r.height);
    }
    void operator()(const recorded::DrawRect& r) const {
        g_.drawRect(iadd(r.x, dx_), iadd(r.y, dy_), r.width, r.height);
    }
    void operator()(const recorded::DrawLine& l) const {
        g_.drawLine(iadd(l.x1, dx_), iadd(l.y1, dy_), iadd(l.x2, dx_), iadd(l.y2, dy_));
    }
    void operator()(const recorded::FillArc& a) const {
        g_.fillArc(iadd(a.x, dx_), iadd(a.y, dy_), a.width, a.height, a.startAngle, a.arcAngle);
    }
    void operator()(const recorded::DrawArc& a) const {
        g_.drawArc(iadd(a.x, dx_), iadd(a.y, dy_), a.width, a.height, a.startAngle, a.arcAngle);
    }
    void operator()(const recorded::FillTriangle& t) const {
        g_.fillTriangle(iadd(t.x1, dx_), iadd(t.y1, dy_), iadd(t.x2, dx_), iadd(t.y2, dy_), iadd(t.x3, dx_),
                        iadd(t.y3, dy_));
    }
    void operator()(const recorded::ImageRegion& r) const {
        g_.drawRegion(r.image, r.srcX, r.srcY, r.width, r.height, r.transform, iadd(r.x, dx_), iadd(r.y, dy_),
                      0);
    }
    void operator()(const recorded::Text& t) const {
        g_.font = t.font;
        g_.drawString(t.text, iadd(t.x, dx_), iadd(t.y, dy_), Graphics::TOP | Graphics::LEFT);
    }

private:
    Graphics& g_;
    int32_t dx_;
    int32_t dy_;
};

void replayCommand(Graphics& g, const DrawCommand& c, const FrameMark& mark, const GroupOffset& offset) {
    g.color = c.color;
    const auto* region = std::get_if<recorded::ImageRegion>(&c.shape);
    if (region != nullptr && region->tiled && offset.moved()) {
        drawTiledRegion(g, c, *region, offset);
        return;
    }
    setReplayClip(g, c, mark, offset);
    std::visit(MovedShapeDrawer(g, offset), c.shape);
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
    std::vector<GroupOffset>& offsets = state.replayOffsets;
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

bool drawInBetweenPicture(const Image& screen, double alpha) {
    RecordingState& state = recording();
    if (!state.interpolationOn || !state.latest.valid || state.recordedPaints <= 1) {
        return false;
    }
    if (!state.inBetweenImage || state.inBetweenImage->width != screen.width ||
        state.inBetweenImage->height != screen.height) {
        state.inBetweenImage = Image::createImage(screen.width, screen.height);
    }
    // After a change of the screen size the old pixels stay under the replay.
    std::vector<uint32_t>& pixels = state.inBetweenImage->pixels;
    if (state.prePaintPicture && state.prePaintPicture->pixels.size() == pixels.size()) {
        const std::vector<uint32_t>& before = state.prePaintPicture->pixels;
        std::copy(before.begin(), before.end(), pixels.begin());
        // The copy is of earlier screen pixels, opaque when the screen still is.
        state.inBetweenImage->pixelsChanged(screen.opaque);
    }
    Ref<Graphics> g = state.inBetweenImage->getGraphics();
    if (!replayLatest(*g, alpha)) {
        return false;
    }
    state.showInBetween = true;
    return true;
}

const Image* shownInBetween() {
    const RecordingState& state = recording();
    return state.showInBetween ? state.inBetweenImage.get() : nullptr;
}

void hideInBetween() {
    recording().showInBetween = false;
}

} // namespace j2me
