#pragma once
// On a gold miner's model: clip events reach only the components of the animated object, so
// this hands the mining clip's blow on to the unit, which rings one of its coin sounds.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Character;

class GoldMinerAttackAnimationEvent : public platform::Component {
public:
    static void Register();

    // Called by the clip's animation event at the moment the pick strikes.
    void OnGoldMinerAttack();

private:
    platform::Ref<Character> _character;
};
