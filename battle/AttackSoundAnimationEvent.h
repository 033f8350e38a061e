#pragma once
// On a unit's model: lets an attack clip play the unit's attack sound at the frame of the blow.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Character;

class AttackSoundAnimationEvent : public platform::Component {
public:
    static void Register();

    // Called by the clip's animation event.
    void OnShoot();

private:
    platform::Ref<Character> _character;
};
