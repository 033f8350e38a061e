#pragma once
// A plain frame-rate counter: an exponentially smoothed frame time, shown as whole frames per
// second in its label every frame, without colours.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UI.h"

class FPSCounter : public platform::Component {
public:
    static void Register();

    // Share of each new frame time in the smoothed one.
    static constexpr float kSmoothing = 0.1f;

    void Update() override;

private:
    float _deltaAverage = 0;
    platform::Ref<platform::Text> _textFps;
};
