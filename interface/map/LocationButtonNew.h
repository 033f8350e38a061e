#pragma once
// The plainer location button: hides itself while its location is locked, shows its stars
// object while it is open, and forwards a press to the map's panel 1.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class MapScreenController;

class LocationButtonNew : public platform::Component {
public:
    static void Register();

    void Start() override;

    void Init();
    void SetLocationLocked(bool locked);
    // Bound to the button.
    void OnPress();

    bool IsLocked() const { return _isLocked; }

private:
    int _zoneIndex = 0;
    int _locationIndex = 0;
    platform::Ref<MapScreenController> _mapScreenController;
    bool _isLocked = true;
    platform::Ref<platform::GameObject> _lockImage;
    platform::Ref<platform::GameObject> _stars;
};
