#pragma once
// Moves its object at a constant velocity along the object's own axes (units per second of
// game time, so it stands still while the game is paused).
#include "platform/core/Component.h"

class CameraControl : public platform::Component {
public:
    static void Register();

    float cameraMoveSpeed_x = 0;
    float cameraMoveSpeed_y = 0;
    float cameraMoveSpeed_z = 0;

    void Update() override;
};
