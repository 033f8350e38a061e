/*
 * Passes the event of an attack clip on to the unit: OnShoot, callable by name, plays the sound
 * through _character and does nothing when that reference is empty.
 */
#include "battle/AttackSoundAnimationEvent.h"

#include "battle/Character.h"
#include "platform/core/TypeRegistry.h"

void AttackSoundAnimationEvent::Register() {
    platform::TypeRegistry::Register<AttackSoundAnimationEvent>("AttackSoundAnimationEvent")
        .Field("_character", &AttackSoundAnimationEvent::_character)
        .Method("OnShoot", &AttackSoundAnimationEvent::OnShoot);
}

void AttackSoundAnimationEvent::OnShoot() {
    if (Character* unit = _character.Get()) unit->PlayAttackSound();
}
