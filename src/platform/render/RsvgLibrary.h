#pragma once

#include <librsvg/rsvg.h>

#include <string>

#include "platform/system/SharedLibrary.h"

namespace render {

// librsvg, opened the first time a sprite has to be rasterized rather than when the game
// starts: with GLib, Pango, libxml2 and ICU it brings some ten MiB of resident memory to
// every start, while a start whose art is in the cache folder needs none of it.
class RsvgLibrary {
public:
    // The library, opened on the first call; nullptr when it cannot be, and error() says why.
    static const RsvgLibrary* Get() { return SharedLibrary::Once<RsvgLibrary>(); }
    static const std::string& error() { return SharedLibrary::ProblemOf<RsvgLibrary>(); }

    decltype(&rsvg_handle_new_from_data) handle_new_from_data = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) handle_get_intrinsic_size_in_pixels =
        nullptr;
    decltype(&rsvg_handle_get_geometry_for_element) handle_get_geometry_for_element = nullptr;
    decltype(&rsvg_handle_render_document) handle_render_document = nullptr;
    // From GLib, which the library brings.
    decltype(&g_object_unref) object_unref = nullptr;
    decltype(&g_error_free) error_free = nullptr;

private:
    friend class ::SharedLibrary;
    RsvgLibrary() = default;
    // Opens the library and finds every function; "" on success, else the reason.
    std::string Open();
};

}  // namespace render
