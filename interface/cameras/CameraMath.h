#pragma once
// Small pieces of camera arithmetic shared by the camera components: moving along an object's
// own axes, reading a rotation back as Euler angles, blending rotations.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace camera_math {

// Moves the object by `offset` given along its own (world-rotated) axes.
inline void MoveAlongOwnAxes(platform::Transform& transform, platform::Vec3 offset) {
    transform.Translate(transform.Rotation() * offset);
}

// An angle in degrees brought into 0..360.
inline float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The Euler angles (x pitch, y yaw, z roll; degrees, each in 0..360) that Quat::Euler turns
// back into `rotation`. Looking straight up or down leaves no roll to tell from yaw: the roll
// is then read as 0.
inline platform::Vec3 EulerAngles(platform::Quat rotation) {
    using namespace platform;
    const Vec3 forward = rotation * Vec3::Forward();
    const Vec3 right = rotation * Vec3::Right();
    const Vec3 up = rotation * Vec3::Up();
    const float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    float yaw = 0;
    float roll = 0;
    if (std::fabs(forward.y) < 0.9999f) {
        yaw = std::atan2(forward.x, forward.z);
        roll = std::atan2(right.y, up.y);
    } else {
        yaw = std::atan2(-right.z, right.x);
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

// Linear blend of two rotations along the shorter way, normalised; t is clamped to 0..1.
inline platform::Quat NLerp(platform::Quat a, platform::Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return platform::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
        .Normalized();
}

// The angle in degrees between two directions, 0..180.
inline float UnsignedAngle(platform::Vec3 a, platform::Vec3 b) {
    const float lengths = a.Length() * b.Length();
    if (lengths < 1e-12f) return 0;
    const float cosine = std::clamp(platform::Vec3::Dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * platform::kRadToDeg;
}

}  // namespace camera_math
