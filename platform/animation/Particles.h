#pragma once
// Particle emitters. The state (playing, emitting) is what the game reads and writes; the
// renderer draws the particles from it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class ParticleSystem : public Component {
public:
    // Tuning (scene data).
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1.0f;       // seconds of one emission cycle
    float emissionRate = 10.0f;  // particles per second while emitting
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.3f;
    Color startColor;
    int maxParticles = 200;
    bool emissionEnabled = true;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && emissionEnabled; }
    void SetEmissionEnabled(bool enabled) { emissionEnabled = enabled; }
    int ParticleCount() const { return _count; }

    void Awake() override;
    void Update() override;

private:
    template <class Action>
    void ForEachSystem(bool withChildren, Action action);
    void Run(float seconds);
    void Emit(int particles);
    void AgeOut();
    void FitRing(int capacity);

    bool _playing = false;
    float _cycleTime = 0;
    float _toEmit = 0;
    int _count = 0;
    // Birth times of the live particles, oldest first from _oldest: all share one lifetime,
    // so they die in the order they were born.
    std::vector<float> _births;
    int _oldest = 0;
    float _clock = 0;  // seconds since the last time the system was empty
};

}  // namespace platform
