#include "battle/ExplodeNearEnemy.h"

#include "battle/Character.h"
#include "battle/GameModel.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"

using namespace platform;

void ExplodeNearEnemy::Register() {
    TypeRegistry::Register<ExplodeNearEnemy>("ExplodeNearEnemy")
        .Field("_character", &ExplodeNearEnemy::_character)
        .Field("_explosion", &ExplodeNearEnemy::_explosion)
        .Method("Explode", &ExplodeNearEnemy::Explode);
}

// The suicide units of the enemy and of the army blow up among the player's units. One on
// the player's own side would blow up its friends and spare its foes: it hurts its opponents.
UnitList ExplodeNearEnemy::BlastVictims(const Character* unit) {
    if (!unit || unit->IsZombie() || unit->IsArmy()) return GameModel::PlayerTroops;
    return GameModel::PlayerTargets;
}

void ExplodeNearEnemy::Update() {
    if (_exploded) return;
    Character* unit = _character.Get();
    if (!unit || unit->IsDead()) return;
    GameObject* target = unit->currentTarget.Get();
    if (!target) return;
    if (Vec3::Distance(target->transform().Position(), transform().Position()) < kBlastRadius) {
        Explode();
    }
}

void ExplodeNearEnemy::Explode() {
    _exploded = true;
    const Vec3 at = transform().Position();
    if (_explosion) Instantiate(_explosion.asset, at, Quat::Identity());
    Character* unit = _character.Get();
    // A copy: a unit that the blast hurts may leave the list while it is walked.
    const UnitList victims = BlastVictims(unit);
    for (const Ref<GameObject>& entry : victims) {
        GameObject* victim = entry.Get();
        if (!victim || Vec3::Distance(victim->transform().Position(), at) >= kBlastRadius) {
            continue;
        }
        if (auto* hurt = victim->GetComponent<Character>()) hurt->lives -= kBlastDamage;
    }
    if (unit) unit->Death();
}
