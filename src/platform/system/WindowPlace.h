#pragma once

#include <filesystem>
#include <optional>

// The window's size and place on the desktop, kept between runs in a small file of the data
// folder, so that the game opens where the player left it.
struct WindowPlace {
    static constexpr const char* FileName = "window.json";
    // Sizes outside these are refused when read.
    static constexpr int MinSide = 100;
    static constexpr int MaxSide = 8192;
    static constexpr int MaxPosition = 65536;

    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;

    // The place stored in `file`, or nullopt when there is none or it cannot be used (a
    // warning line names what was wrong).
    static std::optional<WindowPlace> Read(const std::filesystem::path& file);
    // Stores the place in `file` (written whole or not at all); false, with a warning line,
    // when it cannot be written.
    bool Write(const std::filesystem::path& file) const;
};
