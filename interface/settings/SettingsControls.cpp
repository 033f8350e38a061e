/*
 * Passes a changed slider or dropdown value on twice: to Preferences, under a key that Settings
 * declares, and to the running game. Light, volume and shadow values take effect through the
 * static Apply functions of Settings, so a rule such as the cascade mapping is written in one
 * place. Camera values go straight into static fields of CamController. The class keeps no state,
 * so the calls may come in any order.
 */
#include "interface/settings/SettingsControls.h"

#include "interface/cameras/CamController.h"
#include "interface/settings/Settings.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Preferences.h"

using namespace platform;

void SettingsControls::Register() {
    using S = SettingsControls;
    TypeRegistry::Register<SettingsControls>("SettingsControls")
        .Method("SetAmbientLight", &S::SetAmbientLight)
        .Method("SetVolume", &S::SetVolume)
        .Method("SetShadowDistance", &S::SetShadowDistance)
        .Method("SetShadowCascades", &S::SetShadowCascades)
        .Method("SetShadowProjection", &S::SetShadowProjection)
        .Method("SetCamMoveSpeed", &S::SetCamMoveSpeed)
        .Method("SetCamZoomSpeed", &S::SetCamZoomSpeed)
        .Method("SetCamMouseSensitivity", &S::SetCamMouseSensitivity)
        .Method("SetCamClampAngle", &S::SetCamClampAngle);
}

void SettingsControls::SetAmbientLight(float brightness) {
    Preferences::SetFloat(Settings::kAmbientLight, brightness);
    Settings::ApplyAmbientLight(brightness);
}

void SettingsControls::SetVolume(float volume) {
    Preferences::SetFloat(Settings::kVolume, volume);
    Settings::ApplyVolume(volume);
}

void SettingsControls::SetShadowDistance(float distance) {
    // The cast drops the fraction, so 79.9 becomes 79; the store and the game get the same whole
    // number.
    const int whole = static_cast<int>(distance);
    Preferences::SetInt(Settings::kShadowDistance, whole);
    Settings::ApplyShadowDistance(whole);
}

void SettingsControls::SetShadowCascades(int choice) {
    // The store holds the dropdown choice, not the cascade count: choice 2 is stored as 2 and
    // applied as 4 cascades.
    Preferences::SetInt(Settings::kShadowCascades, choice);
    Settings::ApplyShadowCascades(choice);
}

void SettingsControls::SetShadowProjection(int choice) {
    Preferences::SetInt(Settings::kShadowProjection, choice);
    Settings::ApplyShadowProjection(choice);
}

void SettingsControls::SetCamMoveSpeed(float speed) {
    Preferences::SetFloat(Settings::kCamMoveSpeed, speed);
    // The field is static, so no camera object has to be found or to exist here.
    CamController::movespeed = speed;
}

void SettingsControls::SetCamZoomSpeed(float speed) {
    Preferences::SetFloat(Settings::kCamZoomSpeed, speed);
    CamController::zoomSpeed = speed;
}

void SettingsControls::SetCamMouseSensitivity(float sensitivity) {
    Preferences::SetFloat(Settings::kCamMouseSensitivity, sensitivity);
    CamController::mouseSensitivity = sensitivity;
}

void SettingsControls::SetCamClampAngle(float degrees) {
    Preferences::SetFloat(Settings::kCamClampAngle, degrees);
    CamController::clampAngle = degrees;
}
