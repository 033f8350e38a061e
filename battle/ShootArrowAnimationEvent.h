#pragma once
// On a ranged unit's model: lets a shooting clip loose the shot at the frame of release. The
// shot spends a round, plays the sound, flashes the muzzle and sends the projectile.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class archer;

class ShootArrowAnimationEvent : public platform::Component {
public:
    static void Register();

    // Called by the clip's animation event.
    void OnShoot();

private:
    platform::Ref<archer> _archer;
};
