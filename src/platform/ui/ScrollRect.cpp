/*
 * Turns drags and wheel steps into a wished position for the content, which MoveContentTo then
 * limits. OnBeginDrag records where pointer and content were and OnDrag adds the whole distance
 * since then, while OnScroll steps from the current position. The limit is found by moving the
 * content first, measuring the gap in the view's space and moving it back.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"

namespace ui {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) {
        return v;
    }
    return gameObject().rectTransform();
}

Vector2 ScrollRect::LocalPoint(Vector2 screen) const {
    const RectTransform* view = viewport();
    return view != nullptr ? view->InverseTransformPoint({screen.x, screen.y, 0}).xy() : screen;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = content_.get();
    if (c == nullptr || !isActiveAndEnabled()) {
        return;
    }
    dragging_ = true;
    // The press position, not the current one, so the OnDrag call below makes up for the distance
    // the pointer has covered since the press.
    dragStartPointer_ = LocalPoint(eventData.pressPosition);
    dragStartContent_ = c->anchoredPosition();
    OnDrag(eventData);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || content_.get() == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // Measured from the start of the drag, so a pull past the edge has to be undone before the
    // content moves again.
    const Vector2 moved = LocalPoint(eventData.position) - dragStartPointer_;
    MoveContentTo(dragStartContent_ + moved);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* c = content_.get();
    if (c == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // The wheel turned away from the user shows what is above: the content moves down.
    Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    // With only the vertical axis on, a sideways turn scrolls too: x of 1 becomes y of -1.
    if (vertical_ && !horizontal_) {
        delta = {0, delta.y != 0 ? delta.y : -delta.x};
    }
    MoveContentTo(c->anchoredPosition() + delta * scrollSensitivity_);
}

void ScrollRect::MoveContentTo(Vector2 position) {
    RectTransform* c = content_.get();
    RectTransform* view = viewport();
    if (c == nullptr || view == nullptr) {
        return;
    }
    const Vector2 old = c->anchoredPosition();
    if (!horizontal_) {
        position.x = old.x;
    }
    if (!vertical_) {
        position.y = old.y;
    }
    c->SetAnchoredPosition(position);
    // The content's box in the view's space; pull it back where it leaves a gap.
    const auto corners = c->GetWorldCorners();
    const Vector2 lo = view->InverseTransformPoint(corners[0]).xy();
    const Vector2 hi = view->InverseTransformPoint(corners[2]).xy();
    const Rect v = view->rect();
    // A view from 0 to 400 with content from -700 to 300 has a gap of 100 at the top: 0 clamped to
    // [100, 700] gives 100. The size tests keep the lower bound of std::clamp from exceeding the
    // upper.
    Vector2 fix{0, 0};
    if (horizontal_) {
        const float w = hi.x - lo.x;
        fix.x = w <= v.width ? v.x - lo.x : std::clamp(0.0f, v.x + v.width - hi.x, v.x - lo.x);
    }
    if (vertical_) {
        const float h = hi.y - lo.y;
        // Content shorter than the view stays at its top.
        fix.y = h <= v.height ? (v.y + v.height) - hi.y
                              : std::clamp(0.0f, (v.y + v.height) - hi.y, v.y - lo.y);
    }
    if (fix.x != 0 || fix.y != 0) {
        // The fix is in the view's units; the content moves in its parent's.
        const RectTransform* parent = dynamic_cast<const RectTransform*>(c->parent());
        // Subtracting two mapped points cancels the offsets between the spaces and leaves their
        // scale and rotation.
        Vector3 a = view->TransformPoint({0, 0, 0});
        Vector3 b = view->TransformPoint({fix.x, fix.y, 0});
        if (parent != nullptr) {
            a = parent->InverseTransformPoint(a);
            b = parent->InverseTransformPoint(b);
        }
        c->SetAnchoredPosition(position + (b - a).xy());
    }
}

}  // namespace ui
