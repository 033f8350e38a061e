/*
 * The member pointer _step holds the playing state: null stands still, otherwise Update calls the
 * forward or backward step it points to. Each step waits for IntervalPassed, then moves
 * _frameIndex, and the ping-pong turns happen by swapping the pointer.
 */
#include "interface/decorations/AnimatedSprite.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Render.h"

using namespace platform;

void AnimatedSprite::Register() {
    TypeRegistry::Register<AnimatedSprite>("AnimatedSprite")
        .Field("_spriteRenderer", &AnimatedSprite::_spriteRenderer)
        .Field("_sprites", &AnimatedSprite::_sprites)
        .Field("_timePerFrame", &AnimatedSprite::_timePerFrame)
        .Field("_pingPong", &AnimatedSprite::_pingPong);
}

// Without pictures or with no time per picture there is nothing to play: the sprite keeps
// the picture it has.
void AnimatedSprite::Start() {
    // Returning here leaves _step null, which is what keeps Update idle.
    if (_sprites.empty() || _timePerFrame <= 0) {
        Log::Error("AnimatedSprite on '" + name() +
                   "': needs pictures and a _timePerFrame above 0; it stands still");
        return;
    }
    _step = &AnimatedSprite::StepForward;
}

void AnimatedSprite::Update() {
    if (_step) (this->*_step)();
}

bool AnimatedSprite::IntervalPassed() {
    _frameTimer += Time::DeltaTime();
    if (_frameTimer <= _timePerFrame) return false;
    // The surplus is dropped: at 0.1 per picture and frames of 0.04, a step comes on the third
    // frame, at 0.12, and counting restarts from 0.
    _frameTimer = 0;
    return true;
}

void AnimatedSprite::StepForward() {
    if (!IntervalPassed()) return;
    ++_frameIndex;
    if (_frameIndex < static_cast<int>(_sprites.size())) {
        Show(_frameIndex);
    } else if (_pingPong) {
        // The index stays one past the end, so the first backward step lands on the last picture:
        // with 3 pictures, 3 becomes 2.
        _step = &AnimatedSprite::StepBackward;
    } else {
        _frameIndex = 0;
    }
}

void AnimatedSprite::StepBackward() {
    if (!IntervalPassed()) return;
    --_frameIndex;
    if (_frameIndex >= 0) {
        Show(_frameIndex);
        return;
    }
    _frameIndex = 0;
    _step = &AnimatedSprite::StepForward;
}

void AnimatedSprite::Show(int index) {
    if (index >= static_cast<int>(_sprites.size())) return;
    if (SpriteVisual* sprite = _spriteRenderer.Get()) sprite->texture = _sprites[index];
}
