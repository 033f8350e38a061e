#pragma once
// The weapon preview of a unit button: it turns while the button's unit is selected and
// stands square to the world otherwise.
#include "platform/core/Component.h"

class WeaponContainerUI : public platform::Component {
public:
    using Action = void (WeaponContainerUI::*)();

    static void Register();

    static constexpr float kRotateStartDegrees = 10.0f;
    static constexpr float kRotateDegreesPerSecond = 30.0f;

    // The turn starts with a visible jump, so the press shows at once.
    void StartActionRotate();
    void StartActionStill();

    void Update() override;

    Action CurrentAction() const { return _action; }
    void RotateStep();
    void StillStep();

private:
    void TurnAboutOwnUp(float degrees);

    Action _action = nullptr;
};
