/*
 * Serialises an AnimationBank column by column: within each section the counts come first, then
 * one field for all steps, parts or boxes, then the next field. Steps refer to their durations by
 * index into a table of distinct values, which is collected before anything is written but stored
 * at the end of the file. The order of the loops is the file format, so moving one changes what a
 * reader sees. Out-of-range fields throw, and the unfinished output is then discarded.
 */
#include "tools/datakit/AnimationBank.h"

#include "tools/datakit/Errors.h"

#include <algorithm>
#include <string>

namespace datakit {
namespace {

// A step keeps its duration index in the low six bits of a packed number, which is why the table
// stops at 64 entries.
constexpr int maxDurations = 64;

// Both bounds are inclusive; `what` names the field in the error message.
void requireRange(int value, int low, int high, const char* what) {
    if (value < low || value > high) {
        throw FormatError(std::string("animation bank ") + what + " out of range: " + std::to_string(value));
    }
}

// Collects distinct durations in order of first use: steps of 100, 50 and 100 ms give {100, 50}
// and later the indices 0, 1, 0.
std::vector<int> durationTable(const AnimationBank& bank) {
    std::vector<int> durations;
    for (const Animation& animation : bank.animations) {
        for (const AnimationStep& step : animation.steps) {
            if (std::find(durations.begin(), durations.end(), step.duration) == durations.end()) {
                durations.push_back(step.duration);
            }
        }
    }
    require(durations.size() <= maxDurations, "animation bank with more than 64 step durations");
    return durations;
}

void writeAnimations(ByteWriter& out, const AnimationBank& bank, const std::vector<int>& durations) {
    require(bank.animations.size() <= 0xFFFF, "animation bank with too many animations");
    out.u16(static_cast<uint32_t>(bank.animations.size()));
    // Flat list of all steps in animation order, so each column below is one loop. The pointers
    // refer into `bank`, which must not change while they are in use.
    std::vector<const AnimationStep*> steps;
    for (const Animation& animation : bank.animations) {
        writeUnsignedVariable(out, static_cast<int>(animation.steps.size()));
        for (const AnimationStep& step : animation.steps) {
            steps.push_back(&step);
        }
    }
    for (const Animation& animation : bank.animations) {
        requireRange(animation.loops, -32, 31, "loop count");
        writeSignedVariable(out, animation.loops);
    }
    for (const AnimationStep* step : steps) {
        requireRange(step->keyLevel, 0, 3, "key level");
        requireRange(step->tween, 0, 3, "tween mode");
        // The search always finds an entry, because the table was built from the same bank.
        int index = static_cast<int>(std::find(durations.begin(), durations.end(), step->duration) -
                                     durations.begin());
        // Bits 0 to 5 hold the index, 6 and 7 the key level, 8 and 9 the tween mode. Index 2,
        // level 1 and tween 3 give 2 + 64 + 768 = 834, written as 255, 3, 66.
        writeUnsignedVariable(out, index | step->keyLevel << 6 | step->tween << 8);
    }
    for (const AnimationStep* step : steps) {
        writeUnsignedVariable(out, step->frame);
    }
    for (const AnimationStep* step : steps) {
        requireRange(step->dx, -512, 511, "step x offset");
        writeSignedVariable(out, step->dx);
    }
    for (const AnimationStep* step : steps) {
        requireRange(step->dy, -512, 511, "step y offset");
        writeSignedVariable(out, step->dy);
    }
}

void writeFrames(ByteWriter& out, const AnimationBank& bank) {
    require(bank.frames.size() <= 0xFFFF, "animation bank with too many frames");
    out.u16(static_cast<uint32_t>(bank.frames.size()));
    std::vector<const FramePart*> parts;
    std::vector<const FrameBox*> boxes;
    for (const BankFrame& frame : bank.frames) {
        writeUnsignedVariable(out, static_cast<int>(frame.parts.size()));
        for (const FramePart& part : frame.parts) {
            parts.push_back(&part);
        }
        for (const FrameBox& box : frame.boxes) {
            boxes.push_back(&box);
        }
    }
    // Transforms, two bits each, four to a byte with the first in the top bits; the bytes go
    // through the "ub" form like every other count.
    for (std::size_t first = 0; first < parts.size(); first += 4) {
        int packed = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Slots past the last part count as 0. Transforms 2, 1, 3 pack to 128 + 16 + 12 = 156,
            // while four 3s pack to 255 and so take the three-byte form.
            int transform = first + k < parts.size() ? parts[first + k]->transform : 0;
            requireRange(transform, 0, 3, "part transform");
            packed |= transform << (6 - 2 * k);
        }
        writeUnsignedVariable(out, packed);
    }
    for (const FramePart* part : parts) {
        writeUnsignedVariable(out, part->image);
    }
    for (const FramePart* part : parts) {
        requireRange(part->x, -512, 511, "part x offset");
        writeSignedVariable(out, part->x);
    }
    for (const FramePart* part : parts) {
        requireRange(part->y, -512, 511, "part y offset");
        writeSignedVariable(out, part->y);
    }
    // Box counts come after all the part columns, not beside the part counts.
    for (const BankFrame& frame : bank.frames) {
        writeUnsignedVariable(out, static_cast<int>(frame.boxes.size()));
    }
    for (const FrameBox* box : boxes) {
        requireRange(box->x, -1024, 1023, "box x");
        writeSignedVariable(out, box->x);
    }
    for (const FrameBox* box : boxes) {
        requireRange(box->y, -1024, 1023, "box y");
        writeSignedVariable(out, box->y);
    }
    for (const FrameBox* box : boxes) {
        requireRange(box->width, 0, 1023, "box width");
        writeUnsignedVariable(out, box->width);
    }
    for (const FrameBox* box : boxes) {
        requireRange(box->height, 0, 1023, "box height");
        writeUnsignedVariable(out, box->height);
    }
    for (const FrameBox* box : boxes) {
        requireRange(box->kind, 0, 63, "box kind");
        writeUnsignedVariable(out, box->kind);
    }
}

} // namespace

// 255 is the marker for the long form, so 254 is the largest one-byte value and 255 itself becomes
// 255, 0, 255.
void writeUnsignedVariable(ByteWriter& out, int value) {
    requireRange(value, 0, 0xFFFF, "unsigned value");
    if (value < 255) {
        out.u8(static_cast<uint32_t>(value));
    } else {
        out.u8(255);
        out.u16(static_cast<uint32_t>(value));
    }
}

// The byte 0x80 marks the long form, so -128 needs it too. The casts keep the low bits in two's
// complement: -5 becomes FB, and -300 becomes 80 FE D4.
void writeSignedVariable(ByteWriter& out, int value) {
    requireRange(value, -32768, 32767, "signed value");
    if (value > -128 && value < 128) {
        out.u8(static_cast<uint32_t>(value));
    } else {
        out.u8(0x80);
        out.u16(static_cast<uint32_t>(value));
    }
}

Bytes encodeAnimationBank(const AnimationBank& bank) {
    // Must come first, since the steps written below store indices into this table.
    std::vector<int> durations = durationTable(bank);
    ByteWriter out;
    out.u8(0); // not read by the game
    writeAnimations(out, bank, durations);
    writeFrames(out, bank);
    out.u16(static_cast<uint32_t>(durations.size()));
    for (int duration : durations) {
        writeUnsignedVariable(out, duration);
    }
    return out.take();
}

} // namespace datakit
