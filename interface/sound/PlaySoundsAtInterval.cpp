#include "interface/sound/PlaySoundsAtInterval.h"

#include "interface/sound/GameSounds.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void PlaySoundsAtInterval::Register() {
    using P = PlaySoundsAtInterval;
    TypeRegistry::Register<PlaySoundsAtInterval>("PlaySoundsAtInterval")
        .Field("_soundsGroup", &P::_soundsGroup)
        .Field("_timerMin", &P::_timerMin)
        .Field("_timerMax", &P::_timerMax);
}

void PlaySoundsAtInterval::Start() {
    _nextDelay = static_cast<float>(Random::Range(kFirstDelayMin, kFirstDelayMax + 1));
}

// The request goes through the board's shot spacing like any unit's attack, so scenery never
// stacks on the battle's shots; a swallowed request still starts the next pause.
void PlaySoundsAtInterval::Update() {
    _timer += Time::DeltaTime();
    if (!(_timer > _nextDelay)) return;
    // A scene without a board stays silent, as the battle's own sounds do there.
    if (GameSounds* board = GameSounds::Instance.Get()) board->PlayAttackSound(_soundsGroup, 1);
    _timer = 0;
    _nextDelay = Random::Range(_timerMin, _timerMax);
}
