#pragma once
// The process-wide state of the single-player game: gold, stored progress, the location being
// played, the orders of both armies, the live units of the three sides, and the events through
// which orders and battle results reach units, music and tutorial.
//
// The in-memory part lives for the whole process and survives scene loads; the stored part
// lives in the preference store. ResetBattle clears the per-battle part at every start of the
// battle scene.
//
// Three sides: the player, the enemy, and the army, which is hostile to both. Each side's units
// look for targets in one list: player units in PlayerTargets (enemy and army units), enemy
// units in EnemyTargets (player and army units), army units in ArmyTargets (player and enemy).
#include <memory>
#include <string>
#include <vector>

#include "battle/ArmyMode.h"
#include "battle/GameEventHandler.h"
#include "battle/TerrainType.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class LocationInfo;

// Handles, not pointers: a destroyed object's entry stays in the list, still counts in its size
// and reads as none, until an unregister or ResetBattle takes it out.
using UnitList = std::vector<platform::Ref<platform::GameObject>>;

class GameModel {
public:
    GameModel() = delete;

    // Gold of the player; the interface shows it multiplied by 10.
    static int Gold;
    static ArmyMode PlayerArmyMode;
    static ArmyMode EnemyArmyMode;
    // The location being played; shared with the campaign table that owns the records.
    static std::shared_ptr<::LocationInfo> LocationInfo;
    // Picture resource path of the chosen location, shown on the enemy house.
    static std::string MissionImage;
    // Index of the chosen location in its zone; with level 0 it marks the tutorial battle.
    static int LocationIndex;
    static bool MapShown;
    static int EnemyColor;
    // The army (third side) takes part in this battle.
    static bool ArmyEnabled;
    static TerrainType Terrain;
    // A reinforcement wave has come in; units that start now attack at once.
    static bool ReinforcementsArrived;
    // While the player has fewer units than these, the small-army damage factors apply.
    static int SmallArmyThreshold;
    static int TinyArmyThreshold;
    // The level at which the per-level term of the starting gold stops growing.
    static int GoldLevelCap;

    static UnitList GoldResources;
    static UnitList Covers;
    static UnitList PlayerGoldMiners;
    static UnitList EnemyGoldMiners;
    static UnitList PlayerTroops;
    static UnitList PlayerStrongTroops;
    static UnitList PlayerHumanTroops;
    static UnitList PlayerOtherTroops;
    static UnitList PlayerTargets;
    static UnitList EnemyTargets;
    static UnitList ArmyTargets;

    static platform::Event<> OnPlayerArmyOrder;
    static platform::Event<> OnPlayerAttack;
    static platform::Event<> OnPlayerDefend;
    static platform::Event<> OnPlayerWon;
    static platform::Event<> OnEnemyArmyOrder;
    static platform::Event<> OnEnemyAttack;
    static platform::Event<> OnEnemyDefend;
    static platform::Event<> OnEnemyWon;
    static platform::Event<> OnLocationPressed;
    static platform::Event<> OnVictory;
    static platform::Event<> OnLevelStarted;

    // The stored level stays within 0 to MaxLevel: a level read from outside it (a damaged or
    // hand-edited store) is brought into it, with an error logged, so that level arithmetic
    // can never overflow.
    static constexpr int MaxLevel = 100000;
    // The message window's words when a victory could not be saved.
    static inline const std::string SaveFailedTitle = "Progress not saved";
    static inline const std::string SaveFailedText =
        "Your victory could not be saved: the disk may be full or the save file in use.";
    static inline const std::string SaveFailedButton = "OK";

    // Stored values: every call goes to the preference store, nothing is cached. The progress
    // writes (level, colour, the stored booleans) go into the store's main file at once.
    static int GetLevel();
    // Whether "LEVEL" was ever stored: false only for a player who never played.
    static bool HasStoredLevel();
    // Throws PreferenceError when the store fails.
    static void SetLevel(int level);
    // The level after `level` is won; MaxLevel stays MaxLevel.
    static int NextLevel(int level);
    // SetLevel for the victory: a failed write is tried once more; false, after logging, when
    // both failed. Never throws, so the victory goes on.
    static bool SaveLevel(int level);
    static int GetPlayerColor();
    static void SetPlayerColor(int color);
    static bool IsPlayerColorSet();
    static bool SetPlayerColorSet(bool value);
    static bool IsTutorialFinished();
    static bool SetTutorialFinished(bool value);
    static bool IsTabShown(int index);
    static bool SetTabShown(int index);
    static bool SetFirstMissionPressed(bool value);
    static bool IsFirstLaunch();
    static bool SetFirstLaunch(bool value);

    // Stored booleans are the integers 1 and 0; only a stored 1 reads as true.
    static bool ReadBool(const std::string& key, bool defaultValue);
    // A failed write is tried once more; returns false, after logging, when both failed.
    static bool WriteBool(const std::string& key, bool value);

    // Gold := the starting gold of the stored level.
    static void ResetGold();
    // Per-battle reset at every start of the battle scene; rolls the thresholds and the army.
    static void ResetBattle();
    // Nothing to set up: the mission manager calls it when it starts.
    static void Init();

    static void RegisterPlayerUnit(platform::Ref<platform::GameObject> unit, bool isStrong,
                                   bool isHuman);
    static void RegisterEnemyUnit(platform::Ref<platform::GameObject> unit);
    static void RegisterArmyUnit(platform::Ref<platform::GameObject> unit);
    static void UnregisterPlayerUnit(platform::Ref<platform::GameObject> unit);
    static void UnregisterEnemyUnit(platform::Ref<platform::GameObject> unit);
    static void UnregisterArmyUnit(platform::Ref<platform::GameObject> unit);

    // Orders and results: set the mode, if any, then raise the events in this order.
    static void SetPlayerAttack();    // OnPlayerArmyOrder, OnPlayerAttack
    static void SetPlayerDefend();    // OnPlayerArmyOrder, OnPlayerDefend
    static void SetEnemyAttack();     // OnEnemyArmyOrder, OnEnemyAttack
    static void SetEnemyDefend();     // OnEnemyArmyOrder, OnEnemyDefend
    static void RaisePlayerWon();     // OnPlayerArmyOrder, OnPlayerWon
    static void RaiseEnemyWon();      // OnEnemyArmyOrder, OnEnemyWon
    static void RaiseVictory();       // OnVictory
    static void RaiseLocationPressed();
    static void RaiseLevelStarted();

    // Unsubscribing removes the latest subscription of the handler.
    static void AddPlayerArmyOrderHandler(const GameEventHandler& handler);
    static void RemovePlayerArmyOrderHandler(const GameEventHandler& handler);
    static void AddPlayerAttackHandler(const GameEventHandler& handler);
    static void RemovePlayerAttackHandler(const GameEventHandler& handler);
    static void AddPlayerDefendHandler(const GameEventHandler& handler);
    static void RemovePlayerDefendHandler(const GameEventHandler& handler);
    static void AddPlayerWonHandler(const GameEventHandler& handler);
    static void RemovePlayerWonHandler(const GameEventHandler& handler);
    static void AddEnemyArmyOrderHandler(const GameEventHandler& handler);
    static void RemoveEnemyArmyOrderHandler(const GameEventHandler& handler);
    static void AddEnemyAttackHandler(const GameEventHandler& handler);
    static void RemoveEnemyAttackHandler(const GameEventHandler& handler);
    static void AddEnemyDefendHandler(const GameEventHandler& handler);
    static void RemoveEnemyDefendHandler(const GameEventHandler& handler);
    static void AddEnemyWonHandler(const GameEventHandler& handler);
    static void RemoveEnemyWonHandler(const GameEventHandler& handler);
    static void AddLocationPressedHandler(const GameEventHandler& handler);
    static void RemoveLocationPressedHandler(const GameEventHandler& handler);
    static void AddVictoryHandler(const GameEventHandler& handler);
    static void RemoveVictoryHandler(const GameEventHandler& handler);
    static void AddLevelStartedHandler(const GameEventHandler& handler);
    static void RemoveLevelStartedHandler(const GameEventHandler& handler);
};
