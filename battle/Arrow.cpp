#include "battle/Arrow.h"

#include "battle/Character.h"
#include "battle/DestroyAfterTime.h"
#include "battle/OpponentTargets.h"
#include "platform/animation/Particles.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {
constexpr float kLifetime = 1.5f;  // an arrow that hits nothing still goes
}  // namespace

void Arrow::Register() {
    TypeRegistry::Register<Arrow>("Arrow")
        .Field("arrowOwner", &Arrow::arrowOwner)
        .Field("_destroyOnEnemyCollision", &Arrow::_destroyOnEnemyCollision)
        .Field("_hitFx", &Arrow::_hitFx)
        .Field("_hitFxSpawned", &Arrow::_hitFxSpawned)
        .Field("_detachableParticles", &Arrow::_detachableParticles)
        .Field("_splashDamage", &Arrow::_splashDamage)
        .Field("_splashDamageRadius", &Arrow::_splashDamageRadius)
        .Field("_splashDamageAmount", &Arrow::_splashDamageAmount)
        .Field("IsZombie", &Arrow::IsZombie)
        .Field("IsArmy", &Arrow::IsArmy);
}

void Arrow::Start() { World::Destroy(gameObject(), kLifetime); }

// Only the shooter's opponents and the ground stop an arrow; it flies through everything else,
// its own side included, so a volley from the back rank is not caught by the front rank. The
// opponents are read from the side lists, not from tags: an enemy's arrow must stop at player
// and third-side units, and never at the enemy's own.
void Arrow::OnTriggerEnter(GameObject& other) {
    if (_hitFxSpawned) return;
    if (IsOpponent(other) && arrowOwner.Get() != &other) {
        if (Rigidbody* body = gameObject()->GetComponent<Rigidbody>()) {
            body->SetVelocity(Vec3::Zero());
            body->SetKinematic(true);
        }
        DetachParticles();
        ApplySplash();
        SpawnHitFx();
        if (_destroyOnEnemyCollision) {
            World::Destroy(gameObject());
        } else {
            StickInto(other);
        }
    } else if (other.CompareTag("Battle ground")) {
        DetachParticles();
        SpawnHitFx();
        ApplySplash();
        World::Destroy(gameObject());
    }
}

bool Arrow::IsOpponent(const GameObject& other) const {
    for (const Ref<GameObject>& entry : OpponentTargets(IsArmy, IsZombie)) {
        if (entry.Get() == &other) return true;
    }
    return false;
}

// The arrow moves with the unit it hit until its lifetime runs out.
void Arrow::StickInto(GameObject& unit) { gameObject()->SetParent(&unit, true); }

// The trail stays where it is and fades, instead of vanishing with the arrow.
void Arrow::DetachParticles() {
    GameObject* trail = _detachableParticles.Get();
    if (!trail) return;
    trail->SetParent(nullptr, true);
    trail->AddComponent<DestroyAfterTime>();
    for (ParticleSystem* emitter : trail->GetComponentsInChildren<ParticleSystem>(true)) {
        emitter->SetEmissionEnabled(false);
    }
}

void Arrow::SpawnHitFx() {
    if (!_hitFx || _hitFxSpawned) return;
    Instantiate(_hitFx.asset, transform().Position(), Quat::Identity());
    _hitFxSpawned = true;
}

// Lowers lives only; each unit checks for its death in its own next update.
void Arrow::ApplySplash() {
    if (!_splashDamage) return;
    Vec3 impact = transform().Position();
    for (const Ref<GameObject>& entry : OpponentTargets(IsArmy, IsZombie)) {
        GameObject* unit = entry.Get();
        if (!unit) continue;
        if (Vec3::Distance(unit->transform().Position(), impact) >= _splashDamageRadius) continue;
        if (Character* victim = unit->GetComponent<Character>()) {
            victim->lives -= _splashDamageAmount;
        }
    }
}
