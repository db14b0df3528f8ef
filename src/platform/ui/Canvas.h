#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/render/PixelRect.h"
#include "platform/render/Renderer.h"

class SceneObject;

namespace ui {

class Graphic;

// The root of a user-interface tree, drawn over the whole screen. Its world space is screen
// pixels (y up); its own rectangle is the screen measured in canvas units, at least the
// 1080 x 1920 design resolution in both directions, centred. The scale factor converts
// canvas units into screen pixels. Children draw in sibling order, parents under children.
class Canvas : public Component {
public:
    static constexpr float ReferenceWidth = 1080;
    static constexpr float ReferenceHeight = 1920;

    // The scale factor for a screen of width x height pixels: the whole design resolution
    // fits, the spare room widens or heightens the canvas.
    static float ScaleFactorFor(int width, int height);

    // Canvas units to screen pixels.
    float scaleFactor() const { return scaleFactor_; }
    // Canvases with a higher order draw on top and are hit first.
    int sortingOrder = 0;

    // Sizes the canvas to a screen of width x height pixels.
    void FitToScreen(int width, int height);
    // Places the children of every grid layout below the canvas.
    void ApplyLayout();
    // Draws the tree into `renderer` (the target must be the screen's size).
    void Draw(render::Renderer& renderer);
    // The topmost widget that takes pointer input at the screen point, or nullptr.
    Graphic* Raycast(Vector2 screen) const;

protected:
    void Awake() override;

private:
    float scaleFactor_ = 1;
    // The layout version the children were last laid out at.
    std::uint64_t laidOut_ = 0;
};

}  // namespace ui
