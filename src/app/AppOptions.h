#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/DisplayOptions.h"

// What the command line asked for.
struct AppOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> lang;
    bool headless = false;
    // Seed of every random draw; none: a fresh one, written to the log.
    std::optional<std::uint64_t> seed;
    // Run this many frames, then exit; negative: until the player quits.
    long frames = -1;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dumpState;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> stats;
    int windowWidth = 540;
    int windowHeight = 960;
    // --window was given: its size wins over the one kept from the last run.
    bool windowSizeGiven = false;
    DisplayOptions::RendererChoice renderer = DisplayOptions::RendererChoice::Automatic;
    // Start of the fake clock in headless and scripted runs, ms since 1970 UTC.
    double fakeClockStartMs = 1767225600000.0;
};
