#include "platform/animation/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
// 10 per second over exactly one second must give 10 particles, whatever the float sum of the
// frame times comes to.
constexpr float kEmitSlack = 1e-4f;
}  // namespace

template <class Action>
void ParticleSystem::ForEachSystem(bool withChildren, Action action) {
    if (!withChildren || !gameObject()) {
        action(*this);
        return;
    }
    // Switched-off children too: their state is set now and holds when they come on.
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        action(*system);
    }
}

void ParticleSystem::Awake() {
    // Each child system wakes on its own and follows its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        if (s._playing) return;  // a playing system goes on with its cycle
        s._playing = true;
        s._cycleTime = 0;
        s._toEmit = 0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    // Particles already out live their lifetime; only the emission ends.
    ForEachSystem(withChildren, [](ParticleSystem& s) { s._playing = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s._count = 0;
        s._oldest = 0;
    });
}

void ParticleSystem::Update() {
    const float seconds = Time::DeltaTime();
    if (!(seconds > 0)) return;  // a paused game holds the particles too
    _clock += seconds;
    // Ageing first makes room, so a full system renews itself within the frame.
    AgeOut();
    if (_playing) Run(seconds);
}

void ParticleSystem::Run(float seconds) {
    // A one-shot system emits only within its duration, also in the frame that ends it.
    const float emitting = looping ? seconds : std::clamp(duration - _cycleTime, 0.0f, seconds);
    if (emissionEnabled && emissionRate > 0) {
        _toEmit += emissionRate * emitting;
        const float whole = std::floor(_toEmit + kEmitSlack);
        _toEmit = std::max(0.0f, _toEmit - whole);
        Emit(whole >= static_cast<float>(std::max(0, maxParticles)) ? maxParticles
                                                                    : static_cast<int>(whole));
    }
    _cycleTime += seconds;
    if (_cycleTime < duration) return;
    if (!looping) {
        _playing = false;
    } else {
        _cycleTime = duration > 0 ? std::fmod(_cycleTime, duration) : 0;
    }
}

void ParticleSystem::Emit(int particles) {
    if (!(startLifetime > 0)) return;  // such particles would be gone before anyone saw them
    const int capacity = std::max(0, maxParticles);
    FitRing(capacity);
    // A full system drops what it cannot hold: the count stays at maxParticles.
    const int born = std::min(particles, capacity - _count);
    for (int i = 0; i < born; ++i) {
        _births[(_oldest + _count) % capacity] = _clock;
        ++_count;
    }
}

void ParticleSystem::AgeOut() {
    const int capacity = static_cast<int>(_births.size());
    while (_count > 0 && _clock - _births[_oldest] >= startLifetime) {
        _oldest = (_oldest + 1) % capacity;
        --_count;
    }
    if (_count == 0) {
        // Keeps the clock small (and so precise) for systems that run a whole battle.
        _oldest = 0;
        _clock = 0;
    }
}

// maxParticles is tuning and may change while particles live: the newest ones stay.
void ParticleSystem::FitRing(int capacity) {
    if (static_cast<int>(_births.size()) == capacity) return;
    std::vector<float> births(capacity);
    const int kept = std::min(_count, capacity);
    for (int i = 0; i < kept; ++i) {
        births[i] = _births[(_oldest + _count - kept + i) % _births.size()];
    }
    _births = std::move(births);
    _oldest = 0;
    _count = kept;
}

}  // namespace platform
