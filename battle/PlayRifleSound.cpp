/*
 * Requests the shot sound of its weapon type on an enable, at most once per kSpacing for this
 * component.
 */
#include "battle/PlayRifleSound.h"

#include "battle/BattleServices.h"
#include "platform/core/Time.h"

using namespace platform;

void PlayRifleSound::Register() {
    TypeRegistry::Register<PlayRifleSound>("PlayRifleSound")
        .Field("_weaponType", &PlayRifleSound::_weaponType)
        .Field("_lastPlayTime", &PlayRifleSound::_lastPlayTime);
}

void PlayRifleSound::OnEnable() {
    const float now = Time::TimeSinceLevelLoad();
    // Strict: an enable exactly kSpacing after the last sound is still skipped.
    if (!(now > _lastPlayTime + kSpacing)) return;
    BattleServices::Call(BattleServices::playRifleSound, static_cast<int>(_weaponType));
    _lastPlayTime = now;
}
