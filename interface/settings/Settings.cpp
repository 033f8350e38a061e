#include "interface/settings/Settings.h"

#include <string>

#include "battle/BattleServices.h"
#include "interface/cameras/CamController.h"
#include "interface/cameras/Inertia.h"
#include "interface/settings/GraphicsQuality.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

const char* const kBattleScene = "Game";
const char* const kMapScene = "Map";

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

bool IsShown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveSelf();
}

void ShowValue(const Ref<Slider>& slider, float value) {
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
}

void ShowChoice(const Ref<GameObject>& holder, int choice) {
    GameObject* object = holder.Get();
    if (Dropdown* dropdown = object ? object->GetComponent<Dropdown>() : nullptr) {
        dropdown->SetValueWithoutNotify(choice);
    }
}

// The stored form of the skin weights: one, two or four bones per vertex as 0, 1, 2.
int BlendWeightsChoice(int bones) {
    switch (bones) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        default: return -1;
    }
}

}  // namespace

void Settings::Register() {
    using S = Settings;
    TypeRegistry::Register<Settings>("Settings")
        .Field("multiplayer", &S::multiplayer)
        .Field("deletePlayerPrefs", &S::deletePlayerPrefs)
        .Field("qualityDropdown", &S::qualityDropdown)
        .Field("antiAliasingDropdown", &S::antiAliasingDropdown)
        .Field("VsyncDropdown", &S::VsyncDropdown)
        .Field("textureQualityDropdown", &S::textureQualityDropdown)
        .Field("blendWeightsDropdown", &S::blendWeightsDropdown)
        .Field("anisotropicFilteringDropdown", &S::anisotropicFilteringDropdown)
        .Field("shadowCascadesDropdown", &S::shadowCascadesDropdown)
        .Field("shadowProjectionDropdown", &S::shadowProjectionDropdown)
        .Field("brightnessSlider", &S::brightnessSlider)
        .Field("volumeSlider", &S::volumeSlider)
        .Field("shadowDistanceSlider", &S::shadowDistanceSlider)
        .Field("camMoveSpeedSlider", &S::camMoveSpeedSlider)
        .Field("camZoomSpeedSlider", &S::camZoomSpeedSlider)
        .Field("camMouseSensitivitySlider", &S::camMouseSensitivitySlider)
        .Field("camClampAngleSlider", &S::camClampAngleSlider)
        .Field("_settingsMenu", &S::_settingsMenu)
        .Field("generalPanel", &S::generalPanel)
        .Field("musicPanel", &S::musicPanel)
        .Field("lightingPanel", &S::lightingPanel)
        .Field("cameraPanel", &S::cameraPanel)
        .Field("_allUIToActovate", &S::_allUIToActovate)
        .Field("_greyLoading", &S::_greyLoading)
        .Method("openSettingsMenu", &S::openSettingsMenu)
        .Method("closeSettingsMenu", &S::closeSettingsMenu)
        .Method("GeneralPanelActive", &S::GeneralPanelActive)
        .Method("MusicPanelActive", &S::MusicPanelActive)
        .Method("LightningPanelActive", &S::LightningPanelActive)
        .Method("CameraPanelActive", &S::CameraPanelActive)
        .Method("ButtonRestart", &S::ButtonRestart)
        .Method("ButtonBackToMap", &S::ButtonBackToMap)
        .Method("SetQuality", &S::SetQuality);
}

// ---- Start-up -----------------------------------------------------------------------------

void Settings::Start() {
    SetShown(_greyLoading, false);
    settingsMenuStatic = _settingsMenu;
    for (const Ref<GameObject>& object : _allUIToActovate) SetShown(object, true);
    // A pan speed of 0 would leave the camera frozen: the store has never been seeded (or was
    // seeded from a slider at 0, which then seeds it at every start).
    if (deletePlayerPrefs || Preferences::GetFloat(kCamMoveSpeed) == 0.0f) ResetStoredSettings();
    LoadStoredSettings();
    // The general panel keeps its scene state: it is the one shown when the menu first opens.
    SetShown(musicPanel, false);
    SetShown(lightingPanel, false);
    SetShown(cameraPanel, false);
    SetShown(settingsMenuStatic, false);
}

void Settings::LoadStoredSettings() {
    CamController::movespeed = Preferences::GetFloat(kCamMoveSpeed);
    ShowValue(camMoveSpeedSlider, CamController::movespeed);
    CamController::zoomSpeed = Preferences::GetFloat(kCamZoomSpeed);
    ShowValue(camZoomSpeedSlider, CamController::zoomSpeed);
    CamController::mouseSensitivity = Preferences::GetFloat(kCamMouseSensitivity);
    ShowValue(camMouseSensitivitySlider, CamController::mouseSensitivity);
    CamController::clampAngle = Preferences::GetFloat(kCamClampAngle);
    ShowValue(camClampAngleSlider, CamController::clampAngle);

    const float brightness = Preferences::GetFloat(kAmbientLight);
    ApplyAmbientLight(brightness);
    ShowValue(brightnessSlider, brightness);
    const float volume = Preferences::GetFloat(kVolume);
    ApplyVolume(volume);
    ShowValue(volumeSlider, volume);
    const int distance = Preferences::GetInt(kShadowDistance);
    ApplyShadowDistance(distance);
    ShowValue(shadowDistanceSlider, static_cast<float>(distance));
    const int cascades = Preferences::GetInt(kShadowCascades);
    ApplyShadowCascades(cascades);
    ShowChoice(shadowCascadesDropdown, cascades);
    const int projection = Preferences::GetInt(kShadowProjection);
    ApplyShadowProjection(projection);
    ShowChoice(shadowProjectionDropdown, projection);
}

void Settings::ResetStoredSettings() {
    Preferences::SetInt(kQualityLevel, GraphicsQuality::qualityLevel);
    Preferences::SetInt(kAntiAliasing, GraphicsQuality::antiAliasing);
    Preferences::SetInt(kVsync, GraphicsQuality::VSyncCount());
    Preferences::SetInt(kTextureQuality, GraphicsQuality::masterTextureLimit);
    Preferences::SetFloat(kAmbientLight, SliderValue(brightnessSlider, "brightnessSlider"));
    Preferences::SetFloat(kVolume, SliderValue(volumeSlider, "volumeSlider"));
    const float distance = SliderValue(shadowDistanceSlider, "shadowDistanceSlider");
    Preferences::SetInt(kShadowDistance, static_cast<int>(distance));
    Preferences::SetInt(kShadowCascades, GraphicsQuality::ShadowCascades() / 2);
    Preferences::SetFloat(kCamMoveSpeed, SliderValue(camMoveSpeedSlider, "camMoveSpeedSlider"));
    Preferences::SetFloat(kCamZoomSpeed, SliderValue(camZoomSpeedSlider, "camZoomSpeedSlider"));
    Preferences::SetFloat(kCamMouseSensitivity,
                          SliderValue(camMouseSensitivitySlider, "camMouseSensitivitySlider"));
    Preferences::SetFloat(kCamClampAngle, SliderValue(camClampAngleSlider, "camClampAngleSlider"));
    if (const int weights = BlendWeightsChoice(GraphicsQuality::blendWeights); weights >= 0) {
        Preferences::SetInt(kBlendWeights, weights);
    }
    Preferences::SetInt(kAnisotropicFiltering,
                        static_cast<int>(GraphicsQuality::anisotropicFiltering));
    Preferences::SetInt(kShadowProjection, static_cast<int>(GraphicsQuality::shadowProjection));
}

// A slider missing from the scene stores 0, and the log names its field.
float Settings::SliderValue(const Ref<Slider>& slider, const char* field) const {
    if (const Slider* s = slider.Get()) return s->value;
    Log::Error("Settings on '" + name() + "': " + field + " is not set; storing 0");
    return 0.0f;
}

// ---- What the stored values do ------------------------------------------------------------

void Settings::ApplyAmbientLight(float brightness) {
    RenderSettings::ambientColor = Color{brightness, brightness, brightness, 1};
}

void Settings::ApplyVolume(float volume) { AudioListener::SetVolume(volume); }

void Settings::ApplyShadowDistance(int distance) {
    RenderSettings::shadowDistance = static_cast<float>(distance);
}

void Settings::ApplyShadowCascades(int choice) { GraphicsQuality::SetShadowCascades(2 * choice); }

void Settings::ApplyShadowProjection(int choice) {
    if (choice == 0) GraphicsQuality::shadowProjection = ShadowProjection::CloseFit;
    if (choice == 1) GraphicsQuality::shadowProjection = ShadowProjection::StableFit;
}

// ---- The menu -----------------------------------------------------------------------------

// In single player the open menu is a pause: game time and the drag camera stand still.
// The menu may open over a battle that is already paused, given up or waiting in the message
// window: closing it gives back the time and the drag camera as they were, so the battle does
// not run on behind the "Paused" panel. A second open while it is open keeps the first record.
void Settings::openSettingsMenu() {
    if (!multiplayer && !IsShown(_settingsMenu)) {
        Inertia* drag = Inertia::Instance.Get();
        _timeScaleBefore = Time::TimeScale();
        _dragEnabledBefore = drag && drag->Enabled();
        Time::SetTimeScale(0);
        if (drag) drag->SetEnabled(false);
    }
    BattleServices::Call(BattleServices::playButtonSound);
    SetShown(_settingsMenu, true);
}

void Settings::closeSettingsMenu() {
    BattleServices::Call(BattleServices::playButtonSound);
    if (!multiplayer && IsShown(_settingsMenu)) {
        Time::SetTimeScale(_timeScaleBefore);
        if (Inertia* drag = Inertia::Instance.Get()) drag->SetEnabled(_dragEnabledBefore);
    }
    SetShown(_settingsMenu, false);
}

void Settings::ShowOnly(const Ref<GameObject>& panel) {
    for (const Ref<GameObject>* other :
         {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel}) {
        if (!(*other == panel)) SetShown(*other, false);
    }
    SetShown(panel, true);
}

void Settings::GeneralPanelActive() { ShowOnly(generalPanel); }
void Settings::MusicPanelActive() { ShowOnly(musicPanel); }
void Settings::LightningPanelActive() { ShowOnly(lightingPanel); }
void Settings::CameraPanelActive() { ShowOnly(cameraPanel); }

// A load from the open menu leaves the time scale at 0; the battle's own start sets it to 1.
// The grey overlay waits for a load that will happen: over a scene that is not there it would
// cover the open menu for good.
void Settings::LoadScene(const char* scene) {
    BattleServices::Call(BattleServices::playButtonSound);
    if (SceneManager::LoadScene(scene)) SetShown(_greyLoading, true);
}

void Settings::ButtonRestart() { LoadScene(kBattleScene); }
void Settings::ButtonBackToMap() { LoadScene(kMapScene); }

void Settings::SetQuality(int /*level*/) {}
