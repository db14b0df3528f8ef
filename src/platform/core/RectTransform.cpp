/*
 * Turns anchors, pivot, anchored position and size delta into rectangles, positions and world
 * corners. Sizes start from the parent's rectangle, so a request climbs the tree until it meets a
 * cached rectangle or a parent that is not a RectTransform. Both caches hold for one layout
 * version, so a field change that skips the layout note leaves stale results.
 */
#include "platform/core/RectTransform.h"

#include "platform/core/Engine.h"

Rect RectTransform::ParentRect() const {
    if (const RectTransform* p = Of(parent())) {
        return p->rect();
    }
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    // The pivot picks the point between the anchors: with anchors 0 and 1 and pivot 0.25, a parent
    // spanning -100 to 100 gives -50.
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.min() + Vector2::Scale(anchor, pr.size());
}

Vector2 RectTransform::size() const {
    return Vector2::Scale(anchorMax_ - anchorMin_, ParentRect().size()) + sizeDelta_;
}

Rect RectTransform::rect() const {
    const std::uint64_t version = engine().layoutVersion();
    if (rectVersion_ != version) {
        const Vector2 s = size();
        rect_ = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
        rectVersion_ = version;
    }
    return rect_;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const std::uint64_t version = engine().layoutVersion();
    if (cornersVersion_ != version) {
        const Rect r = rect();
        corners_ = {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
                    TransformPoint({r.x + r.width, r.y + r.height, 0}),
                    TransformPoint({r.x + r.width, r.y, 0})};
        cornersVersion_ = version;
    }
    return corners_;
}

Vector3 RectTransform::localPosition() const {
    const Vector2 p = AnchorReference() + anchoredPosition_;
    return {p.x, p.y, z_};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    Set(anchoredPosition_, position.xy() - AnchorReference());
    if (z_ != position.z) {
        z_ = position.z;
        NoteLayoutChange();
    }
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // The size gives up what the corner moves and the pivot shifts by its share, which keeps the
    // opposite corner still: with pivot 0.5 and size delta 100, moving 10 leaves 90 and shifts 5.
    const Vector2 offset = v - offsetMin();
    Set(sizeDelta_, sizeDelta_ - offset);
    Set(anchoredPosition_, anchoredPosition_ + Vector2::Scale(offset, Vector2{1, 1} - pivot_));
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    Set(sizeDelta_, sizeDelta_ + offset);
    Set(anchoredPosition_, anchoredPosition_ + Vector2::Scale(offset, pivot_));
}

void RectTransform::Stretch() {
    Set(anchorMin_, {0, 0});
    Set(anchorMax_, {1, 1});
    Set(sizeDelta_, {0, 0});
    Set(anchoredPosition_, {0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const Vector2 parentSize = ParentRect().size();
    Vector2 size = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // With anchors 0.25 and 0.75 in a parent 400 wide, a width of 300 needs a delta of 100.
        size.x = value - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        size.y = value - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    Set(sizeDelta_, size);
}
