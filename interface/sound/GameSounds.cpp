/*
 * Turns a request for a kind of sound into a play call on the AudioSource or SoundsGroup wired for
 * it; an unset reference makes the request do nothing. Start publishes the board as Instance and
 * logs missing wiring. Two stamps in level time thin out dense requests: attack sounds obey and
 * move the shot stamp, rifle shots move it without obeying it, and grenade bounces have a stamp of
 * their own. Rifle shots first pass through WeaponGroup, which picks the group by weapon.
 */
#include "interface/sound/GameSounds.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// Shots of one gun do not all sound alike.
float RandomShotPitch() { return 0.7f + 0.5f * Random::Value(); }

// Takes the result of Get() as it is: null, for a source that is not set, plays nothing, so the
// callers need no check.
void Play(AudioSource* source) {
    if (source) source->Play();
}

}  // namespace

void GameSounds::Register() {
    using G = GameSounds;
    // The strings are the names that scene data and buttons refer to. A member renamed in the code
    // must keep its string here, or the existing bindings no longer find it.
    TypeRegistry::Register<GameSounds>("GameSounds")
        .Field("_buttonSound", &G::_buttonSound)
        .Field("_robotReadySound", &G::_robotReadySound)
        .Field("_soldierReadySound", &G::_soldierReadySound)
        .Field("_cyberReadySound", &G::_cyberReadySound)
        .Field("_goblinReadySound", &G::_goblinReadySound)
        .Field("_wizardReadySound", &G::_wizardReadySound)
        .Field("_winSounds", &G::_winSounds)
        .Field("_swordSounds", &G::_swordSounds)
        .Field("_splatSounds", &G::_splatSounds)
        .Field("_battleStartSound", &G::_battleStartSound)
        .Field("_rifleSounds", &G::_rifleSounds)
        .Field("_lazerRifleounds", &G::_lazerRifleounds)
        .Field("_attackSounds", &G::_attackSounds)
        .Field("_pistolASounds", &G::_pistolASounds)
        .Field("_pistolBSounds", &G::_pistolBSounds)
        .Field("_AK47Sounds", &G::_AK47Sounds)
        .Field("_AKSUSounds", &G::_AKSUSounds)
        .Field("_M249Sounds", &G::_M249Sounds)
        .Field("_MAC10Sounds", &G::_MAC10Sounds)
        .Field("_MP5KSounds", &G::_MP5KSounds)
        .Field("_ShotgunASounds", &G::_ShotgunASounds)
        .Field("_ShotgunBSounds", &G::_ShotgunBSounds)
        .Field("_SVDSounds", &G::_SVDSounds)
        .Field("_M4Sounds", &G::_M4Sounds)
        .Field("_grenadeSounds", &G::_grenadeSounds)
        .Field("_explosionSounds", &G::_explosionSounds)
        .Field("_castleHitSounds", &G::_castleHitSounds)
        .Field("_defeatSounds", &G::_defeatSounds)
        // Buttons and animation events bind these by name.
        .Method("PlayButtonSound", &G::PlayButtonSound)
        .Method("PlayRobotReadySound", &G::PlayRobotReadySound)
        .Method("PlayGoblinReadySound", &G::PlayGoblinReadySound)
        .Method("PlayWizardReadySound", &G::PlayWizardReadySound)
        .Method("PlayVictorySound", &G::PlayVictorySound)
        .Method("PlayLazerRifleSound", &G::PlayLazerRifleSound)
        .Method("PlayGrenadeBounce", &G::PlayGrenadeBounce)
        .Method("PlayDefeatSound", &G::PlayDefeatSound);
}

void GameSounds::Start() {
    // The board that starts last takes over. Code that runs before this line finds the earlier
    // value of Instance, which may be none.
    Instance = this;
    ReportMissingSources();
}

// A kind of sound the scene did not wire stays silent; the log names it once, at the start,
// instead of at every request.
void GameSounds::ReportMissingSources() const {
    // Only the fields listed here are reported. The weapon groups, the attack groups, the lazer
    // rifle group and the robot, goblin and wizard sources are not, so an unset one of those is
    // silent without a log line.
    const std::pair<const char*, bool> wired[] = {
        {"_buttonSound", !_buttonSound.IsEmpty()},
        {"_soldierReadySound", !_soldierReadySound.IsEmpty()},
        {"_cyberReadySound", !_cyberReadySound.IsEmpty()},
        {"_winSounds", !_winSounds.IsEmpty()},
        {"_swordSounds", !_swordSounds.IsEmpty()},
        {"_splatSounds", !_splatSounds.IsEmpty()},
        {"_battleStartSound", !_battleStartSound.IsEmpty()},
        {"_grenadeSounds", !_grenadeSounds.IsEmpty()},
        {"_explosionSounds", !_explosionSounds.IsEmpty()},
        {"_castleHitSounds", !_castleHitSounds.IsEmpty()},
        {"_defeatSounds", !_defeatSounds.IsEmpty()},
    };
    for (const auto& [field, set] : wired) {
        if (set) continue;
        Log::Warning("GameSounds on '" + gameObject()->name + "': " + field + " is not set");
    }
}

void GameSounds::PlayButtonSound() { Play(_buttonSound.Get()); }
void GameSounds::PlayRobotReadySound() { Play(_robotReadySound.Get()); }
void GameSounds::PlayGoblinReadySound() { Play(_goblinReadySound.Get()); }
void GameSounds::PlayWizardReadySound() { Play(_wizardReadySound.Get()); }

// The caller chooses the pitch here; only the choice of the sound is left to the group.
void GameSounds::PlaySoldierReadySound(float pitch) {
    if (SoundsGroup* group = _soldierReadySound.Get()) group->PlayRandomSound(pitch);
}

void GameSounds::PlayCyberReadySound(float pitch) {
    if (SoundsGroup* group = _cyberReadySound.Get()) group->PlayRandomSound(pitch);
}

void GameSounds::BattleStartSound(float pitch) {
    if (SoundsGroup* group = _battleStartSound.Get()) group->PlayRandomSound(pitch);
}

void GameSounds::PlayVictorySound() {
    if (SoundsGroup* group = _winSounds.Get()) group->PlayRandomSound();
}

// The Vec3 argument selects the overload that takes a place instead of a pitch, so a positioned
// sound carries no pitch from here.
void GameSounds::PlaySwordSounds(Vec3 position) {
    if (SoundsGroup* group = _swordSounds.Get()) group->PlayRandomSound(position);
}

void GameSounds::PlayExplosionSound(Vec3 position) {
    if (SoundsGroup* group = _explosionSounds.Get()) group->PlayRandomSound(position);
}

void GameSounds::PlayCastleHitSound(Vec3 position) {
    if (SoundsGroup* group = _castleHitSounds.Get()) group->PlayRandomSound(position);
}

void GameSounds::PlayDefeatSound() {
    if (SoundsGroup* group = _defeatSounds.Get()) group->PlayRandomSound();
}

void GameSounds::PlaySplatSounds(Vec3 position) {
    if (SoundsGroup* group = _splatSounds.Get()) group->PlayRandomSound(position);
}

// The stamp moves even when the group's pool was busy: the gate spaces requests, not sounds.
void GameSounds::PlayAttackSound(int group, float pitch) {
    // Leaves before the stamp is touched, so a unit without an attack sound does not hold back the
    // others.
    if (group == -1) return;
    const float now = Time::TimeSinceLevelLoad();
    // With the stamp at 2.00, a request at 2.02 is dropped and one at 2.04 plays and moves the
    // stamp to 2.04. The stamp starts at 0, so requests in the first 0.03 s of a level are dropped
    // too.
    if (!(now > _lastShotSoundTime + kShotSpacing)) return;
    // The range check keeps the index below valid. A bad number returns without moving the stamp,
    // so it does not use up the turn of a real sound.
    if (group < 0 || group >= static_cast<int>(_attackSounds.size())) {
        ReportBadAttackGroup(group);
        return;
    }
    if (SoundsGroup* sounds = _attackSounds[static_cast<std::size_t>(group)].Get()) {
        sounds->PlayRandomSound(pitch);
    }
    _lastShotSoundTime = now;
}

void GameSounds::ReportBadAttackGroup(int group) {
    // insert() gives false in its second member when the number is already in the set. Group 9 on
    // a board of 7 is logged at its first report and then no more by this board.
    if (!_reportedGroups.insert(group).second) return;
    Log::Error("GameSounds: attack sound group " + std::to_string(group) +
               " does not exist (the board has " + std::to_string(_attackSounds.size()) +
               " attack groups)");
}

// Rifle shots always sound; one that moves the stamp holds back every unit's attack sound for
// the next kShotSpacing.
void GameSounds::PlayRifleSound(WeaponType weapon) {
    const float now = Time::TimeSinceLevelLoad();
    // Moves the stamp only once the spacing has passed. With the stamp at 1.00, a shot at 1.02
    // leaves it there, and an attack sound at 1.035 can still play. If every shot moved it, steady
    // fire with gaps under 0.03 s would shut attack sounds out for as long as it lasted.
    if (now > _lastShotSoundTime + kShotSpacing) _lastShotSoundTime = now;
    if (SoundsGroup* group = WeaponGroup(weapon)) group->PlayRandomSound(RandomShotPitch());
}

void GameSounds::PlayLazerRifleSound() {
    // A random value of 0.5 gives the pitch 0.7 + 0.25 = 0.95.
    if (SoundsGroup* group = _lazerRifleounds.Get()) group->PlayRandomSound(RandomShotPitch());
}

void GameSounds::PlayGrenadeBounce() {
    const float now = Time::TimeSinceLevelLoad();
    // After a bounce at 5.00, one at 5.20 is dropped and one at 5.25 plays. The separate stamp
    // keeps bounces and shots from holding each other back.
    if (!(now > _lastGrenadeBounceTime + kGrenadeBounceSpacing)) return;
    if (SoundsGroup* group = _grenadeSounds.Get()) group->PlayRandomSound();
    // Moves even when no group is set or the group played nothing, as with attack sounds.
    _lastGrenadeBounceTime = now;
}

// A value outside the enumeration has no group and plays nothing.
SoundsGroup* GameSounds::WeaponGroup(WeaponType weapon) const {
    // Without a default case, a compiler that checks switches over enumerations can warn when a
    // new weapon has no group here.
    switch (weapon) {
    case WeaponType::PistolA: return _pistolASounds.Get();
    case WeaponType::PistolB: return _pistolBSounds.Get();
    case WeaponType::AK47: return _AK47Sounds.Get();
    case WeaponType::ASKU: return _AKSUSounds.Get();
    case WeaponType::M249: return _M249Sounds.Get();
    case WeaponType::MAC10: return _MAC10Sounds.Get();
    case WeaponType::MP5K: return _MP5KSounds.Get();
    case WeaponType::ShotgunA: return _ShotgunASounds.Get();
    case WeaponType::ShotgunB: return _ShotgunBSounds.Get();
    case WeaponType::SVD: return _SVDSounds.Get();
    case WeaponType::M4: return _M4Sounds.Get();
    }
    return nullptr;
}
