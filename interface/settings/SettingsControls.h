#pragma once
// What the settings menu's sliders and dropdowns call when the player changes them: each
// change is stored at once, so it is kept for the next start, and takes effect now. The menu
// itself (Settings) only loads the store when the scene starts.
#include "platform/core/Component.h"

class SettingsControls : public platform::Component {
public:
    static void Register();

    void SetAmbientLight(float brightness);
    void SetVolume(float volume);
    // Whole units: the value is cut toward zero, as the first run stores it.
    void SetShadowDistance(float distance);
    void SetShadowCascades(int choice);
    void SetShadowProjection(int choice);
    void SetCamMoveSpeed(float speed);
    void SetCamZoomSpeed(float speed);
    void SetCamMouseSensitivity(float sensitivity);
    void SetCamClampAngle(float degrees);
};
