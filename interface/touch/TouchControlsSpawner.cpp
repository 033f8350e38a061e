/*
 * Creates the touch controls from a template as the scene wakes, provided the device supports
 * touch.
 */
#include "interface/touch/TouchControlsSpawner.h"

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"

using namespace platform;

void TouchControlsSpawner::Register() {
    TypeRegistry::Register<TouchControlsSpawner>("TouchControlsSpawner")
        .Field("controls", &TouchControlsSpawner::controls);
}

void TouchControlsSpawner::Awake() {
    // Tested before the template, so a missing one is reported only where touch is supported.
    if (!Input::TouchSupported()) return;
    if (!controls) {
        Log::Error("TouchControlsSpawner on '" + name() + "': no template for the touch controls");
        return;
    }
    Instantiate(controls.asset);
}
