#pragma once
// A looping sound that follows a particle emitter: it fades in while the emitter emits and out
// when it stops, one volume unit per second of game time, so a fire or a jet is heard exactly
// as long as it is seen, without a click at either end. The loop itself keeps playing (the
// source's own settings start it); only its volume follows the emitter.
#include "platform/animation/Particles.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SoundsWhenParticlesEmitting : public platform::Component {
public:
    using Action = void (SoundsWhenParticlesEmitting::*)();

    static void Register();

    void Start() override;
    void Update() override;

    void EnterSilentState();
    void EnterPlayingState();
    // The step the current state runs every frame.
    Action CurrentAction() const { return _action; }
    void SilentStep();
    void PlayingStep();

private:
    bool Emitting() const;
    void ReportMissingReferences() const;

    platform::Ref<platform::ParticleSystem> _particleSystem;
    platform::Ref<platform::AudioSource> _audioSource;
    float _maxVolume = 1;
    Action _action = nullptr;
};
