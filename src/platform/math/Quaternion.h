#pragma once

#include <cmath>
#include <numbers>

#include "platform/math/Vector3.h"

// A rotation. The game turns things about the z axis almost always, but tweens may turn
// about any axis, so rotations compose as unit quaternions.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {}; }

    // A turn of `degrees` about `axis` (need not be normalized).
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const Vector3 n = axis.Normalized();
        const float half = degrees * std::numbers::pi_v<float> / 360.0f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    static Quaternion EulerZ(float degrees) { return AngleAxis(degrees, Vector3::Forward()); }

    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    // The angle about z in degrees, in [0, 360), for rotations that are about z only.
    float EulerZ() const {
        float deg = 2.0f * std::atan2(z, w) * 180.0f / std::numbers::pi_v<float>;
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    }
};
