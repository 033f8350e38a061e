#pragma once
// The sound board: every short sound of a scene goes through its one GameSounds, which holds a
// SoundsGroup (or a single source) per kind of sound. On top of the pools, attack sounds share
// one time stamp that lets at most one of them start in any 0.03 s of level time, and grenade
// bounces are kept 0.23 s apart, so a battle of hundreds of units never stacks its shots.
//
// The attack groups are numbered as the unit templates use them (_attackSoundsGroupA):
// 0 blade, 1 bow, 2 pistol, 3 rifle, 4 machine gun, 5 shotgun, 6 sniper; -1 is no sound.
#include <set>
#include <vector>

#include "interface/sound/SoundsGroup.h"
#include "interface/sound/WeaponType.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class GameSounds : public platform::Component {
public:
    static void Register();

    // At most one attack sound starts in this much level time.
    static constexpr float kShotSpacing = 0.03f;
    static constexpr float kGrenadeBounceSpacing = 0.23f;

    // The board of the scene that started last; a previous scene's board reads as none.
    static inline platform::Ref<GameSounds> Instance;

    void Start() override;

    void PlayButtonSound();
    void PlayRobotReadySound();
    void PlayGoblinReadySound();
    void PlayWizardReadySound();
    void PlaySoldierReadySound(float pitch);
    void PlayCyberReadySound(float pitch);
    void BattleStartSound(float pitch);
    void PlayVictorySound();
    void PlaySwordSounds(platform::Vec3 position);
    void PlaySplatSounds(platform::Vec3 position);
    // `group` indexes the attack groups; -1 plays nothing. Dropped within kShotSpacing of the
    // last attack or rifle sound that moved the stamp.
    void PlayAttackSound(int group, float pitch);
    // Always plays (a random pitch 0.7..1.2) and moves the stamp when the spacing allows.
    void PlayRifleSound(WeaponType weapon);
    // Random pitch 0.7..1.2; takes no part in the spacing.
    void PlayLazerRifleSound();
    void PlayGrenadeBounce();
    // The sounds of the battle's blows and its end beyond the ones above: an explosion, a
    // castle part hit (or broken), and the defeat.
    void PlayExplosionSound(platform::Vec3 position);
    void PlayCastleHitSound(platform::Vec3 position);
    void PlayDefeatSound();

private:
    SoundsGroup* WeaponGroup(WeaponType weapon) const;
    void ReportMissingSources() const;
    void ReportBadAttackGroup(int group);

    platform::Ref<platform::AudioSource> _buttonSound;
    platform::Ref<platform::AudioSource> _robotReadySound;
    platform::Ref<SoundsGroup> _soldierReadySound;
    platform::Ref<SoundsGroup> _cyberReadySound;
    platform::Ref<platform::AudioSource> _goblinReadySound;
    platform::Ref<platform::AudioSource> _wizardReadySound;
    platform::Ref<SoundsGroup> _winSounds;
    platform::Ref<SoundsGroup> _swordSounds;
    platform::Ref<SoundsGroup> _splatSounds;
    platform::Ref<SoundsGroup> _battleStartSound;
    platform::Ref<SoundsGroup> _rifleSounds;  // kept for scene data; nothing plays it
    platform::Ref<SoundsGroup> _lazerRifleounds;
    std::vector<platform::Ref<SoundsGroup>> _attackSounds;
    platform::Ref<SoundsGroup> _pistolASounds;
    platform::Ref<SoundsGroup> _pistolBSounds;
    platform::Ref<SoundsGroup> _AK47Sounds;
    platform::Ref<SoundsGroup> _AKSUSounds;
    platform::Ref<SoundsGroup> _M249Sounds;
    platform::Ref<SoundsGroup> _MAC10Sounds;
    platform::Ref<SoundsGroup> _MP5KSounds;
    platform::Ref<SoundsGroup> _ShotgunASounds;
    platform::Ref<SoundsGroup> _ShotgunBSounds;
    platform::Ref<SoundsGroup> _SVDSounds;
    platform::Ref<SoundsGroup> _M4Sounds;
    platform::Ref<SoundsGroup> _grenadeSounds;
    platform::Ref<SoundsGroup> _explosionSounds;
    platform::Ref<SoundsGroup> _castleHitSounds;
    platform::Ref<SoundsGroup> _defeatSounds;
    // Level time of the last attack sound and grenade bounce. They belong to this scene's
    // board, so a scene load starts them again from 0.
    float _lastShotSoundTime = 0;
    float _lastGrenadeBounceTime = 0;
    std::set<int> _reportedGroups;  // bad attack group numbers already logged
};
