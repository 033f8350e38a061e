#include "platform/render/Camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

namespace {

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

ScreenSize& Size() {
    static ScreenSize size;
    return size;
}

// Half the view's height at unit distance in front of a perspective camera.
float TanHalfFov(const Camera& camera) {
    return std::tan(camera.fieldOfView * 0.5f * kDegToRad);
}

// A screen point as -1..1 across the view, (0, 0) at the centre.
Vec2 ToViewport(Vec2 screenPoint) {
    return {2.0f * screenPoint.x / static_cast<float>(Screen::Width()) - 1.0f,
            2.0f * screenPoint.y / static_cast<float>(Screen::Height()) - 1.0f};
}

Vec2 FromViewport(float x, float y) {
    return {(x + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (y + 1.0f) * 0.5f * static_cast<float>(Screen::Height())};
}

}  // namespace

// ---- Screen -----------------------------------------------------------------------------

int Screen::Width() { return Size().width; }
int Screen::Height() { return Size().height; }

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screen.SetSize: " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a window size; keeping " + std::to_string(Width()) + " x " +
                   std::to_string(Height()));
        return;
    }
    Size() = {width, height};
}

// ---- Camera -----------------------------------------------------------------------------

namespace {
// Enabled cameras in the order they were enabled. Every unit asks for the main camera every
// frame, so the answer must not walk the whole scene.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(EnabledCameras(), Ref<Camera>(this)); }

Camera* Camera::Main() {
    for (const Ref<Camera>& ref : EnabledCameras()) {
        Camera* camera = ref.Get();
        if (camera && camera->gameObject()->CompareTag("MainCamera") &&
            camera->gameObject()->ActiveInHierarchy()) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// The ray starts on the near plane, so what lies between the camera and it is not hit.
Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Transform& t = transform();
    const Quat rotation = t.Rotation();
    const Vec2 v = ToViewport(screenPoint);
    Ray ray;
    if (orthographic) {
        const Vec3 local{v.x * orthographicSize * Aspect(), v.y * orthographicSize, nearClip};
        ray.origin = t.Position() + rotation * local;
        ray.direction = rotation * Vec3::Forward();
    } else {
        const float tanHalf = TanHalfFov(*this);
        const Vec3 local{v.x * tanHalf * Aspect(), v.y * tanHalf, 1.0f};
        ray.origin = t.Position() + rotation * (local * nearClip);
        ray.direction = (rotation * local).Normalized();
    }
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = t.Rotation().Inverse() * (world - t.Position());
    if (orthographic) {
        const Vec2 s = FromViewport(local.x / (orthographicSize * Aspect()),
                                    local.y / orthographicSize);
        return {s.x, s.y, local.z};
    }
    // A point in the camera's own plane has no projection; keep the division finite.
    const float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    const float tanHalf = TanHalfFov(*this);
    const Vec2 s =
        FromViewport(local.x / (depth * tanHalf * Aspect()), local.y / (depth * tanHalf));
    return {s.x, s.y, local.z};
}

}  // namespace platform
