#pragma once
// Makes its object's point light flicker like a fire: each frame the intensity is a value
// between `minIntensity` and `maxIntensity` read off smooth noise along the game clock. Each
// fire draws its own place in the noise at start, so fires lit together flicker apart.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class PointLight;
}

class FireLightControl : public platform::Component {
public:
    static void Register();
    void Start() override;
    void Update() override;

    float minIntensity = 1.5f;
    float maxIntensity = 2.5f;

    // Smooth two-dimensional gradient noise, mostly within 0..1 (not clamped here).
    static float Noise(float x, float y);

private:
    platform::Ref<platform::PointLight> _light;
    float _noiseSeed = 0;
};
