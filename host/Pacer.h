#pragma once
// Frame pacing: real time accumulates and turns into whole world ticks (at most three per pass),
// pictures are presented once per tick or, with smooth motion, as often as the chosen frame rate
// allows, and the loop sleeps coarsely and then spins for the last fraction of a millisecond.
// While the player rewinds, play goes back one tick for every picture shown instead.

#include <cstdint>

namespace j2mehost {

class Platform;
struct HostSettings;

// What one pass drives.
class PacedLoop {
public:
    virtual ~PacedLoop() = default;
    virtual double tickSeconds() = 0;
    // Delivers the tick's scripted input, counts the tick and runs it.
    virtual void runTick() = 0;
    // Draws an in-between picture for alpha in [0, 1]; true when a new picture was made.
    virtual bool drawInBetween(double alpha) = 0;
    virtual void paint() = 0;
    // The player holds rewind.
    virtual bool rewinding() = 0;
    // Puts the game back by one tick; false when there is nothing left to go back to.
    virtual bool stepBack() = 0;
};

// The display's refresh rate, with the system's "default" answers 0 and 1 (and a failed query)
// taken as 60 Hz.
int32_t refreshRateOr60(Platform& platform);
// How far the picture is between the last tick and the next, in [0, 1].
double inBetweenAlpha(double accumulated, double tickLength);
// How long one picture of a rewind stays: a frame of the chosen rate with smooth motion (a display
// refresh when the rate is unlimited), else a tick, since without it pictures follow the ticks.
double rewindStepSeconds(const HostSettings& settings, Platform& platform, double tickLength);

class Pacer {
public:
    // The settings and the focus flag are read live: shortcuts and focus changes act at once.
    Pacer(Platform& platform, const HostSettings& settings, const bool& focusRunning, PacedLoop& loop);

    // Reads the tick length and the clock; a picture is pending from the start.
    void start();
    // One pass: clock, ticks (or a step back while rewinding), paint, frame-rate measurement and
    // the wait. Returns the ticks run.
    int pass();

    static constexpr int maxTicksPerPass = 3;
    static constexpr double maxStepSeconds = 0.25;

    double accumulated() const { return acc_; }
    double tickLength() const { return tickLength_; }
    double nextFrame() const { return nextFrame_; }
    double measuredFps() const { return measuredFps_; }
    bool paintPending() const { return paintPending_; }

private:
    int runDueTicks();
    void stepBackIfDue(double delta, double stepSeconds);
    bool interpolating() const;
    void paintIfDue(bool interpolatingNow);
    void measure(double t);
    int32_t targetRate();
    void wait(double t, bool interpolatingNow, double untilDue);
    void spinUntil(double target);

    Platform& platform_;
    const HostSettings& settings_;
    const bool& focusRunning_;
    PacedLoop& loop_;

    double tickLength_ = 0.071;
    double acc_ = 0;
    double rewindAcc_ = 0; // real time toward the next step back while rewinding
    double last_ = 0;
    double nextFrame_ = 0;
    double fpsStart_ = 0;
    int32_t frames_ = 0;
    bool paintPending_ = true;
    double measuredFps_ = 0;
};

} // namespace j2mehost
