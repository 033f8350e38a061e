/*
 * Turns a unit's change of state into clips, attack particles, dust and sounds. Each Start method
 * stores an animation action and sets off its effects once; the stored method then runs every
 * frame, and only the standing and crouched attack actions do any work there. Running and idling
 * drive the animators when the unit has some and the legacy clips otherwise, while attacks go
 * through the archer component and the legacy clips. ATTACKING is shared, changing state: it names
 * both the animators' flag and the legacy attack clip.
 */
#include "battle/Character.h"

#include <charconv>

#include "battle/BattleServices.h"
#include "battle/BloodyMesh.h"
#include "battle/archer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Particles.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// Times in debug lines: the shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

// ---- Animation actions ------------------------------------------------------------------

void Character::RunAnimationAction() {}
void Character::IdleAnimationAction() {}
void Character::ReloadAnimationAction() {}
void Character::FirstAttackAnimationAction() {}
void Character::ThrowGrenadeAnimationAction() {}

// Switches attack effects off as well as starting the run, because a unit can come here straight
// from an attack. With animators only the attack flag is cleared; StartRunToOpponent plays the run
// state itself.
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

// The opening blow. Its action is an empty marker, so ActionAttacking finds that the attack loop
// is not the current action and starts it through StartAttackAnimationAction.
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

// ActionCampingAttacking calls this every frame while the target is in range, so whatever is added
// here repeats at frame rate.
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
    // ActionThrowGrenade goes back to running once no legacy clip plays, so this clip sets how
    // long the throw lasts.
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
    // The first completed cycle leaves the weapon as it was; blood appears from the second on,
    // when the counter has reached 1.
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

// Sets the animators' flag only; the IsAttacking field is written separately by the Start methods.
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

// Play is called for false too: what the flag switches is the emission, not the system.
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
