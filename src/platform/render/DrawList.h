#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/Renderer.h"

namespace render {

// A frame as a list of drawing commands, recorded instead of drawn. The display records the
// scene every frame and draws it only where the list differs from the one on screen, so a
// still screen costs no clearing, drawing or presenting, and a small animation redraws only
// its own corner. Two commands are the same when their vertices, indices, clip and texture
// are; textures compare by identity, which is exact because bitmaps never change once drawn
// and the list keeps each one alive (no newer bitmap can take its address meanwhile).
class DrawList : public Renderer {
public:
    DrawList() = default;

    int width() const override { return width_; }
    int height() const override { return height_; }
    // Empties the list for a new frame of the given size.
    void Reset(int width, int height);
    void Begin(Color clear) override;
    void Present() override {}
    void DrawTriangles(const std::shared_ptr<const Bitmap>& texture,
                       std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    // A list has no pixels: a transparent bitmap of its size.
    Bitmap ReadPixels() override { return Bitmap(width_, height_); }

    // Draws the list into `target`: Begin with the recorded clear colour, then every command;
    // with an `area`, only the pixels inside it (BeginArea). The caller presents.
    void Replay(Renderer& target, const std::optional<PixelRect>& area = std::nullopt) const;
    // The pixels where this frame differs from `shown`, as a few rectangles that do not
    // overlap: none when the frames are the same, nullopt when they cannot be compared part
    // by part (another size or clear colour, or a changed clip) and the whole frame is new.
    std::optional<std::vector<PixelRect>> Damage(const DrawList& shown) const;
    // True when both lists draw exactly the same frame.
    bool SameAs(const DrawList& other) const;
    // Forgets everything (the next comparison differs from any recorded frame).
    void Clear();

    std::size_t vertexCount() const { return vertices_.size(); }

private:
    // True when command i of this list and command j of `other` draw the same.
    bool SameCommand(const DrawList& other, std::size_t i, std::size_t j) const;
    // Adds `r` to the damaged rectangles, merging it with those it overlaps or lies close to.
    static void AddDamage(std::vector<PixelRect>& areas, PixelRect r);
    // The pixels command i can touch.
    PixelRect Bounds(std::size_t i) const;

    struct Command {
        // Triangles: a texture (or none) and ranges into vertices_ and indices_; or, when
        // setClip, a clip change.
        std::shared_ptr<const Bitmap> texture;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        bool setClip = false;
        std::optional<PixelRect> clip;
    };

    int width_ = 0;
    int height_ = 0;
    bool begun_ = false;
    Color clear_{};
    std::optional<PixelRect> clip_;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace render
