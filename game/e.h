#pragma once
// The camera: a target position kept inside bounds, and the position that follows it, either at
// once or eased over a duration measured in world time. The camera's position is also published
// in `cameraX` and `cameraY`, where the interpolation hooks read it.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>

namespace j2me {

class e final : public Object {
public:
    e() = default;

    // Sets the bounds: x from minX to maxX, y from minY to maxY (a maximum below its minimum
    // reads as the minimum).
    void a(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
    // Sets the target, clamped to the bounds unless they are switched off; without easing the
    // camera jumps there, with easing it starts moving there over `easeDuration`.
    void a(int32_t x, int32_t y);

    // Moves the position on by `dt` ms of world time towards the target.
    void advance(int32_t dt);
    // Switches the easing on or off (off jumps to the target at once).
    void setEasing(bool on);
    // Switches the bounds off (the target is taken as given) or on again.
    void setBounded(bool on);
    // Puts the camera at (x, y) with no movement left, target included (bounds applied).
    void jumpTo(int32_t x, int32_t y);

    virtual void digest(DigestContext& d);

    // The milliseconds an eased move to a new target takes.
    static constexpr int32_t easeDuration = 400;

#define VP_E_FIELDS(X)                                                                                       \
    X(int32_t, x, 0) /* the position */                                                                      \
    X(int32_t, y, 0)                                                                                         \
    X(int32_t, targetX, 0)                                                                                   \
    X(int32_t, targetY, 0)                                                                                   \
    X(int32_t, startX, 0) /* where the current eased move began */                                           \
    X(int32_t, startY, 0)                                                                                    \
    X(int32_t, minX, 0)                                                                                      \
    X(int32_t, minY, 0)                                                                                      \
    X(int32_t, maxX, 0)                                                                                      \
    X(int32_t, maxY, 0)                                                                                      \
    X(bool, bounded, true)                                                                                   \
    X(bool, easing, false)                                                                                   \
    X(int32_t, duration, 0)  /* of the current eased move */                                                 \
    X(int32_t, remaining, 0) /* ms left of it */
    VP_DECLARE_ROOT_FIELDS(VP_E_FIELDS)

#define VP_E_STATICS(X)                                                                                      \
    /* The position of the camera in use, for the interpolation hooks. */                                    \
    X(int32_t, cameraX, 0, fieldKept)                                                                        \
    X(int32_t, cameraY, 0, fieldKept)
    VP_DECLARE_STATICS(e, VP_E_STATICS)

private:
    void publish();
};

} // namespace j2me
