#include "battle/Grenade.h"

#include "battle/BattleServices.h"
#include "battle/Character.h"
#include "battle/OpponentTargets.h"
#include "battle/ResourceSpawner.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

void Grenade::Register() {
    TypeRegistry::Register<Grenade>("Grenade")
        .Field("_timer", &Grenade::_timer)
        .Field("IsArmy", &Grenade::IsArmy)
        .Field("IsZombie", &Grenade::IsZombie);
}

// The sound board itself drops bounces that come too close together.
void Grenade::OnCollisionEnter(const Collision& /*collision*/) {
    BattleServices::Call(BattleServices::playGrenadeBounce);
}

void Grenade::Update() {
    _timer += Time::DeltaTime();
    if (_timer > kFuseSeconds && !_exploded) Explode();
}

// The grenade is marked and its destroy asked for before anything that could fail (a missing
// explosion template ends this step), so it can never go off twice.
void Grenade::Explode() {
    _exploded = true;
    World::Destroy(gameObject());
    Vec3 centre = transform().Position();
    ResourceSpawner::Spawn("Game/Explosion3", centre, Quat::Identity());
    for (const Ref<GameObject>& entry : OpponentTargets(IsArmy, IsZombie)) {
        GameObject* unit = entry.Get();
        if (!unit) continue;
        if (Vec3::Distance(unit->transform().Position(), centre) >= kBlastRadius) continue;
        if (Character* victim = unit->GetComponent<Character>()) {
            victim->GrenadeDamage(kBlastDamage);
        }
    }
}
