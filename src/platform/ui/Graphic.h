#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/DrawContext.h"

namespace ui {

// Base of the widgets that draw: a colour, whether pointer rays stop on it, and its place
// (the object's RectTransform).
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { SetDrawn(color_, c); }

    // Pointer rays stop on this graphic (the event system's raycast).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // A colour multiplied into the drawn colour without changing `color` (a button's look).
    Color tint() const { return tint_; }
    void SetTint(Color c) { SetDrawn(tint_, c); }

    // The object's rect transform; throws std::logic_error on an object without one.
    RectTransform& rectTransform() const;

    // Draws the graphic; `ctx.alpha` already holds the canvas groups above it.
    virtual void Draw(DrawContext& ctx) = 0;

    // True when the screen point (pixels, y up) lies in the graphic's rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;

protected:
    // The colour to draw with: colour x tint, alpha x the groups' alpha.
    Color DrawColor(const DrawContext& ctx) const;
    // World corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> WorldCorners() const { return rectTransform().GetWorldCorners(); }

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace ui
