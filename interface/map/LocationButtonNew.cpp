/*
 * Applies a location's lock to a map button and forwards its presses to MapScreenController. Start
 * has to run before a press, since it fetches the controller; Init can run again to read the lock
 * afresh.
 */
#include "interface/map/LocationButtonNew.h"

#include "interface/map/LocationsRegistry.h"
#include "interface/map/MapScreenController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void LocationButtonNew::Register() {
    using B = LocationButtonNew;
    TypeRegistry::Register<B>("LocationButtonNew")
        .Field("_zoneIndex", &B::_zoneIndex)
        .Field("_locationIndex", &B::_locationIndex)
        .Field("_lockImage", &B::_lockImage)
        .Field("_stars", &B::_stars)
        .Method("Init", &B::Init)
        .Method("OnPress", &B::OnPress);
}

void LocationButtonNew::Start() {
    _mapScreenController = MapScreenController::Instance;
    Init();
}

void LocationButtonNew::Init() {
    _isLocked = LocationsRegistry::IsLocationLocked(_zoneIndex, _locationIndex);
    SetLocationLocked(_isLocked);
}

// Both parts go off first, so the lock picture ends up hidden either way: a locked button
// disappears as a whole, an open one gets its stars back.
void LocationButtonNew::SetLocationLocked(bool locked) {
    SetShown(_lockImage, false);
    SetShown(_stars, false);
    if (locked) {
        gameObject()->SetActive(false);
    } else {
        SetShown(_stars, true);
    }
}

void LocationButtonNew::OnPress() {
    // A locked zone swallows the press without a message. A location's own lock is left to the
    // map, which answers it with the need-more-stars part.
    if (LocationsRegistry::IsZoneLocked(_zoneIndex)) return;
    if (MapScreenController* map = _mapScreenController.Get()) {
        map->OnPressLocationButton(_zoneIndex, _locationIndex);
    } else {
        Log::Error("LocationButtonNew on '" + name() + "': no map controller in the scene");
    }
}
