#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

// The transform of a user-interface object: a rectangle placed by anchors in its parent's
// rectangle. The anchored position is the pivot's offset from the anchor reference point,
// and the size is the anchors' span of the parent plus the size delta.
class RectTransform : public Transform {
public:
    RectTransform() : Transform(true) {}

    // `transform` as a RectTransform, or nullptr when it is a plain Transform (or null).
    static RectTransform* Of(Transform* transform) {
        return transform != nullptr && transform->isRect() ? static_cast<RectTransform*>(transform)
                                                           : nullptr;
    }
    static const RectTransform* Of(const Transform* transform) {
        return transform != nullptr && transform->isRect()
                   ? static_cast<const RectTransform*>(transform)
                   : nullptr;
    }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    // Both anchors at one point.
    void SetAnchors(Vector2 min, Vector2 max) {
        Set(anchorMin_, min);
        Set(anchorMax_, max);
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { Set(pivot_, v); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, v); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Fills the parent: anchors at its corners and no offsets.
    void Stretch();

    enum class Axis { Horizontal, Vertical };
    // Sets the width or height, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the object's own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const;
    // World corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 position) override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    void Set(Vector2& field, Vector2 value) {
        if (field == value) {
            return;
        }
        field = value;
        NoteLayoutChange();
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    float z_ = 0;
    // The rectangle depends on every rectangle above: worked out once per layout version,
    // it spares drawing from walking up the tree again for every point of every widget.
    mutable Rect rect_{};
    mutable std::uint64_t rectVersion_ = 0;
    // The same for the world corners, which every widget asks for as it draws.
    mutable std::array<Vector3, 4> corners_{};
    mutable std::uint64_t cornersVersion_ = 0;
};
