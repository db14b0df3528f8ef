#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Bitmap.h"

// Tests that open a real window. CI runs them under Xvfb with TILECROSS_REQUIRE_WINDOW=1,
// where a missing display or window fails them; elsewhere they are skipped.

inline bool WindowRequired() {
    return std::getenv("TILECROSS_REQUIRE_WINDOW") != nullptr;
}

inline bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Skips (or, when a window is required, fails) the calling test when there is no display.
// A macro, so that GTEST_SKIP and FAIL return from the test body.
#define TILECROSS_NEED_DISPLAY()                            \
    do {                                                    \
        if (!HasDisplay()) {                                \
            if (WindowRequired()) {                         \
                FAIL() << "no display to open a window on"; \
            }                                               \
            GTEST_SKIP() << "no display";                   \
        }                                                   \
    } while (false)

// Skips (or, when a window is required, fails) the calling test when `display` fell back to
// headless because the window could not be opened.
#define TILECROSS_NEED_WINDOW(display)                      \
    do {                                                    \
        if ((display).headless()) {                         \
            if (WindowRequired()) {                         \
                FAIL() << "the window could not be opened"; \
            }                                               \
            GTEST_SKIP() << "no window";                    \
        }                                                   \
    } while (false)

// The folder `sub` of the build folder's screenshots/, created when missing: where window
// tests keep their pictures for people to look at.
inline std::filesystem::path ScreenshotDir(const std::string& sub = "") {
    std::filesystem::path dir =
        std::filesystem::path(TILECROSS_BINARY).parent_path() / "screenshots";
    if (!sub.empty()) {
        dir /= sub;
    }
    std::filesystem::create_directories(dir);
    return dir;
}

// Saves `shot` as `name`.png in ScreenshotDir(sub).
inline void SaveScreenshot(const render::Bitmap& shot, const std::string& sub,
                           const std::string& name) {
    shot.WritePng(ScreenshotDir(sub) / (name + ".png"));
}
