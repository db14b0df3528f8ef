#pragma once

#include <cstddef>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// Position, rotation and scale of a scene object relative to its parent, and the
// object's place among its siblings.
class Transform : public Component {
public:
    Transform() = default;

    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 position);
    // World position.
    Vector3 position() const;
    void SetPosition(Vector3 world);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);
    // The scale in world space, ignoring any skew from rotated parents.
    Vector3 lossyScale() const;

    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation);
    float localEulerZ() const { return localRotation_.EulerZ(); }
    void SetLocalEulerZ(float degrees) { SetLocalRotation(Quaternion::EulerZ(degrees)); }
    // World rotation.
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    // Turns about the object's own z axis.
    void RotateZ(float degrees);
    // Turns the object about a world-space point and axis, moving and rotating it.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // Maps a point from this transform's space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // The parent's transform, or nullptr for a top-level object.
    Transform* parent() const;
    // Moves the object under `parent` (nullptr: top level) as its last child. With
    // worldPositionStays the object keeps its place, turn and size on screen.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    // Bounds-checked: throws std::out_of_range.
    Transform& GetChild(std::size_t index) const;
    // A direct child by name, or a descendant by a '/'-separated path; nullptr if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // True for a RectTransform (a cheaper test than a dynamic_cast, made for every point drawn).
    bool isRect() const { return isRect_; }

protected:
    explicit Transform(bool isRect) : isRect_(isRect) {}

private:
    bool isRect_ = false;
    Vector3 localPosition_{};
    Vector3 localScale_ = Vector3::One();
    Quaternion localRotation_{};
};
