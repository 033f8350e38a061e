#include "battle/Character.h"

#include "battle/CrouchCover.h"
#include "battle/GameModel.h"
#include "battle/OpponentTargets.h"
#include "battle/TargetSearch.h"
#include "battle/archer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Particles.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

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
constexpr float kLineOfSightRaise = 5.0f;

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

}  // namespace

// ---- Running to the opponent ------------------------------------------------------------

void Character::StartRunToOpponent() {
    _throwingGrenade = false;
    if (!OnNavMesh()) {
        DieOffGround();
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
        DieOffGround();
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
