/*
 * Keeps the game's shared state in static members, so the battle controller and other callers use
 * it without holding an object. A battle begins with ResetBattle; after that the Register methods
 * enter units into the side lists and the matching Unregister methods take them out.
 * GameController judges the battle from those lists: empty PlayerTargets means victory, empty
 * PlayerTroops defeat. Orders store a mode first and then raise events to the subscribed handlers.
 * Saved values bypass this memory and go through Preferences on every call.
 */
#include "battle/GameModel.h"

#include <algorithm>

#include "battle/LocationInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Preferences.h"

namespace {

// These strings name the saved values. Changing one hides what players already stored under it,
// and the getters fall back to their defaults.
const char* const kLevelKey = "LEVEL";
const char* const kPlayerColorKey = "PLAYER_COLOR";
const char* const kPlayerColorSetKey = "PLAYER_COLOR_SET";
const char* const kTutorialFinishedKey = "TUTORIAL_FINISHEDA";
const char* const kTabShownKey = "TAB_SHOWN";
const char* const kFirstMissionPressedKey = "FIRST_MISSION_PRESSED";
const char* const kFirstLaunchKey = "FIRST_LAUNCH";

// Past this level the enemy comes with stronger armies, so the player's small-army bonus
// threshold is rolled per battle.
constexpr int kRolledThresholdLevel = 7;
// Past this level the army (third side) may join a battle, in about three battles of ten.
constexpr int kArmyLevel = 10;
// The random draw has to exceed this value, so raising it makes the army rarer.
constexpr float kArmyChance = 0.7f;
constexpr int kMaxStartingGold = 1250;

// Progress goes into the store's main file as soon as it is written: a damaged write-ahead log
// can then cost at most the writes after it. One failure is retried at once, for a store that
// was busy for a moment.
bool WriteProgress(const std::string& key, int value) {
    // Each try repeats both steps, because either can throw. The loop needs no end condition: the
    // second failure returns. False does not prove the old value is still stored, since SetInt may
    // have worked and only the checkpoint failed.
    for (int attempt = 1;; ++attempt) {
        try {
            platform::Preferences::SetInt(key, value);
            platform::Preferences::Checkpoint();
            return true;
        } catch (const platform::PreferenceError& e) {
            if (attempt == 2) {
                platform::Log::Error("Could not store " + key + " (tried twice): " + e.what());
                return false;
            }
            platform::Log::Warning("Could not store " + key + ", trying once more: " + e.what());
        }
    }
}

// Takes out the first match only and keeps the order of the rest. A unit not in the list is no
// error, which UnregisterPlayerUnit relies on; the check matters because erasing end() is
// undefined.
void Remove(UnitList& list, const platform::Ref<platform::GameObject>& unit) {
    auto it = std::find(list.begin(), list.end(), unit);
    if (it != list.end()) list.erase(it);
}

}  // namespace

int GameModel::Gold = 0;
ArmyMode GameModel::PlayerArmyMode = ArmyMode::Defend;
ArmyMode GameModel::EnemyArmyMode = ArmyMode::Defend;
// ResetBattle leaves the location, its picture and index, the map flag, the enemy colour and the
// terrain alone, so what was chosen before a battle outlasts the reset.
std::shared_ptr<::LocationInfo> GameModel::LocationInfo;
std::string GameModel::MissionImage;
int GameModel::LocationIndex = 0;
bool GameModel::MapShown = false;
int GameModel::EnemyColor = 0;
bool GameModel::ArmyEnabled = false;
TerrainType GameModel::Terrain = TerrainType::Forest;
bool GameModel::ReinforcementsArrived = false;
int GameModel::SmallArmyThreshold = 4;
int GameModel::TinyArmyThreshold = 2;
int GameModel::GoldLevelCap = 55;

UnitList GameModel::GoldResources;
UnitList GameModel::Covers;
UnitList GameModel::PlayerGoldMiners;
UnitList GameModel::EnemyGoldMiners;
UnitList GameModel::PlayerTroops;
UnitList GameModel::PlayerStrongTroops;
UnitList GameModel::PlayerHumanTroops;
UnitList GameModel::PlayerOtherTroops;
UnitList GameModel::PlayerTargets;
UnitList GameModel::EnemyTargets;
UnitList GameModel::ArmyTargets;

platform::Event<> GameModel::OnPlayerArmyOrder;
platform::Event<> GameModel::OnPlayerAttack;
platform::Event<> GameModel::OnPlayerDefend;
platform::Event<> GameModel::OnPlayerWon;
platform::Event<> GameModel::OnEnemyArmyOrder;
platform::Event<> GameModel::OnEnemyAttack;
platform::Event<> GameModel::OnEnemyDefend;
platform::Event<> GameModel::OnEnemyWon;
platform::Event<> GameModel::OnLocationPressed;
platform::Event<> GameModel::OnVictory;
platform::Event<> GameModel::OnLevelStarted;

// Stored values.

bool GameModel::ReadBool(const std::string& key, bool defaultValue) {
    return platform::Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool GameModel::WriteBool(const std::string& key, bool value) {
    return WriteProgress(key, value ? 1 : 0);
}

// With nothing stored the level is 1, while a stored 0 is valid and returned as it is. An outside
// value is only corrected in the result, not in the store: -5 plays as 0, and the error is logged
// again on every call until a level is saved.
int GameModel::GetLevel() {
    const int level = platform::Preferences::GetInt(kLevelKey, 1);
    if (level >= 0 && level <= MaxLevel) return level;
    const int kept = std::clamp(level, 0, MaxLevel);
    platform::Log::Error("Saved progress: " + std::string(kLevelKey) + " holds " +
                         std::to_string(level) + ", outside 0 to " + std::to_string(MaxLevel) +
                         "; playing level " + std::to_string(kept));
    return kept;
}

bool GameModel::HasStoredLevel() { return platform::Preferences::HasKey(kLevelKey); }

// Clamps before writing, so GetLevel accepts the value later. There is no second try here, unlike
// in SaveLevel.
void GameModel::SetLevel(int level) {
    platform::Preferences::SetInt(kLevelKey, std::clamp(level, 0, MaxLevel));
    platform::Preferences::Checkpoint();
}

// Compares before adding, so even the largest int cannot overflow.
int GameModel::NextLevel(int level) { return level < MaxLevel ? level + 1 : MaxLevel; }

bool GameModel::SaveLevel(int level) {
    return WriteProgress(kLevelKey, std::clamp(level, 0, MaxLevel));
}

int GameModel::GetPlayerColor() { return platform::Preferences::GetInt(kPlayerColorKey, 0); }
void GameModel::SetPlayerColor(int color) {
    platform::Preferences::SetInt(kPlayerColorKey, color);
    platform::Preferences::Checkpoint();
}

bool GameModel::IsPlayerColorSet() { return ReadBool(kPlayerColorSetKey, false); }
bool GameModel::SetPlayerColorSet(bool value) { return WriteBool(kPlayerColorSetKey, value); }

bool GameModel::IsTutorialFinished() { return ReadBool(kTutorialFinishedKey, false); }
bool GameModel::SetTutorialFinished(bool value) {
    return WriteBool(kTutorialFinishedKey, value);
}

// Every tab has a key of its own, the index appended to the prefix: index 3 is stored under
// "TAB_SHOWN3".
bool GameModel::IsTabShown(int index) {
    return ReadBool(kTabShownKey + std::to_string(index), false);
}
bool GameModel::SetTabShown(int index) {
    return WriteBool(kTabShownKey + std::to_string(index), true);
}

bool GameModel::SetFirstMissionPressed(bool value) {
    return WriteBool(kFirstMissionPressedKey, value);
}

// The default is true, so a store without this key counts as a first launch until false is
// written.
bool GameModel::IsFirstLaunch() { return ReadBool(kFirstLaunchKey, true); }
bool GameModel::SetFirstLaunch(bool value) { return WriteBool(kFirstLaunchKey, value); }

// Battle state.

void GameModel::ResetGold() {
    const int level = GetLevel();
    const int clamped = std::clamp(level, 1, 50);
    // From level 24 on both bonuses add up. Level 3 gets 45 + 82 = 127 and level 23 gets 316 + 345
    // + 82 = 743; level 24 comes to 588 + 328 + 360 + 82 = 1358, which the limit cuts to 1250.
    const int veteranBonus = level >= 24 ? 300 + 12 * clamped : 0;
    const int earlyBonus = level >= 4 ? 40 + 12 * clamped : 0;
    Gold = veteranBonus + earlyBonus + 15 * std::min(level, GoldLevelCap) + 82;
    if (Gold > kMaxStartingGold) Gold = kMaxStartingGold;
}

// Has to run before the new battle's units register, or their entries would be wiped. The lists
// outlive the scene, so skipping it would leave units of the last battle counting. Only the
// handles are dropped here; no object is destroyed.
void GameModel::ResetBattle() {
    ResetGold();
    ReinforcementsArrived = false;
    // Quietly: the order buttons read the mode when they show, and no unit exists yet.
    PlayerArmyMode = ArmyMode::Defend;
    GoldResources = UnitList{};
    ArmyEnabled = false;
    SmallArmyThreshold = GetLevel() > kRolledThresholdLevel ? platform::Random::Range(2, 5) : 1;
    TinyArmyThreshold = 2;
    // The draw is made only past level 10. The flag was cleared above because this branch can only
    // set it.
    if (GetLevel() > kArmyLevel && platform::Random::Value() > kArmyChance) {
        ArmyEnabled = true;
    }
    PlayerGoldMiners = UnitList{};
    PlayerTroops = UnitList{};
    PlayerHumanTroops = UnitList{};
    PlayerOtherTroops = UnitList{};
    EnemyGoldMiners = UnitList{};
    PlayerStrongTroops = UnitList{};
    ArmyTargets = UnitList{};
    EnemyTargets = UnitList{};
    PlayerTargets = UnitList{};
    Covers = UnitList{};
}

void GameModel::Init() {}

// Human and other troops split the army in two, while the strong list overlaps both: a strong
// human lands in five lists. Nothing checks for duplicates, so a unit registered twice counts
// twice, and one unregister takes out just one entry per list.
void GameModel::RegisterPlayerUnit(platform::Ref<platform::GameObject> unit, bool isStrong,
                                   bool isHuman) {
    PlayerTroops.push_back(unit);
    EnemyTargets.push_back(unit);
    ArmyTargets.push_back(unit);
    if (isStrong) PlayerStrongTroops.push_back(unit);
    if (isHuman) {
        PlayerHumanTroops.push_back(unit);
    } else {
        PlayerOtherTroops.push_back(unit);
    }
}

void GameModel::RegisterEnemyUnit(platform::Ref<platform::GameObject> unit) {
    ArmyTargets.push_back(unit);
    PlayerTargets.push_back(unit);
}

// Army units count among the player's targets, so one still listed holds back the victory even
// when all enemy units are gone.
void GameModel::RegisterArmyUnit(platform::Ref<platform::GameObject> unit) {
    PlayerTargets.push_back(unit);
    EnemyTargets.push_back(unit);
}

// Tries every list a player unit can be in, so the caller need not know whether it was strong or
// human. The handle comes by value: a caller may pass an element of one of these lists, and a
// reference to it would go bad after the first erase.
void GameModel::UnregisterPlayerUnit(platform::Ref<platform::GameObject> unit) {
    Remove(PlayerTroops, unit);
    Remove(ArmyTargets, unit);
    Remove(EnemyTargets, unit);
    Remove(PlayerStrongTroops, unit);
    Remove(PlayerHumanTroops, unit);
    Remove(PlayerOtherTroops, unit);
}

void GameModel::UnregisterEnemyUnit(platform::Ref<platform::GameObject> unit) {
    Remove(ArmyTargets, unit);
    Remove(PlayerTargets, unit);
}

void GameModel::UnregisterArmyUnit(platform::Ref<platform::GameObject> unit) {
    Remove(PlayerTargets, unit);
    Remove(EnemyTargets, unit);
}

// Orders and results.

void GameModel::SetPlayerAttack() {
    // The mode is set first so that handlers read the new order. The events go out even when the
    // mode was already Attack; GameController relies on this to set newly arrived reinforcements
    // moving.
    PlayerArmyMode = ArmyMode::Attack;
    OnPlayerArmyOrder.Raise();
    OnPlayerAttack.Raise();
}

void GameModel::SetPlayerDefend() {
    PlayerArmyMode = ArmyMode::Defend;
    OnPlayerArmyOrder.Raise();
    OnPlayerDefend.Raise();
}

void GameModel::SetEnemyAttack() {
    EnemyArmyMode = ArmyMode::Attack;
    OnEnemyArmyOrder.Raise();
    OnEnemyAttack.Raise();
}

void GameModel::SetEnemyDefend() {
    EnemyArmyMode = ArmyMode::Defend;
    OnEnemyArmyOrder.Raise();
    OnEnemyDefend.Raise();
}

void GameModel::RaisePlayerWon() {
    // The order event is raised here without any change of mode, so its handlers must not take it
    // as a sign of a new one.
    OnPlayerArmyOrder.Raise();
    OnPlayerWon.Raise();
}

void GameModel::RaiseEnemyWon() {
    OnEnemyArmyOrder.Raise();
    OnEnemyWon.Raise();
}

void GameModel::RaiseVictory() { OnVictory.Raise(); }
void GameModel::RaiseLocationPressed() { OnLocationPressed.Raise(); }
// GameController raises this after ResetBattle, so handlers find fresh gold and empty lists.
void GameModel::RaiseLevelStarted() { OnLevelStarted.Raise(); }

// Subscriptions.

void GameModel::AddPlayerArmyOrderHandler(const GameEventHandler& handler) {
    // ResetBattle does not touch the events, so subscriptions are not cleared between battles;
    // pair each Add with its Remove.
    OnPlayerArmyOrder.Subscribe(handler);
}
void GameModel::RemovePlayerArmyOrderHandler(const GameEventHandler& handler) {
    OnPlayerArmyOrder.Unsubscribe(handler);
}
void GameModel::AddPlayerAttackHandler(const GameEventHandler& handler) {
    OnPlayerAttack.Subscribe(handler);
}
void GameModel::RemovePlayerAttackHandler(const GameEventHandler& handler) {
    OnPlayerAttack.Unsubscribe(handler);
}
void GameModel::AddPlayerDefendHandler(const GameEventHandler& handler) {
    OnPlayerDefend.Subscribe(handler);
}
void GameModel::RemovePlayerDefendHandler(const GameEventHandler& handler) {
    OnPlayerDefend.Unsubscribe(handler);
}
// A handler added both here and to the player's army order event is called twice for one victory.
void GameModel::AddPlayerWonHandler(const GameEventHandler& handler) {
    OnPlayerWon.Subscribe(handler);
}
void GameModel::RemovePlayerWonHandler(const GameEventHandler& handler) {
    OnPlayerWon.Unsubscribe(handler);
}
void GameModel::AddEnemyArmyOrderHandler(const GameEventHandler& handler) {
    OnEnemyArmyOrder.Subscribe(handler);
}
void GameModel::RemoveEnemyArmyOrderHandler(const GameEventHandler& handler) {
    OnEnemyArmyOrder.Unsubscribe(handler);
}
void GameModel::AddEnemyAttackHandler(const GameEventHandler& handler) {
    OnEnemyAttack.Subscribe(handler);
}
void GameModel::RemoveEnemyAttackHandler(const GameEventHandler& handler) {
    OnEnemyAttack.Unsubscribe(handler);
}
void GameModel::AddEnemyDefendHandler(const GameEventHandler& handler) {
    OnEnemyDefend.Subscribe(handler);
}
void GameModel::RemoveEnemyDefendHandler(const GameEventHandler& handler) {
    OnEnemyDefend.Unsubscribe(handler);
}
// This is the event to use for a defeat: OnVictory has no counterpart for it.
void GameModel::AddEnemyWonHandler(const GameEventHandler& handler) {
    OnEnemyWon.Subscribe(handler);
}
void GameModel::RemoveEnemyWonHandler(const GameEventHandler& handler) {
    OnEnemyWon.Unsubscribe(handler);
}
void GameModel::AddLocationPressedHandler(const GameEventHandler& handler) {
    OnLocationPressed.Subscribe(handler);
}
void GameModel::RemoveLocationPressedHandler(const GameEventHandler& handler) {
    OnLocationPressed.Unsubscribe(handler);
}
void GameModel::AddVictoryHandler(const GameEventHandler& handler) {
    OnVictory.Subscribe(handler);
}
void GameModel::RemoveVictoryHandler(const GameEventHandler& handler) {
    OnVictory.Unsubscribe(handler);
}
// A handler added after GameController has started misses that battle's event and first hears the
// next one.
void GameModel::AddLevelStartedHandler(const GameEventHandler& handler) {
    OnLevelStarted.Subscribe(handler);
}
void GameModel::RemoveLevelStartedHandler(const GameEventHandler& handler) {
    OnLevelStarted.Unsubscribe(handler);
}
