#pragma once
// Holds a direction that SetSpeed gives it; it moves nothing by itself.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class MoveTransformForward : public platform::Component {
public:
    static void Register();
    void SetSpeed(platform::Vec3 direction) { _direction = direction; }
    platform::Vec3 Direction() const { return _direction; }

private:
    platform::Vec3 _direction;
};
