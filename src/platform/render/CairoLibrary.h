#pragma once

#include <cairo.h>

#include <string>

#include "platform/system/SharedLibrary.h"

namespace render {

// Cairo, opened when the game first rasterizes art or writes a picture rather than when it
// starts: most starts find their art already rasterized in the cache folder and write no
// picture, so they never load it.
class CairoLibrary {
public:
    // The library, opened on the first call; nullptr when it cannot be, and error() says why.
    static const CairoLibrary* Get() { return SharedLibrary::Once<CairoLibrary>(); }
    static const std::string& error() { return SharedLibrary::ProblemOf<CairoLibrary>(); }

    decltype(&cairo_image_surface_create) image_surface_create = nullptr;
    decltype(&cairo_image_surface_get_data) image_surface_get_data = nullptr;
    decltype(&cairo_image_surface_get_stride) image_surface_get_stride = nullptr;
    decltype(&cairo_surface_status) surface_status = nullptr;
    decltype(&cairo_surface_flush) surface_flush = nullptr;
    decltype(&cairo_surface_mark_dirty) surface_mark_dirty = nullptr;
    decltype(&cairo_surface_write_to_png) surface_write_to_png = nullptr;
    decltype(&cairo_surface_destroy) surface_destroy = nullptr;
    decltype(&cairo_status_to_string) status_to_string = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_scale) scale = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;

private:
    friend class ::SharedLibrary;
    CairoLibrary() = default;
    // Opens the library and finds every function; "" on success, else the reason.
    std::string Open();
};

}  // namespace render
