#pragma once
// The battle's settings menu (single player and versus). When its scene starts it brings the
// stored settings into play: the free camera's speeds and pitch limit, ambient light, master
// volume, shadow distance, cascades and projection, and shows them on its sliders and
// dropdowns. The first start with an empty store seeds the store from the scene's slider
// values and the current quality values. In single player an open menu pauses the game and
// stops the drag camera; closing it gives both back as they were before it opened.
//
// The menu only reads the store after that first seeding; the player's changes are stored by
// SettingsControls, which the sliders and dropdowns call.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Slider;
}

class Settings : public platform::Component {
public:
    static void Register();

    // Stored settings, in the order the reset writes them.
    static constexpr const char* kQualityLevel = "QualityLevel";
    static constexpr const char* kAntiAliasing = "AntiAliasing";
    static constexpr const char* kVsync = "Vsync";
    static constexpr const char* kTextureQuality = "textureQuality";
    static constexpr const char* kAmbientLight = "ambientLight";
    static constexpr const char* kVolume = "volume";
    static constexpr const char* kShadowDistance = "shadowDistance";
    static constexpr const char* kShadowCascades = "shadowCascades";
    static constexpr const char* kCamMoveSpeed = "camMoveSpeed";
    static constexpr const char* kCamZoomSpeed = "camZoomSpeed";
    static constexpr const char* kCamMouseSensitivity = "camMouseSensitivity";
    static constexpr const char* kCamClampAngle = "camClampAngle";
    static constexpr const char* kBlendWeights = "blendWeights";
    static constexpr const char* kAnisotropicFiltering = "anisotropicFiltering";
    static constexpr const char* kShadowProjection = "shadowProjection";

    // The current scene's menu root: the touch controls and the mission manager test whether
    // it is shown. Replaced by the next scene's menu, never cleared.
    static inline platform::Ref<platform::GameObject> settingsMenuStatic;

    // ---- Scene data ---------------------------------------------------------------------
    bool multiplayer = false;        // versus: the menu does not pause
    bool deletePlayerPrefs = false;  // seed the store again at every start
    // Present for the quality choices; nothing here reads them.
    platform::Ref<platform::GameObject> qualityDropdown;
    platform::Ref<platform::GameObject> antiAliasingDropdown;
    platform::Ref<platform::GameObject> VsyncDropdown;
    platform::Ref<platform::GameObject> textureQualityDropdown;
    platform::Ref<platform::GameObject> blendWeightsDropdown;
    platform::Ref<platform::GameObject> anisotropicFilteringDropdown;
    // Objects carrying the dropdowns that show the stored choices.
    platform::Ref<platform::GameObject> shadowCascadesDropdown;
    platform::Ref<platform::GameObject> shadowProjectionDropdown;
    // Their scene values are the first-run defaults.
    platform::Ref<platform::Slider> brightnessSlider;
    platform::Ref<platform::Slider> volumeSlider;
    platform::Ref<platform::Slider> shadowDistanceSlider;
    platform::Ref<platform::Slider> camMoveSpeedSlider;
    platform::Ref<platform::Slider> camZoomSpeedSlider;
    platform::Ref<platform::Slider> camMouseSensitivitySlider;
    platform::Ref<platform::Slider> camClampAngleSlider;
    platform::Ref<platform::GameObject> generalPanel;
    platform::Ref<platform::GameObject> musicPanel;
    platform::Ref<platform::GameObject> lightingPanel;
    platform::Ref<platform::GameObject> cameraPanel;

    void Start() override;

    // ---- Buttons ------------------------------------------------------------------------
    void openSettingsMenu();
    void closeSettingsMenu();
    void GeneralPanelActive();
    void MusicPanelActive();
    void LightningPanelActive();
    void CameraPanelActive();
    void ButtonRestart();
    void ButtonBackToMap();
    void SetQuality(int level);

    // Writes the fifteen stored settings from the sliders and the current quality values.
    // Every other stored key (progress, colours, consent, language) stays as it is.
    void ResetStoredSettings();

    // What a stored value does to the game, shared with SettingsControls.
    static void ApplyAmbientLight(float brightness);
    static void ApplyVolume(float volume);
    static void ApplyShadowDistance(int distance);
    // 0, 1, 2 give 0, 2, 4 cascades.
    static void ApplyShadowCascades(int choice);
    // 0 close fit, 1 stable fit; any other value leaves the projection as it is.
    static void ApplyShadowProjection(int choice);

private:
    void LoadStoredSettings();
    void ShowOnly(const platform::Ref<platform::GameObject>& panel);
    void LoadScene(const char* scene);
    float SliderValue(const platform::Ref<platform::Slider>& slider, const char* field) const;

    platform::Ref<platform::GameObject> _settingsMenu;
    std::vector<platform::Ref<platform::GameObject>> _allUIToActovate;
    platform::Ref<platform::GameObject> _greyLoading;
    // What the open menu stopped, given back when it closes.
    float _timeScaleBefore = 1;
    bool _dragEnabledBefore = true;
};
