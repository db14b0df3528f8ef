#pragma once

// How the display starts: a window of width x height (window pixels; a high-DPI screen
// draws more), or headless at that size in pixels.
struct DisplayOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
};
