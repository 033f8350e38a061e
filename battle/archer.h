#pragma once
// The ranged attack of a unit (bowmen, gunners, grenade throwers). It sits beside the unit's
// Character, which decides when the unit attacks and deals its continuous damage; archer turns
// those attacks into what the player sees: it faces the target, creates the projectile at the
// muzzle, launches it once all updates of the frame are done, flashes the muzzle, plays the
// attack sound and throws grenades.
//
// Shots come from three sources: animator-driven units shoot when their attack loop nears its
// end (UpdateAnimator), legacy-clip units run a small state machine (TickStateAction), and
// animation events call ShootVisualArrow at the frame of release.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

class Character;

namespace platform {
class Animation;
class Animator;
class ParticleSystem;
}  // namespace platform

class archer : public platform::Component {
public:
    using Action = void (archer::*)();

    static void Register();

    // Scene data.
    platform::TemplateRef arrow;                   // projectile; null: flash and sound only
    platform::Ref<platform::GameObject> arrowSpawner;    // muzzle point
    platform::Ref<platform::GameObject> animationArrow;  // arrow held while drawing the bow

    bool shooting = false;  // a shoot or grenade routine is running
    // Raised by Character whenever one of its attack animations starts, so the legacy
    // shooting state fires at once.
    bool ArcherCanShoot = false;

    // Called by Character.
    void StartActionThrowGrenade();
    void ForceShootParticles();  // same as SetMuzzleFlash(true)
    void ForceStopShooting();    // the battle is won; the unit is about to drop this component
    // Called at the frame of release by the animation event component; spends ammunition.
    void ShootVisualArrow();

    void Start() override;
    void Update() override;
    // The launch: after every update of the frame, so a projectile created by this frame's
    // updates or routines flies from this same frame.
    void LateUpdate() override;

    // The steps of the two paths. They are public so that the current state can be compared
    // with them (StateAction() == &archer::ShootingStateTick) and the unit can name them.
    void SetMuzzleFlash(bool on);
    void ShootArrow();     // starts a shoot routine
    void ThrowGrenade();   // starts a grenade routine
    void TickStateAction();
    void UpdateAnimator();
    void StartShootAction();
    void StartIdleAction();
    void IdleStateTick();
    void ShootingStateTick();
    void ThrowGrenadeStateTick();

    Action StateAction() const { return _stateAction; }
    Action UpdateHandler() const { return _updateHandler; }
    platform::GameObject* LastProjectile() const { return _lastProjectile.Get(); }
    bool LaunchPending() const { return _launchPending; }
    float TargetDistance() const { return _targetDistance; }
    platform::Vec3 LastTargetPosition() const { return _lastTargetPosition; }

    // The launch force in the unit's own axes for a target `distance` away and `heightGain`
    // higher than the unit: (0, 12 d + 45 dy, 55 d).
    static platform::Vec3 LocalLaunchForce(float distance, float heightGain);

private:
    platform::Routine ShootRoutine();
    platform::Routine GrenadeRoutine();
    platform::GameObject* LiveTarget() const;
    void FaceTarget(platform::Vec3 targetPosition);
    void CreateProjectile();
    void Launch();
    static void ShowFlash(platform::GameObject& flash, bool on);

    bool _launchPending = false;
    platform::Ref<platform::GameObject> _lastProjectile;
    float _targetDistance = 0.0f;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::Animation> _animation;
    Action _updateHandler = nullptr;
    Action _stateAction = nullptr;
    platform::Ref<Character> _character;
    platform::Ref<platform::GameObject> _muzzleFlash;
    platform::Ref<platform::GameObject> _muzzleFlashB;
    bool _useMuzzleFlashB = false;
    bool _activateShootOverride = true;
    platform::Ref<platform::GameObject> _grenadePos;  // the hand
    float _nextArrowTime = 0.0f;
    float _nextMuzzleTime = 0.0f;
    float _minMuzzleInterval = 0.25f;
    bool _grenadeThrown = false;
    platform::Vec3 _lastTargetPosition;

    // Declared by the unit templates; nothing reads them.
    std::vector<platform::Ref<platform::ParticleSystem>> _particles;
    int _shootAngle = 45;
    int _shootForceMultiplier = 55;
    bool _projectileVariableSpeed = true;
    int _defaultShootForce = 50;
    bool _projectileVariableAngle = true;
};
