#include "host/Pacer.h"

#include "host/Platform.h"
#include "host/Settings.h"

#include <algorithm>

namespace j2mehost {

namespace {

constexpr int32_t nativeFps = 50;

// A tick length that is not positive counts as one millisecond.
double positiveTickLength(double seconds) {
    return seconds > 0 ? seconds : 0.001;
}

} // namespace

int32_t refreshRateOr60(Platform& platform) {
    int32_t rate = platform.displayRefreshRate();
    return rate > 1 ? rate : 60;
}

double inBetweenAlpha(double accumulated, double tickLength) {
    return std::clamp(accumulated / tickLength, 0.0, 1.0);
}

double rewindStepSeconds(const HostSettings& settings, Platform& platform, double tickLength) {
    if (!settings.interpolation || settings.fps == nativeFps) {
        return tickLength;
    }
    const int32_t rate = settings.fps > 0 ? settings.fps : refreshRateOr60(platform);
    return 1.0 / rate;
}

Pacer::Pacer(Platform& platform, const HostSettings& settings, const bool& focusRunning, PacedLoop& loop)
    : platform_(platform), settings_(settings), focusRunning_(focusRunning), loop_(loop) {}

void Pacer::start() {
    tickLength_ = positiveTickLength(loop_.tickSeconds());
    acc_ = 0;
    double now = platform_.now();
    last_ = now;
    nextFrame_ = now;
    fpsStart_ = now;
    frames_ = 0;
    paintPending_ = true;
}

int Pacer::pass() {
    const double t = platform_.now();
    const double delta = t - last_;
    last_ = t;
    const bool interpolatingNow = interpolating();
    int ticks = 0;
    double untilDue = 0;
    if (focusRunning_ && loop_.rewinding()) {
        // The ticks wait where they stood; in-between pictures would show the replayed ticks
        // moving forward, so each step shows its tick's own picture.
        const double stepSeconds = rewindStepSeconds(settings_, platform_, tickLength_);
        stepBackIfDue(std::min(maxStepSeconds, delta), stepSeconds);
        paintIfDue(false);
        untilDue = stepSeconds - rewindAcc_;
    } else {
        rewindAcc_ = 0;
        // A long stall (a dragged window, a breakpoint) adds at most a quarter second.
        if (focusRunning_) {
            acc_ += std::min(maxStepSeconds, delta);
        }
        ticks = runDueTicks();
        paintIfDue(interpolatingNow);
        untilDue = tickLength_ - acc_;
    }
    measure(t);
    wait(t, interpolatingNow, untilDue);
    return ticks;
}

void Pacer::stepBackIfDue(double delta, double stepSeconds) {
    rewindAcc_ += delta;
    if (rewindAcc_ < stepSeconds) {
        return;
    }
    if (loop_.stepBack()) {
        paintPending_ = true;
    }
    rewindAcc_ -= stepSeconds;
    // One step per picture: frames a late pass missed are not made up in a burst.
    if (rewindAcc_ >= stepSeconds) {
        rewindAcc_ = 0;
    }
}

int Pacer::runDueTicks() {
    int ticks = 0;
    while (acc_ >= tickLength_) {
        if (ticks == maxTicksPerPass) {
            break;
        }
        loop_.runTick();
        acc_ -= tickLength_;
        tickLength_ = positiveTickLength(loop_.tickSeconds()); // the game may change its cadence
        ++ticks;
        paintPending_ = true;
    }
    // After three ticks the rest is dropped, even the fraction toward the next tick, so the game
    // never tries to catch up on a stall.
    if (ticks == maxTicksPerPass) {
        acc_ = 0;
    }
    return ticks;
}

bool Pacer::interpolating() const {
    return settings_.interpolation && settings_.fps != nativeFps && focusRunning_;
}

void Pacer::paintIfDue(bool interpolatingNow) {
    bool due = paintPending_;
    if (interpolatingNow) {
        due = loop_.drawInBetween(inBetweenAlpha(acc_, tickLength_)) || due;
    }
    if (due) {
        loop_.paint();
        paintPending_ = false;
        ++frames_;
    }
}

void Pacer::measure(double t) {
    if (t - fpsStart_ >= 0.5) {
        measuredFps_ = frames_ / (t - fpsStart_);
        frames_ = 0;
        fpsStart_ = t;
    }
}

// Frames per second to aim for; 0 when pictures follow the ticks or no limit applies.
int32_t Pacer::targetRate() {
    if (settings_.fps < 0) {
        return refreshRateOr60(platform_);
    }
    if (settings_.fps == nativeFps) {
        return 0;
    }
    return settings_.fps;
}

void Pacer::wait(double t, bool interpolatingNow, double untilDue) {
    const int32_t rate = targetRate();
    const double period = rate > 0 ? 1.0 / rate : 0.0;
    // Without in-between pictures the loop still wakes at least every 4 ms for input.
    nextFrame_ += interpolatingNow ? period : std::max(0.004, period);
    const double t2 = platform_.now();
    // A deadline more than 100 ms in the past is not chased.
    if (nextFrame_ < t2 - 0.1) {
        nextFrame_ = t2;
    }
    const double waitSeconds = focusRunning_ ? std::min(untilDue, nextFrame_ - t2) : 0.05;
    if (waitSeconds > 0.002) {
        // Wake a millisecond early and spin the rest: sleeps overshoot by up to their granularity.
        const double milliseconds = std::min((waitSeconds - 0.001) * 1000.0, 2147483647.0);
        platform_.sleepMillis(static_cast<int32_t>(milliseconds));
    } else if (rate == 0) {
        if (interpolatingNow) {
            platform_.sleepMillis(0);
        }
        return;
    }
    if (rate > 0 && focusRunning_) {
        spinUntil(std::min(t + untilDue, nextFrame_));
    }
}

void Pacer::spinUntil(double target) {
    while (platform_.now() < target) {
        platform_.spinPause();
        if (!focusRunning_) {
            return;
        }
    }
}

} // namespace j2mehost
