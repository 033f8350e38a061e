#pragma once
// Self-destruct timer. Scenes put it on short-lived effects; the unit and projectile code add
// it with its defaults to what they leave behind (dead units, spent particles), so the
// battlefield does not fill up.
#include "platform/core/Component.h"

class DestroyAfterTime : public platform::Component {
public:
    static void Register();

    void Update() override;

    float TimerMax = 5.0f;  // seconds of game time the object lives

private:
    float _timer = 0.0f;
};
