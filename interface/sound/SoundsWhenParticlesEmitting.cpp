#include "interface/sound/SoundsWhenParticlesEmitting.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void SoundsWhenParticlesEmitting::Register() {
    using S = SoundsWhenParticlesEmitting;
    TypeRegistry::Register<SoundsWhenParticlesEmitting>("SoundsWhenParticlesEmitting")
        .Field("_particleSystem", &S::_particleSystem)
        .Field("_audioSource", &S::_audioSource)
        .Field("_maxVolume", &S::_maxVolume)
        .Method("EnterSilentState", &S::EnterSilentState)
        .Method("EnterPlayingState", &S::EnterPlayingState);
}

// The loop starts unheard whatever the source's scene volume: the emitter may not emit yet.
void SoundsWhenParticlesEmitting::Start() {
    ReportMissingReferences();
    if (AudioSource* source = _audioSource.Get()) source->volume = 0;
    EnterSilentState();
}

void SoundsWhenParticlesEmitting::ReportMissingReferences() const {
    const auto report = [this](const char* field) {
        Log::Error("SoundsWhenParticlesEmitting on '" + gameObject()->name + "': " + field +
                   " is not set");
    };
    if (_particleSystem.IsEmpty()) report("_particleSystem");
    if (_audioSource.IsEmpty()) report("_audioSource");
}

void SoundsWhenParticlesEmitting::Update() {
    if (_action) (this->*_action)();
}

void SoundsWhenParticlesEmitting::EnterSilentState() {
    _action = &SoundsWhenParticlesEmitting::SilentStep;
}

void SoundsWhenParticlesEmitting::EnterPlayingState() {
    _action = &SoundsWhenParticlesEmitting::PlayingStep;
}

// The volume stays within 0 and _maxVolume: a fade ends where it should instead of a frame's
// step beyond it.
void SoundsWhenParticlesEmitting::SilentStep() {
    AudioSource* source = _audioSource.Get();
    if (source && source->volume > 0) {
        source->volume = std::max(0.0f, source->volume - Time::DeltaTime());
    }
    if (Emitting()) EnterPlayingState();
}

void SoundsWhenParticlesEmitting::PlayingStep() {
    AudioSource* source = _audioSource.Get();
    if (source && source->volume < _maxVolume) {
        source->volume = std::min(_maxVolume, source->volume + Time::DeltaTime());
    }
    if (!Emitting()) EnterSilentState();
}

// The emission flag, not whether particles are still out: the sound goes when the fire stops
// feeding, while the last particles fade. An emitter that is gone emits nothing.
bool SoundsWhenParticlesEmitting::Emitting() const {
    const ParticleSystem* emitter = _particleSystem.Get();
    return emitter && emitter->emissionEnabled;
}
