#pragma once
// Drifts the clouds (its object) along its own x and z axes at steady speeds of game time.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CloudsControl : public platform::Component {
public:
    static void Register();
    void Update() override;

    float cloudsMoveSpeed_x = 0;  // units per second
    float cloudsMoveSpeed_z = 0;
};
