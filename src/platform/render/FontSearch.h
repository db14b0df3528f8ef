#pragma once

#include <filesystem>

namespace render {

// Where the game's font is found: a bold sans-serif face that covers Turkish. The desktop
// asks fontconfig, the browser has the font of its bundle.
namespace FontSearch {

// Starts the search, where it takes long enough to run beside the start-up.
void Start();
// The font's file; empty when there is none. Waits for a search Start began.
std::filesystem::path Result();

}  // namespace FontSearch

}  // namespace render
