#pragma once
// Starts an animator in a chosen state at a chosen playback speed (decorations that loop one
// motion, faster or slower than the clip).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
}

class SetAnimatorAnimationSpeed : public platform::Component {
public:
    static void Register();

    void Start() override;

private:
    platform::Ref<platform::Animator> _animator;
    std::string _animationName;
    float _speed = 1.0f;
};
