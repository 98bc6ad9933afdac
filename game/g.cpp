/*
 * Loads animation banks into flat parallel tables, then looks up, measures, hit-tests and draws
 * their frames. Steps, parts and boxes are all found through running sums: the entries of item k
 * start at its sum and stop before the sum of item k + 1. A freshly loaded bank has no images, so
 * it must be given an image set, or be copied with one, before frames are drawn or measured.
 * Transforms combine by exclusive or, so two equal flips cancel out.
 */
#include "game/g.h"

#include "game/format/AnimationBank.h"
#include "game/j.h"
#include "game/p.h"
#include "game/r.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"

#include <algorithm>

namespace j2me {

namespace {

namespace bank = format::bank;

// "ub": an unsigned byte; 255 announces an unsigned 16-bit number instead.
int32_t readUnsignedVariable(DataInputStream& in) {
    // The mask undoes the sign of the byte. Since 255 is the escape, 255 itself needs the long
    // form: FF 00 FF gives 255 and FF 01 2C gives 300.
    int32_t value = in.readByte() & 0xFF;
    return value == 255 ? in.readUnsignedShort() : value;
}

// "sb": a signed byte; -128 announces a signed 16-bit number instead.
int32_t readSignedVariable(DataInputStream& in) {
    int32_t value = in.readByte();
    return value == -128 ? in.readShort() : value;
}

// The low `bits` bits of a value as a two's-complement number.
int32_t signedBits(int32_t value, int32_t bits) {
    // Moves the field's top bit into the sign bit, then lets the arithmetic shift copy it down.
    // With 10 bits, 511 stays 511, 512 becomes -512 and 1023 becomes -1.
    return ishr(ishl(value, 32 - bits), 32 - bits);
}

// Every value takes at least one byte, so a count beyond the bytes left cannot be right; it is
// refused before tables of that size are made.
void requireValues(DataInputStream& in, int64_t count) {
    if (count > in.available()) {
        throwEndOfFile();
    }
}

// Reads `count` ub values and returns the table of their running sums (count + 1 entries).
Arr<int32_t> readRunningSums(DataInputStream& in, int32_t count) {
    requireValues(in, count);
    Arr<int32_t> sums = newArray<int32_t>(count + 1);
    int32_t total = 0;
    for (int32_t k = 0; k < count; ++k) {
        // The sum is stored before the count is added, so entry k is where item k starts. Counts
        // 2, 0, 3 give 0, 2, 2, 5; the equal neighbours mark item 1 as empty.
        sums[k] = total;
        total += readUnsignedVariable(in);
    }
    sums[count] = total;
    return sums;
}

// Reads one column of a table and cuts each value to `bits` bits, so E must be wide enough for
// that width. The size check counts one byte a value; longer forms can still run out of data
// inside `reader`.
template <class E>
Arr<E> readValues(DataInputStream& in, int32_t count, int32_t (*reader)(DataInputStream&), int32_t bits,
                  bool isSigned) {
    requireValues(in, count);
    Arr<E> values = newArray<E>(count);
    for (int32_t k = 0; k < count; ++k) {
        int32_t value = reader(in);
        values[k] = static_cast<E>(isSigned ? signedBits(value, bits) : value & (ishl(1, bits) - 1));
    }
    return values;
}

Arr<int16_t> readSigned(DataInputStream& in, int32_t count, int32_t bits) {
    return readValues<int16_t>(in, count, readSignedVariable, bits, true);
}

// The part transforms: four 2-bit values to each ub, the first in its two highest bits.
Arr<int8_t> readPartTransforms(DataInputStream& in, int32_t count) {
    // Rounds up to whole groups: 5 parts need 2 values. The sum is made in 64 bits so that a count
    // near the 32-bit limit cannot overflow before it is checked.
    requireValues(in, (int64_t{count} + bank::transformsPerByte - 1) / bank::transformsPerByte);
    Arr<int8_t> transforms = newArray<int8_t>(count);
    int32_t packed = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (k % bank::transformsPerByte == 0) {
            packed = readUnsignedVariable(in);
        }
        // The first part of a group is shifted by 6, the last by 0: a packed 0x1B yields 0, 1, 2,
        // 3. Bits left over in the last group are ignored.
        int32_t shift = (bank::transformsPerByte - 1 - k % bank::transformsPerByte) * bank::transformBits;
        transforms[k] = static_cast<int8_t>((packed >> shift) & bank::highestUnsigned(bank::transformBits));
    }
    return transforms;
}

// Grows a rectangle around those added to it, keeping edges rather than sizes. The `empty` flag
// makes the first rectangle replace the zeros; otherwise the origin would always be inside. With
// nothing added, all edges stay 0.
struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    void add(int32_t x, int32_t y, int32_t width, int32_t height) {
        if (empty) {
            *this = {x, y, x + width, y + height, false};
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + width);
        bottom = std::max(bottom, y + height);
    }
};

} // namespace

// The order of the reads is the format itself: each column starts where the one before it ended,
// and each count must be known before its columns. Tables are stored as they are read, so an
// exception part-way leaves the earlier ones already replaced.
void g::read(Ref<DataInputStream> in) {
    DataInputStream& stream = *in;
    stream.readByte();
    int32_t animationCount = stream.readUnsignedShort();
    animationFirstStep = readRunningSums(stream, animationCount);
    animationLoops = readValues<int8_t>(stream, animationCount, readSignedVariable, bank::loopBits, true);
    // The closing entry of the running sums is the total, which sizes all four step columns.
    int32_t stepCount = animationFirstStep[animationCount];
    stepDescriptor =
        readValues<int16_t>(stream, stepCount, readUnsignedVariable, bank::descriptorBits, false);
    stepFrame = readValues<int32_t>(stream, stepCount, readUnsignedVariable, bank::frameBits, false);
    stepX = readSigned(stream, stepCount, bank::offsetBits);
    stepY = readSigned(stream, stepCount, bank::offsetBits);

    int32_t frameCount = stream.readUnsignedShort();
    frameFirstPart = readRunningSums(stream, frameCount);
    int32_t partCount = frameFirstPart[frameCount];
    partTransform = readPartTransforms(stream, partCount);
    partImage = readValues<int32_t>(stream, partCount, readUnsignedVariable, bank::imageBits, false);
    partX = readSigned(stream, partCount, bank::offsetBits);
    partY = readSigned(stream, partCount, bank::offsetBits);

    // The stream has no second frame count here: boxes are counted for the same frames as the
    // parts.
    frameFirstBox = readRunningSums(stream, frameCount);
    int32_t boxCount = frameFirstBox[frameCount];
    boxX = readSigned(stream, boxCount, bank::boxPositionBits);
    boxY = readSigned(stream, boxCount, bank::boxPositionBits);
    boxWidth = readValues<int16_t>(stream, boxCount, readUnsignedVariable, bank::boxSizeBits, false);
    boxHeight = readValues<int16_t>(stream, boxCount, readUnsignedVariable, bank::boxSizeBits, false);
    boxKind = readValues<int8_t>(stream, boxCount, readUnsignedVariable, bank::boxKindBits, false);

    int32_t durationCount = stream.readUnsignedShort();
    durations = readValues<int32_t>(stream, durationCount, readUnsignedVariable, bank::durationBits, false);
}

Ref<g> g::a_Lg(int32_t id) {
    trace("g.a_Lg(I)Lg;");
    Ref<g> bank = make<g>();
    bank->read(r::a_LDataInputStream(id));
    return bank;
}

// The drawable is handed this bank itself, not a copy of its tables.
Ref<p> g::a_Lp(int32_t frame) {
    trace("g.a_Lp(I)Lp;");
    return make<p>(Ref<g>::retain(this), frame);
}

// The animation must have a step: the first-step entry of an empty one is already the next
// animation's.
Ref<p> g::b(int32_t animation) {
    trace("g.b(I)Lp;");
    return a_Lp(stepFrame[animationFirstStep[animation]]);
}

int32_t g::a(int32_t frame, int32_t t, Arr<int32_t> out, int32_t kind) {
    trace("g.a(II[II)I");
    int32_t count = 0;
    for (int32_t box = frameFirstBox[frame]; box < frameFirstBox[frame + 1]; ++box) {
        if (kind != -1 && boxKind[box] != kind) {
            continue;
        }
        // Matches are packed without gaps, so with a kind filter a box's place in `out` can differ
        // from its number within the frame, which the point test returns.
        int32_t at = count * 5;
        out[at] = ::j2me::h::leftUnder(boxX[box], boxY[box], boxWidth[box], boxHeight[box], t);
        out[at + 1] = ::j2me::h::topUnder(boxX[box], boxY[box], boxWidth[box], boxHeight[box], t);
        out[at + 2] = ::j2me::h::widthUnder(boxWidth[box], boxHeight[box], t);
        out[at + 3] = ::j2me::h::heightUnder(boxWidth[box], boxHeight[box], t);
        out[at + 4] = boxKind[box];
        ++count;
    }
    return count;
}

int32_t g::a(int32_t frame, int32_t t, Arr<int32_t> out) {
    trace("g.a(II[I)I");
    int32_t count = 0;
    for (int32_t part = frameFirstPart[frame]; part < frameFirstPart[frame + 1]; ++part) {
        int32_t at = count * 4;
        out[at] = partImage[part];
        // Bit 2 of t mirrors and bit 1 flips. With t = 2, a part at x 5 with transform 3 comes out
        // at x -5 with transform 1. Image anchors are not included, unlike in frameBounds.
        out[at + 1] = (t & 2) != 0 ? -partX[part] : partX[part];
        out[at + 2] = (t & 1) != 0 ? -partY[part] : partY[part];
        out[at + 3] = partTransform[part] ^ t;
        ++count;
    }
    return count;
}

int32_t g::a() {
    trace("g.a()I");
    return animationLoops->length;
}

int32_t g::a_i(int32_t animation) {
    trace("g.a_i(I)I");
    return animationFirstStep[animation + 1] - animationFirstStep[animation];
}

void g::a(Ref<Graphics> graphics, int32_t frame, int32_t x, int32_t y, int32_t t) {
    trace("g.a(Ljavax/microedition/lcdui/Graphics;IIII)V");
    for (int32_t part = frameFirstPart[frame]; part < frameFirstPart[frame + 1]; ++part) {
        // Parts are drawn in table order, so later ones cover earlier ones. The anchors are put
        // back after each part because parts may share an image: with anchor 4 and offsets 10 and
        // 20, the draws must use 14 and 24, not 14 and 34.
        Ref<j> image = images[partImage[part]];
        int16_t anchorX = image->a_s;
        int16_t anchorY = image->b;
        image->a_s = static_cast<int16_t>(anchorX + partX[part]);
        image->b = static_cast<int16_t>(anchorY + partY[part]);
        try {
            image->a(graphics, x, y, t ^ partTransform[part]);
        } catch (const JavaThrow&) {
            // The image set is shared: its anchors must not keep a part's offsets.
            image->a_s = anchorX;
            image->b = anchorY;
            throw;
        }
        image->a_s = anchorX;
        image->b = anchorY;
    }
}

void g::a_v(Arr<Ref<j>> imageSet) {
    trace("g.a_v([Lj;)V");
    images = imageSet;
}

int32_t g::b() {
    trace("g.b()I");
    // The table has one closing entry more than there are frames.
    return frameFirstPart->length - 1;
}

int32_t g::c() {
    trace("g.c()I");
    int32_t most = 0;
    for (int32_t frame = 0; frame + 1 < frameFirstBox->length; ++frame) {
        most = std::max(most, frameFirstBox[frame + 1] - frameFirstBox[frame]);
    }
    return most;
}

// `out` needs one int per animation. Loop counts play no part, and an animation without steps gets
// 0.
int32_t g::a_i(Arr<int32_t> out) {
    trace("g.a_i([I)I");
    int32_t longest = 0;
    for (int32_t animation = 0; animation < animationLoops->length; ++animation) {
        int32_t length = 0;
        for (int32_t step = animationFirstStep[animation]; step < animationFirstStep[animation + 1]; ++step) {
            length += stepDuration(step);
        }
        out[animation] = length;
        longest = std::max(longest, length);
    }
    return longest;
}

void g::a_v(Arr<int32_t> out) {
    trace("g.a_v([I)V");
    Box all;
    for (int32_t frame = 0; frame + 1 < frameFirstPart->length; ++frame) {
        // A frame without parts measures as a zero box at the origin. Adding it would stretch the
        // result: a bank covering only 10 to 20 would report 0 to 20.
        if (frameFirstPart[frame + 1] == frameFirstPart[frame]) {
            continue;
        }
        int32_t box[4];
        frameBounds(frame, 0, box);
        all.add(box[0], box[1], box[2], box[3]);
    }
    out[0] = all.left;
    out[1] = all.top;
    out[2] = all.right - all.left;
    out[3] = all.bottom - all.top;
}

int32_t g::a(int32_t frame, int32_t t, int32_t kind, int32_t x, int32_t y) {
    trace("g.a(IIIII)I");
    int32_t first = frameFirstBox[frame];
    for (int32_t box = first; box < frameFirstBox[frame + 1]; ++box) {
        if (kind != -1 && boxKind[box] != kind) {
            continue;
        }
        int32_t left = ::j2me::h::leftUnder(boxX[box], boxY[box], boxWidth[box], boxHeight[box], t);
        int32_t top = ::j2me::h::topUnder(boxX[box], boxY[box], boxWidth[box], boxHeight[box], t);
        int32_t width = ::j2me::h::widthUnder(boxWidth[box], boxHeight[box], t);
        int32_t height = ::j2me::h::heightUnder(boxWidth[box], boxHeight[box], t);
        // All four edges count as inside, so a box at 0 of width 10 holds 0 to 10. Where boxes
        // touch or overlap, the earliest in the table wins.
        if (left <= x && x <= left + width && top <= y && y <= top + height) {
            // The number counts every box of the frame, including those the kind filter passed
            // over.
            return box - first;
        }
    }
    return -1;
}

int32_t g::b(int32_t from, int32_t to, int32_t time, int32_t duration, int32_t mode) {
    trace("g.b(IIIII)I");
    // The duration test also keeps the division below from dividing by zero.
    if (mode == 0 || duration <= 0) {
        return from;
    }
    // From 10 to 30 at 50 of 200 ms the fraction is 1024, and 20 * 1024 >> 12 adds 5, giving 15.
    // Time equal to the duration gives 4096 and so exactly `to`; nothing clamps a later time,
    // which overshoots. Times above 524287 ms no longer fit the 32-bit product.
    int32_t fraction = idiv(imul(time, 4096), duration);
    return from + ishr(imul(to - from, fraction), 12);
}

// Only the image set differs; later calls that set images on one bank leave the other's alone. The
// tables are the same arrays, so a write to one would show in both. A table added to the field
// list must be added here too, or copies will have it null.
Ref<g> g::a_Lg(Arr<Ref<j>> imageSet) {
    trace("g.a_Lg([Lj;)Lg;");
    Ref<g> copy = make<g>();
    copy->images = imageSet;
    copy->animationFirstStep = animationFirstStep;
    copy->animationLoops = animationLoops;
    copy->stepDescriptor = stepDescriptor;
    copy->stepFrame = stepFrame;
    copy->stepX = stepX;
    copy->stepY = stepY;
    copy->frameFirstPart = frameFirstPart;
    copy->partTransform = partTransform;
    copy->partImage = partImage;
    copy->partX = partX;
    copy->partY = partY;
    copy->frameFirstBox = frameFirstBox;
    copy->boxX = boxX;
    copy->boxY = boxY;
    copy->boxWidth = boxWidth;
    copy->boxHeight = boxHeight;
    copy->boxKind = boxKind;
    copy->durations = durations;
    return copy;
}

void g::frameBounds(int32_t frame, int32_t t, int32_t out[4]) {
    Box bounds;
    for (int32_t part = frameFirstPart[frame]; part < frameFirstPart[frame + 1]; ++part) {
        Ref<j> image = images[partImage[part]];
        // Anchor and part offset are summed first and the combined transform is applied to the
        // sum, matching how drawing moves the anchors. Unlike drawing, this leaves the shared
        // image untouched.
        int32_t x = image->a_s + partX[part];
        int32_t y = image->b + partY[part];
        int32_t turn = t ^ partTransform[part];
        bounds.add(::j2me::h::leftUnder(x, y, image->i, image->j, turn),
                   ::j2me::h::topUnder(x, y, image->i, image->j, turn),
                   ::j2me::h::widthUnder(image->i, image->j, turn),
                   ::j2me::h::heightUnder(image->i, image->j, turn));
    }
    out[0] = bounds.left;
    out[1] = bounds.top;
    out[2] = bounds.right - bounds.left;
    out[3] = bounds.bottom - bounds.top;
}

void g::digest(DigestContext& context) {
    digestFields(*this, context);
}

} // namespace j2me
