/*
 * Moves a camera towards a clamped target and copies its position to the shared statics after each
 * change. Setting a target either jumps there or arms a timed move, which advance then carries out
 * step by step.
 */
#include "game/e.h"

#include "runtime/lang/Trace.h"

#include <algorithm>

namespace j2me {

VP_DEFINE_STATICS(e)

namespace {

// Clamps to [low, high]; a high below the low reads as the low.
int32_t clampTo(int32_t value, int32_t low, int32_t high) {
    return std::max(low, std::min(value, high));
}

} // namespace

// The current target stays as it is; new bounds apply from the next target or jump.
void e::a(int32_t newMinX, int32_t newMinY, int32_t newMaxX, int32_t newMaxY) {
    trace("e.a(IIII)V");
    minX = newMinX;
    minY = newMinY;
    maxX = newMaxX;
    maxY = newMaxY;
}

void e::a(int32_t newX, int32_t newY) {
    trace("e.a(II)V");
    if (bounded) {
        newX = clampTo(newX, minX, maxX);
        newY = clampTo(newY, minY, maxY);
    }
    if (!easing) {
        targetX = x = newX;
        targetY = y = newY;
        remaining = 0;
        publish();
        return;
    }
    // Repeating the current target must not restart the move, or its time left would go back to
    // 400 ms on each call.
    if (newX == targetX && newY == targetY) {
        return;
    }
    // A new target starts a new eased move from where the camera is now.
    startX = x;
    startY = y;
    targetX = newX;
    targetY = newY;
    duration = easeDuration;
    remaining = easeDuration;
}

void e::advance(int32_t dt) {
    if (remaining > 0) {
        remaining = std::max(remaining - dt, 0);
        // Linear from start to target: from 0 to 100 with 300 of 400 ms left, x is 100 - 100 * 300
        // / 400 = 25. At 0 left it lands exactly on the target; the 64-bit product cannot
        // overflow.
        x = targetX - static_cast<int32_t>(int64_t{targetX - startX} * remaining / duration);
        y = targetY - static_cast<int32_t>(int64_t{targetY - startY} * remaining / duration);
    } else {
        x = targetX;
        y = targetY;
    }
    publish();
}

void e::setEasing(bool on) {
    easing = on;
    if (!on) {
        remaining = 0;
        x = targetX;
        y = targetY;
        publish();
    }
}

void e::setBounded(bool on) {
    bounded = on;
}

void e::jumpTo(int32_t newX, int32_t newY) {
    if (bounded) {
        newX = clampTo(newX, minX, maxX);
        newY = clampTo(newY, minY, maxY);
    }
    x = targetX = startX = newX;
    y = targetY = startY = newY;
    remaining = 0;
    publish();
}

void e::publish() {
    cameraX = x;
    cameraY = y;
}

void e::digest(DigestContext& d) {
    digestFields(*this, d);
}

} // namespace j2me
