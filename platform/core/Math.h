/*
 * Value types for vectors, rotations and colours, with scalar helpers beside them, all defined
 * inline so that any layer can include them. Angles are passed in and returned in degrees and turn
 * into radians only around the trigonometry calls. The axis constants of Vec3 (+X right, +Y up, +Z
 * forward) are the base the rotation code builds on. Quaternions are expected to have unit length,
 * which the arithmetic relies on but does not check.
 */
#pragma once
// Small vector and rotation types shared by every layer.
#include <algorithm>
#include <cmath>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // Compares each component exactly, without a tolerance, so computed values that differ by
    // rounding are unequal.
    constexpr bool operator==(const Vec3&) const = default;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }

    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    Vec3 Normalized() const {
        float len = Length();
        // Anything no longer than a millionth becomes the zero vector, which callers can test for,
        // as LookRotation does.
        return len > 1e-6f ? *this / len : Zero();
    }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(Vec3 a, Vec3 b) {
        // The order of arguments sets the sign: Cross(Up(), Forward()) is Right(), and swapping
        // them gives its opposite.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
        Vec3 d = to - from;
        float len = d.Length();
        // Lands exactly on the target once it is within one step, so repeated calls settle there:
        // from 0 to 10 in steps of 3 gives 3, 6, 9, 10. The second test keeps the division away
        // from a zero length.
        return (len <= maxStep || len < 1e-6f) ? to : from + d / len * maxStep;
    }
};

inline Vec3 operator*(float s, Vec3 v) { return v * s; }

// Unit quaternion. Euler angles are in degrees, applied Z, then X, then Y (yaw last).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        // Quaternions hold half the angle: 90 degrees around +Y gives y and w of about 0.707.
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, so Z is applied before X and Y.
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
               AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation that turns +Z towards `forward`, keeping `up` as near vertical as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        // Same result as q * v * inverse(q) for a unit quaternion, but with two cross products
        // instead of two full quaternion products.
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    // Negating the vector part inverts only a unit quaternion; the length is not divided out.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float len = std::sqrt(x * x + y * y + z * z + w * w);
        return len > 1e-9f ? Quat{x / len, y / len, z / len, w / len} : Identity();
    }
    // Yaw angle in degrees of the rotated forward axis around +Y.
    float Yaw() const {
        Vec3 f = *this * Vec3::Forward();
        // With x as the first argument, +Z is 0 degrees and +X is 90; the result lies between -180
        // and 180.
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
    static float Angle(Quat a, Quat b) {
        // q and -q are the same rotation, hence the absolute value. Rounding can push the sum just
        // above 1, where acos would return NaN, hence the min below.
        float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
    }
    static Quat Slerp(Quat a, Quat b, float t);
};

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    // When looking along `up`, as straight up with the default, the cross product vanishes and
    // gives no right axis, so +Z stands in for `up`.
    if (r.SqrLength() < 1e-12f) r = Vec3::Cross(Vec3::Forward(), f);
    r = r.Normalized();
    // `up` need not be perpendicular to `forward`; this one is, and has unit length because f and
    // r do.
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch first finds a component that is large enough to divide by, and derives the
    // others from it. Turning to face -Z has trace -1, which would make s zero here; the u.y
    // branch gets s = 4 and the result (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

inline Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Flipping the sign keeps the rotation but takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Rotations less than about 3.6 degrees apart make sin(theta) tiny, and the weights below
    // divide by it. A straight blend is close enough there, but must be normalized again.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. Halfway with theta at 45 degrees
    // both are about 0.541, which keeps unit length.
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

struct Color {
    // Opaque white by default; values outside 0 to 1 are kept as given.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Does not overshoot: Lerp(10, 20, 1.5) is 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float from, float to, float maxStep) {
    // Steps in either direction without passing the target: from 5 to 0 by 2 gives 3, 1, 0.
    return std::fabs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}
}  // namespace Mathf

}  // namespace platform
