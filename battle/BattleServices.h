#pragma once
// Calls from the battle into parts of the game that live above it (the sound board, the
// frame-rate meter, the cosmetic unit components, the battle interface and the deploy grid).
// The battle cannot include those layers, so each call is a hook here that the interface fills
// in when it starts; until then a hook does nothing (and the frame rate reads 0).
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

struct BattleServices {
    // Sound board.
    static inline std::function<void(int group, float pitch)> playAttackSound;
    static inline std::function<void(platform::Vec3 position)> playSplatSounds;
    static inline std::function<void(platform::Vec3 position)> playSwordSounds;
    static inline std::function<void(platform::Vec3 position)> playExplosionSound;
    // A firearm's shot (the weapon kind's number) and a laser rifle's shot.
    static inline std::function<void(int weaponType)> playRifleSound;
    static inline std::function<void()> playLazerRifleSound;
    // A castle part took a blow (its lives went down) or broke.
    static inline std::function<void(platform::Vec3 position)> playCastleHitSound;
    // A grenade hit something; the board drops bounces that come too close together.
    static inline std::function<void()> playGrenadeBounce;
    // A sound group component on a unit: play one of its clips at random.
    static inline std::function<void(platform::Component& soundsGroup)> playRandomSound;
    // The victory fanfare (the mission manager's victory panel; shared with the battle flow).
    static inline std::function<void()> playVictorySound;
    // The defeat, when the mission manager ends the battle without the defeat panel's sound.
    static inline std::function<void()> playDefeatSound;
    // Battle flow and deploy: the horn when Play starts the battle, the "ready" shout of a
    // freshly deployed unit (machines and soldiers have their own), the click of a troop button.
    static inline std::function<void(float pitch)> battleStartSound;
    static inline std::function<void(float pitch)> playCyberReadySound;
    static inline std::function<void(float pitch)> playSoldierReadySound;
    static inline std::function<void()> playButtonSound;

    // Mission manager: the settings menu (a later part of the interface) is open; the minimap
    // hides behind it. Reads as closed until the interface fills it in.
    static inline std::function<bool()> isSettingsMenuShown;

    // Battle flow (GameController) and the player's army (CharacterManager).
    // Display modes and the gold label of the battle interface.
    static inline std::function<void()> setBattleUI;
    static inline std::function<void()> setPausedUI;
    static inline std::function<void()> setVictoryUI;
    static inline std::function<void()> setYouLostUI;
    static inline std::function<void()> setBlackOverlay;
    static inline std::function<void()> setBlackLoadingTemp;
    static inline std::function<void()> updateGold;
    // The deploy grid: hide every slot when the battle starts; free the used ones after the
    // player cleared the army.
    static inline std::function<void()> hideFormationButtons;
    static inline std::function<void()> restartFormationButtons;
    // The pausing message window (it stops game time until the player presses OK).
    static inline std::function<void(const std::string& title, const std::string& text,
                                     const std::string& buttonLabel)>
        showNotification;
    // A battle has ended: the next chance to show an interstitial may use it.
    static inline std::function<void()> allowShowInterstitial;
    // Touch controls, given the scene's object named "Mobile": is deploy mode on, flip it, and
    // let the touch camera move or not.
    static inline std::function<bool(platform::GameObject& mobile)> mobileDeployMode;
    static inline std::function<void(platform::GameObject& mobile)> toggleMobileDeployMode;
    static inline std::function<void(platform::GameObject& mobile, bool enabled)>
        setMobileCameraEnabled;
    // The tutorial counts the troops the player trained in its battle.
    static inline std::function<void()> addTrainedSoldier;
    static inline std::function<void()> addTrainedGoldMiner;
    // A unit of troop entry `troopIndex` was deployed on a slot (the tutorial counts these).
    static inline std::function<void(int troopIndex)> unitDeployed;
    // The pointer picture (resource path) and its hot spot; the window draws the pointer.
    static inline std::function<void(const std::string& picture, platform::Vec2 hotSpot)>
        setPointerPicture;

    // The last frame rate measured by the frame-rate meter; 0 until it has measured.
    static inline std::function<float()> measuredFrameRate;

    // Cosmetic components of a unit (weapon pictures, random meshes and materials, colours).
    static inline std::function<void(platform::Component& randomSprite)> setBloody;
    static inline std::function<int(platform::Component& randomLook)> lookIndex;
    static inline std::function<void(platform::Component& randomLook, int index)> setLookIndex;
    static inline std::function<void(platform::GameObject& unit, bool isEnemy)> setUnitColors;
    // Gives an enemy unit its enemy material.
    static inline std::function<void(platform::GameObject& unit)> useEnemyMaterial;

    template <class... Args, class F>
    static void Call(const F& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
    static float FrameRate() { return measuredFrameRate ? measuredFrameRate() : 0.0f; }
};
