#include "battle/Character.h"

#include <charconv>
#include <exception>
#include <functional>
#include <limits>

#include "battle/BattleServices.h"
#include "battle/BloodyMesh.h"
#include "battle/CrouchCover.h"
#include "battle/DestroyAfterTime.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/OpponentTargets.h"
#include "battle/RagdollController.h"
#include "battle/ResourceSpawner.h"
#include "battle/TargetSearch.h"
#include "battle/archer.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/World.h"

using namespace platform;

namespace {

// Decisions come at most this often per unit: often enough to look responsive, rarely enough
// for two thousand units.
constexpr float kThinkInterval = 0.444f;
// A target (or cover) this near is kept even when another one comes nearer, so a unit in a
// melee does not turn from one opponent to the next.
constexpr float kKeepChoiceWithin = 2.0f;
// Cover is worth running to only while the fight is this close.
constexpr float kCoverMaxTargetDistance = 40.0f;
// A unit still low on the field (near its own side) with a far target heads for the middle
// row first, so the armies do not funnel along the edge.
constexpr float kFarTargetDistance = 70.0f;
constexpr float kLowFieldZ = 8.0f;
constexpr float kMiddleRowZ = 20.0f;
// Off the pavement the ground is higher; the model is lifted so its feet do not sink.
constexpr float kOffPavementLift = 0.25f;
// Within this distance a grenade thrower may throw instead of shooting.
constexpr float kGrenadeRange = 15.0f;
// The small-army boost works against the player's weak side: it softens enemy blows and
// strengthens the player's (and the third side's).
constexpr float kEnemySmallArmyFactor = 0.5f;
constexpr float kOtherSmallArmyFactor = 2.5f;
constexpr float kBloodHeight = 2.0f;
constexpr const char* kDefaultBlood = "Game/BloodRedDarker";
constexpr const char* kPlayerCastle = "Player Castle";
constexpr float kLineOfSightRaise = 5.0f;
constexpr float kRememberStartDelay = 0.3f;
constexpr float kCheckStartDelay = 2.0f;
constexpr float kSkeletonScale = 1.7f;
constexpr float kSkeletonAttackDelay = 0.1f;
// Summoning costs frames (new units, effects); slow machines skip it.
constexpr float kMinSummonFrameRate = 14.0f;
constexpr float kSummonWindUp = 0.5f;
constexpr float kSummonSpread = 4.0f;
constexpr float kSummonWindDown = 0.5f;

// The engine's vector equality: equal within a tiny difference.
bool SamePlace(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

// Times in debug lines: the shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// The main camera, looked up once per frame: every running unit turns its health display by
// it, and there are up to two thousand of them.
const Camera* MainCamera() {
    static std::int64_t frame = -1;
    static Ref<Camera> camera;
    if (frame != Time::FrameCount()) {
        frame = Time::FrameCount();
        camera = Camera::Main();
    }
    return camera.Get();
}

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

// ---- Registration -----------------------------------------------------------------------

void Character::Register() {
    using C = Character;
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
    return "Character on '" + (gameObject() ? gameObject()->name : std::string("?")) + "'";
}

bool Character::IsRanged() const { return _archer.Get() != nullptr; }

Vec3 Character::Position() const { return transform().Position(); }

bool Character::OnNavMesh() const {
    const NavMeshAgent* a = agent.Get();
    return a && a->IsOnNavMesh();
}

void Character::StopAgent() {
    if (NavMeshAgent* a = agent.Get()) a->SetStopped(true);
}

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

bool Character::LegacyIsPlaying() const {
    const Animation* a = _animation.Get();
    return a && a->IsPlaying();
}

CrouchCover* Character::CurrentCover() const { return _currentCrouchCover.Get(); }

// ---- Sides and start-up -----------------------------------------------------------------

void Character::SetIsEnemy() {
    _isEnemy = true;
    attackCastleTag = kPlayerCastle;
}

void Character::SetIsArmy() { _isArmy = true; }

void Character::Start() {
    if (Animation* a = _animation.Get()) {
        _animatorStartY = a->transform().LocalPosition().y;
    } else {
        Log::Error(Describe() + ": _animation is not set");
    }
    AdjustModelHeight();

    _campCooldown = 2 + 3 * Random::Value();
    _coverReachDistance = static_cast<float>(Random::Range(5, 7));

    SetAttackParticles(false);
    _animationAction = &Character::ActionNone;

    const float r = Random::Value();
    if (r > 0.5f || _alwaysStopsWhenShoots) _stopsWhenShoots = true;

    SubscribeOrders();
    _action = &Character::ActionNone;

    if (_isEnemy && _useEnemyMaterials) {
        BattleServices::Call(BattleServices::useEnemyMaterial, *gameObject());
    }

    selected = false;
    castleStoppingDistance *= 3;

    if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
    _animators.clear();
    for (Animator* a : gameObject()->GetComponentsInChildren<Animator>()) _animators.push_back(a);
    if (NavMeshAgent* a = agent.Get()) _defaultStoppingDistance = a->StoppingDistance();

    FindStartUpChildren();

    if (wizard) StartCoroutine(SummonRoutine());

    SetIsAttacking(false);
    PlayAnimation(IDLE);
    if (_dust) SetDustActive(false);

    if (_isEnemy || _isArmy) {
        Invoke("RememberStartPosition", kRememberStartDelay);
        Invoke("CheckStartPos", kCheckStartDelay);
    }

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
        slider->maxValue = lives;
    } else {
        Log::Error(Describe() + ": no slider on 'Health/Healthbar'");
    }
    _maxLives = lives;

    if (GameObject* dust = self.FindChild("dust")) _dust = dust->GetComponent<ParticleSystem>();
}

void Character::SubscribeOrders() {
    if (_subscribed) return;
    _subscribed = true;
    const auto order = GameEventHandler::Of(this, &Character::OnAttackOrder);
    const auto idle = GameEventHandler::Of(this, &Character::StopAndIdle);
    if (_isEnemy) {
        GameModel::AddEnemyAttackHandler(order);
        GameModel::AddEnemyWonHandler(idle);
    } else {
        GameModel::AddPlayerAttackHandler(order);
        GameModel::AddPlayerWonHandler(idle);
        GameModel::AddVictoryHandler(GameEventHandler::Of(this, &Character::OnVictory));
    }
}

void Character::UnsubscribeOrders() {
    if (!_subscribed) return;
    _subscribed = false;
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

void Character::OnDisable() { UnsubscribeOrders(); }

void Character::Update() {
    if (_action) (this->*_action)();
    if (_animationAction) (this->*_animationAction)();
    if (lives < 1) Death();
}

void Character::RememberStartPosition() { _startPosition = Position(); }

// A unit that has not moved since just after its start is probably stuck; it is only logged.
void Character::CheckStartPos() {
    if (SamePlace(Position(), _startPosition)) Log::Info("CheckStartPos Death");
}

// ---- Orders -----------------------------------------------------------------------------

void Character::OnAttackOrder() { StartRunToOpponent(); }

// Leaves the behaviour state as it is: the unit goes on deciding, standing.
void Character::StopAndIdle() {
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
}

void Character::OnVictory() {
    SetAttackParticles(false);
    StartIdleAnimationAction();
    SetIsAttacking(false);
    PlayAnimation(IDLE);
    StopAgent();
    _action = &Character::ActionNone;
    if (archer* a = _archer.Get()) {
        a->ForceStopShooting();
        World::Destroy(a);
    }
    // The figure stays on the field (and in the side lists), frozen in its idle pose.
    World::Destroy(this);
}

// ---- Running to the opponent ------------------------------------------------------------

void Character::StartRunToOpponent() {
    _throwingGrenade = false;
    if (!OnNavMesh()) {
        Death();
        return;
    }
    agent->SetStopped(false);
    _action = &Character::ActionRunningToOpponent;
    if (_animationAction != &Character::RunAnimationAction) StartRunAnimationAction();
    if (_dust) SetDustActive(true);
    PlayAnimation(RUNNING);
    SetIsAttacking(false);
}

void Character::ActionNone() {}

void Character::ActionRunningToOpponent() {
    const float dt = Time::DeltaTime();
    _campCooldown -= dt;
    _debugText = "ActionRunningToOpponent";
    AdjustModelHeight();

    // The health display faces straight away from the camera.
    GameObject* health = _healthObject.Get();
    const Camera* camera = health ? MainCamera() : nullptr;
    if (camera) health->transform().LookAt(Position() * 2 - camera->transform().Position());

    _attackCooldownTimer += dt;
    _thinkTimer += dt;
    if (_thinkTimer <= kThinkInterval) return;

    if (AmmoCurrent <= 0 && IsRanged() && _needsReload) {
        StartReloading();
        return;
    }
    UpdateCanSeeOpponent();
    if (!OnNavMesh()) {
        Death();
        return;
    }
    FindNearestTarget();
    FindNearestCover();
    if (_coverDistance < _targetDistance && _campCooldown < 0 && !GameModel::Covers.empty() &&
        _targetDistance < kCoverMaxTargetDistance && _canCrouch && IsRanged()) {
        StartRunToCover();
        return;
    }
    _thinkTimer = 0;

    GameObject* target = currentTarget.Get();
    float d = 0;
    if (IsRanged() && target) {
        d = Vec3::Distance(Position(), target->transform().Position());
        if (d < minAttackDistance && _attackCooldownTimer > _attackCooldownMax &&
            _canSeeOpponent) {
            StartAttack();
            _attackCooldownTimer = 0;
            return;
        }
    } else if (!target) {
        StopAndIdle();
        return;
    } else {
        d = Vec3::Distance(Position(), target->transform().Position());
        if (d < minAttackDistance) {
            StartAttack();
            return;
        }
    }

    // Run. The stopped flag is left alone: a unit stopped by StopAndIdle stands (with its run
    // animation) until the next StartRunToOpponent.
    if (_animationAction != &Character::RunAnimationAction) StartRunAnimationAction();
    Vec3 destination = target->transform().Position();
    if (d > kFarTargetDistance && Position().z < kLowFieldZ) destination.z = kMiddleRowZ;
    if (NavMeshAgent* a = agent.Get()) a->SetDestination(destination);
}

void Character::FindNearestTarget() {
    const UnitList& list = OpponentTargets(_isArmy, _isEnemy);
    if (_isArmy) Log::Info(" ArmyTargets Count = " + std::to_string(list.size()));
    _targetList = &list;
    const TargetSearch::Choice choice =
        TargetSearch::Of(list).Choose(Position(), currentTarget.Get(), kKeepChoiceWithin);
    if (choice.index < 0) return;
    currentTarget = list[choice.index];
    _targetDistance = choice.distance;
}

void Character::FindNearestCover() {
    const UnitList& list = GameModel::Covers;
    const CrouchCover* current = _currentCrouchCover.Get();
    const TargetSearch::Choice choice = TargetSearch::Of(list).Choose(
        Position(), current ? current->gameObject() : nullptr, kKeepChoiceWithin);
    if (choice.index < 0) return;
    _currentCrouchCover = list[choice.index]->GetComponent<CrouchCover>();
    _coverDistance = choice.distance;
}

void Character::UpdateCanSeeOpponent() {
    const GameObject* target = currentTarget.Get();
    if (!target) {
        _canSeeOpponent = false;
        return;
    }
    const GameObject* eye = _raycastPoint.Get();
    const Vec3 from = eye ? eye->transform().Position() : Position();
    const Vec3 to = target->transform().Position() + Vec3{0, kLineOfSightRaise, 0};
    _canSeeOpponent = !Physics::Linecast(from, to);
}

float Character::GetModelHeight() const {
    const float z = Position().z;
    if (_pavementMin < z && z < _pavementMax) return _animatorStartY;
    return _animatorStartY + kOffPavementLift;
}

void Character::AdjustModelHeight() {
    Animation* a = _animation.Get();
    if (!a) return;
    Vec3 local = a->transform().LocalPosition();
    local.y = GetModelHeight();
    a->transform().SetLocalPosition(local);
}

// ---- Cover and camping ------------------------------------------------------------------

void Character::StartRunToCover() {
    GameObject* target = currentTarget.Get();
    CrouchCover* cover = _currentCrouchCover.Get();
    if (!target || !cover) {
        StartRunToOpponent();
        return;
    }
    _currentCrourchCoverPoint = cover->GetCoverPoint(*gameObject(), target);
    if (NavMeshAgent* a = agent.Get()) a->SetDestination(_currentCrourchCoverPoint);
    _action = &Character::ActionRunningToCover;
}

void Character::ActionRunningToCover() {
    _debugText = "ActionRunningToCover";
    AdjustModelHeight();
    if (Vec3::Distance(Position(), _currentCrourchCoverPoint) < _coverReachDistance) {
        StartCamping();
    }
}

void Character::StartCamping() {
    _maxCampTimeCurrent = Random::Range(_minCampTime, _maxCampTime);
    // Each camping lasts about the time just drawn for it, so the timer starts again here
    // (it used to run on from the unit's earlier campings).
    _campTimer = 0;
    _action = &Character::ActionCamping;
    StopAgent();
    if (_canCrouch) {
        _isCrouching = true;
        PlayLegacy(CROUCH_IDLE);
    }
}

// Every step runs; a later step's change of state replaces an earlier one's.
void Character::ActionCamping() {
    const float dt = Time::DeltaTime();
    _debugText = "ActionCamping";
    _campTimer += dt;
    _thinkTimer += dt;
    if (_thinkTimer > kThinkInterval) {
        FindNearestTarget();
        _thinkTimer = 0;
    }
    if (AmmoCurrent <= 0) StartCampingReload();
    const GameObject* target = currentTarget.Get();
    if (target && Vec3::Distance(Position(), target->transform().Position()) < minAttackDistance) {
        StartCampingAttack();
    }
    if (_campTimer > _maxCampTimeCurrent) {
        _campCooldown = static_cast<float>(Random::Range(7, 12));
        StartRunToOpponent();
    }
}

void Character::StartCampingAttack() {
    StopAgent();
    if (archer* a = _archer.Get()) a->ForceShootParticles();
    _isCrouching = true;
    _action = &Character::ActionCampingAttacking;
}

void Character::StartCampingReload() {
    StopAgent();
    AmmoCurrent = AmmoMaxCount;
    _animationAction = &Character::ReloadAnimationAction;
    PlayLegacy(_isCrouching ? CROUCH_RELOAD : RELOAD);
    _action = &Character::ActionCampingReloading;
}

void Character::ActionCampingReloading() {
    _debugText = "ActionCampingReloading";
    if (!LegacyIsPlaying()) {
        AmmoCurrent = AmmoMaxCount;
        StartCamping();
    }
}

// ---- Reloading --------------------------------------------------------------------------

void Character::StartReloading() {
    if (_needsReload) {
        StopAgent();
        _animationAction = &Character::ReloadAnimationAction;
        PlayLegacy(_isCrouching ? CROUCH_RELOAD : RELOAD);
        _action = &Character::ActionReloading;
    }
    AmmoCurrent = AmmoMaxCount;
}

void Character::ActionReloading() {
    const bool playing = LegacyIsPlaying();
    _debugText.assign("ActionReloading isPlaying=").append(playing ? "True" : "False");
    _thinkTimer += Time::DeltaTime();
    if (!playing) {
        AmmoCurrent = AmmoMaxCount;
        StartRunToOpponent();
    }
}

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

// ---- Animation actions ------------------------------------------------------------------

void Character::RunAnimationAction() {}
void Character::IdleAnimationAction() {}
void Character::ReloadAnimationAction() {}
void Character::FirstAttackAnimationAction() {}
void Character::ThrowGrenadeAnimationAction() {}

void Character::StartRunAnimationAction() {
    _animationAction = &Character::RunAnimationAction;
    if (!_animators.empty()) {
        for (const auto& a : _animators) {
            if (Animator* animator = a.Get()) animator->SetBool(ATTACKING, false);
        }
    } else if (Animation* a = _animation.Get()) {
        PlayLegacy(RUNNING);
        // Units that start running together should not run in step.
        a->SetTime(RUNNING, Random::Value());
    }
    SetAttackParticles(false);
    IsAttacking = false;
    if (ParticleSystem* dust = _dust.Get(); dust && !dust->IsPlaying()) dust->Play();
}

void Character::StartIdleAnimationAction() {
    SetAttackParticles(false);
    _animationAction = &Character::IdleAnimationAction;
    if (!_animators.empty()) {
        SetIsAttacking(false);
        PlayAnimation(IDLE);
    } else {
        PlayLegacy(IDLE);
    }
    if (ParticleSystem* dust = _dust.Get(); dust && dust->IsPlaying()) dust->Stop();
    IsAttacking = false;
}

void Character::StartFirstAttackAnimationAction() {
    _animationAction = &Character::FirstAttackAnimationAction;
    if (archer* a = _archer.Get()) {
        a->ArcherCanShoot = true;
    } else if (_attackingAnimNames.size() > 1) {
        PlayLegacy(_attackingAnimNames[Random::Range(0, static_cast<int>(
                                                                _attackingAnimNames.size()))]);
    } else {
        PlayLegacy(ATTACKING);
    }
    IsAttacking = true;
    ScheduleAttackParticles();
}

void Character::StartAttackAnimationAction() {
    _animationAction = &Character::AttackAnimationAction;
    if (archer* a = _archer.Get()) a->ArcherCanShoot = true;
    IsAttacking = true;
    PlayLegacy(ATTACKING);
    if (ParticleSystem* dust = _dust.Get(); dust && dust->IsPlaying()) dust->Stop();
    ScheduleAttackParticles();
}

void Character::StartCrouchAttackAnimationAction() {
    _animationAction = &Character::CrouchAttackAnimationAction;
    if (archer* a = _archer.Get()) a->ArcherCanShoot = true;
    PlayLegacy(CROUCH_SHOOT);
    IsAttacking = true;
    ScheduleAttackParticles();
}

void Character::StartThrowGrenadeAnimationAction() {
    _animationAction = &Character::ThrowGrenadeAnimationAction;
    if (archer* a = _archer.Get()) a->StartActionThrowGrenade();
    PlayLegacy(THROW_GRENADE);
    IsAttacking = true;
    ScheduleAttackParticles();
}

void Character::AttackAnimationAction() {
    if (_debug) Log::Info("AttackAnimationAction" + FloatText(Time::TimeSinceLevelLoad()));
    if (LegacyIsPlaying() || !_animation) return;
    // The clip has ended: one attack cycle.
    PlayAttackCycleEffects();
    PlayLegacy(ATTACKING);
    if (IsRanged() && !_throwingGrenade) {
        _archer->ForceShootParticles();
        PlayAttackSound();  // the sound board drops it: it follows the cycle's sound at once
    }
    ScheduleAttackParticles();
}

void Character::CrouchAttackAnimationAction() {
    if (_debug) Log::Info("CrouchAttackAnimationAction" + FloatText(Time::TimeSinceLevelLoad()));
    if (_animators.empty() && _animation && !LegacyIsPlaying() && !IsRanged()) {
        ScheduleAttackParticles();
    }
}

void Character::PlayAttackCycleEffects() {
    BattleServices::Call(BattleServices::playAttackSound, _attackSoundsGroupA,
                         _attackSoundsPitch);
    if (_attackCycles > 0) {
        if (Component* weapon = _randomMeleeWeapon.Get()) {
            BattleServices::Call(BattleServices::setBloody, *weapon);
        }
        for (const auto& mesh : _bloodyMeleeMeshes) {
            if (BloodyMesh* m = mesh.Get()) m->SetBloody();
        }
    }
    if (!_attackingAnimNames.empty()) {
        ATTACKING = _attackingAnimNames[Random::Range(0, static_cast<int>(
                                                             _attackingAnimNames.size()))];
    }
    _attackCycles += 1;
}

void Character::SetIsAttacking(bool flag) {
    for (const auto& a : _animators) {
        if (Animator* animator = a.Get()) animator->SetBool(ATTACKING, flag);
    }
}

void Character::PlayAnimation(const std::string& name) {
    if (!_animators.empty()) {
        for (const auto& a : _animators) {
            if (Animator* animator = a.Get()) animator->Play(name, 0, 0);
        }
    } else {
        PlayLegacy(name);
    }
}

// ---- Particles and sounds ---------------------------------------------------------------

void Character::ScheduleAttackParticles() { Invoke("EnableAttackParticles", _particlesDelay); }

void Character::EnableAttackParticles() { SetAttackParticles(true); }

void Character::SetAttackParticles(bool flag) {
    for (const auto& p : _particles) {
        if (ParticleSystem* particles = p.Get()) {
            particles->SetEmissionEnabled(flag);
            particles->Play(true);
        }
    }
}

void Character::SetDustActive(bool flag) {
    if (ParticleSystem* dust = _dust.Get()) dust->gameObject()->SetActive(flag);
}

void Character::PlayAttackSound() {
    BattleServices::Call(BattleServices::playAttackSound, _attackSoundsGroupA,
                         _attackSoundsPitch);
}

void Character::OnSwordAttackSound() {
    BattleServices::Call(BattleServices::playSwordSounds, Position());
}

void Character::OnGoldMinerAttack() {
    if (Component* sounds = _goldMiningSounds.Get()) {
        BattleServices::Call(BattleServices::playRandomSound, *sounds);
    }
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
        Manager::enemiesKilled += 1;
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
    BattleServices::Call(BattleServices::setUnitColors, *body, _isEnemy);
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
    // Before the skeleton starts, so it listens to the enemy's orders.
    if (_isEnemy) unit->SetIsEnemy();
}

void Character::DelayedAttackStart() { Invoke("OnAttackStart", kSkeletonAttackDelay); }

// What a summoned skeleton's delayed start calls: it goes for the nearest opponent at once
// instead of waiting for its side's next attack order.
void Character::OnAttackStart() { StartRunToOpponent(); }
