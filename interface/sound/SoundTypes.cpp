/*
 * Connects the battle's sound requests to the scene's sound board and makes the sound components
 * known to the type registry. RegisterSoundTypes runs each component's Register, then
 * FillBoardHooks assigns the BattleServices hooks. A request for a board sound passes from its
 * hook through OnBoard to the matching GameSounds method. Requests for a unit's own group go
 * around the board, straight to the SoundsGroup component handed in.
 */
#include "interface/sound/SoundTypes.h"

#include <string>

#include "battle/BattleServices.h"
#include "interface/sound/CreateMusic.h"
#include "interface/sound/GameMusic.h"
#include "interface/sound/GameSounds.h"
#include "interface/sound/PlaySoundsAtInterval.h"
#include "interface/sound/SetRandomAudioAndOffset.h"
#include "interface/sound/SoundsGroup.h"
#include "interface/sound/SoundsWhenParticlesEmitting.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// The battle plays sounds from the scene's board. A scene without one (a test field, a scene
// that has no sounds) stays silent rather than failing the unit that asked.
template <class F>
void OnBoard(F play) {
    // The board is looked up on each call and not kept, so one set of hooks serves whichever board
    // Instance refers to at that moment. The callable runs before OnBoard returns, which is why
    // the hooks can capture their parameters by reference.
    if (GameSounds* board = GameSounds::Instance.Get()) play(*board);
}

void PlayGroupOfUnit(Component& component) {
    // The hook receives a plain Component, so the type is tested here; another type gives null and
    // ends in the log below. The overload without arguments leaves the source's pitch and position
    // as they are.
    if (auto* group = dynamic_cast<SoundsGroup*>(&component)) {
        group->PlayRandomSound();
        return;
    }
    Log::Error("playRandomSound: the component on '" + component.gameObject()->name + "' (" +
               component.TypeName() + ") is not a SoundsGroup");
}

void FillBoardHooks() {
    BattleServices::playAttackSound = [](int group, float pitch) {
        OnBoard([&](GameSounds& b) { b.PlayAttackSound(group, pitch); });
    };
    BattleServices::playSplatSounds = [](Vec3 p) {
        OnBoard([&](GameSounds& b) { b.PlaySplatSounds(p); });
    };
    BattleServices::playSwordSounds = [](Vec3 p) {
        OnBoard([&](GameSounds& b) { b.PlaySwordSounds(p); });
    };
    BattleServices::playExplosionSound = [](Vec3 p) {
        OnBoard([&](GameSounds& b) { b.PlayExplosionSound(p); });
    };
    BattleServices::playRifleSound = [](int weapon) {
        // The weapon travels as a plain int and is converted without a range check, so callers
        // must pass the number of a WeaponType value.
        OnBoard([&](GameSounds& b) { b.PlayRifleSound(static_cast<WeaponType>(weapon)); });
    };
    BattleServices::playLazerRifleSound = [] {
        OnBoard([](GameSounds& b) { b.PlayLazerRifleSound(); });
    };
    BattleServices::playCastleHitSound = [](Vec3 p) {
        OnBoard([&](GameSounds& b) { b.PlayCastleHitSound(p); });
    };
    BattleServices::playGrenadeBounce = [] {
        OnBoard([](GameSounds& b) { b.PlayGrenadeBounce(); });
    };
    BattleServices::playVictorySound = [] {
        OnBoard([](GameSounds& b) { b.PlayVictorySound(); });
    };
    BattleServices::playDefeatSound = [] {
        OnBoard([](GameSounds& b) { b.PlayDefeatSound(); });
    };
    BattleServices::playButtonSound = [] { OnBoard([](GameSounds& b) { b.PlayButtonSound(); }); };
    BattleServices::battleStartSound = [](float pitch) {
        OnBoard([&](GameSounds& b) { b.BattleStartSound(pitch); });
    };
    BattleServices::playSoldierReadySound = [](float pitch) {
        OnBoard([&](GameSounds& b) { b.PlaySoldierReadySound(pitch); });
    };
    BattleServices::playCyberReadySound = [](float pitch) {
        OnBoard([&](GameSounds& b) { b.PlayCyberReadySound(pitch); });
    };
    BattleServices::playRandomSound = &PlayGroupOfUnit;
}

}  // namespace

void RegisterSoundTypes() {
    SoundsGroup::Register();
    GameSounds::Register();
    GameMusic::Register();
    CreateMusic::Register();
    PlaySoundsAtInterval::Register();
    SoundsWhenParticlesEmitting::Register();
    SetRandomAudioAndOffset::Register();
    // No board has to exist yet, since the hooks look for it only when called.
    FillBoardHooks();
}
