#include "battle/Character.h"

#include <exception>
#include <functional>
#include <limits>

#include "battle/BattleServices.h"
#include "battle/DestroyAfterTime.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/RagdollController.h"
#include "battle/ResourceSpawner.h"
#include "battle/archer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Particles.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

// Within this distance a grenade thrower may throw instead of shooting.
constexpr float kGrenadeRange = 15.0f;
// The small-army boost works against the player's weak side: it softens enemy blows and
// strengthens the player's (and the third side's).
constexpr float kEnemySmallArmyFactor = 0.5f;
constexpr float kOtherSmallArmyFactor = 2.5f;
constexpr float kBloodHeight = 2.0f;
constexpr const char* kDefaultBlood = "Game/BloodRedDarker";
constexpr float kSkeletonScale = 1.7f;
constexpr float kSkeletonAttackDelay = 0.1f;
// Summoning costs frames (new units, effects); slow machines skip it.
constexpr float kMinSummonFrameRate = 14.0f;
constexpr float kSummonWindUp = 0.5f;
constexpr float kSummonSpread = 4.0f;
constexpr float kSummonWindDown = 0.5f;

// A component of `object` of the same registered class as `like` (the cosmetic components
// are defined above the battle layer, so they are matched by name).
Component* SameKindOn(const GameObject& object, const Component& like) {
    const std::string kind = like.TypeName();
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyPending() && c->TypeName() == kind) return c.get();
    }
    return nullptr;
}

}  // namespace

// ---- Attacks ----------------------------------------------------------------------------

void Character::StartAttack() {
    AmmoCurrent -= 1;
    if (!IsRanged()) {
        StartFirstAttackAnimationAction();
        _action = &Character::ActionAttacking;
        StopAgent();
        return;
    }

    bool chosen = false;
    if (_canCrouchAttack) {
        if (Random::Value() > 0.5f) {
            _isCrouching = true;
            StartCrouchAttackAnimationAction();
            chosen = true;
        } else {
            _isCrouching = false;
        }
    } else if (_isCrouching) {
        // Still crouched from camping: ActionAttacking starts the crouched attack itself.
        chosen = true;
    }
    if (!chosen) {
        const GameObject* target = currentTarget.Get();
        const float d = target ? Vec3::Distance(Position(), target->transform().Position())
                               : std::numeric_limits<float>::infinity();
        if (Random::Value() > 0.5f || d > kGrenadeRange) {
            StartFirstAttackAnimationAction();
        } else if (_canThrowGrenade) {
            _throwingGrenade = true;
            StartThrowGrenadeAnimationAction();
            StopAgent();
        }
        // Without grenades nothing starts here: ActionAttacking starts the attack loop.
    }

    if (_stopsWhenShoots || _isCrouching) StopAgent();
    _action = _throwingGrenade ? &Character::ActionThrowGrenade : &Character::ActionAttacking;
    if (!_throwingGrenade) {
        if (archer* a = _archer.Get()) a->ForceShootParticles();
    }
}

float Character::DamageFactor(const Character& target) const {
    auto it = _unitDamageFactors.find(target.UnitType);
    return it == _unitDamageFactors.end() ? 1.0f : it->second;
}

void Character::DealDamage(Character& target, bool smallArmyFactors) const {
    float f = DamageFactor(target);
    if (smallArmyFactors) {
        const auto troops = static_cast<long long>(GameModel::PlayerTroops.size());
        const float k = _isEnemy ? kEnemySmallArmyFactor : kOtherSmallArmyFactor;
        if (troops < GameModel::SmallArmyThreshold) f *= k;
        if (troops < GameModel::TinyArmyThreshold) f *= k;
    }
    target.lives -= Time::DeltaTime() * damage * f;
}

void Character::ActionAttacking() {
    _thinkTimer += Time::DeltaTime();
    _debugText = "ActionAttacking";
    GameObject* target = currentTarget.Get();
    if (!LegacyIsPlaying() && _thinkTimer > kThinkInterval) {
        if (!target ||
            Vec3::Distance(Position(), target->transform().Position()) > minAttackDistance) {
            StartRunToOpponent();
            return;
        }
        _thinkTimer = 0;
    }
    if (!target) {
        StartRunToOpponent();
        _thinkTimer = 0;
        return;
    }
    FaceTarget(*target);
    if (Character* victim = target->GetComponent<Character>()) DealDamage(*victim, true);
    if (_isCrouching) {
        if (_animationAction != &Character::CrouchAttackAnimationAction) {
            StartCrouchAttackAnimationAction();
        }
    } else if (_animationAction != &Character::AttackAnimationAction) {
        StartAttackAnimationAction();
    }
}

void Character::ActionCampingAttacking() {
    _debugText = "ActionCampingAttacking";
    GameObject* target = currentTarget.Get();
    if (!target ||
        Vec3::Distance(Position(), target->transform().Position()) > minAttackDistance) {
        _campCooldown = static_cast<float>(Random::Range(7, 12));
        StartRunToOpponent();
        return;
    }
    FaceTarget(*target);
    if (Character* victim = target->GetComponent<Character>()) DealDamage(*victim, false);
    StartCrouchAttackAnimationAction();
}

void Character::ActionThrowGrenade() {
    _thinkTimer += Time::DeltaTime();
    _debugText = "ActionThrowGrenade";
    if (GameObject* target = currentTarget.Get()) FaceTarget(*target);
    if (!LegacyIsPlaying()) {
        StartRunToOpponent();
        _thinkTimer = 0;
    }
}

void Character::GrenadeDamage(float amount) {
    lives -= amount;
    if (lives < 1) _killedByExplosion = true;
}

// ---- Death ------------------------------------------------------------------------------

namespace {

// The blood, the sounds and the body are looks: a broken template there is logged, and the
// death goes on, so that the unit still leaves the side lists and the field.
void Guarded(const std::string& who, const char* step, const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        Log::Error(who + ": death " + step + ": " + e.what());
    }
}

}  // namespace

void Character::Death() {
    // A unit can be told to die twice before its object is gone (off the mesh with its lives
    // already gone, in one frame); the second call would count the kill and bleed again.
    if (_dead) return;
    _dead = true;

    const Vec3 p = Position();
    Vec3 blood = p + Vec3{0, kBloodHeight, 0};
    if (!_bloodPoints.empty()) {
        const auto& point = _bloodPoints[Random::Range(0, static_cast<int>(_bloodPoints.size()))];
        if (const GameObject* b = point.Get()) blood = b->transform().Position();
    }
    const std::string who = Describe();
    if (_useBlood) Guarded(who, "blood", [&] { SpillBlood(blood); });
    Guarded(who, "sound", [&] { BattleServices::Call(BattleServices::playSplatSounds, p); });
    Unregister();
    Guarded(who, "ragdoll", [&] { LeaveRagdoll(p); });
    RemoveAfterDeath();
}

void Character::DieOffGround() {
    if (_dead) return;
    _lostOffGround = true;
    Death();
}

void Character::SpillBlood(Vec3 position) {
    if (!_bloodPrefab) {
        ResourceSpawner::Spawn(kDefaultBlood, position);
    } else {
        Instantiate(_bloodPrefab.asset, position, transform().Rotation());
    }
}

void Character::Unregister() {
    const Ref<GameObject> self = gameObject();
    if (_isArmy) {
        GameModel::UnregisterArmyUnit(self);
    } else if (_isEnemy) {
        if (!_lostOffGround) Manager::enemiesKilled += 1;
        GameModel::UnregisterEnemyUnit(self);
    } else {
        GameModel::UnregisterPlayerUnit(self);
    }
}

// The body keeps the unit's colour, mesh and material.
void Character::LeaveRagdoll(Vec3 p) {
    if (!_ragdollPrefab) return;
    const Animation* model = _animation.Get();
    const float y = model ? model->transform().Position().y : p.y;
    GameObject* body = Instantiate(_ragdollPrefab.asset, Vec3{p.x, y, p.z}, transform().Rotation());
    if (!body) return;
    if (_killedByExplosion) {
        if (RagdollController* push = body->GetComponent<RagdollController>()) {
            push->AddExplosiveForce();
        }
    }
    // A third-side unit wears the enemy's colour (its spawn point marks it so); its body too.
    BattleServices::Call(BattleServices::setUnitColors, *body, _isEnemy || _isArmy);
    if (Component* mesh = _setRandomSkinnedMesh.Get()) {
        if (Component* copy = SameKindOn(*body, *mesh); copy && BattleServices::lookIndex) {
            BattleServices::Call(BattleServices::setLookIndex, *copy,
                                 BattleServices::lookIndex(*mesh));
        }
    }
    if (Component* material = _setRandomMaterials.Get()) {
        if (Component* copy = SameKindOn(*body, *material); copy && BattleServices::lookIndex) {
            BattleServices::Call(BattleServices::setLookIndex, *copy,
                                 BattleServices::lookIndex(*material));
        }
    }
    // An enemy's body is made of what the enemy was made of.
    if (_isEnemy && _useEnemyMaterials) {
        BattleServices::Call(BattleServices::useEnemyMaterial, *body);
    }
}

void Character::RemoveAfterDeath() {
    if (DEATH.empty()) {
        World::Destroy(gameObject());
        return;
    }
    StopAgent();
    PlayLegacy(DEATH);
    gameObject()->AddComponent<DestroyAfterTime>();
    World::Destroy(this);
}

// ---- Wizard summoning -------------------------------------------------------------------

Animator* Character::FirstAnimator() const {
    return _animators.empty() ? nullptr : _animators.front().Get();
}

bool Character::CanSummon() const {
    if (!(BattleServices::FrameRate() > kMinSummonFrameRate)) return false;
    if (const Animator* a = FirstAnimator(); a && a->GetBool("Attacking")) return false;
    const GameObject* target = currentTarget.Get();
    return !target ||
           Vec3::Distance(Position(), target->transform().Position()) >= minAttackDistance;
}

Routine Character::SummonRoutine() {
    if (ParticleSystem* effect = spawnEffect.Get()) effect->Stop();
    while (true) {
        while (!CanSummon()) co_await WaitForSeconds{newSkeletonsWaitTime};
        _isSummoning = true;
        StopAgent();
        if (Animator* a = FirstAnimator()) a->SetBool("Spawning", true);
        co_await WaitForSeconds{kSummonWindUp};

        if (ParticleSystem* effect = spawnEffect.Get()) effect->Play();
        for (int i = 0; i < skeletonAmount; ++i) {
            SummonSkeleton();
            co_await WaitForSeconds{kSummonSpread / static_cast<float>(skeletonAmount)};
        }

        if (ParticleSystem* effect = spawnEffect.Get()) effect->Stop();
        co_await WaitForSeconds{kSummonWindDown};

        _isSummoning = false;
        if (Animator* a = FirstAnimator()) a->SetBool("Spawning", false);
        co_await WaitForSeconds{newSkeletonsWaitTime};
    }
}

void Character::SummonSkeleton() {
    const GameObject* spot = _skeletonSpawnPos.Get();
    const Vec3 at = spot ? spot->transform().Position() : Position();
    GameObject* summoned = Instantiate(skeleton.asset, at, Quat::Identity());
    summoned->transform().SetLocalScale(Vec3{kSkeletonScale, kSkeletonScale, kSkeletonScale});
    if (_isEnemy) {
        GameModel::RegisterEnemyUnit(summoned);
    } else {
        GameModel::RegisterPlayerUnit(summoned, false, false);
    }
    Character* unit = summoned->GetComponent<Character>();
    if (!unit) return;
    unit->DelayedAttackStart();
    // Before the skeleton starts, so it listens to the enemy's orders and wears its side's colour.
    if (_isEnemy) unit->SetIsEnemy();
    BattleServices::Call(BattleServices::setUnitColors, *summoned, _isEnemy);
}

void Character::DelayedAttackStart() { Invoke("OnAttackStart", kSkeletonAttackDelay); }

// What a summoned skeleton's delayed start calls: it goes for the nearest opponent at once
// instead of waiting for its side's next attack order.
void Character::OnAttackStart() { StartRunToOpponent(); }
