#pragma once
// Cameras and the screen they draw to.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace platform {

// Size of the window in pixels (the headless backend keeps a fixed size).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    // Ray from the camera through a point of the screen (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // Screen point (pixels, origin bottom-left) of a world point, and its depth in front.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float Aspect() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
