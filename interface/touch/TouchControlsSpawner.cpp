#include "interface/TouchControlsSpawner.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"

using namespace platform;

void TouchControlsSpawner::Register() {
    TypeRegistry::Register<TouchControlsSpawner>("TouchControlsSpawner")
        .Field("controls", &TouchControlsSpawner::controls);
}

void TouchControlsSpawner::Awake() {
    if (!Input::TouchSupported()) return;
    if (!controls) {
        Log::Error("TouchControlsSpawner on '" + name() + "': no template for the touch controls");
        return;
    }
    Instantiate(controls.asset);
}
