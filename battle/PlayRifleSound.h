#pragma once
// A firearm's shot sound, played each time its object (a muzzle flash) is switched on; shots
// that come quicker than the spacing share one sound.
#include "battle/WeaponType.h"
#include "platform/core/Component.h"

class PlayRifleSound : public platform::Component {
public:
    static void Register();

    static constexpr float kSpacing = 0.3f;

    void OnEnable() override;

private:
    ::WeaponType _weaponType = ::WeaponType::PistolA;
    float _lastPlayTime = 0.0f;
};
