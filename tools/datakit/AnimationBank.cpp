/*
 * Turns an animation bank description into the game's binary form. encodeAnimationBank first
 * collects the distinct step durations, because steps store an index into that table, then writes
 * the animations, the frames and finally the table itself. Within each part the data is laid out
 * field by field: one field for the whole list of steps, parts or boxes, then the next field. Most
 * numbers use a short form of one byte with an escape to 16 bits, and a value out of range ends
 * the encoding with an error.
 */
#include "tools/datakit/AnimationBank.h"

#include "game/format/AnimationBank.h"
#include "tools/datakit/Errors.h"

#include <algorithm>
#include <string>

namespace datakit {
namespace {

namespace bank = format::bank;

constexpr int maxDurations = bank::mostDurations;

// Both bounds are inclusive; the error text carries the offending value.
Result<void> requireRange(int value, int low, int high, const char* what) {
    if (value < low || value > high) {
        return j2me::sys::makeError(std::string("animation bank ") + what +
                                    " out of range: " + std::to_string(value));
    }
    return {};
}

// Collects each distinct duration once, in order of first use: steps lasting 100, 50 and 100 give
// the table {100, 50} and the indices 0, 1, 0. The limit exists because the index shares a packed
// value with the key level and tween mode.
Result<std::vector<int>> durationTable(const AnimationBank& bank) {
    std::vector<int> durations;
    for (const Animation& animation : bank.animations) {
        for (const AnimationStep& step : animation.steps) {
            if (std::find(durations.begin(), durations.end(), step.duration) == durations.end()) {
                durations.push_back(step.duration);
            }
        }
    }
    TRY_VOID(require(durations.size() <= maxDurations, "animation bank with more than 64 step durations"));
    return durations;
}

Result<void> writeAnimations(ByteWriter& out, const AnimationBank& bank, const std::vector<int>& durations) {
    TRY_VOID(require(bank.animations.size() <= 0xFFFF, "animation bank with too many animations"));
    out.u16(static_cast<uint32_t>(bank.animations.size()));
    // Flattens the steps of the animations into one list, so that each field can be written in a
    // single pass. The step counts written here let a reader split the list again, so both must
    // follow the same order. The pointers refer into the caller's bank, which does not change
    // meanwhile.
    std::vector<const AnimationStep*> steps;
    for (const Animation& animation : bank.animations) {
        TRY_VOID(writeUnsignedVariable(out, static_cast<int>(animation.steps.size())));
        for (const AnimationStep& step : animation.steps) {
            steps.push_back(&step);
        }
    }
    for (const Animation& animation : bank.animations) {
        TRY_VOID(requireRange(animation.loops, bank::lowestSigned(bank::loopBits),
                              bank::highestSigned(bank::loopBits), "loop count"));
        TRY_VOID(writeSignedVariable(out, animation.loops));
    }
    for (const AnimationStep* step : steps) {
        TRY_VOID(requireRange(step->keyLevel, 0, bank::highestUnsigned(bank::keyLevelBits), "key level"));
        TRY_VOID(requireRange(step->tween, 0, bank::highestUnsigned(bank::tweenBits), "tween mode"));
        // The search cannot miss, since the table was built from the same bank; with another table
        // an unknown duration would silently get an index past its end.
        int index = static_cast<int>(std::find(durations.begin(), durations.end(), step->duration) -
                                     durations.begin());
        // Shifts bind tighter than the or, so index, key level and tween mode land in separate bit
        // ranges. The range checks above keep one from spilling into the next.
        TRY_VOID(writeUnsignedVariable(out, index | step->keyLevel << bank::keyLevelShift |
                                                step->tween << bank::tweenShift));
    }
    for (const AnimationStep* step : steps) {
        TRY_VOID(writeUnsignedVariable(out, step->frame));
    }
    for (const AnimationStep* step : steps) {
        TRY_VOID(requireRange(step->dx, bank::lowestSigned(bank::offsetBits),
                              bank::highestSigned(bank::offsetBits), "step x offset"));
        TRY_VOID(writeSignedVariable(out, step->dx));
    }
    for (const AnimationStep* step : steps) {
        TRY_VOID(requireRange(step->dy, bank::lowestSigned(bank::offsetBits),
                              bank::highestSigned(bank::offsetBits), "step y offset"));
        TRY_VOID(writeSignedVariable(out, step->dy));
    }
    return {};
}

Result<void> writeFrames(ByteWriter& out, const AnimationBank& bank) {
    TRY_VOID(require(bank.frames.size() <= 0xFFFF, "animation bank with too many frames"));
    out.u16(static_cast<uint32_t>(bank.frames.size()));
    std::vector<const FramePart*> parts;
    std::vector<const FrameBox*> boxes;
    for (const BankFrame& frame : bank.frames) {
        // Only the part counts go here; the box counts follow after the parts' fields, although
        // both lists are gathered in this loop.
        TRY_VOID(writeUnsignedVariable(out, static_cast<int>(frame.parts.size())));
        for (const FramePart& part : frame.parts) {
            parts.push_back(&part);
        }
        for (const FrameBox& box : frame.boxes) {
            boxes.push_back(&box);
        }
    }
    // Transforms, two bits each, four to a byte with the first in the top bits; the bytes go
    // through the "ub" form like every other count.
    constexpr std::size_t perByte = bank::transformsPerByte;
    for (std::size_t first = 0; first < parts.size(); first += perByte) {
        int packed = 0;
        for (std::size_t k = 0; k < perByte; ++k) {
            // A last group with fewer than four parts is filled up with transform 0.
            int transform = first + k < parts.size() ? parts[first + k]->transform : 0;
            TRY_VOID(
                requireRange(transform, 0, bank::highestUnsigned(bank::transformBits), "part transform"));
            // The first part gets the highest shift: transforms 1, 2, 3 and a filler give 64 + 32
            // + 12 + 0 = 108.
            packed |= transform << (perByte - 1 - k) * bank::transformBits;
        }
        // Four transforms of 3 pack to 255, which is the escape value, so that group takes three
        // bytes instead of one.
        TRY_VOID(writeUnsignedVariable(out, packed));
    }
    for (const FramePart* part : parts) {
        TRY_VOID(writeUnsignedVariable(out, part->image));
    }
    for (const FramePart* part : parts) {
        TRY_VOID(requireRange(part->x, bank::lowestSigned(bank::offsetBits),
                              bank::highestSigned(bank::offsetBits), "part x offset"));
        TRY_VOID(writeSignedVariable(out, part->x));
    }
    for (const FramePart* part : parts) {
        TRY_VOID(requireRange(part->y, bank::lowestSigned(bank::offsetBits),
                              bank::highestSigned(bank::offsetBits), "part y offset"));
        TRY_VOID(writeSignedVariable(out, part->y));
    }
    for (const BankFrame& frame : bank.frames) {
        TRY_VOID(writeUnsignedVariable(out, static_cast<int>(frame.boxes.size())));
    }
    for (const FrameBox* box : boxes) {
        TRY_VOID(requireRange(box->x, bank::lowestSigned(bank::boxPositionBits),
                              bank::highestSigned(bank::boxPositionBits), "box x"));
        TRY_VOID(writeSignedVariable(out, box->x));
    }
    for (const FrameBox* box : boxes) {
        TRY_VOID(requireRange(box->y, bank::lowestSigned(bank::boxPositionBits),
                              bank::highestSigned(bank::boxPositionBits), "box y"));
        TRY_VOID(writeSignedVariable(out, box->y));
    }
    for (const FrameBox* box : boxes) {
        TRY_VOID(requireRange(box->width, 0, bank::highestUnsigned(bank::boxSizeBits), "box width"));
        TRY_VOID(writeUnsignedVariable(out, box->width));
    }
    for (const FrameBox* box : boxes) {
        TRY_VOID(requireRange(box->height, 0, bank::highestUnsigned(bank::boxSizeBits), "box height"));
        TRY_VOID(writeUnsignedVariable(out, box->height));
    }
    for (const FrameBox* box : boxes) {
        TRY_VOID(requireRange(box->kind, 0, bank::highestUnsigned(bank::boxKindBits), "box kind"));
        TRY_VOID(writeUnsignedVariable(out, box->kind));
    }
    return {};
}

} // namespace

// Values up to 254 take one byte. 255 marks the long form, so 255 itself must also be written
// long: the marker, then the value in 16 bits. Anything outside 0..65535 is refused.
Result<void> writeUnsignedVariable(ByteWriter& out, int value) {
    TRY_VOID(requireRange(value, 0, 0xFFFF, "unsigned value"));
    if (value < 255) {
        out.u8(static_cast<uint32_t>(value));
    } else {
        out.u8(255);
        out.u16(static_cast<uint32_t>(value));
    }
    return {};
}

// One byte covers -127 to 127. The byte 0x80 would be -128 but serves as the marker, so -128 takes
// the long form too.
Result<void> writeSignedVariable(ByteWriter& out, int value) {
    TRY_VOID(requireRange(value, -32768, 32767, "signed value"));
    if (value > -128 && value < 128) {
        // The cast gives the two's complement form, so -5 ends in the byte 0xFB.
        out.u8(static_cast<uint32_t>(value));
    } else {
        out.u8(0x80);
        out.u16(static_cast<uint32_t>(value));
    }
    return {};
}

Result<Bytes> encodeAnimationBank(const AnimationBank& bank) {
    // Must come before the steps are written, as they refer to durations by index, even though the
    // table itself stands at the end of the output.
    TRY(std::vector<int> durations, durationTable(bank));
    ByteWriter out;
    out.u8(0); // not read by the game
    TRY_VOID(writeAnimations(out, bank, durations));
    TRY_VOID(writeFrames(out, bank));
    out.u16(static_cast<uint32_t>(durations.size()));
    for (int duration : durations) {
        // Durations are range-checked only here, so a negative one fails after the rest has been
        // written; the writer is local, so the caller gets the error and no partial bytes.
        TRY_VOID(writeUnsignedVariable(out, duration));
    }
    return out.take();
}

} // namespace datakit
