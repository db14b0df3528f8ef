/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parents on each call. The setters for world values convert to local ones and pass through
 * the local setters, which ignore an unchanged value and otherwise note a layout change. The place
 * in the tree belongs to the SceneObject, so the parent and sibling methods go through
 * gameObject().
 */
#include "platform/core/Transform.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

// An axis scaled to 0 has no inverse; the result 0 keeps the division from producing infinity or
// NaN.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
    if (position == localPosition_) {
        return;
    }
    localPosition_ = position;
    NoteLayoutChange();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (scale == localScale_) {
        return;
    }
    localScale_ = scale;
    NoteLayoutChange();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (rotation.x == localRotation_.x && rotation.y == localRotation_.y &&
        rotation.z == localRotation_.z && rotation.w == localRotation_.w) {
        return;
    }
    localRotation_ = rotation;
    NoteLayoutChange();
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    // The local position is given in the parent's space, so the parent does the mapping; this
    // object's own scale and turn play no part.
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
    // The world rotation is the parent's times the local one, so the parent's inverse on the left
    // leaves the local part.
    SetLocalRotation(p != nullptr ? p->rotation().Inverse() * world : world);
}

void Transform::RotateZ(float degrees) {
    // Multiplied on the right, the turn is about the object's own axis; RotateAround multiplies on
    // the left to turn in world space.
    SetLocalRotation(localRotation_ * Quaternion::EulerZ(degrees));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, not the position itself: at (3, 0, 0), half a turn about z
    // around (1, 0, 0) leads to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // From this transform up to the top, each step the same sum as ever; a transform without
    // a turn (nearly all of them) skips the rotation, which would leave the point as it is.
    Vector3 point = local;
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        // The order is scale, turn, move. With scale 2, no turn and local position (10, 0, 0), the
        // point (1, 0, 0) becomes (12, 0, 0).
        const Vector3 scaled = Vector3::Scale(t->localScale_, point);
        const Quaternion& q = t->localRotation_;
        const bool turned = q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1;
        point = t->localPosition() + (turned ? q * scaled : scaled);
    }
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    // The recursion undoes the outermost transform first, then this one in reverse order: move,
    // turn, scale. In that example 12 goes back to (12 - 10) / 2 = 1.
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
    // Read before the move, because all three are derived from the current parents.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    SceneObject& target = newParent != nullptr ? newParent->gameObject() : engine().sceneRoot();
    gameObject().Reparent(target, -1);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 2 under a parent of scale 4 needs a local scale of 0.5. Where the
        // parent's scale is 0, the local scale becomes 0 too.
        const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vector3::One();
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x),
                       SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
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
    // parent() is null for a top-level object, whose siblings are the children of the engine's
    // root.
    const std::size_t count = p != nullptr ? p->childCount() : engine().sceneRoot().childCount();
    SetSiblingIndex(static_cast<int>(count) - 1);
}
