#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Bitmap.h"

namespace render {

// One SVG document, parsed, and its pictures at any size: drawn with librsvg on the desktop,
// with nanosvg in the browser.
class SvgDocument {
public:
    // Parses `text`; nullptr with `problem` set when librsvg cannot be opened, the text is
    // no SVG document, or the document has no size.
    static std::unique_ptr<SvgDocument> Parse(const std::string& text, std::string& problem);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // FNV-1a of a document's bytes: what its rasters are made from, named by.
    static std::uint64_t Hash(std::string_view text) {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : text) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return h;
    }

    // The document's size in SVG units.
    float width() const { return width_; }
    float height() const { return height_; }

    // The document stretched to width x height pixels, straight (not premultiplied) alpha;
    // nullptr with `problem` set when librsvg fails to draw it.
    std::shared_ptr<Bitmap> Render(int width, int height, std::string& problem) const;

private:
    // The parsed document of the backend that draws it.
    struct Parsed;
    explicit SvgDocument(std::unique_ptr<Parsed> parsed);
    std::unique_ptr<Parsed> parsed_;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace render
