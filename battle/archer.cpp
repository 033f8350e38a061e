/*
 * Drives a ranged unit's shots, grenades and muzzle flash. Start picks one of two update paths for
 * good: with an Animator, shots follow the attack loop's progress; without one, a small state
 * machine of idle, shooting and grenade ticks follows the legacy clips. Shots from either path
 * create a projectile and mark it pending, and LateUpdate then gives it its one push. The
 * `shooting` flag is shared by the arrow and grenade routines and holds back new shots on the
 * animator path and from idle. Facing the target must precede the launch, since the push follows
 * the unit's rotation.
 */
#include "battle/archer.h"

#include <cmath>
#include <string>

#include "battle/Arrow.h"
#include "battle/Character.h"
#include "battle/Grenade.h"
#include "battle/ResourceSpawner.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Particles.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

constexpr float kArrowInterval = 0.45f;   // no routine projectile this soon after the last one
constexpr float kShootRecovery = 0.5f;    // a shoot routine holds `shooting` this long
constexpr float kGrenadeAim = 0.6f;       // from the start of a throw to its release
constexpr float kGrenadeRecovery = 1.0f;  // from the release to the end of the throw
constexpr int kGrenadeStrengthMin = 700;
constexpr int kGrenadeStrengthEnd = 900;  // exclusive: strengths 700 to 899
// The animator path looses its arrow near the end of each attack loop, and shows the drawn
// arrow in the bow for the middle of the loop.
constexpr float kAnimatorShootPoint = 0.95f;
constexpr float kAnimatorArrowShown = 0.25f;
constexpr const char* kGrenadeTemplate = "Game/GrenadeExplosive";

float LevelTime() { return Time::TimeSinceLevelLoad(); }

}  // namespace

void archer::Register() {
    TypeRegistry::Register<archer>("archer")
        .Field("arrow", &archer::arrow)
        .Field("arrowSpawner", &archer::arrowSpawner)
        .Field("animationArrow", &archer::animationArrow)
        .Field("shooting", &archer::shooting)
        .Field("ArcherCanShoot", &archer::ArcherCanShoot)
        .Field("_launchPending", &archer::_launchPending)
        .Field("_lastProjectile", &archer::_lastProjectile)
        .Field("_targetDistance", &archer::_targetDistance)
        .Field("_animator", &archer::_animator)
        .Field("_animation", &archer::_animation)
        .Field("_character", &archer::_character)
        .Field("_muzzleFlash", &archer::_muzzleFlash)
        .Field("_muzzleFlashB", &archer::_muzzleFlashB)
        .Field("_useMuzzleFlashB", &archer::_useMuzzleFlashB)
        .Field("_activateShootOverride", &archer::_activateShootOverride)
        .Field("_grenadePos", &archer::_grenadePos)
        .Field("_nextArrowTime", &archer::_nextArrowTime)
        .Field("_nextMuzzleTime", &archer::_nextMuzzleTime)
        .Field("_minMuzzleInterval", &archer::_minMuzzleInterval)
        .Field("_grenadeThrown", &archer::_grenadeThrown)
        .Field("_lastTargetPosition", &archer::_lastTargetPosition)
        .Field("_particles", &archer::_particles)
        .Field("_shootAngle", &archer::_shootAngle)
        .Field("_shootForceMultiplier", &archer::_shootForceMultiplier)
        .Field("_projectileVariableSpeed", &archer::_projectileVariableSpeed)
        .Field("_defaultShootForce", &archer::_defaultShootForce)
        .Field("_projectileVariableAngle", &archer::_projectileVariableAngle)
        .Method("StartActionThrowGrenade", &archer::StartActionThrowGrenade)
        .Method("ForceShootParticles", &archer::ForceShootParticles)
        .Method("ForceStopShooting", &archer::ForceStopShooting)
        .Method("ShootVisualArrow", &archer::ShootVisualArrow)
        .Method("ShootArrow", &archer::ShootArrow)
        .Method("ThrowGrenade", &archer::ThrowGrenade)
        .Method("TickStateAction", &archer::TickStateAction)
        .Method("UpdateAnimator", &archer::UpdateAnimator)
        .Method("StartShootAction", &archer::StartShootAction)
        .Method("StartIdleAction", &archer::StartIdleAction)
        .Method("IdleStateTick", &archer::IdleStateTick)
        .Method("ShootingStateTick", &archer::ShootingStateTick)
        .Method("ThrowGrenadeStateTick", &archer::ThrowGrenadeStateTick);
}

// ---- Life cycle -------------------------------------------------------------------------

void archer::Start() {
    // Set on both paths, but only TickStateAction runs it; with an Animator the state has no
    // effect on updates.
    _stateAction = &archer::IdleStateTick;
    SetMuzzleFlash(false);
    _animator = gameObject()->GetComponent<Animator>();
    _updateHandler = _animator ? &archer::UpdateAnimator : &archer::TickStateAction;
}

void archer::Update() {
    if (_updateHandler) (this->*_updateHandler)();
}

// Creation and push are separate steps: the projectile is made by the shot code, and the force is
// worked out here from where the unit and its target are by then.
void archer::LateUpdate() { Launch(); }

// ---- Animator path ----------------------------------------------------------------------

void archer::UpdateAnimator() {
    Animator* animator = _animator.Get();
    // If the Animator disappears later, the unit does nothing here; it does not fall back to the
    // legacy path.
    if (!animator) return;
    float normalized = animator->NormalizedTime();
    // Keeps only the fraction of the current loop: a time of 3.97 means the fourth loop is at
    // 0.97, which is past the 0.95 shoot point.
    float f = normalized - std::floor(normalized);
    // Several frames can fall between 0.95 and the end of a loop; `shooting`, held for half a
    // second by the routine, keeps them from each starting a shot.
    if (animator->GetBool("Attacking") && f >= kAnimatorShootPoint && !shooting) ShootArrow();
    if (GameObject* held = animationArrow.Get()) {
        held->SetActive(f > kAnimatorArrowShown && f < kAnimatorShootPoint);
    }
}

// ---- Legacy path ------------------------------------------------------------------------

void archer::TickStateAction() {
    if (_stateAction) (this->*_stateAction)();
}

void archer::IdleStateTick() {
    Character* unit = _character.Get();
    if (unit && unit->IsAttacking && !shooting) StartShootAction();
}

// This state repeats itself and does not return to idle when the unit stops attacking; that takes
// StartIdleAction, for example through ForceStopShooting.
void archer::ShootingStateTick() {
    Animation* clips = _animation.Get();
    bool clipStopped = !clips || !clips->IsPlaying();
    // A new round starts when the clip has ended, or earlier when ArcherCanShoot is set and there
    // is a projectile template. The flag is cleared below, so each setting of it allows one early
    // round.
    if (clipStopped || (ArcherCanShoot && arrow)) {
        SetMuzzleFlash(true);
        StartShootAction();
        ArcherCanShoot = false;
    }
}

// Waits for the throw clip to end and then goes on to the shooting state. Unlike in the shooting
// state, ArcherCanShoot cannot cut the clip short.
void archer::ThrowGrenadeStateTick() {
    Animation* clips = _animation.Get();
    if (!clips || !clips->IsPlaying()) {
        SetMuzzleFlash(true);
        StartShootAction();
        ArcherCanShoot = false;
    }
}

// Deliberately does not look at `shooting`: on the legacy path routines may overlap.
void archer::StartShootAction() {
    _stateAction = &archer::ShootingStateTick;
    // Without the override this only changes state and shows the flash; projectiles must then come
    // from separate calls such as ShootVisualArrow.
    if (_activateShootOverride) ShootArrow();
    SetMuzzleFlash(true);
}

void archer::StartIdleAction() {
    _stateAction = &archer::IdleStateTick;
    if (Character* unit = _character.Get()) unit->StartIdleAnimationAction();
    SetMuzzleFlash(false);
}

// ---- Calls from the unit ----------------------------------------------------------------

void archer::StartActionThrowGrenade() {
    _stateAction = &archer::ThrowGrenadeStateTick;
    // Cleared at the start of each throw, because GrenadeRoutine releases a grenade only while
    // this is false.
    _grenadeThrown = false;
    if (_activateShootOverride) ThrowGrenade();
    SetMuzzleFlash(true);
}

void archer::ForceShootParticles() { SetMuzzleFlash(true); }

void archer::ForceStopShooting() {
    // Only the legacy path has a state to reset. Routines already running are not cancelled, so
    // `shooting` can stay true until they finish.
    if (_updateHandler == &archer::TickStateAction) StartIdleAction();
    SetMuzzleFlash(false);
}

// A direct shot without a routine: it neither tests nor sets `shooting` and ignores the arrow
// interval, though CreateProjectile still pushes back the next routine shot.
void archer::ShootVisualArrow() {
    Character* unit = _character.Get();
    if (!unit) return;
    unit->AmmoCurrent -= 1;
    unit->PlayAttackSound();
    SetMuzzleFlash(true);
    // Tested after the subtraction: going from 1 to 0 still fires, while going from 0 to -1 starts
    // a reload and creates no projectile. The sound and the flash request happen in both cases.
    if (unit->AmmoCurrent < 0) {
        unit->StartReloading();
        return;
    }
    if (GameObject* target = LiveTarget()) FaceTarget(target->transform().Position());
    if (!arrow) return;
    CreateProjectile();
}

// ---- Shots ------------------------------------------------------------------------------

void archer::ShootArrow() { StartCoroutine(ShootRoutine()); }

Routine archer::ShootRoutine() {
    shooting = true;
    // Turning comes first because Launch applies its force along the unit's own forward axis.
    if (GameObject* target = LiveTarget()) FaceTarget(target->transform().Position());
    // Overlapping routines on the legacy path all reach this line; the time test keeps them from
    // making projectiles less than 0.45 seconds apart, while sound and flash still run for each.
    if (arrow && LevelTime() > _nextArrowTime) CreateProjectile();
    SetMuzzleFlash(true);
    if (Character* unit = _character.Get()) unit->PlayAttackSound();
    co_await WaitForSeconds{kShootRecovery};
    shooting = false;
}

// A target whose destroy was asked for this frame is already dead for the archer: it is only
// waiting for the end of the frame to disappear.
GameObject* archer::LiveTarget() const {
    Character* unit = _character.Get();
    GameObject* target = unit ? unit->currentTarget.Get() : nullptr;
    // Null stands for no unit, no target or a dying target alike, so callers need only one test.
    return target && !target->IsDestroyPending() ? target : nullptr;
}

// Turns the unit about the vertical axis only, so it never leans towards a target on a hill.
void archer::FaceTarget(Vec3 targetPosition) {
    Transform& body = transform();
    body.LookAt(targetPosition);
    body.SetRotation(Quat::Euler(0.0f, body.Rotation().Yaw(), 0.0f));
}

void archer::CreateProjectile() {
    GameObject* spawner = arrowSpawner.Get();
    // Without a spawner object the projectile starts at the unit's own position and rotation.
    Vec3 position = spawner ? spawner->transform().Position() : transform().Position();
    Quat rotation = spawner ? spawner->transform().Rotation() : transform().Rotation();
    GameObject* projectile = Instantiate(arrow.asset, position, rotation);
    _lastProjectile = projectile;
    if (Arrow* shot = projectile->GetComponent<Arrow>()) {
        shot->arrowOwner = gameObject();
        // Without a Character the side flags keep the values from the template.
        if (Character* unit = _character.Get()) {
            shot->IsZombie = unit->IsZombie();
            shot->IsArmy = unit->IsArmy();
        }
    } else {
        Log::Error("archer on '" + gameObject()->name + "': projectile template '" + arrow.path +
                   "' has no Arrow component");
    }
    // Set even when the Arrow component is missing, so such a projectile is still pushed.
    _launchPending = true;
    _nextArrowTime = LevelTime() + kArrowInterval;
}

// Both parts grow with distance, and height only changes the upward part. A target 10 away and 2
// higher gives 210 up and 550 forwards; one 10 away and 4 lower gives -60, a downward push.
Vec3 archer::LocalLaunchForce(float distance, float heightGain) {
    return {0.0f, 12.0f * distance + 45.0f * heightGain, 55.0f * distance};
}

// The force is added in the default mode, as a force over one physics step (1/60 s), not as an
// impulse: the projectile leaves at force / 60 / mass. The projectile templates choose their
// masses for that; at mass 0.5 a target 10 away gives about 18 units per second forwards.
void archer::Launch() {
    if (!arrow || !arrowSpawner || !_launchPending) return;
    // A projectile already on its way out is not pushed; the launch stays pending until the
    // next projectile replaces it.
    GameObject* projectile = _lastProjectile.Get();
    if (!projectile || projectile->IsDestroyPending()) return;
    Character* unit = _character.Get();
    GameObject* target = LiveTarget();
    // With no live target the castle position stands in. Only distance and height are taken from
    // the aim point; the direction is wherever the unit is facing.
    Vec3 aim = target ? target->transform().Position()
                      : (unit ? unit->castleAttackPosition : Vec3::Zero());
    Vec3 from = transform().Position();
    float d = Vec3::Distance(from, aim);
    _targetDistance = d;
    float dy = aim.y - from.y;
    Vec3 force = transform().Rotation() * LocalLaunchForce(d, dy);
    if (Rigidbody* body = projectile->GetComponent<Rigidbody>()) body->AddForce(force);
    // Cleared after one push, otherwise the force would be added again every frame. It is cleared
    // even when the projectile has no Rigidbody.
    _launchPending = false;
}

// ---- Grenades ---------------------------------------------------------------------------

void archer::ThrowGrenade() { StartCoroutine(GrenadeRoutine()); }

Routine archer::GrenadeRoutine() {
    shooting = true;
    if (GameObject* target = LiveTarget()) {
        FaceTarget(target->transform().Position());
        // Remembered in case the target is gone when the grenade leaves the hand 0.6 seconds
        // later.
        _lastTargetPosition = target->transform().Position();
    }
    SetMuzzleFlash(false);
    co_await WaitForSeconds{kGrenadeAim};

    // If two throws overlap, the first to get here releases the grenade and the other skips to the
    // end.
    if (!_grenadeThrown) {
        GameObject* hand = _grenadePos.Get();
        Vec3 from = hand ? hand->transform().Position() : transform().Position();
        GameObject* thrown = ResourceSpawner::Spawn(kGrenadeTemplate, from, Quat::Identity());
        Character* unit = _character.Get();
        if (Grenade* grenade = thrown->GetComponent<Grenade>()) {
            // Without a Character both side flags become false.
            grenade->IsArmy = unit && unit->IsArmy();
            grenade->IsZombie = unit && unit->IsZombie();
        } else {
            Log::Error(std::string(kGrenadeTemplate) + ": the template has no Grenade component");
        }
        // The strength is drawn before the target is looked at.
        int strength = Random::Range(kGrenadeStrengthMin, kGrenadeStrengthEnd);
        // Looked up again because the target may have died or changed during the aim; the
        // remembered position is the fallback.
        GameObject* target = LiveTarget();
        Vec3 aim = target ? target->transform().Position() : _lastTargetPosition;
        // Normalizing removes the distance, so only the drawn strength decides the speed. Applied
        // over one step of 1/60 s, 700 to 899 gives about 11.7 to 15 units per second at mass 1.
        Vec3 direction = (aim - transform().Position()).Normalized();
        if (Rigidbody* body = thrown->GetComponent<Rigidbody>()) {
            body->AddForce(direction * static_cast<float>(strength));
        } else {
            Log::Error(std::string(kGrenadeTemplate) + ": the template has no Rigidbody");
        }
        _grenadeThrown = true;
        co_await WaitForSeconds{kGrenadeRecovery};
    }
    // A full throw holds the flag for about 1.6 seconds, a skipped one for 0.6.
    shooting = false;
}

// ---- Muzzle flash -----------------------------------------------------------------------

void archer::SetMuzzleFlash(bool on) {
    float now = LevelTime();
    // Requests to show and to hide share this time gate; one that comes too early is dropped, not
    // kept for later.
    if (!(now > _nextMuzzleTime)) return;
    _nextMuzzleTime = now + _minMuzzleInterval;
    if (_useMuzzleFlashB) {
        if (GameObject* flash = _muzzleFlashB.Get()) ShowFlash(*flash, on);
        // Accepted calls alternate between the two flashes: the first hands over to the second
        // when there is one, and the second always hands back. With only the first set, it takes
        // every call.
        _useMuzzleFlashB = false;
    } else if (GameObject* flash = _muzzleFlash.Get()) {
        ShowFlash(*flash, on);
        if (_muzzleFlashB) _useMuzzleFlashB = true;
    }
}

void archer::ShowFlash(GameObject& flash, bool on) {
    flash.SetActive(on);
    // Play is also called when hiding, after the object has been made inactive.
    if (ParticleSystem* emitter = flash.GetComponent<ParticleSystem>()) emitter->Play(true);
}
