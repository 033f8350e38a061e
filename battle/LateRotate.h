#pragma once
// Turns its object a fixed step every frame, after all other updates (so it adds to whatever
// the animation set this frame). The step is per frame, not per second.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class LateRotate : public platform::Component {
public:
    static void Register();

    void LateUpdate() override;

private:
    platform::Vec3 _rotation;  // Euler degrees about the object's own axes
};
