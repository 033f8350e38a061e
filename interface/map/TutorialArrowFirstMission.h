#pragma once
// The map's arrow at the first mission. It goes for good, and records the map hint as done,
// once the player presses a location or moves the map camera more than a few steps.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TutorialArrowFirstMission : public platform::Component {
public:
    static void Register();

    // The camera has to move further than this from where it started.
    static constexpr float kDismissDistance = 10.0f;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Dismiss();

private:
    platform::Vec3 _startCameraPosition;
};
