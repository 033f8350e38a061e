/*
 * Turns an enable into a sound request with a fresh random pitch, unless the previous one is too
 * recent.
 */
#include "battle/PlayPlayAttackSoundGroup.h"

#include "battle/BattleServices.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void PlayPlayAttackSoundGroup::Register() {
    using P = PlayPlayAttackSoundGroup;
    TypeRegistry::Register<P>("PlayPlayAttackSoundGroup")
        .Field("_soundsGroup", &P::_soundsGroup)
        .Field("_pitchMin", &P::_pitchMin)
        .Field("_pitchAddRandomMultiplier", &P::_pitchAddRandomMultiplier)
        .Field("_lastPlayTime", &P::_lastPlayTime);
}

void PlayPlayAttackSoundGroup::OnEnable() {
    const float now = Time::TimeSinceLevelLoad();
    if (!(now > _lastPlayTime + kSpacing)) return;
    // The defaults give 0.8 to 1.2; a draw of 0.5 gives 0.8 + 0.5 * 0.4 = 1.0.
    const float pitch = _pitchMin + Random::Value() * _pitchAddRandomMultiplier;
    BattleServices::Call(BattleServices::playAttackSound, _soundsGroup, pitch);
    // Skipped enables do not move this time, so a rapid series cannot silence itself.
    _lastPlayTime = now;
}
