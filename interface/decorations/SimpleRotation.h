#pragma once
// Spins its object about its own up axis, `speed` degrees per second of game time the other way round (a wheel, a mill, a flag).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SimpleRotation : public platform::Component {
public:
    static void Register();
    void Update() override;

    float speed = 0;  // degrees per second
};
