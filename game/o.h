#pragma once
// An animated sprite: plays the animations of a bank. Each step of an animation shows a frame for
// its duration and carries an offset from the animation's start; advancing moves the sprite by the
// change of that offset, turned by the sprite's transform, so animations carry their own motion.

#include "game/Fields.h"
#include "game/h.h"

namespace j2me {

class g;

class o : public ::j2me::h {
public:
    o() = default;

    // Drawable operations, for the current frame.
    void a(Ref<Graphics> graphics, int32_t x, int32_t y, int32_t t) override;
    int32_t a_i(int32_t t) override;
    int32_t b_i(int32_t t) override;
    int32_t c_i(int32_t t) override;
    int32_t d_i(int32_t t) override;
    void digest(DigestContext& context) override;

    // The boxes of kind `kind` (-1 every kind) of the current frame under the own transform, five
    // ints a box into `out`; their number.
    virtual int32_t a(Arr<int32_t> out, int32_t kind);
    // The parts of the current frame under the own transform, four ints a part; their number.
    virtual int32_t a(Arr<int32_t> out);
    // Starts animation `animation` at its first step.
    virtual void a_v(int32_t animation);
    // The animation number.
    virtual int32_t a_i();
    // Jumps to step `step` of the current animation, at its start.
    virtual void b_v(int32_t step);
    // Advances by `dt` ms, moving the sprite; whether the animation still runs.
    virtual bool a_z(int32_t dt);
    // Draws at the own position with the own transform.
    virtual void a(Ref<Graphics> graphics);
    // How far the last advance moved the sprite in x and in y.
    virtual int32_t b();
    virtual int32_t c();
    // The frame the current step shows.
    virtual int32_t d();
    // Position and transform.
    virtual int32_t e();
    virtual void c_v(int32_t value);
    virtual int32_t f();
    virtual void d_v(int32_t value);
    virtual int32_t g();
    virtual void e(int32_t value);
    // The bank.
    virtual Ref<::j2me::g> a_Lg();
    virtual void a(Ref<::j2me::g> newBank);

#define VP_O_FIELDS(X)                                                                                       \
    X(int16_t, animation, 0)                                                                                 \
    X(int16_t, step, 0)                                                                                      \
    X(int8_t, loopsLeft, 0)                                                                                  \
    X(int16_t, stepTime, 0)                                                                                  \
    X(int16_t, lastKeyStep, 0)                                                                               \
    X(Ref<::j2me::g>, bank, nullptr)                                                                         \
    X(int16_t, offsetX, 0)                                                                                   \
    X(int16_t, offsetY, 0)                                                                                   \
    X(int8_t, transform, 0)                                                                                  \
    X(int16_t, x, 0)                                                                                         \
    X(int16_t, y, 0)                                                                                         \
    X(int16_t, previousX, 0)                                                                                 \
    X(int16_t, previousY, 0)
    VP_DECLARE_ROOT_FIELDS(VP_O_FIELDS)

private:
    int32_t bankStep();
    void moveBy(int32_t dx, int32_t dy);
};

} // namespace j2me
