/*
 * Sets a battle unit up, ties it to its side's orders and drives it frame by frame. Start finds
 * the unit's parts, subscribes to GameModel's events and leaves both state pointers, _action and
 * _animationAction, on ActionNone. Update then runs whatever those pointers hold and checks for
 * death, while orders arrive between updates as event handlers. The side must be set before Start,
 * because the choice of event lists, the enemy material and the delayed position check all read
 * it.
 */
#include "battle/Character.h"

#include "battle/BattleServices.h"
#include "battle/BloodyMesh.h"
#include "battle/CrouchCover.h"
#include "battle/GameModel.h"
#include "battle/TargetSearch.h"
#include "battle/archer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Particles.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

constexpr const char* kPlayerCastle = "Player Castle";
// Both delays count from Start, so the check compares two positions about 1.7 s apart (2.0 - 0.3).
// This one must stay the shorter, or the check would run before _startPosition is filled.
constexpr float kRememberStartDelay = 0.3f;
constexpr float kCheckStartDelay = 2.0f;

// The engine's vector equality: equal within a tiny difference.
bool SamePlace(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

}  // namespace

// ---- Registration -----------------------------------------------------------------------

void Character::Register() {
    using C = Character;
    // Start passes "RememberStartPosition" and "CheckStartPos" to Invoke as strings, so a rename
    // must change both places. The state pointers and _subscribed are not registered: data cannot
    // set them.
    TypeRegistry::Register<Character>("Character")
        .Field("UnitType", &C::UnitType)
        .Field("lives", &C::lives)
        .Field("damage", &C::damage)
        .Field("minAttackDistance", &C::minAttackDistance)
        .Field("castleStoppingDistance", &C::castleStoppingDistance)
        .Field("addGold", &C::addGold)
        .Field("attackTag", &C::attackTag)
        .Field("attackCastleTag", &C::attackCastleTag)
        .Field("dieParticles", &C::dieParticles)
        .Field("selected", &C::selected)
        .Field("currentTarget", &C::currentTarget)
        .Field("castleAttackPosition", &C::castleAttackPosition)
        .Field("wizard", &C::wizard)
        .Field("spawnEffect", &C::spawnEffect)
        .Field("skeleton", &C::skeleton)
        .Field("skeletonAmount", &C::skeletonAmount)
        .Field("newSkeletonsWaitTime", &C::newSkeletonsWaitTime)
        .Field("agent", &C::agent)
        .Field("_healthObject", &C::_healthObject)
        .Field("_healthbarObject", &C::_healthbarObject)
        .Field("_selectedMarker", &C::_selectedMarker)
        .Field("_maxLives", &C::_maxLives)
        .Field("_defaultStoppingDistance", &C::_defaultStoppingDistance)
        .Field("_isSummoning", &C::_isSummoning)
        .Field("_animators", &C::_animators)
        .Field("_dust", &C::_dust)
        .Field("RUNNING", &C::RUNNING)
        .Field("ATTACKING", &C::ATTACKING)
        .Field("IDLE", &C::IDLE)
        .Field("THROW_GRENADE", &C::THROW_GRENADE)
        .Field("RELOAD", &C::RELOAD)
        .Field("CROUCH_RELOAD", &C::CROUCH_RELOAD)
        .Field("ENEMY", &C::ENEMY)
        .Field("DEATH", &C::DEATH)
        .Field("CROUCH_WALK", &C::CROUCH_WALK)
        .Field("CROUCH_IDLE", &C::CROUCH_IDLE)
        .Field("CROUCH_SHOOT", &C::CROUCH_SHOOT)
        .Field("_attackingAnimNames", &C::_attackingAnimNames)
        .Field("_goldCollector", &C::_goldCollector)
        .Field("_resourceBucket", &C::_resourceBucket)
        .Field("_isEnemy", &C::_isEnemy)
        .Field("_isArmy", &C::_isArmy)
        .Field("_goldMiningSounds", &C::_goldMiningSounds)
        .Field("_skeletonSpawnPos", &C::_skeletonSpawnPos)
        .Field("_useEnemyMaterials", &C::_useEnemyMaterials)
        .Field("_animation", &C::_animation)
        .Field("_debug", &C::_debug)
        .Field("_archer", &C::_archer)
        .Field("_particles", &C::_particles)
        .Field("_particlesDelay", &C::_particlesDelay)
        .Field("_ragdollPrefab", &C::_ragdollPrefab)
        .Field("_bloodPrefab", &C::_bloodPrefab)
        .Field("_unitDamageFactors", &C::_unitDamageFactors)
        .Field("_useBlood", &C::_useBlood)
        .Field("_attackSoundsGroupA", &C::_attackSoundsGroupA)
        .Field("_attackSoundsPitch", &C::_attackSoundsPitch)
        .Field("_randomMeleeWeapon", &C::_randomMeleeWeapon)
        .Field("_bloodyMeleeMeshes", &C::_bloodyMeleeMeshes)
        .Field("_setRandomSkinnedMesh", &C::_setRandomSkinnedMesh)
        .Field("_setRandomMaterials", &C::_setRandomMaterials)
        .Field("_canCrouchAttack", &C::_canCrouchAttack)
        .Field("_canCrouch", &C::_canCrouch)
        .Field("_isCrouching", &C::_isCrouching)
        .Field("_debugText", &C::_debugText)
        .Field("_minCampTime", &C::_minCampTime)
        .Field("_maxCampTime", &C::_maxCampTime)
        .Field("_maxCampTimeCurrent", &C::_maxCampTimeCurrent)
        .Field("_campTimer", &C::_campTimer)
        .Field("_campCooldown", &C::_campCooldown)
        .Field("_coverReachDistance", &C::_coverReachDistance)
        .Field("_attackCooldownMax", &C::_attackCooldownMax)
        .Field("_attackCooldownTimer", &C::_attackCooldownTimer)
        .Field("_stopsWhenShoots", &C::_stopsWhenShoots)
        .Field("_canThrowGrenade", &C::_canThrowGrenade)
        .Field("_raycastPoint", &C::_raycastPoint)
        .Field("_bloodPoints", &C::_bloodPoints)
        .Field("_alwaysStopsWhenShoots", &C::_alwaysStopsWhenShoots)
        .Field("AmmoMaxCount", &C::AmmoMaxCount)
        .Field("AmmoCurrent", &C::AmmoCurrent)
        .Field("_startPosition", &C::_startPosition)
        .Field("_needsReload", &C::_needsReload)
        .Field("_aimRotateAdjust", &C::_aimRotateAdjust)
        .Field("_pavementMin", &C::_pavementMin)
        .Field("_pavementMax", &C::_pavementMax)
        .Field("_animatorStartY", &C::_animatorStartY)
        .Field("_canSeeOpponent", &C::_canSeeOpponent)
        .Field("_thinkTimer", &C::_thinkTimer)
        .Field("IsAttacking", &C::IsAttacking)
        .Field("_attackCycles", &C::_attackCycles)
        .Field("_targetGoldResource", &C::_targetGoldResource)
        .Field("_throwingGrenade", &C::_throwingGrenade)
        .Field("_killedByExplosion", &C::_killedByExplosion)
        .Field("_targetDistance", &C::_targetDistance)
        .Field("_coverDistance", &C::_coverDistance)
        .Field("_currentCrouchCover", &C::_currentCrouchCover)
        .Field("_currentCrourchCoverPoint", &C::_currentCrourchCoverPoint)
        .Method("RememberStartPosition", &C::RememberStartPosition)
        .Method("CheckStartPos", &C::CheckStartPos)
        .Method("EnableAttackParticles", &C::EnableAttackParticles)
        .Method("OnAttackStart", &C::OnAttackStart)
        .Method("OnSwordAttackSound", &C::OnSwordAttackSound)
        .Method("OnGoldMinerAttack", &C::OnGoldMinerAttack)
        .Method("PlayAttackSound", &C::PlayAttackSound)
        .Method("DelayedAttackStart", &C::DelayedAttackStart)
        .Method("StartRunToOpponent", &C::StartRunToOpponent)
        .Method("StartReloading", &C::StartReloading)
        .Method("StartIdleAnimationAction", &C::StartIdleAnimationAction)
        .Method("OnAttackOrder", &C::OnAttackOrder)
        .Method("StopAndIdle", &C::StopAndIdle)
        .Method("OnVictory", &C::OnVictory)
        .Method("SetIsEnemy", &C::SetIsEnemy)
        .Method("SetIsArmy", &C::SetIsArmy)
        .Method("Death", &C::Death);
}

// ---- Small helpers ----------------------------------------------------------------------

std::string Character::Describe() const {
    // Prefix for log messages; it also works on a component that has no game object.
    return "Character on '" + (gameObject() ? gameObject()->name : std::string("?")) + "'";
}

// Decided by the linked archer component alone, not by UnitType.
bool Character::IsRanged() const { return _archer.Get() != nullptr; }

Vec3 Character::Position() const { return transform().Position(); }

// A unit without an agent counts as off the mesh, so callers need no null check of their own.
bool Character::OnNavMesh() const {
    const NavMeshAgent* a = agent.Get();
    return a && a->IsOnNavMesh();
}

void Character::StopAgent() {
    if (NavMeshAgent* a = agent.Get()) a->SetStopped(true);
}

// Looks at the target's x and z but at the unit's own height, so the unit turns without tilting:
// from y 0, a target at (5, 4, 2) is faced as (5, 0, 2).
void Character::FaceTarget(const GameObject& target) {
    const Vec3 t = target.transform().Position();
    transform().LookAt(Vec3{t.x, Position().y, t.z});
}

// An empty name is a clip the template did not give (the crouch clips of units that never
// crouch); asking the player for it would only log.
void Character::PlayLegacy(const std::string& clip) {
    Animation* a = _animation.Get();
    if (a && !clip.empty()) a->Play(clip);
}

// False without a player too, so code that waits for a clip to end does not wait forever on such a
// unit.
bool Character::LegacyIsPlaying() const {
    const Animation* a = _animation.Get();
    return a && a->IsPlaying();
}

CrouchCover* Character::CurrentCover() const { return _currentCrouchCover.Get(); }

// ---- Sides and start-up -----------------------------------------------------------------

void Character::SetIsEnemy() {
    // UnsubscribeOrders reads this flag again to pick the lists to leave, so it must not change
    // between subscribing and unsubscribing.
    _isEnemy = true;
    attackCastleTag = kPlayerCastle;
}

// Unlike SetIsEnemy, this leaves attackCastleTag as the template gave it.
void Character::SetIsArmy() { _isArmy = true; }

// The unit ends its start-up idle and waits for an attack order, except when reinforcements have
// arrived: then it sets off at once.
void Character::Start() {
    if (Animation* a = _animation.Get()) {
        // Read before AdjustModelHeight runs, so it holds the height the model had when Start
        // began.
        _animatorStartY = a->transform().LocalPosition().y;
    } else {
        // Not fatal: PlayLegacy and LegacyIsPlaying both check for a missing player.
        Log::Error(Describe() + ": _animation is not set");
    }
    AdjustModelHeight();

    // Between 2 and 5, drawn per unit: a random value of 0.5 gives 3.5. Units that start together
    // thus get different values.
    _campCooldown = 2 + 3 * Random::Value();
    _coverReachDistance = static_cast<float>(Random::Range(5, 7));

    SetAttackParticles(false);
    _animationAction = &Character::ActionNone;

    const float r = Random::Value();
    // About half the units get the flag by chance. It is only ever raised here, so a template that
    // already sets it keeps it even when r is 0.3.
    if (r > 0.5f || _alwaysStopsWhenShoots) _stopsWhenShoots = true;

    SubscribeOrders();
    // Must stay above the reinforcement branch at the end of Start, or it would wipe out a
    // behaviour chosen there.
    _action = &Character::ActionNone;

    if (_isEnemy && _useEnemyMaterials) {
        BattleServices::Call(BattleServices::useEnemyMaterial, *gameObject());
    }

    selected = false;
    // Scales the field in place: a template value of 2 becomes 6. Code that reads it before Start
    // sees the unscaled value, and a second run would triple it again.
    castleStoppingDistance *= 3;

    // An agent given by the template wins; the search only fills an empty reference.
    if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
    // The list is a registered field and may come filled from data; without clearing it, an
    // animator could be listed twice.
    _animators.clear();
    for (Animator* a : gameObject()->GetComponentsInChildren<Animator>()) _animators.push_back(a);
    // Comes after the agent search, since a unit that found its agent there would otherwise miss
    // this value.
    if (NavMeshAgent* a = agent.Get()) _defaultStoppingDistance = a->StoppingDistance();

    // Must run before the dust check below, as it is what looks up _dust.
    FindStartUpChildren();

    if (wizard) StartCoroutine(SummonRoutine());

    SetIsAttacking(false);
    PlayAnimation(IDLE);
    if (_dust) SetDustActive(false);

    // Player units are left out: they stand until their attack order, so an unchanged position
    // would say nothing about them.
    if (_isEnemy || _isArmy) {
        Invoke("RememberStartPosition", kRememberStartDelay);
        Invoke("CheckStartPos", kCheckStartDelay);
    }

    // The attack order may have gone out before this unit subscribed, so it picks a target and
    // starts by itself. This comes last because the agent, the animators and the distances are set
    // up above.
    if (GameModel::ReinforcementsArrived) {
        FindNearestTarget();
        StartRunToOpponent();
    }
}

// The templates must give these children; a missing one is reported and the unit goes on
// without it, since none of them affects the fight.
void Character::FindStartUpChildren() {
    GameObject& self = *gameObject();
    _healthObject = self.FindChild("Health");
    if (GameObject* health = _healthObject.Get()) {
        // Looked up only under "Health", so a missing "Health" also leads to the slider error
        // below, unless data had already filled _healthbarObject.
        _healthbarObject = health->FindChild("Healthbar");
        health->SetActive(false);
    } else {
        Log::Error(Describe() + ": no child 'Health'");
    }
    _selectedMarker = self.FindChild("selected object");
    if (GameObject* marker = _selectedMarker.Get()) {
        marker->SetActive(false);
    } else {
        Log::Error(Describe() + ": no child 'selected object'");
    }
    Slider* slider = nullptr;
    if (GameObject* bar = _healthbarObject.Get()) slider = bar->GetComponent<Slider>();
    if (slider) {
        // Lives at start-up count as a full bar, so any change to a unit's starting lives has to
        // be made before Start.
        slider->maxValue = lives;
    } else {
        Log::Error(Describe() + ": no slider on 'Health/Healthbar'");
    }
    // Outside the slider branch on purpose of order: a unit without a bar still gets its maximum.
    _maxLives = lives;

    // Optional, unlike the children above: a unit without dust is not reported.
    if (GameObject* dust = self.FindChild("dust")) _dust = dust->GetComponent<ParticleSystem>();
}

void Character::SubscribeOrders() {
    // A second subscription would add the same handlers again, and each order could then reach the
    // unit twice.
    if (_subscribed) return;
    _subscribed = true;
    const auto order = GameEventHandler::Of(this, &Character::OnAttackOrder);
    const auto idle = GameEventHandler::Of(this, &Character::StopAndIdle);
    // Third-side units take the else branch: only _isEnemy is tested, so they follow the player's
    // orders and share the player's victory. Each unit goes idle when the side it listens to has
    // won.
    if (_isEnemy) {
        GameModel::AddEnemyAttackHandler(order);
        GameModel::AddEnemyWonHandler(idle);
    } else {
        GameModel::AddPlayerAttackHandler(order);
        GameModel::AddPlayerWonHandler(idle);
        GameModel::AddVictoryHandler(GameEventHandler::Of(this, &Character::OnVictory));
    }
}

// Mirrors SubscribeOrders list by list; a handler added there must be removed here too. Repeated
// calls do nothing, thanks to the flag.
void Character::UnsubscribeOrders() {
    if (!_subscribed) return;
    _subscribed = false;
    // A new handler built from the same object and method, since the one made on subscribing is
    // not kept.
    const auto order = GameEventHandler::Of(this, &Character::OnAttackOrder);
    const auto idle = GameEventHandler::Of(this, &Character::StopAndIdle);
    if (_isEnemy) {
        GameModel::RemoveEnemyAttackHandler(order);
        GameModel::RemoveEnemyWonHandler(idle);
    } else {
        GameModel::RemovePlayerAttackHandler(order);
        GameModel::RemovePlayerWonHandler(idle);
        GameModel::RemoveVictoryHandler(GameEventHandler::Of(this, &Character::OnVictory));
    }
}

// The handlers are bound to this object, so GameModel must let go of them before the unit is gone.
void Character::OnDisable() { UnsubscribeOrders(); }

// The order matters: the animation step sees what the behaviour has just decided, and the death
// check comes last, so lives lost during either step count in the same frame.
void Character::Update() {
    if (_action) (this->*_action)();
    if (_animationAction) (this->*_animationAction)();
    // The bound is 1, not 0: any remainder below one life counts as dead. Splash damage and other
    // blows only lower lives; this is where the loss takes effect.
    if (lives < 1) Death();
}

void Character::RememberStartPosition() { _startPosition = Position(); }

// A unit that has not moved since just after its start is probably stuck; it is only logged.
void Character::CheckStartPos() {
    // The tolerance is on the squared distance, so it amounts to 0.00001 units. Only the two end
    // points are compared: a unit that walked off and came back would match as well.
    if (SamePlace(Position(), _startPosition)) Log::Info("CheckStartPos Death");
}

// ---- Orders -----------------------------------------------------------------------------

void Character::OnAttackOrder() { StartRunToOpponent(); }

// Leaves the behaviour state as it is: the unit goes on deciding, standing.
void Character::StopAndIdle() {
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    // Halts the agent only; since _action is kept, a behaviour that is still running may move the
    // unit again.
    StopAgent();
}

// Reached only by units that subscribed as non-enemies. It goes further than StopAndIdle: the
// behaviour is cleared and the unit's components are removed, while its game object remains.
void Character::OnVictory() {
    SetAttackParticles(false);
    StartIdleAnimationAction();
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
    // Keeps any update that still comes before the removal from starting a new move or attack.
    _action = &Character::ActionNone;
    if (archer* a = _archer.Get()) {
        // Shooting is stopped while the component still exists; Destroy is given the component,
        // not its game object, so the figure is untouched.
        a->ForceStopShooting();
        World::Destroy(a);
    }
    // The figure stays on the field (and in the side lists), frozen in its idle pose.
    World::Destroy(this);
}
