/*
 * Passes the clip's event on to the archer, which does the shooting; with no archer to be had, the
 * event does nothing.
 */
#include "battle/ShootArrowAnimationEvent.h"

#include "battle/archer.h"
#include "platform/core/TypeRegistry.h"

void ShootArrowAnimationEvent::Register() {
    platform::TypeRegistry::Register<ShootArrowAnimationEvent>("ShootArrowAnimationEvent")
        .Field("_archer", &ShootArrowAnimationEvent::_archer)
        .Method("OnShoot", &ShootArrowAnimationEvent::OnShoot);
}

void ShootArrowAnimationEvent::OnShoot() {
    if (archer* shooter = _archer.Get()) shooter->ShootVisualArrow();
}
