#pragma once
// An animation bank: animations made of timed steps, frames made of image parts and collision
// boxes. A step shows one frame for its duration and carries the sprite's own motion as an offset
// from the animation's start; a part draws one image of the bank's image set at an offset from the
// anchor with its own transform.
//
// The resource, read through the resource manager's data stream (big-endian; "ub" is an unsigned
// byte, or 255 and an unsigned 16-bit number; "sb" a signed byte, or -128 and a signed 16-bit
// number):
//   one ignored byte; the animation count A (16 bits); A ub step counts; A sb loop counts (low 6
//   bits, signed); per step an ub descriptor (bits 0..5 duration index, 6..7 key level, 8..9 tween
//   mode), an ub frame, sb x and sb y offsets (10-bit); the frame count F (16 bits); F ub part
//   counts; the part transforms, four 2-bit values per ub (first part in the high bits); per part
//   an ub image, sb x and sb y (10-bit); F ub box counts; per box sb x, sb y (11-bit), ub width,
//   ub height (10-bit), ub kind (6-bit); the duration count Q (16 bits) and Q ub durations in ms.
// The tables below keep these values in reading order, already cut to their widths; the first-step,
// first-part and first-box tables hold the running sums with one more entry at the end.

#include "game/Fields.h"
#include "game/format/AnimationBank.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/Streams.h"
#include "runtime/lcdui/Graphics.h"

namespace j2me {

class j;
class p;

class g final : public Object {
public:
    // The bank of a resource id (the loader the resource manager forwards to).
    static Ref<g> a_Lg(int32_t id);
    // The frame drawable of frame `frame`.
    Ref<p> a_Lp(int32_t frame);
    // The frame drawable of the frame that animation `animation` shows first.
    Ref<p> b(int32_t animation);
    // The boxes of frame `frame` under transform t whose kind is `kind` (-1 for every kind), five
    // ints a box (left, top, width, height, kind) into `out`; the number of boxes.
    int32_t a(int32_t frame, int32_t t, Arr<int32_t> out, int32_t kind);
    // The parts of frame `frame` under transform t, four ints a part (image, x, y, transform) into
    // `out`: x negated when mirrored, y when flipped, the part's transform combined with t; the
    // number of parts.
    int32_t a(int32_t frame, int32_t t, Arr<int32_t> out);
    // The number of animations.
    int32_t a();
    // The number of steps of animation `animation`.
    int32_t a_i(int32_t animation);
    // Draws frame `frame` at (x, y) with transform t: every part's image, its anchor offsets moved
    // by the part's offsets for the draw, with t combined with the part's transform.
    void a(Ref<Graphics> graphics, int32_t frame, int32_t x, int32_t y, int32_t t);
    // Uses `images` as the image set the parts index.
    void a_v(Arr<Ref<j>> images);
    // The number of frames.
    int32_t b();
    // The largest number of boxes one frame has (a box buffer of 5 × this ints holds any frame's).
    int32_t c();
    // Writes the length of one pass of each animation in ms into `out`; the longest.
    int32_t a_i(Arr<int32_t> out);
    // Writes the box holding every frame (left, top, width, height, untransformed) into `out`.
    void a_v(Arr<int32_t> out);
    // The number (within the frame) of the first box of frame `frame` under transform t of kind
    // `kind` (-1 for every kind) that holds the point (x, y) relative to the anchor; -1 if none.
    int32_t a(int32_t frame, int32_t t, int32_t kind, int32_t x, int32_t y);
    // The tweened value between `from` and `to` after `time` of `duration` ms in tween mode
    // `mode`: `from` in mode 0, else moved linearly in steps of 1/4096.
    int32_t b(int32_t from, int32_t to, int32_t time, int32_t duration, int32_t mode);
    // A bank sharing this one's tables that draws with `images`.
    Ref<g> a_Lg(Arr<Ref<j>> images);

    virtual void digest(DigestContext& context);

    // Reads the bank from `in`; a short or malformed stream raises the stream's exception.
    void read(Ref<DataInputStream> in);

    // Step, frame and animation lookups used by the animation player; `step` is a bank-wide index.
    int32_t firstStep(int32_t animation) { return animationFirstStep[animation]; }
    int32_t loopCount(int32_t animation) { return animationLoops[animation]; }
    int32_t stepDuration(int32_t step) {
        return durations[stepDescriptor[step] & (format::bank::mostDurations - 1)];
    }
    int32_t stepKeyLevel(int32_t step) {
        return (stepDescriptor[step] >> format::bank::keyLevelShift) &
               format::bank::highestUnsigned(format::bank::keyLevelBits);
    }
    int32_t stepTween(int32_t step) {
        return (stepDescriptor[step] >> format::bank::tweenShift) &
               format::bank::highestUnsigned(format::bank::tweenBits);
    }
    // The frame's box (left, top, width, height) relative to the anchor under transform t, over
    // the boxes its parts' images cover; all zero for a frame without parts.
    void frameBounds(int32_t frame, int32_t t, int32_t out[4]);

#define VP_G_FIELDS(X)                                                                                       \
    X(Arr<Ref<j>>, images, nullptr)                                                                          \
    X(Arr<int32_t>, animationFirstStep, nullptr)                                                             \
    X(Arr<int8_t>, animationLoops, nullptr)                                                                  \
    X(Arr<int16_t>, stepDescriptor, nullptr)                                                                 \
    X(Arr<int32_t>, stepFrame, nullptr)                                                                      \
    X(Arr<int16_t>, stepX, nullptr)                                                                          \
    X(Arr<int16_t>, stepY, nullptr)                                                                          \
    X(Arr<int32_t>, frameFirstPart, nullptr)                                                                 \
    X(Arr<int8_t>, partTransform, nullptr)                                                                   \
    X(Arr<int32_t>, partImage, nullptr)                                                                      \
    X(Arr<int16_t>, partX, nullptr)                                                                          \
    X(Arr<int16_t>, partY, nullptr)                                                                          \
    X(Arr<int32_t>, frameFirstBox, nullptr)                                                                  \
    X(Arr<int16_t>, boxX, nullptr)                                                                           \
    X(Arr<int16_t>, boxY, nullptr)                                                                           \
    X(Arr<int16_t>, boxWidth, nullptr)                                                                       \
    X(Arr<int16_t>, boxHeight, nullptr)                                                                      \
    X(Arr<int8_t>, boxKind, nullptr)                                                                         \
    X(Arr<int32_t>, durations, nullptr)
    VP_DECLARE_ROOT_FIELDS(VP_G_FIELDS)
};

} // namespace j2me
