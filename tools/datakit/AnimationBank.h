#pragma once
// Animation banks: animations made of timed steps that show frames and move the sprite, and frames
// made of image parts and collision boxes. Numbers go through two variable-length forms: "ub", an
// unsigned byte or 255 and a 16-bit number, and "sb", a signed byte or -128 and a signed 16-bit
// number.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <vector>

namespace datakit {

struct AnimationStep {
    int duration = 0; // milliseconds; a bank holds at most 64 distinct durations
    int keyLevel = 0; // 0..3
    int tween = 0;    // 0..3
    int frame = 0;
    int dx = 0; // -512..511
    int dy = 0;

    bool operator==(const AnimationStep&) const = default;
};

struct Animation {
    int loops = 0; // -32..31: 0 holds the first step, n > 0 plays n times, negative repeats
    std::vector<AnimationStep> steps;

    bool operator==(const Animation&) const = default;
};

struct FramePart {
    int image = 0;
    int x = 0; // -512..511
    int y = 0;
    int transform = 0; // 0..3: 2 mirrors, 1 flips

    bool operator==(const FramePart&) const = default;
};

struct FrameBox {
    int x = 0; // -1024..1023
    int y = 0;
    int width = 0; // 0..1023
    int height = 0;
    int kind = 0; // 0..63

    bool operator==(const FrameBox&) const = default;
};

struct BankFrame {
    std::vector<FramePart> parts;
    std::vector<FrameBox> boxes;

    bool operator==(const BankFrame&) const = default;
};

struct AnimationBank {
    std::vector<Animation> animations;
    std::vector<BankFrame> frames;

    bool operator==(const AnimationBank&) const = default;
};

Result<Bytes> encodeAnimationBank(const AnimationBank& bank);

// The two variable-length forms on their own (the bank's reader uses both).
Result<void> writeUnsignedVariable(ByteWriter& out, int value);
Result<void> writeSignedVariable(ByteWriter& out, int value);

} // namespace datakit
