// The settings menu: the stored settings seeded on the first start, loaded and applied on every
// start, changes through the menu's controls kept for the next start, the panels, and the pause
// of an open menu. The store is a recording one, so the tests see every write and its order.
#include "interface/settings/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/RegisteredField.h"
#include "interface/cameras/CamController.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/cameras/Inertia.h"
#include "interface/settings/GraphicsQuality.h"
#include "interface/settings/SettingsControls.h"
#include "interface/settings/SettingsTypes.h"
#include "interface/touch/TouchTypes.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// The stored settings in the order the first start writes them.
const std::vector<std::string> kStoredKeys = {
    "QualityLevel", "AntiAliasing",        "Vsync",         "textureQuality",
    "ambientLight", "volume",              "shadowDistance", "shadowCascades",
    "camMoveSpeed", "camZoomSpeed",        "camMouseSensitivity", "camClampAngle",
    "blendWeights", "anisotropicFiltering", "shadowProjection"};

// A memory store that remembers the keys written to it, in order.
class RecordingStore : public PreferenceStore {
public:
    // A missing key gives nullopt rather than a zero value, so the tests can tell "never stored"
    // from "stored as 0".
    std::optional<PreferenceValue> Get(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    // Each write is noted, even one that repeats the old value, so comparing `writes` with a list
    // also catches keys written twice. Deletions leave no trace there.
    void Set(const std::string& key, const PreferenceValue& value) override {
        values[key] = value;
        writes.push_back(key);
    }
    void Delete(const std::string& key) override { values.erase(key); }
    void DeleteAll() override { values.clear(); }

    std::map<std::string, PreferenceValue> values;
    // Grows until a test clears it. Tests that prepare stored values clear it before the step they
    // measure, so that their own writes do not count.
    std::vector<std::string> writes;
};

// Everything the stored settings touch, back at the engine's start values.
void ResetEngineSettings() {
    // All of this is static state that outlives World::Clear, so without the reset one test's
    // settings would leak into the next. SettingsChangeTest also calls it halfway through, to make
    // the engine forget what only the store should remember.
    RenderSettings::Reset();
    AudioListener::SetVolume(1);
    GraphicsQuality::Reset();
    CamController::movespeed = 0;
    CamController::zoomSpeed = 0;
    CamController::mouseSensitivity = 0;
    CamController::clampAngle = 0;
    // Both references point at objects of the world that was in use, so they are dropped instead
    // of being carried into the next test.
    Settings::settingsMenuStatic = nullptr;
    Inertia::Instance = nullptr;
    // Some tests end with the menu open and time stopped; the next test needs running time.
    Time::SetTimeScale(1);
}

// The scene's slider values: the first-run defaults.
struct SliderDefaults {
    float brightness = 0.8f;
    float volume = 0.7f;
    // The fraction is deliberate: the store keeps whole numbers for this setting, so 123.7 has to
    // come back as 123.
    float shadowDistance = 123.7f;
    // This value must not be zero in ordinary tests. A stored move speed of zero counts as "not
    // seeded yet", and the menu would then write all its defaults again at the next start.
    float camMoveSpeed = 40;
    float camZoomSpeed = 240;
    float camMouseSensitivity = 100;
    float camClampAngle = 80;
};

// Runs the Settings component on a menu built in code, over a recording store and freshly reset
// engine settings. The usual path is to prepare the store or the engine, call StartMenu, then look
// at the writes, the engine's values and the controls. Where a field has to differ before the
// component starts, MakeMenu and Frames(1) are used separately.
class SettingsTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterCameraTypes();
        RegisterTouchTypes();
        RegisterSettingsTypes();
        auto recording = std::make_unique<RecordingStore>();
        // The plain pointer is taken before ownership moves into Preferences. It is good only
        // until TearDown puts another store in place.
        store = recording.get();
        Preferences::UseStore(std::move(recording));
        ResetEngineSettings();
        Input::Reset();
        EventSystem::Reset();
        BattleServices::playButtonSound = [this] { ++buttonSounds; };
    }
    void TearDown() override {
        // The callback captures this fixture, so it has to go before the fixture does.
        BattleServices::playButtonSound = nullptr;
        ResetEngineSettings();
        Preferences::UseStore(MakeMemoryPreferenceStore());
        Input::Reset();
        EventSystem::Reset();
        AssetsFixture::TearDown();
    }

    // Needs `menu`, so it can be called only after MakeMenu has created it. The value is set
    // directly in the field; a test that wants the change handlers to run uses SetValue.
    Slider* MakeSlider(const char* name, float max, float value) {
        GameObject* object = World::CreateObject(name);
        object->SetParent(menu, false);
        auto* slider = object->AddComponent<Slider>();
        slider->maxValue = max;
        slider->value = value;
        return slider;
    }
    Dropdown* MakeDropdown(const char* name) {
        GameObject* object = World::CreateObject(name);
        object->SetParent(menu, false);
        auto* dropdown = object->AddComponent<Dropdown>();
        // Three options give the indexes 0 to 2, which is the range stored for both shadow
        // settings. For the cascades they stand for 0, 2 and 4.
        dropdown->options = {"none", "two", "four"};
        return dropdown;
    }
    GameObject* MakePanel(const char* name) {
        GameObject* panel = World::CreateObject(name);
        panel->SetParent(menu, false);
        return panel;
    }

    // The menu as a scene has it, everything shown; the component starts on the next frame.
    Settings* MakeMenu(SliderDefaults defaults = {}) {
        GameObject* root = World::CreateObject("Settings");
        menu = World::CreateObject("Settings menu");
        menu->SetParent(root, false);
        // The component sits on the root and not on the menu object, so hiding the menu does not
        // switch off the component that has to open it again.
        settings = root->AddComponent<Settings>();
        controls = root->AddComponent<SettingsControls>();
        settings->brightnessSlider = brightness = MakeSlider("Brightness", 2, defaults.brightness);
        settings->volumeSlider = volume = MakeSlider("Volume", 1, defaults.volume);
        settings->shadowDistanceSlider = shadowDistance =
            MakeSlider("Shadow distance", 500, defaults.shadowDistance);
        settings->camMoveSpeedSlider = camMoveSpeed =
            MakeSlider("Move speed", 100, defaults.camMoveSpeed);
        settings->camZoomSpeedSlider = MakeSlider("Zoom speed", 1000, defaults.camZoomSpeed);
        settings->camMouseSensitivitySlider =
            MakeSlider("Turn speed", 400, defaults.camMouseSensitivity);
        settings->camClampAngleSlider = MakeSlider("Pitch limit", 89, defaults.camClampAngle);
        cascades = MakeDropdown("Shadow cascades");
        projection = MakeDropdown("Shadow projection");
        // Settings keeps the dropdowns as game objects, unlike the sliders, which it keeps as
        // components.
        settings->shadowCascadesDropdown = cascades->gameObject();
        settings->shadowProjectionDropdown = projection->gameObject();
        settings->generalPanel = general = MakePanel("General panel");
        settings->musicPanel = music = MakePanel("Music panel");
        settings->lightingPanel = lighting = MakePanel("Lighting panel");
        settings->cameraPanel = cameraPanel = MakePanel("Camera panel");
        // The overlay is not a child of the menu, so its own active flag can be checked whether
        // the menu is open or closed.
        grey = World::CreateObject("Grey loading");
        RegisteredField<Ref<GameObject>>(*settings, "_settingsMenu") = menu;
        RegisteredField<Ref<GameObject>>(*settings, "_greyLoading") = grey;
        // Nothing has been loaded or stored yet at this point. Tests use the gap to set
        // deletePlayerPrefs or multiplayer, or to remove a slider, before the first frame.
        return settings;
    }

    Settings* StartMenu(SliderDefaults defaults = {}) {
        MakeMenu(defaults);
        Frames(1);
        return settings;
    }

    // A new scene: the objects go, the store and the engine's settings stay.
    void NextScene() {
        // The menu, control and panel pointers are stale from here until the next MakeMenu.
        // Clearing the writes lets the next start be counted from zero.
        World::Clear();
        store->writes.clear();
    }

    // Owned by Preferences; this is only a view for reading the writes.
    RecordingStore* store = nullptr;
    int buttonSounds = 0;
    GameObject* menu = nullptr;
    GameObject* grey = nullptr;
    GameObject* general = nullptr;
    GameObject* music = nullptr;
    GameObject* lighting = nullptr;
    GameObject* cameraPanel = nullptr;
    Settings* settings = nullptr;
    SettingsControls* controls = nullptr;
    Slider* brightness = nullptr;
    Slider* volume = nullptr;
    Slider* shadowDistance = nullptr;
    Slider* camMoveSpeed = nullptr;
    Dropdown* cascades = nullptr;
    Dropdown* projection = nullptr;
};

// ---- First start, later starts --------------------------------------------------------------

TEST_F(SettingsTest, TheFirstStartSeedsTheFifteenKeysInOrderAndKeepsProgress) {
    // Keys that are not settings must neither make this look like a later start nor be lost when
    // the settings are seeded.
    Preferences::SetInt("level", 7);
    Preferences::SetString("consent", "yes");
    // The graphics values are seeded from the engine, not from sliders, so they are set here to
    // values that can be recognised in the store.
    GraphicsQuality::qualityLevel = 3;
    GraphicsQuality::antiAliasing = 4;
    GraphicsQuality::masterTextureLimit = 1;
    GraphicsQuality::blendWeights = 4;
    GraphicsQuality::anisotropicFiltering = AnisotropicFiltering::ForceEnable;
    GraphicsQuality::shadowProjection = ShadowProjection::CloseFit;
    GraphicsQuality::SetShadowCascades(4);
    // Drops the two progress keys written above, which would otherwise stand at the front of the
    // list compared below.
    store->writes.clear();

    StartMenu();
    // Equality checks the order and also that no key is written twice.
    EXPECT_EQ(store->writes, kStoredKeys);
    EXPECT_EQ(Preferences::GetInt("QualityLevel"), 3);
    EXPECT_EQ(Preferences::GetInt("AntiAliasing"), 4);
    EXPECT_EQ(Preferences::GetInt("Vsync"), GraphicsQuality::VSyncCount());
    EXPECT_EQ(Preferences::GetInt("textureQuality"), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("ambientLight"), 0.8f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.7f);
    EXPECT_EQ(Preferences::GetInt("shadowDistance"), 123) << "cut toward zero";
    EXPECT_EQ(Preferences::GetInt("shadowCascades"), 2) << "four cascades stored as 2";
    EXPECT_FLOAT_EQ(Preferences::GetFloat("camMoveSpeed"), 40);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("camZoomSpeed"), 240);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("camMouseSensitivity"), 100);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("camClampAngle"), 80);
    EXPECT_EQ(Preferences::GetInt("blendWeights"), 2) << "four bones";
    EXPECT_EQ(Preferences::GetInt("anisotropicFiltering"), 2);
    // Close fit is stored as 0 and stable fit as 1, so this zero is a real choice and not a
    // missing value.
    EXPECT_EQ(Preferences::GetInt("shadowProjection"), 0);
    EXPECT_EQ(Preferences::GetInt("level"), 7);
    EXPECT_EQ(Preferences::GetString("consent"), "yes");
}

TEST_F(SettingsTest, TheFirstStartAppliesWhatItSeeded) {
    StartMenu();
    EXPECT_FLOAT_EQ(CamController::movespeed, 40);
    EXPECT_FLOAT_EQ(CamController::zoomSpeed, 240);
    EXPECT_FLOAT_EQ(CamController::mouseSensitivity, 100);
    EXPECT_FLOAT_EQ(CamController::clampAngle, 80);
    // One brightness value fills red, green and blue alike, and alpha stays 1.
    EXPECT_EQ(RenderSettings::ambientColor, (Color{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.7f);
    // The engine gets the stored 123 and not the slider's 123.7, so the first run and later runs
    // look the same.
    EXPECT_FLOAT_EQ(RenderSettings::shadowDistance, 123);
    EXPECT_FLOAT_EQ(shadowDistance->value, 123) << "the slider shows the stored whole number";
    EXPECT_FALSE(RenderSettings::shadows) << "no shadows at the first run: none stored";
    EXPECT_EQ(cascades->value, 0);
    // The stored projection is 1 here, which means stable fit and selects the same index in the
    // dropdown.
    EXPECT_EQ(GraphicsQuality::shadowProjection, ShadowProjection::StableFit);
    EXPECT_EQ(projection->value, 1);
}

TEST_F(SettingsTest, SkinWeightsOtherThanOneTwoOrFourBonesLeaveTheirKeyUnwritten) {
    // One, two and four bones each have a stored index; three has none, so the key is skipped and
    // fourteen of the fifteen are written.
    GraphicsQuality::blendWeights = 3;
    StartMenu();
    EXPECT_FALSE(Preferences::HasKey("blendWeights"));
    EXPECT_EQ(store->writes.size(), kStoredKeys.size() - 1);
}

TEST_F(SettingsTest, ALaterStartLoadsTheStoreAndWritesNothing) {
    // A move speed other than zero is what marks this as a later start. Every stored number
    // differs from its slider default, so a value that came from the slider would show up.
    Preferences::SetFloat("camMoveSpeed", 55);
    Preferences::SetFloat("camZoomSpeed", 300);
    Preferences::SetFloat("camMouseSensitivity", 150);
    Preferences::SetFloat("camClampAngle", 60);
    Preferences::SetFloat("ambientLight", 1.2f);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetInt("shadowDistance", 200);
    Preferences::SetInt("shadowCascades", 1);
    Preferences::SetInt("shadowProjection", 0);
    // Removes the preparation above from the record, so that an empty list means the start itself
    // wrote nothing.
    store->writes.clear();

    StartMenu();
    EXPECT_TRUE(store->writes.empty());
    EXPECT_FLOAT_EQ(CamController::movespeed, 55);
    EXPECT_FLOAT_EQ(camMoveSpeed->value, 55);
    EXPECT_FLOAT_EQ(CamController::zoomSpeed, 300);
    EXPECT_FLOAT_EQ(CamController::mouseSensitivity, 150);
    EXPECT_FLOAT_EQ(CamController::clampAngle, 60);
    EXPECT_EQ(RenderSettings::ambientColor, (Color{1.2f, 1.2f, 1.2f, 1}));
    EXPECT_FLOAT_EQ(brightness->value, 1.2f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
    EXPECT_FLOAT_EQ(volume->value, 0.25f);
    EXPECT_FLOAT_EQ(RenderSettings::shadowDistance, 200);
    EXPECT_TRUE(RenderSettings::shadows);
    // The stored 1 is an index, not a number of cascades: the engine gets 2 while the dropdown
    // shows 1.
    EXPECT_EQ(GraphicsQuality::ShadowCascades(), 2);
    EXPECT_EQ(cascades->value, 1);
    EXPECT_EQ(GraphicsQuality::shadowProjection, ShadowProjection::CloseFit);
    EXPECT_EQ(projection->value, 0);
}

TEST_F(SettingsTest, AbsentKeysReadAsZero) {
    // This one key is enough to stop the seeding. The other settings then read as 0 and do not
    // fall back to their slider defaults.
    Preferences::SetFloat("camMoveSpeed", 30);
    // Starts from the other projection, so that the switch to close fit for the absent key can be
    // seen.
    GraphicsQuality::shadowProjection = ShadowProjection::StableFit;
    StartMenu();
    EXPECT_FLOAT_EQ(CamController::movespeed, 30);
    EXPECT_FLOAT_EQ(CamController::zoomSpeed, 0);
    EXPECT_FLOAT_EQ(CamController::clampAngle, 0);
    EXPECT_EQ(RenderSettings::ambientColor, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
    EXPECT_FLOAT_EQ(RenderSettings::shadowDistance, 0);
    EXPECT_EQ(GraphicsQuality::shadowProjection, ShadowProjection::CloseFit);
}

// The stored indexes on one side and the engine state they must lead to on the other.
struct ShadowCase {
    int storedCascades;
    int storedProjection;
    int expectedCascades;
    ShadowProjection expectedProjection;
};

class ShadowSettingsTest : public SettingsTest, public ::testing::WithParamInterface<ShadowCase> {
};

// The engine's projection starts at close fit here, so that "unchanged" can be told apart.
TEST_P(ShadowSettingsTest, StoredShadowChoicesSetTheCascadesAndTheProjection) {
    const ShadowCase& c = GetParam();
    // Without a move speed the start would count as the first one and write over the two shadow
    // keys prepared below.
    Preferences::SetFloat("camMoveSpeed", 30);
    Preferences::SetInt("shadowCascades", c.storedCascades);
    Preferences::SetInt("shadowProjection", c.storedProjection);
    GraphicsQuality::shadowProjection = ShadowProjection::CloseFit;
    StartMenu();
    EXPECT_EQ(GraphicsQuality::ShadowCascades(), c.expectedCascades);
    // Shadows have no key of their own: they are on exactly when the number of cascades is above
    // zero.
    EXPECT_EQ(RenderSettings::shadows, c.expectedCascades > 0);
    EXPECT_EQ(cascades->value, c.storedCascades);
    EXPECT_EQ(GraphicsQuality::shadowProjection, c.expectedProjection);
    // The dropdown shows the stored index even when it is 2, which changes nothing in the engine's
    // projection.
    EXPECT_EQ(projection->value, c.storedProjection);
}

// The cascade indexes 0, 1 and 2 give 0, 2 and 4 cascades. Projection 0 is close fit, 1 is stable
// fit, and 2 leaves the engine's projection as it was.
INSTANTIATE_TEST_SUITE_P(
    Choices, ShadowSettingsTest,
    ::testing::Values(ShadowCase{0, 0, 0, ShadowProjection::CloseFit},
                      ShadowCase{1, 1, 2, ShadowProjection::StableFit},
                      ShadowCase{2, 2, 4, ShadowProjection::CloseFit}));

TEST_F(SettingsTest, WithDeletePlayerPrefsTheSlidersWinAtEveryStart) {
    Preferences::SetFloat("camMoveSpeed", 55);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetInt("level", 4);
    store->writes.clear();
    // The flag has to be set before the first frame, since the start reads it to decide between
    // seeding and loading.
    MakeMenu()->deletePlayerPrefs = true;
    Frames(1);
    // The slider's 40 replaces the stored 55, although a stored move speed would normally prevent
    // the seeding.
    EXPECT_FLOAT_EQ(CamController::movespeed, 40);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.7f);
    EXPECT_EQ(store->writes.size(), kStoredKeys.size());
    EXPECT_EQ(Preferences::GetInt("level"), 4) << "the reset deletes nothing";
}

// The seeding stores the slider's 0 as the move speed, and the next start reads that 0 as "nothing
// stored yet". So both starts write all fifteen keys.
TEST_F(SettingsTest, AMoveSpeedSliderAtZeroSeedsTheStoreAtEveryStart) {
    SliderDefaults zero;
    zero.camMoveSpeed = 0;
    StartMenu(zero);
    EXPECT_EQ(store->writes.size(), kStoredKeys.size());
    // Empties the list of writes, so the second count is that of the second start alone and not a
    // sum of thirty.
    NextScene();
    StartMenu(zero);
    EXPECT_EQ(store->writes.size(), kStoredKeys.size());
}

TEST_F(SettingsTest, AMissingSliderStoresZeroAndIsNamed) {
    LogCapture log;
    // The slider is removed between building and starting, as in a scene where the reference was
    // left unset.
    MakeMenu()->volumeSlider = nullptr;
    Frames(1);
    EXPECT_TRUE(log.Contains("Settings on 'Settings': volumeSlider is not set; storing 0"));
    // With a default of -1, reading 0 proves that the key was written and is not just absent.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", -1), 0);
    EXPECT_FLOAT_EQ(CamController::movespeed, 40) << "the other settings still load";
}

// ---- The player's changes ---------------------------------------------------------------------

struct ChangeCase {
    // `method` is looked up by name on SettingsControls. `key` is both the one key that may be
    // written and the choice of which engine value to read back.
    const char* name;
    const char* method;
    float value;
    const char* key;
};

class SettingsChangeTest : public SettingsTest, public ::testing::WithParamInterface<ChangeCase> {
};

// The scene binds each control to SettingsControls; the next scene's menu loads the change.
TEST_P(SettingsChangeTest, AChangeIsAppliedAtOnceAndKeptForTheNextStart) {
    const ChangeCase& c = GetParam();
    StartMenu();
    // Confirms that the first start has seeded the store, so the later start in this test loads it
    // and does not seed again.
    const float seeded = Preferences::GetFloat("camMoveSpeed");
    ASSERT_EQ(seeded, 40);

    // The range of 1000 is wider than the largest value in the cases, 500, so the slider cuts none
    // of them off.
    Slider* control = MakeSlider("Control", 1000, 0);
    // Binds by object, component name and method name, the way a scene does, so the names are
    // tested along with the effect.
    control->onValueChanged = {MethodBinding{controls->gameObject(), "SettingsControls", c.method}};
    store->writes.clear();
    // SetValue runs the bound handler; assigning `value` directly, as MakeSlider does, would leave
    // the store untouched.
    control->SetValue(c.value);
    EXPECT_EQ(store->writes, std::vector<std::string>{c.key});

    // Reads the engine's side of the setting behind the key. One colour channel is enough for the
    // brightness, as all three are equal. An unknown key gives -1, which the check below turns
    // into a failure.
    auto applied = [&] {
        const std::string key = c.key;
        if (key == "camMoveSpeed") return CamController::movespeed;
        if (key == "camZoomSpeed") return CamController::zoomSpeed;
        if (key == "camMouseSensitivity") return CamController::mouseSensitivity;
        if (key == "camClampAngle") return CamController::clampAngle;
        if (key == "ambientLight") return RenderSettings::ambientColor.g;
        if (key == "volume") return AudioListener::Volume();
        if (key == "shadowDistance") return RenderSettings::shadowDistance;
        if (key == "shadowCascades") return static_cast<float>(GraphicsQuality::ShadowCascades());
        return -1.0f;
    };
    // The engine's value is kept for comparison and not c.value, because the two can differ: 88.9
    // is applied as 88, and cascade index 2 as 4 cascades.
    const float now = applied();
    EXPECT_NE(now, -1.0f);

    // The next start: the engine forgets, the store remembers.
    NextScene();
    // With the engine back at its start values and the new menu's sliders at their defaults, only
    // the store can still supply the changed value.
    ResetEngineSettings();
    StartMenu();
    EXPECT_TRUE(store->writes.empty());
    EXPECT_FLOAT_EQ(applied(), now);
}

// The values differ from the slider defaults, for example 72 against 40 for the move speed, so a
// second seeding could not pass for a kept change.
INSTANTIATE_TEST_SUITE_P(
    Controls, SettingsChangeTest,
    ::testing::Values(ChangeCase{"MoveSpeed", "SetCamMoveSpeed", 72, "camMoveSpeed"},
                      ChangeCase{"ZoomSpeed", "SetCamZoomSpeed", 500, "camZoomSpeed"},
                      ChangeCase{"TurnSpeed", "SetCamMouseSensitivity", 210, "camMouseSensitivity"},
                      ChangeCase{"PitchLimit", "SetCamClampAngle", 45, "camClampAngle"},
                      ChangeCase{"Brightness", "SetAmbientLight", 1.4f, "ambientLight"},
                      ChangeCase{"Volume", "SetVolume", 0.3f, "volume"},
                      ChangeCase{"ShadowDistance", "SetShadowDistance", 88.9f, "shadowDistance"},
                      ChangeCase{"Cascades", "SetShadowCascades", 2, "shadowCascades"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AShadowDistanceChangeIsStoredAsAWholeNumber) {
    StartMenu();
    // The fraction is dropped and not rounded: 88.9 becomes 88 in the store and in the engine
    // alike.
    controls->SetShadowDistance(88.9f);
    EXPECT_EQ(Preferences::GetInt("shadowDistance"), 88);
    EXPECT_FLOAT_EQ(RenderSettings::shadowDistance, 88);
}

// ---- Start-up of the menu, panels, pause ------------------------------------------------------

TEST_F(SettingsTest, StartsClosedWithItsInterfaceSwitchedOn) {
    // The menu is built but not yet started, so the objects can still be put into the states that
    // the start has to change or keep.
    MakeMenu();
    GameObject* first = World::CreateObject("First");
    GameObject* second = World::CreateObject("Second");
    first->SetActive(false);
    second->SetActive(false);
    // The field name must be spelled exactly as it is registered. Both objects are off beforehand,
    // so finding them on proves that the start walked through the whole list.
    RegisteredField<std::vector<Ref<GameObject>>>(*settings, "_allUIToActovate") = {first,
                                                                                     second};
    // Switched off on purpose: the start hides the other three panels, and this shows that it does
    // not turn the general one on instead.
    general->SetActive(false);
    Frames(1);
    EXPECT_EQ(Settings::settingsMenuStatic.Get(), menu);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FALSE(grey->ActiveSelf());
    EXPECT_TRUE(first->ActiveSelf() && second->ActiveSelf());
    // These three were created active, so the start itself must have hidden them.
    EXPECT_FALSE(music->ActiveSelf() || lighting->ActiveSelf() || cameraPanel->ActiveSelf());
    EXPECT_FALSE(general->ActiveSelf()) << "the general panel keeps its scene state";
    EXPECT_FALSE(BattleServices::isSettingsMenuShown());
}

// `shown` is an index into the list of panels in the test, whose order has to match the numbers
// given here.
struct PanelCase {
    const char* method;
    int shown;  // 0 general, 1 music, 2 lighting, 3 camera
};

class PanelTest : public SettingsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTest, EachTabShowsItsPanelAlone) {
    StartMenu();
    // With all four panels visible the method has to hide three of them; showing its own would not
    // be enough.
    for (GameObject* panel : {general, music, lighting, cameraPanel}) panel->SetActive(true);
    // The method is called by name, as a button binding would do it. The string has to match the
    // registered name, including "Lightning" for the lighting panel.
    settings->SendMessage(GetParam().method);
    const std::vector<GameObject*> panels = {general, music, lighting, cameraPanel};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panels[i]->ActiveSelf(), i == GetParam().shown) << i;
}

INSTANTIATE_TEST_SUITE_P(Tabs, PanelTest,
                         ::testing::Values(PanelCase{"GeneralPanelActive", 0},
                                           PanelCase{"MusicPanelActive", 1},
                                           PanelCase{"LightningPanelActive", 2},
                                           PanelCase{"CameraPanelActive", 3}));

TEST_F(SettingsTest, InSinglePlayerTheOpenMenuPausesTheGameAndTheDragCamera) {
    StartMenu();
    // The drag camera appears after the menu has started and sets Inertia::Instance in its own
    // first frame, so the menu must find it when it opens and not at its start.
    auto* drag = World::CreateObject("Drag camera")->AddComponent<Inertia>();
    Frames(1);
    ASSERT_EQ(Inertia::Instance.Get(), drag);

    settings->openSettingsMenu();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(drag->Enabled());
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_TRUE(BattleServices::isSettingsMenuShown());
    // Opening and closing each play the button sound once, so the count goes from 1 to 2.
    EXPECT_EQ(buttonSounds, 1);

    settings->closeSettingsMenu();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(drag->Enabled());
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(buttonSounds, 2);
}

// Opened over a paused battle (time stopped, drag camera off) the menu leaves it paused when it
// closes; opened twice, one close still gives back what the first open found.
TEST_F(SettingsTest, ClosingGivesBackTheTimeAndTheDragCameraAsTheyWere) {
    StartMenu();
    auto* drag = World::CreateObject("Drag camera")->AddComponent<Inertia>();
    Frames(1);
    struct Case {
        float timeScale;
        bool dragOn;
    };
    // The last case mixes stopped time with a running drag camera, which shows that the two are
    // remembered separately and one is not worked out from the other.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(std::to_string(c.timeScale) + (c.dragOn ? " drag on" : " drag off"));
        Time::SetTimeScale(c.timeScale);
        drag->SetEnabled(c.dragOn);
        settings->openSettingsMenu();
        // The second open finds time at 0 and the camera off. If it saved those, closing in the
        // case {1, true} would give back 0 and off instead of 1 and on.
        settings->openSettingsMenu();
        EXPECT_EQ(Time::TimeScale(), 0);
        EXPECT_FALSE(drag->Enabled());
        settings->closeSettingsMenu();
        EXPECT_EQ(Time::TimeScale(), c.timeScale);
        EXPECT_EQ(drag->Enabled(), c.dragOn);
    }
}

TEST_F(SettingsTest, InVersusTheMenuNeitherPausesNorTouchesTheDragCamera) {
    // Has to be set before the menu is opened, since it decides whether opening pauses at all.
    MakeMenu()->multiplayer = true;
    auto* drag = World::CreateObject("Drag camera")->AddComponent<Inertia>();
    Frames(1);
    // Half speed is neither the paused 0 nor the normal 1, so a pause on opening and a reset on
    // closing would both be noticed.
    Time::SetTimeScale(0.5f);
    settings->openSettingsMenu();
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_TRUE(drag->Enabled());
    EXPECT_TRUE(menu->ActiveSelf());
    settings->closeSettingsMenu();
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(buttonSounds, 2);
}

TEST_F(SettingsTest, WithoutADragCameraTheMenuStillPauses) {
    StartMenu();
    // SetUp has cleared Inertia::Instance and no camera is created here, so opening must handle
    // the empty reference and still stop the time.
    settings->openSettingsMenu();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(menu->ActiveSelf());
}

// The menu's method, called by name, and the scene that has to be active one frame later.
struct LoadCase {
    const char* method;
    const char* scene;
};

class SceneButtonTest : public SettingsTest, public ::testing::WithParamInterface<LoadCase> {};

// Loaded from the open menu the time scale stays 0: the next scene's own start runs it again.
TEST_P(SceneButtonTest, RestartAndBackToMapShowTheGreyOverlayAndLoad) {
    // Both scenes exist for both cases, so loading the wrong one would show as a wrong name and
    // not as a failed load.
    Write("scenes/Game.json", R"({"objects": [{"name": "Battle again"}]})");
    Write("scenes/Map.json", R"({"objects": [{"name": "Campaign map"}]})");
    StartMenu();
    settings->openSettingsMenu();
    settings->SendMessage(GetParam().method);
    // Checked before the next frame, while the objects of the old scene still exist; the scene
    // changes in that frame.
    EXPECT_TRUE(grey->ActiveSelf());
    // One sound for opening the menu and one for the button.
    EXPECT_EQ(buttonSounds, 2);
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), GetParam().scene);
    EXPECT_EQ(Time::TimeScale(), 0);
}

TEST_F(SettingsTest, ASceneThatIsNotThereLeavesTheMenuUsable) {
    StartMenu();
    settings->openSettingsMenu();
    LogCapture log;
    // This test writes no scene file, so the load is refused. The grey overlay has to be off
    // afterwards, or it would stay over a menu that is still in use.
    settings->ButtonBackToMap();
    EXPECT_FALSE(grey->ActiveSelf());
    EXPECT_TRUE(log.Contains("no scene 'Map'"));
    // A frame later the menu is still there, so no scene change was left waiting.
    Frames(1);
    EXPECT_TRUE(menu->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Buttons, SceneButtonTest,
                         ::testing::Values(LoadCase{"ButtonRestart", "Game"},
                                           LoadCase{"ButtonBackToMap", "Map"}));

// ---- The shipped menu -------------------------------------------------------------------------

// The menu template as the battle gets it, used through its buttons and sliders.
class SettingsMenuTemplateTest : public WorldFixture {
protected:
    // Here the preferences are emptied and not replaced by a recording store, so these tests look
    // at stored values and not at the order of writes.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterCameraTypes();
        RegisterTouchTypes();
        RegisterSettingsTypes();
        Preferences::DeleteAll();
        ResetEngineSettings();
        Input::Reset();
        EventSystem::Reset();
        // Touch support and screen size are fixed, so the template is laid out the same way on
        // every machine before the tests click on it.
        Input::SetTouchSupported(false);
        Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        ResetEngineSettings();
        Preferences::DeleteAll();
        Input::Reset();
        EventSystem::Reset();
        WorldFixture::TearDown();
    }

    // Returns after one frame, when the menu has started, loaded or seeded its settings and closed
    // itself.
    GameObject* Load() {
        GameObject* root = Instantiate(Resources::Load("UI/SettingsMenu"));
        Frames(1);
        return root;
    }

    // The path runs from the template's root through the names of its children. A path that is not
    // found fails the test with the path in the message, so a renamed part is easy to spot.
    static GameObject* Part(GameObject* root, const char* path) {
        GameObject* part = root->FindChild(path);
        EXPECT_NE(part, nullptr) << path;
        return part;
    }
};

TEST_F(SettingsMenuTemplateTest, TheFirstStartSeedsUsableCameraSpeedsAndStartsClosed) {
    GameObject* root = Load();
    for (const std::string& key : kStoredKeys) {
        // blendWeights may be absent, because it is written only for one, two or four bones and
        // this test does not set the engine's value.
        EXPECT_TRUE(Preferences::HasKey(key) || key == "blendWeights") << key;
    }
    // Absent or unset sliders would store zeros and leave the camera unable to move, so the
    // template's own values have to be above zero.
    EXPECT_GT(CamController::movespeed, 0);
    EXPECT_GT(CamController::zoomSpeed, 0);
    EXPECT_GT(CamController::mouseSensitivity, 0);
    // The battle camera looks down 40 degrees: a smaller limit would snap it on the first turn.
    EXPECT_GE(CamController::clampAngle, 40);
    EXPECT_GT(AudioListener::Volume(), 0);
    EXPECT_FALSE(Part(root, "Settings menu")->ActiveSelf());
    EXPECT_FALSE(Part(root, "Grey loading")->ActiveSelf());
    EXPECT_TRUE(Part(root, "Settings button")->ActiveInHierarchy());
}

TEST_F(SettingsMenuTemplateTest, ThePlayerOpensTheMenuChangesASpeedAndFindsItAtTheNextStart) {
    GameObject* root = Load();
    // Kept so that the click further down can be shown to have really changed the speed.
    const float seeded = CamController::movespeed;
    ASSERT_TRUE(UI::Click(*Part(root, "Settings button")));
    EXPECT_TRUE(Part(root, "Settings menu")->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0);
    // The general panel is the one visible on the first opening, because the start leaves it as
    // the template has it.
    EXPECT_TRUE(Part(root, "Settings menu/Window/General panel")->ActiveSelf());

    ASSERT_TRUE(UI::Click(*Part(root, "Settings menu/Window/Camera tab")));
    GameObject* cameraPanel = Part(root, "Settings menu/Window/Camera panel");
    EXPECT_TRUE(cameraPanel->ActiveSelf());
    EXPECT_FALSE(Part(root, "Settings menu/Window/General panel")->ActiveSelf());
    // A press in the middle of the slider sets half its range.
    GameObject* slider = Part(root, "Settings menu/Window/Camera panel/Move speed slider");
    ASSERT_TRUE(UI::Click(*slider));
    const Slider* speed = slider->GetComponent<Slider>();
    // The expected value is worked out from the slider's own range, so the test holds if the
    // template's limits change. A range from 10 to 90, for example, would give 50.
    const float chosen = speed->minValue + (speed->maxValue - speed->minValue) * 0.5f;
    EXPECT_NEAR(CamController::movespeed, chosen, 0.5f);
    // If the template's default were the middle of the range, the click would prove nothing; this
    // check would then fail.
    EXPECT_NE(CamController::movespeed, seeded);

    ASSERT_TRUE(UI::Click(*Part(root, "Settings menu/Window/Close button")));
    EXPECT_FALSE(Part(root, "Settings menu")->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);

    const float kept = CamController::movespeed;
    World::Clear();
    // Wiped by hand, because static settings outlive World::Clear and would otherwise look like a
    // loaded value.
    CamController::movespeed = 0;
    // The old root went with the world, so every part has to be looked up again under the new one.
    root = Load();
    EXPECT_FLOAT_EQ(CamController::movespeed, kept);
    GameObject* again = Part(root, "Settings menu/Window/Camera panel/Move speed slider");
    // The control has to agree with the engine too, so that the reopened menu shows the player the
    // speed that is in force.
    EXPECT_FLOAT_EQ(again->GetComponent<Slider>()->value, kept);
}

TEST_F(SettingsMenuTemplateTest, TheShadowChoiceSwitchesShadowsAndIsKept) {
    GameObject* root = Load();
    EXPECT_FALSE(RenderSettings::shadows);
    auto* choice =
        Part(root, "Settings menu/Window/Lighting panel/Shadow cascades")->GetComponent<Dropdown>();
    ASSERT_NE(choice, nullptr);
    // Choosing index 1 runs the template's own binding, which sets two cascades and so turns the
    // shadows on.
    choice->SetValue(1);
    EXPECT_TRUE(RenderSettings::shadows);
    World::Clear();
    // Switched off by hand, so only the stored choice can turn them on again when the template
    // loads.
    RenderSettings::shadows = false;
    Load();
    EXPECT_TRUE(RenderSettings::shadows);
    EXPECT_EQ(GraphicsQuality::ShadowCascades(), 2);
}

}  // namespace
