/*
 * Ties a map button to one location, given by zone and index: lock and completion come from
 * LocationsRegistry, and presses go on to MapScreenController. Start saves the button's picture
 * and the controller, then Init reads the lock and applies it. The state is read in Init and not
 * per frame, while a press passes on the saved picture, whatever the image shows by then.
 */
#include "interface/map/LocationButton.h"

#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "interface/map/LocationsRegistry.h"
#include "interface/map/MapScreenController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

void LocationButton::Register() {
    using B = LocationButton;
    TypeRegistry::Register<B>("LocationButton")
        .Field("_zoneIndex", &B::_zoneIndex)
        .Field("_locationIndex", &B::_locationIndex)
        .Field("_squareImage", &B::_squareImage)
        .Field("_starFull", &B::_starFull)
        .Field("_starEmpty", &B::_starEmpty)
        .Method("Init", &B::Init)
        .Method("OnPress", &B::OnPress);
}

void LocationButton::Start() {
    // Saved before Init, which may put the full star into this same image; taken afterwards, the
    // star would reach the map as the mission's picture.
    if (const Image* image = _squareImage.Get()) _imageMission = image->sprite;
    _mapScreenController = MapScreenController::Instance;
    Init();
}

void LocationButton::Init() {
    _isLocked = LocationsRegistry::IsLocationLocked(_zoneIndex, _locationIndex);
    Log::Info(gameObject()->name + " Button Init _zoneIndex = " + std::to_string(_zoneIndex) +
              ", _locationIndex = " + std::to_string(_locationIndex) +
              " isLocked = " + (_isLocked ? "True" : "False"));
    SetLocationLocked(_isLocked);
}

void LocationButton::SetLocationLocked(bool locked) {
    if (locked) {
        gameObject()->SetActive(false);
        return;
    }
    const auto location = LocationsRegistry::GetLocation(_zoneIndex, _locationIndex);
    if (location && location->IsCompleted()) {
        if (Image* image = _squareImage.Get()) image->sprite = _starFull;
    }
}

void LocationButton::OnPress() {
    // Tests the zone's lock alone; the map works out the location's own lock again and chooses the
    // panel by it.
    if (LocationsRegistry::IsZoneLocked(_zoneIndex)) return;
    GameModel::RaiseLocationPressed();
    GameModel::MissionImage = _imageMission;
    MapScreenController* map = _mapScreenController.Get();
    if (!map) {
        Log::Error("LocationButton on '" + name() + "': no map controller in the scene");
        return;
    }
    map->MoveSelectCircle(WorldPosition());
    map->OnPressLocationButtonNewUI(_zoneIndex, _locationIndex, _imageMission);
}

Vec3 LocationButton::WorldPosition() const {
    Rect rect;
    const Canvas* canvas = nullptr;
    // The rectangle's middle lies in the canvas's own plane, so a middle of (40, 20) goes through
    // the canvas transform as (40, 20, 0). In other cases the object's own position serves.
    if (CanvasRectOf(*gameObject(), rect, &canvas) && canvas && canvas->IsWorldSpace()) {
        const Vec2 middle = rect.Center();
        return canvas->transform().TransformPoint({middle.x, middle.y, 0});
    }
    return transform().Position();
}
