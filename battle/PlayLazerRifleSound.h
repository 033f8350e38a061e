#pragma once
// The laser rifle's shot sound, played each time its object is switched on, with the same
// spacing as the firearms'.
#include "platform/core/Component.h"

class PlayLazerRifleSound : public platform::Component {
public:
    static void Register();

    static constexpr float kSpacing = 0.3f;

    void OnEnable() override;

private:
    float _lastPlayTime = 0.0f;
};
