#pragma once
// Turns its object steadily, in its own axes, by `_rotation` degrees per second of game time.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RotateTransformLocal : public platform::Component {
public:
    static void Register();
    void Update() override;

private:
    platform::Vec3 _rotation;  // degrees per second about the own x, y and z axes
};
