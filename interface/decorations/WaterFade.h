#pragma once
// Water that slowly shows and fades: the alpha of a water sprite's colour climbs from 0 to 1
// and back at `_speed` per second of game time (a full cycle takes about 2 / _speed seconds).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteVisual;
}

class WaterFade : public platform::Component {
public:
    static void Register();

    void Start() override;
    void Update() override;

private:
    void BeginFadeIn();
    void FadeInStep();
    void BeginFadeOut();
    void FadeOutStep();
    void SetAlpha(float alpha);
    float Alpha() const;

    platform::Ref<platform::SpriteVisual> _material;
    float _speed = 1;
    void (WaterFade::*_step)() = nullptr;
};
