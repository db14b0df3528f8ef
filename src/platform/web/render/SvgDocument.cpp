#include "platform/render/SvgDocument.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// nanosvg, as SDL_image's Debian source package carries it: a small parser and rasterizer of
// the SVG the game's art uses (paths, shapes, fills, strokes, gradients).
#include <SDL.h>

#define NANOSVG_IMPLEMENTATION
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvg/nanosvg.h>
#include <nanosvg/nanosvgrast.h>

namespace render {

struct SvgDocument::Parsed {
    explicit Parsed(NSVGimage* i) : image(i) {}
    ~Parsed() { nsvgDelete(image); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
    NSVGimage* image;
};

SvgDocument::SvgDocument(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}

SvgDocument::~SvgDocument() = default;

std::unique_ptr<SvgDocument> SvgDocument::Parse(const std::string& text, std::string& problem) {
    if (text.find("<svg") == std::string::npos) {
        problem = "not an SVG document";
        return nullptr;
    }
    // The parser writes into the text it reads.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    NSVGimage* image = nsvgParse(copy.data(), "px", 96.0f);
    if (image == nullptr) {
        problem = "not an SVG document";
        return nullptr;
    }
    std::unique_ptr<SvgDocument> doc(new SvgDocument(std::make_unique<Parsed>(image)));
    if (!(image->width > 0) || !(image->height > 0)) {
        problem = "the document has no size";
        return nullptr;
    }
    doc->width_ = image->width;
    doc->height_ = image->height;
    return doc;
}

std::shared_ptr<Bitmap> SvgDocument::Render(int width, int height, std::string& problem) const {
    if (width <= 0 || height <= 0) {
        problem = "no pixels to draw";
        return nullptr;
    }
    NSVGrasterizer* raster = nsvgCreateRasterizer();
    if (raster == nullptr) {
        problem = "no memory for the rasterizer";
        return nullptr;
    }
    // The rasterizer scales both axes alike; a sprite stretched to another shape has its
    // points, strokes and gradients scaled here first, and back after.
    NSVGimage& image = *parsed_->image;
    const float sx = static_cast<float>(width) / width_;
    const float sy = static_cast<float>(height) / height_;
    const float stroke = std::sqrt(sx * sy);
    auto scaleAll = [&](float fx, float fy, float fs) {
        for (NSVGshape* shape = image.shapes; shape != nullptr; shape = shape->next) {
            shape->strokeWidth *= fs;
            for (int i = 0; i < shape->strokeDashCount; ++i) {
                shape->strokeDashArray[i] *= fs;
            }
            shape->strokeDashOffset *= fs;
            shape->bounds[0] *= fx;
            shape->bounds[1] *= fy;
            shape->bounds[2] *= fx;
            shape->bounds[3] *= fy;
            for (NSVGpath* path = shape->paths; path != nullptr; path = path->next) {
                for (int i = 0; i < path->npts; ++i) {
                    path->pts[2 * i] *= fx;
                    path->pts[2 * i + 1] *= fy;
                }
                path->bounds[0] *= fx;
                path->bounds[1] *= fy;
                path->bounds[2] *= fx;
                path->bounds[3] *= fy;
            }
            // A gradient's matrix maps the drawing's points into the gradient: it takes the
            // inverse of the scaling on its right.
            for (NSVGpaint* paint : {&shape->fill, &shape->stroke}) {
                if (paint->type == NSVG_PAINT_LINEAR_GRADIENT ||
                    paint->type == NSVG_PAINT_RADIAL_GRADIENT) {
                    float* m = paint->gradient->xform;
                    m[0] /= fx;
                    m[1] /= fx;
                    m[2] /= fy;
                    m[3] /= fy;
                }
            }
        }
    };
    scaleAll(sx, sy, stroke);
    auto bmp = std::make_shared<Bitmap>(width, height);
    std::memset(bmp->data(), 0, bmp->byteSize());
    nsvgRasterize(raster, &image, 0, 0, 1.0f, bmp->data(), width, height, width * 4);
    scaleAll(1 / sx, 1 / sy, 1 / stroke);
    nsvgDeleteRasterizer(raster);
    return bmp;
}

}  // namespace render
