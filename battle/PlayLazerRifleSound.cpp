/*
 * Passes an enable on to the sound service unless 0.3 seconds or less have gone by since the last
 * sound.
 */
#include "battle/PlayLazerRifleSound.h"

#include "battle/BattleServices.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void PlayLazerRifleSound::Register() {
    TypeRegistry::Register<PlayLazerRifleSound>("PlayLazerRifleSound")
        .Field("_lastPlayTime", &PlayLazerRifleSound::_lastPlayTime);
}

void PlayLazerRifleSound::OnEnable() {
    const float now = Time::TimeSinceLevelLoad();
    // With the starting value 0, enables in a level's first 0.3 seconds stay silent.
    if (!(now > _lastPlayTime + kSpacing)) return;
    BattleServices::Call(BattleServices::playLazerRifleSound);
    _lastPlayTime = now;
}
