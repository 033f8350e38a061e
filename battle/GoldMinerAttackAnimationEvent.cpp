/*
 * Forwards a named animation event to the unit held in a reference, and keeps no state of its own.
 */
#include "battle/GoldMinerAttackAnimationEvent.h"

#include "battle/Character.h"
#include "platform/core/TypeRegistry.h"

void GoldMinerAttackAnimationEvent::Register() {
    platform::TypeRegistry::Register<GoldMinerAttackAnimationEvent>("GoldMinerAttackAnimationEvent")
        .Field("_character", &GoldMinerAttackAnimationEvent::_character)
        .Method("OnGoldMinerAttack", &GoldMinerAttackAnimationEvent::OnGoldMinerAttack);
}

void GoldMinerAttackAnimationEvent::OnGoldMinerAttack() {
    // The reference is resolved at each blow; when it yields no unit, the blow is dropped.
    if (Character* unit = _character.Get()) unit->OnGoldMinerAttack();
}
