#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontCache.h"

namespace ui {

namespace {

int WidestLine(const std::string& text, int px) {
    render::FontCache& fonts = render::FontCache::Shared();
    int widest = 0;
    for (const std::string& line : fonts.BreakLines(text, px, 0)) {
        widest = std::max(widest, fonts.MeasureLine(line, px));
    }
    return widest;
}

// The largest size from minSize to size at which the widest line of `text` is at most
// `width`, measured in the same units as the sizes; minSize when none is.
int FitToWidth(const std::string& text, int size, float width, int minSize) {
    minSize = std::clamp(minSize, 1, std::max(size, 1));
    const int widest = WidestLine(text, size);
    if (widest <= width || size <= minSize) {
        return size;
    }
    // Glyph widths grow nearly in proportion to the size; the loop takes up the rest.
    int fitted =
        std::clamp(static_cast<int>(size * width / static_cast<float>(widest)), minSize, size);
    while (fitted > minSize && WidestLine(text, fitted) > width) {
        --fitted;
    }
    return fitted;
}

}  // namespace

int Text::fittedFontSize() const {
    if (!bestFit_ || wrap_ || text_.empty() || fontSize_ <= 0) {
        return fontSize_;
    }
    return FitToWidth(text_, fontSize_, rectTransform().rect().width, minFontSize_);
}

float Text::preferredWidth() const {
    return static_cast<float>(WidestLine(text_, fontSize_));
}

float Text::fittedWidth() const {
    return static_cast<float>(WidestLine(text_, fittedFontSize()));
}

void Text::Draw(DrawContext& ctx) {
    const Color color = DrawColor(ctx);
    if (text_.empty() || color.a <= 0 || fontSize_ <= 0) {
        return;
    }
    const RectTransform& rt = rectTransform();
    const float scale = std::abs(rt.lossyScale().y);
    int px = static_cast<int>(std::lround(fontSize_ * scale));
    if (px < 1) {
        return;
    }
    const Rect r = rt.rect();
    if (bestFit_ && !wrap_) {
        // Fitted in pixels, where the glyphs are measured as they are drawn.
        const int width = static_cast<int>(r.width * std::abs(rt.lossyScale().x));
        const int minPx =
            std::max(1, static_cast<int>(std::lround(std::min(minFontSize_, fontSize_) * scale)));
        if (fitted_.text != text_ || fitted_.px != px || fitted_.width != width ||
            fitted_.minPx != minPx) {
            fitted_ = {text_, px, width, minPx,
                       FitToWidth(text_, px, static_cast<float>(width), minPx)};
        }
        px = fitted_.fitted;
    }
    const int wrapWidth =
        wrap_ ? std::max(1, static_cast<int>(r.width * std::abs(rt.lossyScale().x))) : 0;
    if (composed_.bitmap == nullptr || composed_.text != text_ || composed_.px != px ||
        composed_.wrapWidth != wrapWidth || composed_.alignment != alignment_) {
        render::FontCache& fonts = render::FontCache::Shared();
        composed_ = {text_, px, wrapWidth, alignment_,
                     fonts.RenderLines(fonts.BreakLines(text_, px, wrapWidth), px,
                                       HorizontalOf(alignment_))};
    }
    const auto& bmp = composed_.bitmap;
    if (bmp == nullptr) {
        return;
    }
    // The composed text in the rectangle's own units, placed by the alignment.
    const float w = bmp->width() / std::max(std::abs(rt.lossyScale().x), 1e-6f);
    const float h = bmp->height() / std::max(scale, 1e-6f);
    const float x0 = r.x + (r.width - w) * HorizontalOf(alignment_);
    const float y0 = r.y + (r.height - h) * VerticalOf(alignment_);
    std::array<Vector3, 4> c = {rt.TransformPoint({x0, y0, 0}), rt.TransformPoint({x0, y0 + h, 0}),
                                rt.TransformPoint({x0 + w, y0 + h, 0}),
                                rt.TransformPoint({x0 + w, y0, 0})};
    // Unrotated text lands on whole pixels so that its glyphs stay crisp.
    if (std::abs(c[0].x - c[1].x) < 1e-3f && std::abs(c[0].y - c[3].y) < 1e-3f) {
        const float dx = std::round(c[1].x) - c[1].x;
        const float dy = std::round(c[1].y) - c[1].y;
        for (Vector3& p : c) {
            p = p + Vector3{dx, dy, 0};
        }
    }
    ctx.DrawQuad(bmp, c, color);
}

}  // namespace ui
