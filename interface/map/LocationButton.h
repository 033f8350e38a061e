#pragma once
// A location's button on a zone of the campaign map. It hides itself while its location is
// locked, shows a full star once the location is completed, and on a press moves the
// selection circle onto itself and hands the location and its mission picture to the map.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class MapScreenController;

namespace platform {
class Image;
}

class LocationButton : public platform::Component {
public:
    static void Register();

    void Start() override;

    void Init();
    void SetLocationLocked(bool locked);
    // Bound to the button.
    void OnPress();

    bool IsLocked() const { return _isLocked; }
    int ZoneIndex() const { return _zoneIndex; }
    int LocationIndex() const { return _locationIndex; }
    // The picture the button had when it started: the mission's own picture.
    const std::string& MissionImage() const { return _imageMission; }
    // Where the button sits in the world: the middle of its rectangle on a world-space canvas.
    platform::Vec3 WorldPosition() const;

private:
    int _zoneIndex = 0;
    int _locationIndex = 0;
    platform::Ref<MapScreenController> _mapScreenController;
    platform::Ref<platform::Image> _squareImage;
    std::string _imageMission;
    bool _isLocked = true;
    std::string _starFull;
    std::string _starEmpty;
};
