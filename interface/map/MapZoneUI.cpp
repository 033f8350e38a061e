/*
 * Init keeps the camera that it is given for WorldCamera to return, and switches the button object
 * on or off by the lock state.
 */
#include "interface/map/MapZoneUI.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

using namespace platform;

void MapZoneUI::Register() {
    TypeRegistry::Register<MapZoneUI>("MapZoneUI")
        .Field("_canvas", &MapZoneUI::_canvas)
        .Field("_buttons", &MapZoneUI::_buttons);
}

void MapZoneUI::Init(Camera* camera, bool locked) {
    _worldCamera = camera;
    // A null camera is stored without a warning. One that is not the main camera is logged but
    // still stored, so WorldCamera returns it.
    if (camera && camera != Camera::Main()) {
        Log::Warning("MapZoneUI on '" + name() + "': the map camera is not the main camera; "
                     "the zone is drawn through the main camera");
    }
    if (GameObject* buttons = _buttons.Get()) {
        buttons->SetActive(!locked);
    } else {
        Log::Error("MapZoneUI on '" + name() + "': no _buttons set");
    }
}

Camera* MapZoneUI::WorldCamera() const { return _worldCamera.Get(); }
