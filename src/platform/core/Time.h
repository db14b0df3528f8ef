#pragma once

#include <cstdint>

// Frame time of the running engine, updated at the start of every frame.
struct Time {
    // Seconds since the previous frame, at most maximumDeltaTime.
    float deltaTime = 0;
    // Seconds of game time since start-up (the sum of deltaTime).
    double time = 0;
    // Seconds of real time since start-up.
    double realtimeSinceStartup = 0;
    // Frames run so far; the frame being run has this number.
    std::uint64_t frameCount = 0;
    // Fixed-rate steps run so far, and their length and total.
    std::uint64_t fixedStepCount = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    // A long stall (a debugger, a suspended laptop) advances game time by at most this.
    float maximumDeltaTime = 1.0f / 3.0f;
};
