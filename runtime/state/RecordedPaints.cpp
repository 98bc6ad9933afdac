#include "runtime/state/RecordedPaints.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace j2me {

namespace {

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

// A paint's copy of a tile buffer that still holds the buffer's pixels (the game draws into its
// buffers only in its ticks, before it draws them) is written as the buffer itself, which the
// snapshot holds anyway: the restored paint draws the restored buffer, pixel for pixel the copy.
using SameAsBuffer = std::vector<std::pair<const Image*, Image*>>;

SameAsBuffer copiesSameAsTheirBuffers(const RecordingState& paints) {
    SameAsBuffer same;
    for (const auto& [key, copy] : paints.tileSnapshots) {
        // The registry holds the buffer; the copies' map only names it.
        auto registered = paints.tileRegistry.find(key);
        if (!copy || registered == paints.tileRegistry.end() || !registered->second.image) {
            continue;
        }
        const Ref<Image>& buffer = registered->second.image;
        if (buffer->width == copy->width && buffer->height == copy->height &&
            buffer->hasAlpha == copy->hasAlpha && buffer->pixels == copy->pixels) {
            same.emplace_back(copy.get(), buffer.get());
        }
    }
    return same;
}

struct ShapeFields {
    StateCodec& codec;
    const SameAsBuffer& sameAsBuffer;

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
        if (codec.reading() || !r.tiled) {
            codec.value(r.image);
            return;
        }
        auto same = std::find_if(sameAsBuffer.begin(), sameAsBuffer.end(),
                                 [&](const auto& entry) { return entry.first == r.image.get(); });
        Ref<Image> written = same == sameAsBuffer.end() ? r.image : Ref<Image>::retain(same->second);
        codec.value(written);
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
    if (codec.reading() && kind > static_cast<uint32_t>(MarkKind::Actor)) {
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

void walkCommand(StateCodec& codec, DrawCommand& command, std::size_t markCount,
                 const SameAsBuffer& sameAsBuffer) {
    const uint32_t mark = checkedIndex(codec, static_cast<uint32_t>(command.mark));
    if (codec.reading() && mark >= markCount) {
        codec.fail("a recorded command of the snapshot names a mark its paint does not have");
    }
    walkNumbers(codec, command.clipX, command.clipY, command.clipW, command.clipH, command.color);
    const uint32_t kind = checkedIndex(codec, static_cast<uint32_t>(command.shape.index()));
    if (codec.reading() && kind >= std::variant_size_v<recorded::Shape>) {
        codec.fail("a recorded command of the snapshot draws no known shape");
        return;
    }
    if (codec.reading()) {
        command.mark = static_cast<int32_t>(mark);
        command.shape = blankShape(kind, std::make_index_sequence<std::variant_size_v<recorded::Shape>>());
    }
    std::visit(ShapeFields{codec, sameAsBuffer}, command.shape);
}

// The paint's marks, and its commands when they are drawn again.
void walkPaint(StateCodec& codec, FrameRecording& paint, bool withCommands,
               const SameAsBuffer& sameAsBuffer) {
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
        walkCommand(codec, command, paint.marks.size(), sameAsBuffer);
        if (codec.failed()) {
            return;
        }
    }
}

} // namespace

void walkRecordedPaints(StateCodec& codec, RecordingState& paints) {
    if (!codec.has(StateCodec::versionWithSoundAndPaints)) {
        return;
    }
    const SameAsBuffer sameAsBuffer = codec.reading() ? SameAsBuffer() : copiesSameAsTheirBuffers(paints);
    codec.value(paints.recordedPaints);
    walkPaint(codec, paints.latest, true, sameAsBuffer);
    walkPaint(codec, paints.previous, false, sameAsBuffer);
    // The picture under the latest paint matters only while there is one to draw over it.
    if (codec.reading()) {
        codec.value(paints.prePaintPicture);
    } else {
        Ref<Image> under = paints.latest.valid ? paints.prePaintPicture : nullptr;
        codec.value(under);
    }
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
    // Later paints copy the screen into this picture again: only a mutable one of its own is taken.
    if (read.prePaintPicture && !read.prePaintPicture->mutableImage) {
        read.prePaintPicture = nullptr;
    }
    std::swap(live.prePaintPicture, read.prePaintPicture);
    live.recordedPaints = read.recordedPaints;
}

} // namespace j2me
