#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/SvgCache.h"

namespace ui {

namespace {

// The world point at (a, b) of the quad, a and b in [0, 1] from its lower-left corner.
Vector3 At(const std::array<Vector3, 4>& c, float a, float b) {
    return c[0] + (c[3] - c[0]) * a + (c[1] - c[0]) * b;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    SetDrawn(fillAmount_, std::clamp(amount, 0.0f, 1.0f));
}

void Image::Draw(DrawContext& ctx) {
    const Color color = DrawColor(ctx);
    if (color.a <= 0) {
        return;
    }
    const std::array<Vector3, 4> c = WorldCorners();
    const float wPx = Vector3::Distance(c[0], c[3]);
    const float hPx = Vector3::Distance(c[0], c[1]);
    if (wPx < 0.5f || hPx < 0.5f) {
        return;
    }
    if (fillMethod_ != FillMethod::None && fillAmount_ <= 0) {
        return;
    }
    render::SvgCache& svg = render::SvgCache::Shared();
    if (!sprite_.empty() && fillMethod_ == FillMethod::None &&
        svg.SliceBorder(sprite_.name()).any()) {
        DrawSliced(ctx, c, color, wPx, hPx);
        return;
    }
    std::shared_ptr<const render::Bitmap> bmp;
    if (!sprite_.empty()) {
        bmp =
            svg.Get(sprite_.name(), render::SvgCache::BucketSize(static_cast<int>(std::ceil(wPx))),
                    render::SvgCache::BucketSize(static_cast<int>(std::ceil(hPx))));
    }
    switch (fillMethod_) {
        case FillMethod::None:
            ctx.DrawQuad(bmp, c, color);
            break;
        case FillMethod::Horizontal: {
            const float f = fillAmount_;
            ctx.DrawQuad(bmp, {c[0], c[1], At(c, f, 1), At(c, f, 0)}, color, 0, 0, f, 1);
            break;
        }
        case FillMethod::Vertical: {
            const float f = fillAmount_;
            ctx.DrawQuad(bmp, {c[0], At(c, 0, f), At(c, 1, f), c[3]}, color, 0, 1 - f, 1, 1);
            break;
        }
        case FillMethod::Radial360:
            DrawRadial(ctx, bmp, c, color);
            break;
    }
}

void Image::DrawRadial(DrawContext& ctx, const std::shared_ptr<const render::Bitmap>& bmp,
                       const std::array<Vector3, 4>& c, Color color) const {
    // A fan from the centre: the sector from 12 o'clock, clockwise, over fillAmount of the
    // turn. Between the rectangle's corners its edge is straight, so the fan needs a point
    // only at the start, at every corner passed and at the end.
    const float end = fillAmount_ * 360.0f;
    std::vector<float> angles{0.0f};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        if (corner < end) {
            angles.push_back(corner);
        }
    }
    angles.push_back(end);
    auto edgePoint = [](float degrees) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        const float dx = std::sin(rad);
        const float dy = std::cos(rad);
        const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vector2{0.5f + dx * t, 0.5f + dy * t};
    };
    std::vector<render::Vertex> verts;
    std::vector<int> indices;
    verts.push_back(ctx.ToVertex(At(c, 0.5f, 0.5f), 0.5f, 0.5f, color));
    for (float a : angles) {
        const Vector2 p = edgePoint(a);
        verts.push_back(ctx.ToVertex(At(c, p.x, p.y), p.x, 1 - p.y, color));
    }
    for (int k = 1; k + 1 < static_cast<int>(verts.size()); ++k) {
        indices.insert(indices.end(), {0, k, k + 1});
    }
    ctx.renderer.DrawTriangles(bmp, verts, indices);
}

void Image::DrawSliced(DrawContext& ctx, const std::array<Vector3, 4>& c, Color color, float wPx,
                       float hPx) {
    render::SvgCache& svg = render::SvgCache::Shared();
    const auto [iw, ih] = svg.IntrinsicSize(sprite_.name());
    const render::SvgCache::Border b = svg.SliceBorder(sprite_.name());
    // SVG units are canvas units: the edges are drawn at the scale of the rectangle.
    const Rect r = rectTransform().rect();
    float k = r.width > 0 ? wPx / r.width : 1.0f;
    // Edges wider than the rectangle itself shrink together.
    k = std::min(
        {k, wPx / std::max(b.left + b.right, 1e-3f), hPx / std::max(b.bottom + b.top, 1e-3f)});
    const int rw = render::SvgCache::BucketSize(static_cast<int>(std::ceil(iw * k)));
    const int rh = render::SvgCache::BucketSize(static_cast<int>(std::ceil(ih * k)));
    auto bmp = svg.Get(sprite_.name(), rw, rh);
    if (bmp == nullptr || bmp->empty()) {
        return;
    }
    // The slice edges fall on whole texels of the picture as drawn: each slice is then a
    // plain scaled copy of a block of texels, which a software target blits without
    // rasterizing triangles (whose sampler SDL lets stray outside the picture).
    const float tw = static_cast<float>(bmp->width());
    const float th = static_cast<float>(bmp->height());
    const auto texel = [](float share, float size) { return std::round(share * size) / size; };
    const float xs[4] = {0, b.left * k / wPx, 1 - b.right * k / wPx, 1};
    const float ys[4] = {0, b.bottom * k / hPx, 1 - b.top * k / hPx, 1};
    const float us[4] = {0, texel(b.left / iw, tw), texel(1 - b.right / iw, tw), 1};
    const float vs[4] = {1, texel(1 - b.bottom / ih, th), texel(b.top / ih, th), 0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // An edge of no width or no texels (no border on that side) covers nothing.
            if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j]) || !(us[i + 1] > us[i]) ||
                !(vs[j] > vs[j + 1])) {
                continue;
            }
            ctx.DrawQuad(bmp,
                         {At(c, xs[i], ys[j]), At(c, xs[i], ys[j + 1]), At(c, xs[i + 1], ys[j + 1]),
                          At(c, xs[i + 1], ys[j])},
                         color, us[i], vs[j + 1], us[i + 1], vs[j]);
        }
    }
}

}  // namespace ui
