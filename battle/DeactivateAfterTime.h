#pragma once
// Flashes: every time the object is switched on it stays visible for `_deactivateTime`
// seconds of game time, then switches itself off again.
#include "platform/core/Component.h"

class DeactivateAfterTime : public platform::Component {
public:
    static void Register();

    void OnEnable() override;
    void Update() override;

private:
    float _deactivateTime = 0.1f;
    float _timer = 0.0f;
};
