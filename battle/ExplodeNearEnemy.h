#pragma once
// On suicide units: once the unit's target comes close, the unit blows up. The blast hurts the
// player's units around it and the unit dies.
#include "battle/GameModel.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/TypeRegistry.h"

class Character;

class ExplodeNearEnemy : public platform::Component {
public:
    static void Register();

    // The target must come nearer than this; the blast reaches player units nearer than this.
    static constexpr float kBlastRadius = 6.0f;
    static constexpr float kBlastDamage = 25.0f;

    void Update() override;
    void Explode();

    // Whom the blast hurts: the player's units, unless the unit itself is on the player's side.
    static UnitList BlastVictims(const Character* unit);

private:
    platform::Ref<Character> _character;
    platform::TemplateRef _explosion;
    // A unit blows up once: should its object linger after the death, it does nothing more.
    bool _exploded = false;
};
