#pragma once
// The spikes of a spiked unit: they spin while the unit attacks and fade their loop sound in;
// at full volume they splatter the target now and then (sound and the target's blood).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Character;

namespace platform {
class AudioSource;
}

class SpikesRotateOnAttack : public platform::Component {
public:
    using Action = void (SpikesRotateOnAttack::*)();

    static void Register();

    // The loop fades in and out at this much volume per second.
    static constexpr float kFadePerSecond = 2.0f;
    static constexpr float kSplatIntervalMin = 0.4f;
    static constexpr float kSplatIntervalSpread = 0.5f;

    void Start() override;
    void Update() override;

    void StartIdle();
    void StartSpinning();
    void IdleAction();
    void SpinAction();

    Action CurrentAction() const { return _action; }

private:
    void Splat();

    platform::Vec3 _direction;  // degrees per second about the object's own axes
    Action _action = nullptr;
    platform::Ref<Character> _character;
    platform::Ref<platform::AudioSource> _audioSource;  // optional spinning loop
    float _maxVolme = 1.0f;
    float _splatInterval = 1.0f;  // seconds at full volume between two splats
    float _splatTimer = 0.0f;
};
