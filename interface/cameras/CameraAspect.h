#pragma once
// Places its object once, when it starts, at one of two fixed local positions: the wide one
// for screens wider than 3 : 2, the narrow one otherwise. A later change of the window size
// changes nothing.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Camera;
}

class CameraAspect : public platform::Component {
public:
    static void Register();

    void Start() override;

private:
    platform::Ref<platform::Camera> _camera;  // scene data; the placement does not need it
    platform::Vec3 _widePosition;
    platform::Vec3 _narrowPosition;
};
