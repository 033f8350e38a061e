#include "battle/ShootEnergyBall.h"

#include "battle/Character.h"
#include "battle/EnergyBall.h"
#include "battle/ResourceSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void ShootEnergyBall::Register() {
    TypeRegistry::Register<ShootEnergyBall>("ShootEnergyBall")
        .Field("_timer", &ShootEnergyBall::_timer)
        .Field("_character", &ShootEnergyBall::_character)
        .Field("_name", &ShootEnergyBall::_name);
}

// Fires whether or not the unit attacks: a ball with no opponent fades out by itself.
void ShootEnergyBall::Update() {
    _timer += Time::DeltaTime();
    if (_timer > kInterval) Shoot();
}

// The timer restarts before the ball is created, so a missing template is reported once per
// interval instead of every frame.
void ShootEnergyBall::Shoot() {
    _timer = 0.0f;
    GameObject* created = ResourceSpawner::Spawn("Game/" + _name, transform().Position());
    EnergyBall* ball = created->GetComponent<EnergyBall>();
    if (!ball) {
        Log::Error("Game/" + _name + ": the template has no EnergyBall component");
        return;
    }
    Character* unit = _character.Get();
    if (!unit) return;
    if (unit->gameObject()->CompareTag("Enemy")) ball->SetIsEnemy();
    if (unit->gameObject()->CompareTag("Army")) ball->SetIsArmy();
}
