#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontCache.h"

namespace ui {

float Text::preferredWidth() const {
    render::FontCache& fonts = render::FontCache::Shared();
    int widest = 0;
    for (const std::string& line : fonts.BreakLines(text_, fontSize_, 0)) {
        widest = std::max(widest, fonts.MeasureLine(line, fontSize_));
    }
    return static_cast<float>(widest);
}

void Text::Draw(DrawContext& ctx) {
    const Color color = DrawColor(ctx);
    if (text_.empty() || color.a <= 0 || fontSize_ <= 0) {
        return;
    }
    const RectTransform& rt = rectTransform();
    const float scale = std::abs(rt.lossyScale().y);
    const int px = static_cast<int>(std::lround(fontSize_ * scale));
    if (px < 1) {
        return;
    }
    const Rect r = rt.rect();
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
