#pragma once
// Flips a sprite through its pictures at a steady pace of game time, round and round, or
// forth and back (ping-pong). Pauses with the game.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteVisual;
}

class AnimatedSprite : public platform::Component {
public:
    static void Register();

    void Start() override;
    void Update() override;

    int FrameIndex() const { return _frameIndex; }

private:
    void StepForward();
    void StepBackward();
    // Counts the frame time; true once a picture's time is over (and starts the next one).
    bool IntervalPassed();
    void Show(int index);

    platform::Ref<platform::SpriteVisual> _spriteRenderer;
    std::vector<std::string> _sprites;
    float _timePerFrame = 0.1f;
    bool _pingPong = false;
    int _frameIndex = 0;
    float _frameTimer = 0;
    void (AnimatedSprite::*_step)() = nullptr;
};
