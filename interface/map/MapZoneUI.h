#pragma once
// Sits on the root of every zone template of the campaign map: the zone's world-space canvas
// and the object holding its location buttons, which stay hidden while the zone is locked.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Camera;
class Canvas;
}

class MapZoneUI : public platform::Component {
public:
    static void Register();

    // The canvas is seen through `camera`; the buttons show only when the zone is open.
    void Init(platform::Camera* camera, bool locked);
    platform::Camera* WorldCamera() const;

private:
    platform::Ref<platform::Canvas> _canvas;
    platform::Ref<platform::GameObject> _buttons;
    // The engine draws world-space canvases through the main camera, which the map camera is;
    // the zone keeps the camera it was given so that nothing else has to look it up.
    platform::Ref<platform::Camera> _worldCamera;
};
