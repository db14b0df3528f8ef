#pragma once

#include <optional>

// How the display starts: a window of width x height (window pixels; a high-DPI screen
// draws more), or headless at that size in pixels.
struct DisplayOptions {
    // Which of SDL's renderers draws the window. Automatic takes the hardware-accelerated
    // one only where the machine has a graphics device and its driver is not a software
    // rasterizer; otherwise the software renderer into the window's own framebuffer, which
    // starts far faster and costs far less memory than a rasterizer behind OpenGL.
    enum class RendererChoice { Automatic, Software, Accelerated };

    bool headless = false;
    int width = 540;
    int height = 960;
    RendererChoice renderer = RendererChoice::Automatic;
    // The window's top-left corner on the desktop; none: centred. A place that no screen
    // shows is not used.
    std::optional<int> x = std::nullopt;
    std::optional<int> y = std::nullopt;
    // A first window, of no size given or stored: made smaller where the screen's usable
    // area (less panels and docks) cannot hold it, keeping its shape, and centred there.
    bool fitToScreen = false;
};
