/*
 * Gives widgets their shared geometry and colour: the required rect transform, the hit test on it,
 * and the final colour mixed from own colour, tint and group alpha.
 */
#include "platform/ui/Graphic.h"

#include <stdexcept>

#include "platform/core/SceneObject.h"

namespace ui {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = gameObject().rectTransform();
    if (rt == nullptr) {
        throw std::logic_error("widget on '" + gameObject().name() + "' has no RectTransform");
    }
    return *rt;
}

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
    const RectTransform& rt = rectTransform();
    // Moving the point into local space makes the test hold for rotated and scaled widgets; the
    // edges count as inside.
    const Vector3 local = rt.InverseTransformPoint({screen.x, screen.y, 0});
    const Rect r = rt.rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

Color Graphic::DrawColor(const DrawContext& ctx) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * ctx.alpha};
}

}  // namespace ui
