#pragma once
// The campaign map: one zone at a time with its location buttons, its name, its stars and,
// while it is locked, what to do first. Arrows switch zones behind a short fade, a location
// press opens its objectives panel, and Start hands the chosen location to the battle.
// When the map starts it announces, once per zone, a zone that has just been unlocked.
//
// The stored "LEVEL" is the zone the map shows; the battle raises the same key by one per
// victory, so the map clamps it to its four zones.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class LocationInfo;
class LocationObjectivesUIOnMap;
class LocationObjectivesUIOnMapNew;
class NotificationWindow;

namespace platform {
class Animator;
class AudioSource;
class Camera;
class Text;
}  // namespace platform

class MapScreenController : public platform::Component {
public:
    static void Register();

    static constexpr const char* kGameScene = "Game";
    static constexpr const char* kOutroScene = "Outro0";
    static constexpr const char* kZoneTemplate = "MenuMap/ZonesNewUI/MapZone";
    static constexpr const char* kFadeInState = "FadeInBlack";
    static constexpr const char* kFadeOutState = "FadeBlack";
    // Game seconds: the old zone stays under the fade this long, the fade goes after the
    // other, and the battle loads this long after Start.
    static constexpr float kShowZoneDelay = 0.1f;
    static constexpr float kHideFadeDelay = 0.4f;
    static constexpr float kLoadGameDelay = 1.0f;
    static constexpr float kListenerVolume = 0.5f;
    // Where the selection circle waits while nothing is selected.
    static constexpr platform::Vec3 kParkedCircle{1000, 1000, 1000};

    static inline platform::Ref<MapScreenController> Instance;

    // The selection marker, moved onto the pressed location button.
    platform::Ref<platform::GameObject> SelectCircle;

    void Start() override;
    void Update() override;

    void ShowZone(int zone);
    void ShowCurrentZone();
    void HideFade();
    void OnButtonNextZone();
    void OnButtonPreviousZone();
    void OnPressLocationButtonNewUI(int zone, int index, const std::string& icon);
    void OnPressLocationButton(int zone, int index);
    void OnButtonStartMission();
    void LoadGameScene();
    void LoadOutro();
    void CloseObjectivesUI();
    // The two-player battle: its scene's host-and-join overlay.
    void OnButtonVersus();
    void MoveSelectCircle(platform::Vec3 worldPosition);

    // The zone the map can show for a stored level: 0 to 3.
    static int ClampZone(int level);

    int CurrentZone() const { return _currentZone; }
    const std::shared_ptr<LocationInfo>& SelectedLocation() const { return _selectedLocation; }
    int SelectedLocationIndex() const { return _selectedLocationIndex; }
    platform::GameObject* ZoneObject() const { return _zoneObject.Get(); }

private:
    void SwitchLanguage();
    void PrepareEngine();
    void RecordLaunch();
    void AnnounceUnlockedZone();
    void AddVersusButton();
    void ChangeZone(int step);
    void ClearSelection();
    void ShowLockedMessage(int zone);
    void PlayFade(const char* state);
    void ClosePrivacyBanner();
    static void Play(const platform::Ref<platform::AudioSource>& audio);

    int _currentZone = 0;
    platform::Ref<platform::GameObject> _zoneObject;
    std::shared_ptr<LocationInfo> _selectedLocation;
    int _selectedLocationIndex = 0;
    platform::Ref<LocationObjectivesUIOnMap> _locationObjectivesUIOnMap;
    platform::Ref<LocationObjectivesUIOnMapNew> _locationObjectivesUIOnMapNew;
    platform::Ref<platform::Text> _textCollectedStars;
    platform::Ref<platform::Text> _textZoneName;
    platform::Ref<platform::GameObject> _zoneLockedUI;
    platform::Ref<platform::Text> _textZoneLocked;
    platform::Ref<platform::Animator> _fadeToBlack;
    platform::Ref<platform::Camera> _mapCamera;
    platform::Ref<NotificationWindow> _notificationWindow;
    platform::Ref<platform::AudioSource> _selectZoneAudio;
    platform::Ref<platform::AudioSource> _zoneUnlockedAudio;
    // The privacy screen's component, when the scene has one; called by method name.
    platform::Ref<platform::Component> _privacyPolicy;
};
