/*
 * Acts once, at start, with no work per frame: the configured state is started first, then the
 * speed is set on the animator. With no animator, nothing happens.
 */
#include "battle/SetAnimatorAnimationSpeed.h"

#include "platform/animation/Animation.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void SetAnimatorAnimationSpeed::Register() {
    using S = SetAnimatorAnimationSpeed;
    TypeRegistry::Register<S>("SetAnimatorAnimationSpeed")
        .Field("_animator", &S::_animator)
        .Field("_animationName", &S::_animationName)
        .Field("_speed", &S::_speed);
}

void SetAnimatorAnimationSpeed::Start() {
    Animator* animator = _animator.Get();
    if (!animator) return;
    animator->Play(_animationName, 0, 0);
    animator->SetSpeed(_speed);
}
