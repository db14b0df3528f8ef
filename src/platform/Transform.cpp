/*
 * Converts positions, rotations and scales between an object's own space and the world by walking
 * up its parents. World values are computed on request from local ones, so moving a parent carries
 * its children along without touching them. The tree itself is kept by the scene objects, to which
 * the parent, child and sibling calls are passed on. Positions go through the virtual
 * localPosition() and SetLocalPosition(), so a subclass can store them its own way.
 */
#include "platform/Transform.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace {

// A scale of 0 cannot be undone, so the result is 0 rather than infinity or NaN.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p != nullptr ? p->InverseTransformPoint(world) : world);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p != nullptr ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p != nullptr ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // Undoes the parent's turn on the left, because rotation() multiplies parent by local and
    // quaternion products depend on order.
    localRotation_ = p != nullptr ? p->rotation().Inverse() * world : world;
}

void Transform::RotateZ(float degrees) {
    localRotation_ = localRotation_ * Quaternion::EulerZ(degrees);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same rotation: 180 degrees
    // about z at the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale first, then rotation, then position: with scale 2, no rotation and position 10, a
    // local x of 1 becomes 12.
    const Vector3 inParent = localPosition() + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first: 12 less position 10 is 2, divided by
// scale 2 is 1. An axis scaled by 0 gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    const Vector3 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
    const Vector3 turned = localRotation_.Inverse() * (inParent - localPosition());
    return {SafeDivide(turned.x, localScale_.x), SafeDivide(turned.y, localScale_.y),
            SafeDivide(turned.z, localScale_.z)};
}

Transform* Transform::parent() const {
    SceneObject* p = gameObject().parent();
    return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Read before Reparent, since afterwards these getters would go through the new parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    SceneObject& target = newParent != nullptr ? newParent->gameObject() : engine().sceneRoot();
    gameObject().Reparent(target, -1);
    // Otherwise the stored local values stay, and the object shifts with its new parent's space.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vector3::One();
        // A world scale of 2 under a parent scaled by 4 is stored as 0.5.
        localScale_ = {SafeDivide(worldScale.x, parentScale.x),
                       SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
}

std::size_t Transform::childCount() const {
    return gameObject().childCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return gameObject().child(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = gameObject().Find(path);
    return found != nullptr ? &found->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return gameObject().SiblingIndex();
}

void Transform::SetSiblingIndex(int index) {
    gameObject().MoveToSiblingIndex(index);
}

void Transform::SetAsLastSibling() {
    SceneObject* p = gameObject().parent();
    // Without a parent, the siblings are the scene root's children. Indices start at 0, so the
    // last of 5 is 4.
    const std::size_t count = p != nullptr ? p->childCount() : engine().sceneRoot().childCount();
    SetSiblingIndex(static_cast<int>(count) - 1);
}
