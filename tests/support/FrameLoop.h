#pragma once

#include <functional>

#include "platform/core/Engine.h"
#include "platform/system/Clock.h"

// Runs an engine on a fake clock frame by frame, 30 frames a second as the game's scripts
// do. Every test that steps a scene steps it through one of these.
class FrameLoop {
public:
    static constexpr int FramesPerSecond = 30;
    static constexpr double FrameSeconds = 1.0 / FramesPerSecond;

    FrameLoop(FakeClock& clock, Engine& engine) : clock_(clock), engine_(engine) {}

    // `count` frames of 1/30 s each.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Step(FrameSeconds);
        }
    }
    // One frame, `seconds` after the last.
    void Step(double seconds) {
        clock_.AdvanceSeconds(seconds);
        engine_.RunFrame();
    }
    // One frame, `ms` milliseconds after the last.
    void StepMs(double ms) {
        clock_.AdvanceMs(ms);
        engine_.RunFrame();
    }
    // The whole frames nearest to `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * FramesPerSecond + 0.5)); }
    // Frames until at least `seconds` of game time have passed.
    void RunSeconds(double seconds) {
        const double until = engine_.time().time + seconds - 1e-6;
        while (engine_.time().time < until) {
            Frames();
        }
    }
    // Frames until `done` holds: the game seconds that took, or -1 once `limit` seconds
    // passed without it.
    double SecondsUntil(const std::function<bool()>& done, double limit = 10) {
        const double start = engine_.time().time;
        while (!done()) {
            if (engine_.time().time - start > limit) {
                return -1;
            }
            Frames();
        }
        return engine_.time().time - start;
    }

private:
    FakeClock& clock_;
    Engine& engine_;
};
