/*
 * Runs one of two states each frame through a member pointer: idle fades the loop out and watches
 * for an attack, spinning turns the object, fades the loop in and counts towards the next splat.
 * The splat timer advances only once the loop has reached its maximum volume, so without an audio
 * source it stands still.
 */
#include "battle/SpikesRotateOnAttack.h"

#include "battle/BattleServices.h"
#include "battle/Character.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"

using namespace platform;

void SpikesRotateOnAttack::Register() {
    using S = SpikesRotateOnAttack;
    TypeRegistry::Register<S>("SpikesRotateOnAttack")
        .Field("_direction", &S::_direction)
        .Field("_character", &S::_character)
        .Field("_audioSource", &S::_audioSource)
        .Field("_maxVolme", &S::_maxVolme)
        .Field("_splatInterval", &S::_splatInterval)
        .Field("_splatTimer", &S::_splatTimer)
        .Method("StartIdle", &S::StartIdle)
        .Method("StartSpinning", &S::StartSpinning);
}

void SpikesRotateOnAttack::Start() { StartIdle(); }

void SpikesRotateOnAttack::Update() {
    if (_action) (this->*_action)();
}

// The splat timer is left as it is, so time gathered in one attack counts towards the next.
void SpikesRotateOnAttack::StartIdle() { _action = &SpikesRotateOnAttack::IdleAction; }

void SpikesRotateOnAttack::StartSpinning() { _action = &SpikesRotateOnAttack::SpinAction; }

void SpikesRotateOnAttack::IdleAction() {
    Character* unit = _character.Get();
    if (unit && unit->IsAttacking) StartSpinning();
    AudioSource* loop = _audioSource.Get();
    if (loop && loop->volume > 0) loop->volume -= kFadePerSecond * Time::DeltaTime();
}

void SpikesRotateOnAttack::SpinAction() {
    const float dt = Time::DeltaTime();
    Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * Quat::Euler(_direction * dt));

    Character* unit = _character.Get();
    // The rest of this frame still spins down as if attacking: the switch shows next frame.
    if (!unit || !unit->IsAttacking) StartIdle();

    if (AudioSource* loop = _audioSource.Get()) {
        if (loop->volume < _maxVolme) {
            // From silence to a maximum of 1 this takes about half a second, at 2 per second.
            loop->volume += kFadePerSecond * dt;
        } else {
            _splatTimer += dt;
        }
    }
    if (_splatTimer > _splatInterval) Splat();
}

void SpikesRotateOnAttack::Splat() {
    _splatTimer = 0;
    // A draw of 0.5 gives 0.4 + 0.25 = 0.65 seconds; the interval set as a field serves only until
    // the first splat.
    _splatInterval = kSplatIntervalMin + kSplatIntervalSpread * Random::Value();
    const Vec3 at = transform().Position();
    BattleServices::Call(BattleServices::playSplatSounds, at);
    Character* unit = _character.Get();
    GameObject* target = unit ? unit->currentTarget.Get() : nullptr;
    auto* victim = target ? target->GetComponent<Character>() : nullptr;
    // The sound has already been requested by now, so a missing target or blood prefab costs only
    // the blood.
    if (victim && victim->BloodPrefab()) Instantiate(victim->BloodPrefab().asset, at, Quat::Identity());
}
