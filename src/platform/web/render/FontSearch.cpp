#include "platform/render/FontSearch.h"

#include <system_error>

namespace render {

// The browser has no font of the system to search: the bundle carries the face the desktop
// finds (DejaVu Sans Bold), at TILECROSS_WEB_FONT in its file system.
void FontSearch::Start() {}

std::filesystem::path FontSearch::Result() {
    std::error_code error;
    return std::filesystem::exists(TILECROSS_WEB_FONT, error) ? TILECROSS_WEB_FONT : "";
}

}  // namespace render
