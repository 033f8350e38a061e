#pragma once
// Wheels the sun (its object) across the sky: turns it about its own x and y axes at steady speeds of game time.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SunControl : public platform::Component {
public:
    static void Register();
    void Update() override;

    float sunRotationSpeed_x = 0;  // degrees per second
    float sunRotationSpeed_y = 0;
};
