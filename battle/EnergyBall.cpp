#include "battle/EnergyBall.h"

#include <limits>

#include "battle/Character.h"
#include "battle/DestroyAfterTime.h"
#include "battle/OpponentTargets.h"
#include "battle/UnitType.h"
#include "platform/animation/Particles.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
constexpr float kKeepTargetWithin = 2.0f;  // a target this close to the ball is not swapped
constexpr int kDamageMin = 7;
constexpr int kDamageEnd = 15;  // exclusive: 7 to 14 lives

float RandomDamage() { return static_cast<float>(Random::Range(kDamageMin, kDamageEnd)); }
}  // namespace

void EnergyBall::Register() {
    TypeRegistry::Register<EnergyBall>("EnergyBall")
        .Field("_age", &EnergyBall::_age)
        .Field("_isEnemy", &EnergyBall::_isEnemy)
        .Field("_isArmy", &EnergyBall::_isArmy)
        .Field("_target", &EnergyBall::_target)
        .Method("SetIsEnemy", &EnergyBall::SetIsEnemy)
        .Method("SetIsArmy", &EnergyBall::SetIsArmy);
}

void EnergyBall::Start() { ChooseTarget(); }

void EnergyBall::ChooseTarget() {
    Vec3 here = transform().Position();
    float nearest = std::numeric_limits<float>::infinity();
    for (const Ref<GameObject>& entry : OpponentTargets(_isArmy, _isEnemy)) {
        GameObject* unit = entry.Get();
        if (!unit) continue;
        float distance = Vec3::Distance(unit->transform().Position(), here);
        if (!(distance < nearest)) continue;
        nearest = distance;
        GameObject* chosen = _target.Get();
        bool keepChosen =
            chosen && Vec3::Distance(chosen->transform().Position(), here) < kKeepTargetWithin;
        if (!keepChosen) _target = unit;
    }
}

// Once the ball has faded or arrived it does nothing more: its destroy takes effect at the end
// of the frame, and a second fade or a hit after the fade would be wrong.
void EnergyBall::Update() {
    if (_gone) return;
    _age += Time::DeltaTime();
    GameObject* target = _target.Get();
    if (!target || _age > kLifetime) {
        FadeOut();
        return;
    }
    FlyTo(*target);
}

void EnergyBall::FlyTo(GameObject& target) {
    Vec3 aim = target.transform().Position() + Vec3{0.0f, kAimHeight, 0.0f};
    Transform& ball = transform();
    ball.SetPosition(Vec3::MoveTowards(ball.Position(), aim, kSpeed * Time::DeltaTime()));
    if (Vec3::Distance(ball.Position(), aim) >= kArrivalDistance) return;
    DamageOnArrival(target);
    _gone = true;
    World::Destroy(gameObject());
}

// Skeletons are summoned bones and take nothing; robots are hit twice.
void EnergyBall::DamageOnArrival(GameObject& target) {
    Character* victim = target.GetComponent<Character>();
    if (!victim || victim->UnitType == UnitType::Skeleton) return;
    victim->lives -= RandomDamage();
    if (victim->UnitType == UnitType::Bot || victim->UnitType == UnitType::BotAlien) {
        victim->lives -= RandomDamage();
    }
}

// The last particles drift on and vanish by themselves instead of disappearing with the ball.
void EnergyBall::FadeOut() {
    _gone = true;
    for (ParticleSystem* emitter : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        emitter->SetEmissionEnabled(false);
        GameObject* holder = emitter->gameObject();
        holder->AddComponent<DestroyAfterTime>();
        holder->SetParent(nullptr, true);
    }
    World::Destroy(gameObject());
}
