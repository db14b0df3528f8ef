/*
 * Sizes a user-interface tree to the screen and walks it recursively for three purposes: placing
 * grid cells, drawing, and finding the graphic under a point. The walks skip inactive objects and
 * visit an object before its children, in sibling order, so drawing and hit testing agree on what
 * is on top. Draw and Raycast use places as they are; ApplyLayout has to run first for grid
 * changes to show.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"

namespace ui {

namespace {

// The pixels of a rect transform's bounding box on a target `height` pixels tall.
render::PixelRect PixelBounds(const RectTransform& rt, int height) {
    // All four corners are compared because a rotated rectangle may have its extremes at any of
    // them.
    const auto c = rt.GetWorldCorners();
    float x0 = c[0].x;
    float x1 = c[0].x;
    float y0 = c[0].y;
    float y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const int left = static_cast<int>(std::floor(x0));
    // World y counts up and target y down, so the highest point gives the top row. On a target 100
    // tall, y from 10.2 to 20.5 gives top 79, bottom 90 and height 11; rounding outwards keeps
    // partly covered pixels.
    const int top = static_cast<int>(std::floor(height - y1));
    return {left, top, static_cast<int>(std::ceil(x1)) - left,
            static_cast<int>(std::ceil(height - y0)) - top};
}

void LayoutTree(SceneObject& obj) {
    if (!obj.activeInHierarchy()) {
        return;
    }
    // A grid runs before the walk goes deeper, because it sets the sizes of its children and a
    // grid nested in one of them reads that size.
    for (GridLayoutGroup* grid : obj.GetComponents<GridLayoutGroup>()) {
        if (grid->enabled()) {
            grid->SetLayout();
        }
    }
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        LayoutTree(obj.child(i));
    }
}

void DrawTree(SceneObject& obj, DrawContext& ctx) {
    if (!obj.activeInHierarchy()) {
        return;
    }
    // Saved because groups multiply into the shared context: 0.5 outside and 0.5 here draw the
    // subtree at 0.25, and the siblings that follow need 0.5 again.
    const float outerAlpha = ctx.alpha;
    for (CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
        if (g->enabled()) {
            ctx.alpha *= g->alpha();
        }
    }
    if (ctx.alpha <= 0) {
        ctx.alpha = outerAlpha;
        return;
    }
    const std::optional<render::PixelRect> outerClip = ctx.clip;
    Mask* mask = obj.GetComponent<Mask>();
    const bool masking = mask != nullptr && mask->enabled() && obj.rectTransform() != nullptr;
    // The object's own graphics are drawn before its mask takes effect, so the mask clips only the
    // children. A mask with a hidden graphic still clips.
    for (Graphic* g : obj.GetComponents<Graphic>()) {
        if (g->enabled() && !(masking && !mask->showMaskGraphic())) {
            g->Draw(ctx);
        }
    }
    if (masking) {
        // Kept to the target, so that a masked part off screen (a screen waiting beside the
        // one seen, a list's lines scrolled away) clips to nothing and is not drawn at all.
        const render::PixelRect target{0, 0, ctx.renderer.width(), ctx.renderer.height()};
        const render::PixelRect r =
            PixelBounds(*obj.rectTransform(), ctx.renderer.height()).Intersect(target);
        // A nested mask can only narrow the clip, never reach outside the outer one.
        ctx.clip = ctx.clip ? ctx.clip->Intersect(r) : r;
        ctx.renderer.SetClip(ctx.clip);
    }
    if (!(ctx.clip && ctx.clip->empty())) {
        for (std::size_t i = 0; i < obj.childCount(); ++i) {
            DrawTree(obj.child(i), ctx);
        }
    }
    if (masking) {
        // The context and the renderer each hold the clip, so both go back to the outer one before
        // the next sibling is drawn.
        ctx.clip = outerClip;
        ctx.renderer.SetClip(ctx.clip);
    }
    ctx.alpha = outerAlpha;
}

// Walks in drawing order, so the last hit is the topmost.
void RaycastTree(SceneObject& obj, Vector2 screen, Graphic*& hit) {
    if (!obj.activeInHierarchy()) {
        return;
    }
    // Returning leaves an earlier hit in place, which is how the pointer reaches what lies beneath
    // a group that is switched off.
    for (CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
        if (g->enabled() && !g->interactable()) {
            return;
        }
    }
    // A button switched off lets the pointer through in the same way, together with its children.
    for (Button* b : obj.GetComponents<Button>()) {
        if (b->enabled() && !b->interactable()) {
            return;
        }
    }
    Mask* mask = obj.GetComponent<Mask>();
    const bool masking = mask != nullptr && mask->enabled() && obj.rectTransform() != nullptr;
    bool insideMask = true;
    for (Graphic* g : obj.GetComponents<Graphic>()) {
        if (g->enabled() && g->raycastTarget() && g->ContainsScreenPoint(screen)) {
            hit = g;
        }
    }
    if (masking) {
        const RectTransform& rt = *obj.rectTransform();
        // Tested in the mask's own space, so a rotated mask is followed exactly, whereas drawing
        // clips to its bounding box.
        const Vector3 local = rt.InverseTransformPoint({screen.x, screen.y, 0});
        const Rect r = rt.rect();
        insideMask = local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
                     local.y <= r.y + r.height;
    }
    if (!insideMask) {
        return;
    }
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        RaycastTree(obj.child(i), screen, hit);
    }
}

}  // namespace

float Canvas::ScaleFactorFor(int width, int height) {
    // The smaller ratio makes both directions fit: 540 x 1200 gives min(0.5, 0.625) = 0.5, hence a
    // canvas of 1080 x 2400 units. The lower limit keeps FitToScreen from dividing by zero on an
    // empty screen.
    return std::max(1e-3f, std::min(width / ReferenceWidth, height / ReferenceHeight));
}

void Canvas::Awake() {
    const render::Camera& cam = render::Camera::main();
    FitToScreen(cam.pixelWidth(), cam.pixelHeight());
}

void Canvas::FitToScreen(int width, int height) {
    RectTransform* rt = gameObject().rectTransform();
    if (rt == nullptr || rt->parent() != nullptr) {
        return;  // a canvas inside another one is laid out by its parent
    }
    scaleFactor_ = ScaleFactorFor(width, height);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // With both anchors at one point the size delta is the size itself; multiplied by the scale
    // set next, it covers the screen's pixels exactly.
    rt->SetSizeDelta({width / scaleFactor_, height / scaleFactor_});
    rt->SetLocalScale({scaleFactor_, scaleFactor_, 1});
    rt->SetLocalRotation(Quaternion::Identity());
    rt->SetAnchoredPosition({width * 0.5f, height * 0.5f});
}

void Canvas::ApplyLayout() {
    // A layout is worked out from places, sizes and what is shown alone: while none of them
    // changed, the children are where the last one put them.
    if (laidOut_ == engine().layoutVersion()) {
        return;
    }
    LayoutTree(gameObject());
    // Read again after the walk, so that changes made by the grids themselves do not cause another
    // layout next time.
    laidOut_ = engine().layoutVersion();
}

void Canvas::Draw(render::Renderer& renderer) {
    DrawContext ctx{renderer, 1.0f, std::nullopt};
    // DrawTree sets a clip only at masks, so one left over from earlier drawing has to be cleared
    // first.
    renderer.SetClip(std::nullopt);
    DrawTree(gameObject(), ctx);
    renderer.SetClip(std::nullopt);
}

Graphic* Canvas::Raycast(Vector2 screen) const {
    Graphic* hit = nullptr;
    RaycastTree(gameObject(), screen, hit);
    return hit;
}

}  // namespace ui
