/*
 * Keeps one process-wide reader function, which Install replaces and Capture calls; CaptureToPng
 * writes what Capture returns.
 */
#include "platform/render/ScreenCapture.h"

#include <stdexcept>

namespace render {

namespace {

// Made on first use, so an Install during start-up does not depend on initialization order.
std::function<Bitmap()>& Reader() {
    static std::function<Bitmap()> reader;
    return reader;
}

}  // namespace

Bitmap ScreenCapture::Capture() {
    if (!Reader()) {
        throw std::runtime_error("there is no screen to capture");
    }
    return Reader()();
}

void ScreenCapture::CaptureToPng(const std::filesystem::path& file) {
    Capture().WritePng(file);
}

void ScreenCapture::Install(std::function<Bitmap()> capture) {
    Reader() = std::move(capture);
}

}  // namespace render
