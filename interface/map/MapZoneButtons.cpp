/*
 * Binds the button list to its registered field name; other code reads it through the header's
 * accessor.
 */
#include "interface/map/MapZoneButtons.h"

#include "interface/map/LocationButton.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void MapZoneButtons::Register() {
    TypeRegistry::Register<MapZoneButtons>("MapZoneButtons")
        .Field("_locationButtons", &MapZoneButtons::_locationButtons);
}
