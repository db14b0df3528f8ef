#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

namespace {

// No padding in a vertex, so comparing bytes compares exactly its fields: bit for bit, a
// frame that repeats the same values draws the same pixels (a value unequal to itself, NaN,
// only costs a redraw).
static_assert(sizeof(Vertex) == 8 * sizeof(float));

}  // namespace

void DrawList::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    Clear();
}

void DrawList::Clear() {
    begun_ = false;
    clear_ = Color{};
    clip_.reset();
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    drawCalls_ = 0;
}

void DrawList::Begin(Color clear) {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    drawCalls_ = 0;
    clear_ = clear;
    clip_.reset();
    begun_ = true;
}

void DrawList::DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                             std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    // What cannot change a pixel is left out, so that it neither costs drawing nor counts as
    // a change: wholly transparent triangles (an object faded out), and triangles wholly off
    // the target or outside the clip (a screen slid away, a list's hidden rows).
    float x0 = vertices[0].x;
    float y0 = vertices[0].y;
    float x1 = x0;
    float y1 = y0;
    bool visible = false;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
        visible = visible || !(v.color.a <= 0);
    }
    const float left = clip_ ? static_cast<float>(clip_->x) : 0.0f;
    const float top = clip_ ? static_cast<float>(clip_->y) : 0.0f;
    const float right =
        clip_ ? static_cast<float>(clip_->x + clip_->width) : static_cast<float>(width_);
    const float bottom =
        clip_ ? static_cast<float>(clip_->y + clip_->height) : static_cast<float>(height_);
    if (!visible || x1 < left || y1 < top || x0 > right || y0 > bottom ||
        (clip_ && clip_->empty())) {
        return;
    }
    Command c;
    // An empty bitmap draws as untextured, as the renderers treat it.
    if (texture != nullptr && !texture->empty()) {
        c.texture = texture;
    }
    c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    c.vertexCount = static_cast<std::uint32_t>(vertices.size());
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    c.indexCount = static_cast<std::uint32_t>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    commands_.push_back(std::move(c));
    ++drawCalls_;
}

void DrawList::SetClip(const std::optional<PixelRect>& clip) {
    clip_ = clip;
    Command c;
    c.setClip = true;
    c.clip = clip;
    commands_.push_back(std::move(c));
}

void DrawList::Replay(Renderer& target, const std::optional<PixelRect>& area) const {
    if (area) {
        target.BeginArea(clear_, *area);
    } else {
        target.Begin(clear_);
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.setClip) {
            target.SetClip(c.clip);
            continue;
        }
        // Outside the area the target would clip it away whole.
        if (area && Bounds(i).Intersect(*area).empty()) {
            continue;
        }
        target.DrawTriangles(
            c.texture, std::span<const Vertex>(vertices_.data() + c.firstVertex, c.vertexCount),
            std::span<const int>(indices_.data() + c.firstIndex, c.indexCount));
    }
}

bool DrawList::SameCommand(const DrawList& other, std::size_t i, std::size_t j) const {
    const Command& a = commands_[i];
    const Command& b = other.commands_[j];
    if (a.setClip != b.setClip || a.clip != b.clip || a.texture != b.texture ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
        return false;
    }
    if (a.setClip) {
        return true;
    }
    // Indices count from the command's first vertex in each list.
    for (std::uint32_t k = 0; k < a.indexCount; ++k) {
        if (indices_[a.firstIndex + k] != other.indices_[b.firstIndex + k]) {
            return false;
        }
    }
    return std::memcmp(vertices_.data() + a.firstVertex, other.vertices_.data() + b.firstVertex,
                       a.vertexCount * sizeof(Vertex)) == 0;
}

PixelRect DrawList::Bounds(std::size_t i) const {
    const Command& c = commands_[i];
    float x0 = static_cast<float>(width_);
    float y0 = static_cast<float>(height_);
    float x1 = 0;
    float y1 = 0;
    for (std::uint32_t k = 0; k < c.vertexCount; ++k) {
        const Vertex& v = vertices_[c.firstVertex + k];
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    if (x1 < x0 || y1 < y0) {
        return {};
    }
    // A pixel more on each side: a triangle's edge pixels and filtered texels.
    const PixelRect box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                        static_cast<int>(std::ceil(x1) - std::floor(x0)) + 3,
                        static_cast<int>(std::ceil(y1) - std::floor(y0)) + 3};
    return box.Intersect({0, 0, width_, height_});
}

std::optional<std::vector<PixelRect>> DrawList::Damage(const DrawList& shown) const {
    if (!begun_ || !shown.begun_ || width_ != shown.width_ || height_ != shown.height_ ||
        !(clear_ == shown.clear_)) {
        return std::nullopt;
    }
    // Commands that start and end both lists alike are matched from each end, so that an
    // object that appears or goes (a flying letter, a toast) costs only its own pixels and
    // those drawn after it up to the matching end. A pixel outside every command counted
    // below is covered by the same commands in the same order in both frames, so it is the
    // same pixel.
    const std::size_t n = commands_.size();
    const std::size_t m = shown.commands_.size();
    std::size_t head = 0;
    while (head < n && head < m && SameCommand(shown, head, head)) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && SameCommand(shown, n - 1 - tail, m - 1 - tail)) {
        ++tail;
    }
    std::vector<PixelRect> areas;
    auto add = [&](const DrawList& list, std::size_t i) {
        if (list.commands_[i].setClip) {
            return false;  // every later command may be clipped otherwise
        }
        if (const PixelRect r = list.Bounds(i); !r.empty()) {
            AddDamage(areas, r);
        }
        return true;
    };
    // Between the ends, lists of the same length are compared command by command (what
    // moved); otherwise every command there counts (what came or went, and what follows).
    const bool pairwise = n - tail == m - tail;
    for (std::size_t i = head; i < n - tail; ++i) {
        if (pairwise && SameCommand(shown, i, i)) {
            continue;
        }
        if (!add(*this, i) || (pairwise && !add(shown, i))) {
            return std::nullopt;
        }
    }
    for (std::size_t j = head; !pairwise && j < m - tail; ++j) {
        if (!add(shown, j)) {
            return std::nullopt;
        }
    }
    return areas;
}

void DrawList::AddDamage(std::vector<PixelRect>& areas, PixelRect r) {
    // Rectangles that overlap, or whose union is hardly larger than the two, are drawn as
    // one: each rectangle costs a pass over the commands and a clear. A few far-apart ones
    // stay apart, since their union would redraw everything between them.
    constexpr std::size_t MostAreas = 4;
    const auto area = [](const PixelRect& a) {
        return static_cast<long long>(a.width) * static_cast<long long>(a.height);
    };
    const auto unite = [](const PixelRect& a, const PixelRect& b) {
        const int x0 = std::min(a.x, b.x);
        const int y0 = std::min(a.y, b.y);
        const int x1 = std::max(a.x + a.width, b.x + b.width);
        const int y1 = std::max(a.y + a.height, b.y + b.height);
        return PixelRect{x0, y0, x1 - x0, y1 - y0};
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            const PixelRect u = unite(areas[k], r);
            if (!areas[k].Intersect(r).empty() || area(u) <= (area(areas[k]) + area(r)) * 5 / 4) {
                r = u;
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
                merged = true;
                break;
            }
        }
    }
    if (areas.size() == MostAreas) {
        // Too many: the rectangle is merged with the one whose union grows least.
        std::size_t best = 0;
        for (std::size_t k = 1; k < areas.size(); ++k) {
            if (area(unite(areas[k], r)) - area(areas[k]) <
                area(unite(areas[best], r)) - area(areas[best])) {
                best = k;
            }
        }
        const PixelRect u = unite(areas[best], r);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(best));
        AddDamage(areas, u);
        return;
    }
    areas.push_back(r);
}

bool DrawList::SameAs(const DrawList& other) const {
    const std::optional<std::vector<PixelRect>> damage = Damage(other);
    return damage && damage->empty();
}

}  // namespace render
