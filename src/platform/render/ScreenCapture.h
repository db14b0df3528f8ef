#pragma once

#include <filesystem>
#include <functional>

#include "platform/render/Bitmap.h"

namespace render {

// Reads the screen back: the frame as it is drawn now, at the screen's size. The display
// installs what does the reading; the game's share routine and --screenshot use it.
class ScreenCapture {
public:
    // The current frame; throws std::runtime_error when there is no screen to read.
    static Bitmap Capture();
    // Capture() written as PNG to `file`; throws std::runtime_error naming the file.
    static void CaptureToPng(const std::filesystem::path& file);
    // Installs the reader (nullptr: none).
    static void Install(std::function<Bitmap()> capture);
};

}  // namespace render
