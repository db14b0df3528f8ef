/*
 * Works out a rectangle's size and place from its anchors, pivot, anchored position and size
 * delta. Sizes and positions are not stored but computed from the parent's rectangle on request,
 * up through the chain of parents, so a resized parent takes effect at once.
 */
#include "platform/RectTransform.h"

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
        return p->rect();
    }
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5, the
    // parent's middle.
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.min() + Vector2::Scale(anchor, pr.size());
}

Vector2 RectTransform::size() const {
    // Anchors 0 and 1 in a parent 400 wide with a delta of -20 give 380; equal anchors leave the
    // delta alone as the size.
    return Vector2::Scale(anchorMax_ - anchorMin_, ParentRect().size()) + sizeDelta_;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y, 0})};
}

Vector3 RectTransform::localPosition() const {
    const Vector2 p = AnchorReference() + anchoredPosition_;
    return {p.x, p.y, z_};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    anchoredPosition_ = position.xy() - AnchorReference();
    z_ = position.z;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta_ = sizeDelta_ - offset;
    // Keeps the upper-right corner still. With delta 100, pivot 0.5 and position 0, moving the
    // minimum from -50 to -30 gives delta 80 and position 10, so the maximum stays 50.
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(offset, Vector2{1, 1} - pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta_ = sizeDelta_ + offset;
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(offset, pivot_);
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
}

// Solves size() for the delta: a width of 300 with anchors 0 and 1 in a parent 400 wide stores
// -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const Vector2 parentSize = ParentRect().size();
    if (axis == Axis::Horizontal) {
        sizeDelta_.x = value - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = value - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
}
