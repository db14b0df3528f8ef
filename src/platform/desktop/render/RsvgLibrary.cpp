/*
 * Fills the table of librsvg functions at run time and returns what went wrong, or an empty
 * string.
 */
#include "platform/render/RsvgLibrary.h"

namespace render {

std::string RsvgLibrary::Open() {
    static SharedLibrary library("librsvg-2.so.2");
    library.Find(handle_new_from_data, "rsvg_handle_new_from_data");
    library.Find(handle_get_intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels");
    library.Find(handle_get_geometry_for_element, "rsvg_handle_get_geometry_for_element");
    library.Find(handle_render_document, "rsvg_handle_render_document");
    // This and g_error_free belong to GLib; dlsym finds them because it also searches the
    // library's dependencies.
    library.Find(object_unref, "g_object_unref");
    library.Find(error_free, "g_error_free");
    return library.Problem();
}

}  // namespace render
