/*
 * Plays one animation of a sprite bank on a moving sprite. The bank supplies the step tables,
 * while the object keeps its position, transform, current step, time spent in it and loops left. A
 * bank must be set before a_v picks an animation, since that reads the loop count from it. Each
 * a_z call then turns elapsed time into steps and moves the sprite by the change in step offset;
 * drawing and box queries read the frame of the step reached.
 */
#include "game/o.h"

#include "game/g.h"
#include "runtime/lang/Trace.h"

namespace j2me {

// Steps are numbered through the whole bank: step 3 of an animation that starts at 12 is bank step
// 15.
int32_t o::bankStep() {
    return bank->firstStep(animation) + step;
}

// The sprite moves by the change of the step offset as the transform turns it: mirrored and
// flipped offsets change sign, and with swapped axes x moves by the offset's y and y by its x.
void o::moveBy(int32_t dx, int32_t dy) {
    previousX = x;
    previousY = y;
    // With transform 6 (axes swapped, dx negated), a move of (3, 1) adds 1 to x and -3 to y.
    int32_t t = transform;
    if ((t & 4) == 0) {
        x = static_cast<int16_t>(x + ((t & 2) != 0 ? -dx : dx));
        y = static_cast<int16_t>(y + ((t & 1) != 0 ? -dy : dy));
    } else {
        x = static_cast<int16_t>(x + ((t & 1) != 0 ? -dy : dy));
        y = static_cast<int16_t>(y + ((t & 2) != 0 ? -dx : dx));
    }
}

void o::a(Ref<Graphics> graphics, int32_t drawX, int32_t drawY, int32_t t) {
    trace("o.a(Ljavax/microedition/lcdui/Graphics;III)V");
    bank->a(graphics, bank->stepFrame[bankStep()], drawX, drawY, t);
}

// The four box queries use the caller's transform, not the sprite's own.
int32_t o::a_i(int32_t t) {
    trace("o.a_i(I)I");
    int32_t box[4];
    bank->frameBounds(bank->stepFrame[bankStep()], t, box);
    return box[0];
}

int32_t o::b_i(int32_t t) {
    trace("o.b_i(I)I");
    int32_t box[4];
    bank->frameBounds(bank->stepFrame[bankStep()], t, box);
    return box[1];
}

int32_t o::c_i(int32_t t) {
    trace("o.c_i(I)I");
    int32_t box[4];
    bank->frameBounds(bank->stepFrame[bankStep()], t, box);
    return box[2];
}

int32_t o::d_i(int32_t t) {
    trace("o.d_i(I)I");
    int32_t box[4];
    bank->frameBounds(bank->stepFrame[bankStep()], t, box);
    return box[3];
}

int32_t o::a(Arr<int32_t> out, int32_t kind) {
    trace("o.a([II)I");
    return bank->a(bank->stepFrame[bankStep()], transform, out, kind);
}

int32_t o::a(Arr<int32_t> out) {
    trace("o.a([I)I");
    return bank->a(bank->stepFrame[bankStep()], transform, out);
}

// With the offset back at 0, the first step's own offset counts as movement on the next tick.
void o::a_v(int32_t number) {
    trace("o.a_v(I)V");
    animation = static_cast<int16_t>(number);
    step = 0;
    stepTime = 0;
    loopsLeft = static_cast<int8_t>(bank->loopCount(number));
    offsetX = 0;
    offsetY = 0;
}

int32_t o::a_i() {
    trace("o.a_i()I");
    return animation;
}

// The loop count stays as it is, so a finished animation remains finished after a jump.
void o::b_v(int32_t target) {
    trace("o.b_v(I)V");
    step = static_cast<int16_t>(target);
    stepTime = 0;
    // The jump itself does not move the sprite: motion goes on from the new step's offset.
    offsetX = bank->stepX[bankStep()];
    offsetY = bank->stepY[bankStep()];
}

bool o::a_z(int32_t dt) {
    trace("o.a_z(I)Z");
    if (loopsLeft == 0) {
        // Makes b() and c() report no movement once the animation has ended.
        previousX = x;
        previousY = y;
        return false;
    }
    int32_t first = bank->firstStep(animation);
    // The next animation's first step marks the end of this one, so starts of 12 and 16 give four
    // steps.
    int32_t stepCount = bank->firstStep(animation + 1) - first;
    if (stepCount <= 0) {
        return false;
    }
    int32_t remembered = step != lastKeyStep ? bank->stepKeyLevel(first + step) : 0;
    int32_t time = stepTime + dt;
    // Steps of 0 ms in a repeating animation would otherwise be passed over for ever.
    int32_t stepsWithoutTime = 0;
    // With 30 ms already spent, a tick of 50 and steps of 40 and 60 ms, 80 passes the first step
    // and leaves 40 in the second.
    while (time >= bank->stepDuration(first + step) && stepsWithoutTime <= stepCount) {
        int32_t duration = bank->stepDuration(first + step);
        stepsWithoutTime = duration > 0 ? 0 : stepsWithoutTime + 1;
        if (step + 1 < stepCount) {
            time -= duration;
            ++step;
        } else {
            // A negative count is never lowered, so such an animation repeats without end.
            if (loopsLeft > 0) {
                --loopsLeft;
                if (loopsLeft == 0) {
                    // The sprite rests on its last step, fully elapsed.
                    time = duration;
                    break;
                }
            }
            // The sprite keeps the ground it has covered: the new pass starts from the last offset.
            offsetX = static_cast<int16_t>(offsetX - bank->stepX[first + step]);
            offsetY = static_cast<int16_t>(offsetY - bank->stepY[first + step]);
            time -= duration;
            step = 0;
        }
        int32_t keyLevel = bank->stepKeyLevel(first + step);
        if (keyLevel >= remembered) {
            lastKeyStep = step;
        }
        // A step of level 3 is not passed over within the call that enters it; time left over
        // waits in stepTime.
        if (keyLevel == 3) {
            break;
        }
    }
    stepTime = static_cast<int16_t>(time);

    int32_t current = first + step;
    int32_t nextX = bank->stepX[current];
    int32_t nextY = bank->stepY[current];
    int32_t tween = bank->stepTween(current);
    // A finished animation skips tweening and lands exactly on its last step's offset.
    if (tween != 0 && loopsLeft != 0) {
        int32_t targetX = nextX;
        int32_t targetY = nextY;
        if (step + 1 < stepCount) {
            targetX = bank->stepX[current + 1];
            targetY = bank->stepY[current + 1];
        } else if (loopsLeft != 1) {
            // The next pass starts from here, so its first step lies that far further on.
            targetX = bank->stepX[first] + nextX;
            targetY = bank->stepY[first] + nextY;
        }
        int32_t duration = bank->stepDuration(current);
        nextX = bank->b(nextX, targetX, time, duration, tween);
        nextY = bank->b(nextY, targetY, time, duration, tween);
    }
    // Moving by the difference keeps a position set from outside between ticks.
    int32_t dx = nextX - offsetX;
    int32_t dy = nextY - offsetY;
    offsetX = static_cast<int16_t>(nextX);
    offsetY = static_cast<int16_t>(nextY);
    moveBy(dx, dy);
    return loopsLeft != 0;
}

void o::a(Ref<Graphics> graphics) {
    trace("o.a(Ljavax/microedition/lcdui/Graphics;)V");
    a(graphics, x, y, transform);
}

int32_t o::b() {
    trace("o.b()I");
    return x - previousX;
}

int32_t o::c() {
    trace("o.c()I");
    return y - previousY;
}

int32_t o::d() {
    trace("o.d()I");
    return bank->stepFrame[bankStep()];
}

int32_t o::e() {
    trace("o.e()I");
    return x;
}

// previousX stays, so b() counts this jump as movement unless the caller copies x over it, as
// spawnEffect does.
void o::c_v(int32_t value) {
    trace("o.c_v(I)V");
    x = static_cast<int16_t>(value);
}

int32_t o::f() {
    trace("o.f()I");
    return y;
}

void o::d_v(int32_t value) {
    trace("o.d_v(I)V");
    y = static_cast<int16_t>(value);
}

int32_t o::g() {
    trace("o.g()I");
    return transform;
}

void o::e(int32_t value) {
    trace("o.e(I)V");
    transform = static_cast<int8_t>(value);
}

Ref<::j2me::g> o::a_Lg() {
    trace("o.a_Lg()Lg;");
    return bank;
}

// Animation and step still index the old bank's tables, so a_v should follow, as in spawnEffect.
void o::a(Ref<::j2me::g> newBank) {
    trace("o.a(Lg;)V");
    bank = std::move(newBank);
}

void o::digest(DigestContext& context) {
    digestFields(*this, context);
}

} // namespace j2me
