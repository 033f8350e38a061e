#pragma once
// The unit: every fighting figure of a single-player battle (the player's units, the enemy
// army, the third-side army and the skeletons that wizards summon). It holds the unit's hit
// points and damage, picks the nearest hostile unit, runs there with its navigation agent,
// decides when to attack, reload, run to cover and wait in cover, deals its damage while it
// attacks, and dies.
//
// A unit never registers itself: its creator puts it into the GameModel side lists and sets
// its side (SetIsEnemy / SetIsArmy) right after creating it, before it starts; only its death
// takes it out again.
//
// Two callbacks run every frame, first the behaviour state (_action), then the animation
// action (_animationAction); a state changes by storing another method. The empty ones are
// markers that the behaviour states compare with.
//
// The class is written in four files: Character.cpp (registration, start-up, sides and
// orders), CharacterBehaviour.cpp (running to the opponent, cover, camping and reloading),
// CharacterCombat.cpp (attacks, damage, death and the wizard's summoning) and
// CharacterAnimation.cpp (animation actions, attack particles and sounds).
#include <string>
#include <vector>

#include "battle/UnitDamageFactorDictionary.h"
#include "battle/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

class archer;
class BloodyMesh;
class CrouchCover;

namespace platform {
class Animation;
class Animator;
class NavMeshAgent;
class ParticleSystem;
}  // namespace platform

class Character : public platform::Component {
public:
    using Action = void (Character::*)();

    static void Register();

    // ---- Scene data and the state others read -------------------------------------------
    ::UnitType UnitType = ::UnitType::GoldMiner;
    float lives = 0.0f;
    float damage = 0.0f;  // per second of attacking
    float minAttackDistance = 0.0f;
    float castleStoppingDistance = 0.0f;
    int addGold = 0;
    std::string attackTag;
    std::string attackCastleTag;
    platform::Ref<platform::ParticleSystem> dieParticles;
    bool selected = false;
    platform::Ref<platform::GameObject> currentTarget;
    platform::Vec3 castleAttackPosition;
    bool wizard = false;
    platform::Ref<platform::ParticleSystem> spawnEffect;
    platform::TemplateRef skeleton;
    int skeletonAmount = 0;
    float newSkeletonsWaitTime = 0.0f;
    platform::Ref<platform::NavMeshAgent> agent;

    std::string RUNNING = "Running";
    std::string ATTACKING = "Attacking";
    std::string IDLE = "Idle";
    std::string THROW_GRENADE = "ThrowGrenade";
    std::string RELOAD = "Reload";
    std::string CROUCH_RELOAD = "CrouchReload";
    std::string ENEMY = "Enemy";
    std::string DEATH;
    std::string CROUCH_WALK;
    std::string CROUCH_IDLE;
    std::string CROUCH_SHOOT;

    int AmmoMaxCount = 1;
    int AmmoCurrent = 1;
    bool IsAttacking = false;

    // ---- Operations others call ----------------------------------------------------------
    void SetIsEnemy();
    void SetIsArmy();
    bool IsZombie() const { return _isEnemy; }
    bool IsArmy() const { return _isArmy; }
    bool StopsWhenShoots() const { return _stopsWhenShoots; }
    bool Crouching() const { return _isCrouching; }
    const platform::TemplateRef& BloodPrefab() const { return _bloodPrefab; }

    void StartRunToOpponent();
    void StartReloading();
    void StartAttack();
    // Lowers lives; a unit that falls below 1 this way dies an explosion death.
    void GrenadeDamage(float amount);
    // Dies once: a second call before the object is gone does nothing.
    void Death();
    // A unit lost off the ground dies the same way, but nobody killed it: it is no kill for
    // the player.
    void DieOffGround();
    bool IsDead() const { return _dead; }
    void PlayAttackSound();
    void SetIsAttacking(bool flag);
    void PlayAnimation(const std::string& name);
    // Asks a freshly summoned skeleton to start fighting 0.1 s after its creation.
    void DelayedAttackStart();
    void OnAttackStart();

    // Called by name (delayed calls and animation events).
    void RememberStartPosition();
    void CheckStartPos();
    void EnableAttackParticles();
    void OnSwordAttackSound();
    void OnGoldMinerAttack();

    // Order handlers (GameModel events).
    void OnAttackOrder();
    void StopAndIdle();
    void OnVictory();

    // ---- Decisions -----------------------------------------------------------------------
    void FindNearestTarget();
    void FindNearestCover();
    void UpdateCanSeeOpponent();
    float GetModelHeight() const;
    void AdjustModelHeight();
    void StartRunToCover();
    void StartCamping();
    void StartCampingAttack();
    void StartCampingReload();
    void SetAttackParticles(bool flag);
    void SetDustActive(bool flag);
    void PlayAttackCycleEffects();
    void SummonSkeleton();

    // ---- Behaviour states (_action) ------------------------------------------------------
    // Public so that the current state can be compared with them (CurrentAction() ==
    // &Character::ActionCamping), as the special unit components and the tests do.
    void ActionNone();
    void ActionRunningToOpponent();
    void ActionRunningToCover();
    void ActionCamping();
    void ActionCampingAttacking();
    void ActionCampingReloading();
    void ActionReloading();
    void ActionAttacking();
    void ActionThrowGrenade();

    // ---- Animation actions (_animationAction) --------------------------------------------
    void StartRunAnimationAction();
    void StartIdleAnimationAction();
    void StartFirstAttackAnimationAction();
    void StartAttackAnimationAction();
    void StartCrouchAttackAnimationAction();
    void StartThrowGrenadeAnimationAction();
    void RunAnimationAction();
    void IdleAnimationAction();
    void ReloadAnimationAction();
    void FirstAttackAnimationAction();
    void ThrowGrenadeAnimationAction();
    void AttackAnimationAction();
    void CrouchAttackAnimationAction();

    Action CurrentAction() const { return _action; }
    Action CurrentAnimationAction() const { return _animationAction; }
    const std::string& DebugText() const { return _debugText; }
    float TargetDistance() const { return _targetDistance; }
    float CoverDistance() const { return _coverDistance; }
    CrouchCover* CurrentCover() const;
    platform::Vec3 CoverPoint() const { return _currentCrourchCoverPoint; }
    bool IsSummoning() const { return _isSummoning; }

    // ---- Component callbacks -------------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Decisions come at most this often per unit: often enough to look responsive, rarely
    // enough for two thousand units.
    static constexpr float kThinkInterval = 0.444f;

    bool IsRanged() const;
    platform::Vec3 Position() const;
    void StopAgent();
    void FaceTarget(const platform::GameObject& target);
    // One frame of damage to `target`; the small-army factors only for the open-field attack.
    void DealDamage(Character& target, bool smallArmyFactors) const;
    float DamageFactor(const Character& target) const;
    void ScheduleAttackParticles();
    void PlayLegacy(const std::string& clip);
    bool LegacyIsPlaying() const;
    void SubscribeOrders();
    void UnsubscribeOrders();
    void FindStartUpChildren();
    bool OnNavMesh() const;
    void SpillBlood(platform::Vec3 position);
    void Unregister();
    void LeaveRagdoll(platform::Vec3 position);
    void RemoveAfterDeath();
    platform::Routine SummonRoutine();
    bool CanSummon() const;
    platform::Animator* FirstAnimator() const;
    std::string Describe() const;

    // ---- Fields in the order of the unit templates ---------------------------------------
    // The hostile list of the last search (the list itself, not a copy); not read otherwise.
    const std::vector<platform::Ref<platform::GameObject>>* _targetList = nullptr;
    platform::Ref<platform::GameObject> _healthObject;
    platform::Ref<platform::GameObject> _healthbarObject;
    platform::Ref<platform::GameObject> _selectedMarker;
    float _maxLives = 0.0f;
    float _defaultStoppingDistance = 0.0f;
    bool _isSummoning = false;
    std::vector<platform::Ref<platform::Animator>> _animators;
    platform::Ref<platform::ParticleSystem> _dust;
    Action _action = nullptr;
    Action _animationAction = nullptr;
    std::vector<std::string> _attackingAnimNames;
    bool _goldCollector = false;
    platform::Ref<platform::Component> _resourceBucket;
    bool _isEnemy = false;
    bool _isArmy = false;
    platform::Ref<platform::Component> _goldMiningSounds;
    platform::Ref<platform::GameObject> _skeletonSpawnPos;
    bool _useEnemyMaterials = true;
    platform::Ref<platform::Animation> _animation;
    bool _debug = false;
    platform::Ref<archer> _archer;
    std::vector<platform::Ref<platform::ParticleSystem>> _particles;
    float _particlesDelay = 0.0f;
    platform::TemplateRef _ragdollPrefab;
    platform::TemplateRef _bloodPrefab;
    UnitDamageFactorDictionary _unitDamageFactors;
    bool _useBlood = true;
    int _attackSoundsGroupA = 0;
    float _attackSoundsPitch = 1.0f;
    platform::Ref<platform::Component> _randomMeleeWeapon;
    std::vector<platform::Ref<BloodyMesh>> _bloodyMeleeMeshes;
    platform::Ref<platform::Component> _setRandomSkinnedMesh;
    platform::Ref<platform::Component> _setRandomMaterials;
    bool _canCrouchAttack = false;
    bool _canCrouch = false;
    bool _isCrouching = false;
    std::string _debugText;
    float _minCampTime = 1.0f;
    float _maxCampTime = 10.0f;
    float _maxCampTimeCurrent = 10.0f;
    float _campTimer = 0.0f;
    float _campCooldown = 0.0f;
    float _coverReachDistance = 5.0f;
    float _attackCooldownMax = 1.0f;
    float _attackCooldownTimer = 0.0f;
    bool _stopsWhenShoots = false;
    bool _canThrowGrenade = false;
    platform::Ref<platform::GameObject> _raycastPoint;
    std::vector<platform::Ref<platform::GameObject>> _bloodPoints;
    bool _alwaysStopsWhenShoots = false;
    platform::Vec3 _startPosition;
    bool _needsReload = true;
    float _aimRotateAdjust = 0.0f;
    float _pavementMin = 1.8f;
    float _pavementMax = 23.3f;
    float _animatorStartY = 0.0f;
    bool _canSeeOpponent = false;
    float _thinkTimer = 0.0f;
    int _attackCycles = 0;
    platform::Ref<platform::Component> _targetGoldResource;
    bool _throwingGrenade = false;
    bool _killedByExplosion = false;
    float _targetDistance = 0.0f;
    float _coverDistance = 0.0f;
    platform::Ref<CrouchCover> _currentCrouchCover;
    platform::Vec3 _currentCrourchCoverPoint;

    bool _dead = false;  // Death() has run; the object goes at the end of the frame
    bool _lostOffGround = false;  // the death is no kill
    bool _subscribed = false;
};
