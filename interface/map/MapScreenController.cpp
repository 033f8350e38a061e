/*
 * Runs the campaign map: it shows one zone at a time, keeps the pressed location and hands it to
 * the battle scene. Start prepares the game state, shows the stored zone and may move on to a
 * newly unlocked one. Zone changes go through ShowZone, which rebuilds the zone object, texts and
 * panels from LocationsRegistry; button presses set the selection that OnButtonStartMission later
 * copies into GameModel. Delayed steps run by method name through Invoke and read the members as
 * they stand at that moment.
 */
#include "interface/map/MapScreenController.h"

#include <algorithm>

#include "battle/EventLog.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/ResourceSpawner.h"
#include "interface/map/LocationObjectivesUIOnMap.h"
#include "interface/map/LocationObjectivesUIOnMapNew.h"
#include "interface/map/LocationsRegistry.h"
#include "interface/map/MapZoneUI.h"
#include "interface/map/NotificationWindow.h"
#include "interface/settings/GraphicsQuality.h"
#include "platform/Window.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Localization.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

constexpr const char* kLanguage = "EN";
// The versus mode's button on the top bar, and the scene it leads to.
constexpr const char* kVersusButton = "Versus/MapButton";
constexpr const char* kVersusScene = "Versus";

// An unset reference is passed over silently, so a scene can leave out an optional part.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

std::string L(const std::string& key) { return Localization::Text(key); }

}  // namespace

void MapScreenController::Register() {
    using M = MapScreenController;
    // ShowCurrentZone, HideFade and LoadGameScene are also named as strings in the Invoke calls
    // below; a rename has to keep both spellings the same.
    TypeRegistry::Register<M>("MapScreenController")
        .Field("_locationObjectivesUIOnMap", &M::_locationObjectivesUIOnMap)
        .Field("_locationObjectivesUIOnMapNew", &M::_locationObjectivesUIOnMapNew)
        .Field("_textCollectedStars", &M::_textCollectedStars)
        .Field("_textZoneName", &M::_textZoneName)
        .Field("_zoneLockedUI", &M::_zoneLockedUI)
        .Field("_textZoneLocked", &M::_textZoneLocked)
        .Field("_fadeToBlack", &M::_fadeToBlack)
        .Field("_mapCamera", &M::_mapCamera)
        .Field("_notificationWindow", &M::_notificationWindow)
        .Field("_selectZoneAudio", &M::_selectZoneAudio)
        .Field("_zoneUnlockedAudio", &M::_zoneUnlockedAudio)
        .Field("_privacyPolicy", &M::_privacyPolicy)
        .Field("SelectCircle", &M::SelectCircle)
        .Method("ShowCurrentZone", &M::ShowCurrentZone)
        .Method("HideFade", &M::HideFade)
        .Method("OnButtonNextZone", &M::OnButtonNextZone)
        .Method("OnButtonPreviousZone", &M::OnButtonPreviousZone)
        .Method("OnButtonStartMission", &M::OnButtonStartMission)
        .Method("LoadGameScene", &M::LoadGameScene)
        .Method("LoadOutro", &M::LoadOutro)
        .Method("CloseObjectivesUI", &M::CloseObjectivesUI)
        .Method("OnButtonVersus", &M::OnButtonVersus);
}

// ---- Start-up ------------------------------------------------------------------------------

void MapScreenController::Start() {
    SwitchLanguage();
    // Comes before the zone and the versus button are loaded, because it empties the resource
    // cache.
    PrepareEngine();
    // Set before ShowZone spawns the zone: location buttons copy Instance in their own Start and
    // would otherwise find no controller to send presses to.
    Instance = this;
    AudioListener::SetVolume(kListenerVolume);
    RecordLaunch();
    Time::SetTimeScale(1);
    LocationsRegistry::Init();
    // Sets _currentZone, from which AnnounceUnlockedZone works out the next zone, so the two calls
    // cannot change places.
    ShowZone(GameModel::GetLevel());
    AnnounceUnlockedZone();
    AddVersusButton();
    HideFade();
}

void MapScreenController::AddVersusButton() {
    GameObject* bar = World::Find("Top bar");
    const TemplatePtr button = Resources::Load(kVersusButton);
    // A scene without the bar, or resources without the template, simply gives a map with no
    // versus button.
    if (!bar || !button) return;
    GameObject* made = Instantiate(button);
    made->SetParent(bar, false);
    // The handler holds a plain pointer to this controller, so it is usable only as long as the
    // controller exists.
    if (auto* pressed = made->GetComponent<Button>()) pressed->clicked.Add([this] { OnButtonVersus(); });
}

void MapScreenController::OnButtonVersus() { SceneManager::LoadScene(kVersusScene); }

// The map's texts are written in English; a player who left in another language gets the
// map again, this time in English (the reloaded map finds "EN" and goes on).
void MapScreenController::SwitchLanguage() {
    const std::string previous = Localization::CurrentLanguageCode();
    Localization::SetLanguage(kLanguage);
    if (previous != kLanguage) SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

// The battle's templates and sounds are not needed on the map; the window loop is paced by
// vertical sync, so there is no frame-rate cap to set beside the quality level.
void MapScreenController::PrepareEngine() {
    Resources::ClearCache();
    AudioClip::ClearCache();
    EventLog::Init();
    GraphicsQuality::qualityLevel = 0;
}

void MapScreenController::RecordLaunch() {
    // The flag is cleared right after the entry is logged, so later visits to the map log only the
    // ordinary line.
    if (GameModel::IsFirstLaunch()) {
        EventLog::Log("First Launch!");
        GameModel::SetFirstLaunch(false);
    }
    GameModel::MapShown = true;
    EventLog::Log("Loaded Map Screen");
}

// At most one zone per start: the one after the zone shown.
void MapScreenController::AnnounceUnlockedZone() {
    const int next = _currentZone + 1;
    // Stops at the last zone before ZoneNames is indexed: from zone 3, next would be 4, one past
    // the names.
    if (next >= LocationsRegistry::kZoneCount) return;
    if (LocationsRegistry::IsZoneLocked(next)) return;
    if (LocationsRegistry::IsZoneUnlockNotificationShown(next)) return;
    if (NotificationWindow* window = _notificationWindow.Get()) {
        window->ShowNotification(L("UNLOCKED_A") + " " + LocationsRegistry::ZoneNames[next] + " !");
    } else {
        Log::Error("MapScreenController on '" + name() + "': no _notificationWindow set");
    }
    // Recorded even when no window was there to show the message, so the zone is announced once
    // and later starts pass it by.
    LocationsRegistry::SetZoneUnlockNotificationShown(next);
    // Stored as the level too, so the next start of the map opens on the new zone.
    GameModel::SetLevel(next);
    ShowZone(next);
    Play(_zoneUnlockedAudio);
}

void MapScreenController::Update() {
    if (Input::GetKeyDown("escape")) {
        Log::Info("MapScreenController: quitting the game");
        Window::RequestQuit();
    }
}

// ---- Zones ---------------------------------------------------------------------------------

int MapScreenController::ClampZone(int level) {
    // Keeps a stored level inside the zones: 7 becomes 3, and -2 becomes 0.
    return std::clamp(level, 0, LocationsRegistry::kZoneCount - 1);
}

// Replaces whatever the map shows with the given zone. It can run again for the current zone,
// since it destroys the old zone object and sets every text and panel anew; locked zones are shown
// as well, with a message.
void MapScreenController::ShowZone(int zone) {
    if (ClampZone(zone) != zone) {
        Log::Warning("MapScreenController: stored level " + std::to_string(zone) +
                     " is past the map's zones; showing zone " + std::to_string(ClampZone(zone)));
        zone = ClampZone(zone);
    }
    if (GameObject* old = _zoneObject.Get()) World::Destroy(old);
    // Read once, so the zone's own UI and the locked message agree on the same answer.
    const bool locked = LocationsRegistry::IsZoneLocked(zone);
    _currentZone = zone;
    ClearSelection();
    _zoneObject = ResourceSpawner::Spawn(kZoneTemplate + std::to_string(zone), Vec3::Zero(),
                                         Quat::Identity());
    if (MapZoneUI* ui = _zoneObject->GetComponent<MapZoneUI>()) {
        ui->Init(_mapCamera.Get(), locked);
    } else {
        Log::Error(std::string("MapScreenController: the zone template ") + kZoneTemplate +
                   std::to_string(zone) + " has no MapZoneUI on its root");
    }
    const int stars = LocationsRegistry::GetStarsCollected(zone);
    Log::Info("starsCollected = " + std::to_string(stars));
    // Completed over total, as in "3/7" for zone 0 with three locations done.
    SetText(_textCollectedStars,
            std::to_string(stars) + "/" + std::to_string(LocationsRegistry::GetLocationCount(zone)));
    SetText(_textZoneName, LocationsRegistry::ZoneNames[zone]);
    // Closes panel 1; ClearSelection above has already closed panel 2.
    CloseObjectivesUI();
    // Hidden first, so the message of a locked zone does not stay when an open one follows.
    SetShown(_zoneLockedUI, false);
    if (locked) ShowLockedMessage(zone);
}

// k is the zone's whole threshold, not the stars still missing.
void MapScreenController::ShowLockedMessage(int zone) {
    SetShown(_zoneLockedUI, true);
    // Needs a zone of at least 1. ShowZone keeps to this, because IsZoneLocked never reports zone
    // 0 as locked.
    const std::string& previousName = LocationsRegistry::ZoneNames[zone - 1];
    // When the zone before is locked as well, no number is given. With 3 stars in zone 0, zone 2
    // shows the general text naming The Levant, since zone 1 is itself still closed.
    if (LocationsRegistry::IsZoneLocked(zone - 1)) {
        SetText(_textZoneLocked, L("GET_MORE_STARS_IN") + " " + previousName + " " + L("FIRST"));
        return;
    }
    const int k = LocationsRegistry::GetZoneStarRequirement(zone);
    // The singular key is for a threshold of exactly 1; a threshold of 5 takes MORE_STARS_IN.
    SetText(_textZoneLocked, L("GET") + " " + std::to_string(k) + " " +
                                 L(k == 1 ? "MORE_STAR_IN" : "MORE_STARS_IN") + " " +
                                 previousName + " " + L("FIRST"));
}

void MapScreenController::ShowCurrentZone() { ShowZone(_currentZone); }

void MapScreenController::HideFade() {
    if (Animator* fade = _fadeToBlack.Get()) fade->gameObject()->SetActive(false);
}

void MapScreenController::OnButtonNextZone() { ChangeZone(+1); }
void MapScreenController::OnButtonPreviousZone() { ChangeZone(-1); }

// The zone index changes at once, the picture 0.1 s later under the fade; the selection goes
// at once too, or a Start in between would pair this zone with a location of the last one.
void MapScreenController::ChangeZone(int step) {
    const int count = LocationsRegistry::kZoneCount;
    // Wraps round at both ends. From zone 3 a step of +1 gives 4 % 4 = 0. From zone 0 a step of -1
    // leaves -1 after the first remainder, as C++ keeps the sign, and adding the count turns it
    // into 3.
    _currentZone = ((ClampZone(_currentZone) + step) % count + count) % count;
    ClearSelection();
    PlayFade(kFadeInState);
    // ShowCurrentZone reads _currentZone when it runs, so after two quick presses from zone 1 both
    // delayed calls show zone 3.
    Invoke("ShowCurrentZone", kShowZoneDelay);
    Invoke("HideFade", kHideFadeDelay);
    Play(_selectZoneAudio);
}

void MapScreenController::ClearSelection() {
    // The null pointer is what marks "nothing selected"; the index 0 beside it means nothing
    // without a location.
    _selectedLocation = nullptr;
    _selectedLocationIndex = 0;
    // The circle is moved to a parking position instead of being switched off, so MoveSelectCircle
    // only has to set a new position.
    if (GameObject* circle = SelectCircle.Get()) circle->transform().SetPosition(kParkedCircle);
    if (LocationObjectivesUIOnMapNew* panel = _locationObjectivesUIOnMapNew.Get()) {
        panel->CloseObjectives();
    }
}

void MapScreenController::CloseObjectivesUI() {
    if (LocationObjectivesUIOnMap* panel = _locationObjectivesUIOnMap.Get()) {
        panel->CloseObjectives();
    }
}

void MapScreenController::MoveSelectCircle(Vec3 worldPosition) {
    if (GameObject* circle = SelectCircle.Get()) circle->transform().SetPosition(worldPosition);
}

// ---- Locations -----------------------------------------------------------------------------

void MapScreenController::OnPressLocationButtonNewUI(int zone, int index, const std::string& icon) {
    // Opens panel 2 for an open location and the need-more-stars part of panel 1 for a locked one.
    // The lock is asked for afresh at each press and not taken from the button.
    const bool locked = LocationsRegistry::IsLocationLocked(zone, index);
    const auto location = LocationsRegistry::GetLocation(zone, index);
    // An index outside the table leaves the earlier selection and the panels as they were, and no
    // sound plays.
    if (!location) return;
    _selectedLocation = location;
    _selectedLocationIndex = index;
    if (locked) {
        if (auto* panel = _locationObjectivesUIOnMap.Get()) panel->SetNeedMoreStars(location, zone);
    } else {
        if (auto* panel = _locationObjectivesUIOnMapNew.Get()) {
            panel->SetObjectives(location, index, icon);
        }
        ClosePrivacyBanner();
    }
    Play(_selectZoneAudio);
}

void MapScreenController::OnPressLocationButton(int zone, int index) {
    // Unlike the other press method, this one uses panel 1 for both cases and needs no picture.
    const bool locked = LocationsRegistry::IsLocationLocked(zone, index);
    const auto location = LocationsRegistry::GetLocation(zone, index);
    if (!location) return;
    _selectedLocation = location;
    _selectedLocationIndex = index;
    if (auto* panel = _locationObjectivesUIOnMap.Get()) {
        if (locked) {
            panel->SetNeedMoreStars(location, zone);
        } else {
            panel->SetObjectives(location);
        }
    }
    if (!locked) ClosePrivacyBanner();
    Play(_selectZoneAudio);
}

// The privacy screen is not part of every build of the map; without it there is no banner.
void MapScreenController::ClosePrivacyBanner() {
    // The message goes out by name through the Component base, so the map does not depend on the
    // privacy screen's type.
    if (Component* privacy = _privacyPolicy.Get()) privacy->SendMessage("ClosePolicyBannerGUI");
}

// Nothing starts until a location was pressed: a default battle would be recorded as a
// location of this map and could complete a locked one.
void MapScreenController::OnButtonStartMission() {
    if (!_selectedLocation) {
        Log::Info("MapScreenController OnButtonStartMission: no location selected");
        return;
    }
    // The battle scene replaces this one, so the choice travels in GameModel. Zone and index are
    // stored together with the record and must belong to it; ChangeZone clears the selection for
    // that reason.
    GameModel::LocationInfo = _selectedLocation;
    GameModel::SetLevel(_currentZone);
    GameModel::LocationIndex = _selectedLocationIndex;
    Log::Info("MapScreenController OnButtonStartMission");
    PlayFade(kFadeOutState);
    Play(_selectZoneAudio);
    // The delay leaves the fade time to play before the scene changes; the GameModel values are
    // already set by then.
    Invoke("LoadGameScene", kLoadGameDelay);
}

void MapScreenController::LoadGameScene() { SceneManager::LoadScene(kGameScene); }

void MapScreenController::LoadOutro() { SceneManager::LoadScene(kOutroScene); }

// ---- Helpers -------------------------------------------------------------------------------

void MapScreenController::PlayFade(const char* state) {
    Animator* fade = _fadeToBlack.Get();
    if (!fade) {
        Log::Error("MapScreenController on '" + name() + "': no _fadeToBlack set");
        return;
    }
    // HideFade switches this object off, so it has to be active again before a state is played on
    // it.
    fade->gameObject()->SetActive(true);
    fade->Play(state, 0, 0);
}

void MapScreenController::Play(const Ref<AudioSource>& audio) {
    if (AudioSource* source = audio.Get()) source->Play();
}
