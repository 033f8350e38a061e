#pragma once
// The location buttons of one zone, in location order. The buttons set themselves up; this
// only lets others reach them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LocationButton;

class MapZoneButtons : public platform::Component {
public:
    static void Register();

    const std::vector<platform::Ref<LocationButton>>& LocationButtons() const {
        return _locationButtons;
    }

private:
    std::vector<platform::Ref<LocationButton>> _locationButtons;
};
