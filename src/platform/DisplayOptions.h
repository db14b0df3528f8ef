#pragma once

#include <optional>

// How the display starts: a window of width x height (window pixels; a high-DPI screen
// draws more), or headless at that size in pixels.
struct DisplayOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    // The window's top-left corner on the desktop; none: centred. A place that no screen
    // shows is not used.
    std::optional<int> x = std::nullopt;
    std::optional<int> y = std::nullopt;
};
