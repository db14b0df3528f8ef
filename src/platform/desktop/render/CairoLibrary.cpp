/*
 * Fills the table of cairo functions from the shared library at run time. The returned text is
 * empty when all were found, and otherwise says what could not be opened or which symbols are
 * lacking.
 */
#include "platform/render/CairoLibrary.h"

namespace render {

std::string CairoLibrary::Open() {
    // Static, so the library object outlives this call, as the function pointers taken from it
    // must.
    static SharedLibrary library("libcairo.so.2");
    library.Find(image_surface_create, "cairo_image_surface_create");
    library.Find(image_surface_get_data, "cairo_image_surface_get_data");
    library.Find(image_surface_get_stride, "cairo_image_surface_get_stride");
    library.Find(surface_status, "cairo_surface_status");
    library.Find(surface_flush, "cairo_surface_flush");
    library.Find(surface_mark_dirty, "cairo_surface_mark_dirty");
    library.Find(surface_write_to_png, "cairo_surface_write_to_png");
    library.Find(surface_destroy, "cairo_surface_destroy");
    library.Find(status_to_string, "cairo_status_to_string");
    library.Find(create, "cairo_create");
    library.Find(scale, "cairo_scale");
    library.Find(destroy, "cairo_destroy");
    return library.Problem();
}

}  // namespace render
