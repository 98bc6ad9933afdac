#include "runtime/state/RecordedPaints.h"

#include <utility>
#include <variant>

namespace j2me {

namespace {

// Snapshots before this version end their roots without the recorded paints.
constexpr uint32_t firstVersionWithPaints = 2;

// The fewest bytes a mark and a command take, against which a reader checks their counts.
constexpr std::size_t markBytes = 9 * 4;
constexpr std::size_t commandBytes = 7 * 4 + 4 * 4;

// An index a restore checks before the live game changes: read also while the roots are only
// checked, when plain values are skipped.
uint32_t checkedIndex(StateCodec& codec, uint32_t written) {
    return codec.length(written, 0);
}

template <class... Numbers> void walkNumbers(StateCodec& codec, Numbers&... numbers) {
    (codec.value(numbers), ...);
}

struct ShapeFields {
    StateCodec& codec;

    void operator()(recorded::FillRect& r) const { walkNumbers(codec, r.x, r.y, r.width, r.height); }
    void operator()(recorded::DrawRect& r) const { walkNumbers(codec, r.x, r.y, r.width, r.height); }
    void operator()(recorded::DrawLine& l) const { walkNumbers(codec, l.x1, l.y1, l.x2, l.y2); }
    void operator()(recorded::FillArc& a) const {
        walkNumbers(codec, a.x, a.y, a.width, a.height, a.startAngle, a.arcAngle);
    }
    void operator()(recorded::DrawArc& a) const {
        walkNumbers(codec, a.x, a.y, a.width, a.height, a.startAngle, a.arcAngle);
    }
    void operator()(recorded::FillTriangle& t) const {
        walkNumbers(codec, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3);
    }
    void operator()(recorded::ImageRegion& r) const {
        walkNumbers(codec, r.x, r.y, r.width, r.height, r.srcX, r.srcY, r.transform, r.tiled, r.stepX,
                    r.stepY);
        codec.value(r.image);
    }
    void operator()(recorded::Text& t) const {
        walkNumbers(codec, t.x, t.y);
        codec.value(t.text);
        codec.value(t.font);
    }
};

template <std::size_t... Kinds> recorded::Shape blankShape(uint32_t kind, std::index_sequence<Kinds...>) {
    recorded::Shape shape;
    ((kind == Kinds ? static_cast<void>(shape.emplace<Kinds>()) : static_cast<void>(0)), ...);
    return shape;
}

void walkMark(StateCodec& codec, FrameMark& mark) {
    const uint32_t kind = checkedIndex(codec, static_cast<uint32_t>(mark.kind));
    if (kind > static_cast<uint32_t>(MarkKind::Actor)) {
        codec.fail("a recorded mark of the snapshot is of no kind");
    }
    walkNumbers(codec, mark.index, mark.x, mark.y, mark.clipX, mark.clipY, mark.clipW, mark.clipH);
    codec.value(mark.keepAlive);
    if (codec.reading()) {
        mark.kind = static_cast<MarkKind>(kind);
        mark.identity = mark.keepAlive.get();
    }
}

void walkMarks(StateCodec& codec, std::vector<FrameMark>& marks) {
    const uint32_t count = codec.length(static_cast<uint32_t>(marks.size()), markBytes);
    if (codec.reading()) {
        marks.assign(count, FrameMark{});
    }
    for (FrameMark& mark : marks) {
        walkMark(codec, mark);
    }
}

void walkCommand(StateCodec& codec, DrawCommand& command, std::size_t markCount) {
    const uint32_t mark = checkedIndex(codec, static_cast<uint32_t>(command.mark));
    if (mark >= markCount) {
        codec.fail("a recorded command of the snapshot names a mark its paint does not have");
    }
    walkNumbers(codec, command.clipX, command.clipY, command.clipW, command.clipH, command.color);
    const uint32_t kind = checkedIndex(codec, static_cast<uint32_t>(command.shape.index()));
    if (kind >= std::variant_size_v<recorded::Shape>) {
        codec.fail("a recorded command of the snapshot draws no known shape");
        return;
    }
    if (codec.reading()) {
        command.mark = static_cast<int32_t>(mark);
        command.shape = blankShape(kind, std::make_index_sequence<std::variant_size_v<recorded::Shape>>());
    }
    std::visit(ShapeFields{codec}, command.shape);
}

// The paint's marks, and its commands when they are drawn again.
void walkPaint(StateCodec& codec, FrameRecording& paint, bool withCommands) {
    codec.value(paint.valid);
    walkMarks(codec, paint.marks);
    if (!withCommands) {
        return;
    }
    const uint32_t count = codec.length(static_cast<uint32_t>(paint.commands.size()), commandBytes);
    if (codec.reading()) {
        paint.commands.assign(count, DrawCommand{});
    }
    for (DrawCommand& command : paint.commands) {
        walkCommand(codec, command, paint.marks.size());
        if (codec.failed()) {
            return;
        }
    }
}

} // namespace

void walkRecordedPaints(StateCodec& codec, RecordingState& paints) {
    if (codec.reading() && codec.version() < firstVersionWithPaints) {
        return;
    }
    codec.value(paints.recordedPaints);
    walkPaint(codec, paints.latest, true);
    walkPaint(codec, paints.previous, false);
    // The pixels under the latest paint matter only while there is one to draw over them.
    std::vector<uint32_t>& pixels = paints.prePaintPixels;
    const uint32_t count = codec.length(paints.latest.valid ? static_cast<uint32_t>(pixels.size()) : 0, 4);
    if (codec.reading()) {
        pixels.resize(count);
    }
    codec.values(pixels.data(), count);
}

void adoptRecordedPaints(RecordingState& read) {
    RecordingState& live = recording();
    live.recordingGraphics = nullptr;
    live.current.clear();
    live.tileSnapshots.clear();
    if (!live.interpolationOn) {
        // As the game played without in-between pictures would have it: nothing recorded.
        clearRecordings();
        live.recordedPaints = 0;
        return;
    }
    std::swap(live.latest, read.latest);
    std::swap(live.previous, read.previous);
    std::swap(live.prePaintPixels, read.prePaintPixels);
    live.recordedPaints = read.recordedPaints;
}

} // namespace j2me
