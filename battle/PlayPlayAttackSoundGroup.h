#pragma once
// An attack sound group of the sound board, played at a random pitch each time its object is
// switched on; enables that come quicker than the spacing share one sound.
#include "platform/core/Component.h"

class PlayPlayAttackSoundGroup : public platform::Component {
public:
    static void Register();

    static constexpr float kSpacing = 0.2f;

    void OnEnable() override;

private:
    int _soundsGroup = 0;
    float _pitchMin = 0.8f;
    float _pitchAddRandomMultiplier = 0.4f;
    float _lastPlayTime = 0.0f;
};
