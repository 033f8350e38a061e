#pragma once
// On the music object: lowers the music when a battle is won, so the victory fanfare is heard
// over it, and brings it back when the next battle starts. The volume glides there in game
// time, so nothing fades while the game is paused.
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameMusic : public platform::Component {
public:
    static void Register();

    static constexpr float kDuckedVolume = 0.1f;
    static constexpr float kFullVolume = 1.0f;
    // Volume units per second of game time.
    static constexpr float kFadeSpeed = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void DuckVolume();
    void RestoreVolume();

    float TargetVolume() const { return _targetVolume; }

private:
    platform::Ref<platform::AudioSource> _audio;
    float _targetVolume = kFullVolume;
};
