#include "battle/GameController.h"

#include <algorithm>

#include "battle/BattleServices.h"
#include "battle/EventLog.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "battle/ResourceSpawner.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

const char* const kBattleScene = "Game";
const char* const kArmyPath = "EnemyArmies/EnemyArmyLevel";
const char* const kAddedArmy = "EnemyArmies/AddedEnemiesArmy";

// Levels past this one get one of the last five armies at random.
constexpr int kLastFixedArmyLevel = 23;
// The orders go out a moment after the armies exist, so every new unit has started.
constexpr float kAttackOrderDelay = 0.22f;

// Reinforcements come only for a large player army, at higher levels, most of the time.
constexpr int kReinforcementLevel = 8;
constexpr float kReinforcementChance = 0.9f;
// Our field: the ground runs from x -130 to 130, the player's castle stands near -80 and the
// enemy's near 80, and the camera moves between -60 and 60. Normal waves come in on the enemy's
// side of the camera, ahead of the player's army; once the camera is this far towards the
// enemy's castle there is no room left there, and the waves swap sides.
constexpr float kCameraSideX = 20.0f;
constexpr float kWaveOffset = 70.0f;
constexpr float kLastWaveOffset = 110.0f;
// A wave's points reach up to about 10 along x from its origin, and a unit off the ground dies
// at its first order: no wave origin lies beyond this.
constexpr float kWaveMaxX = 110.0f;

bool Heads() { return Random::Value() > 0.5f; }

int Size(const UnitList& list) { return static_cast<int>(list.size()); }

}  // namespace

void GameController::Register() {
    using G = GameController;
    TypeRegistry::Register<GameController>("GameController")
        .Field("_inertia", &G::_inertia)
        .Field("_moveCamera", &G::_moveCamera)
        .Method("OnBattlePlay", &G::OnBattlePlay)
        .Method("OnButtonPause", &G::OnButtonPause)
        .Method("OnButtonResume", &G::OnButtonResume)
        .Method("OnRestart", &G::OnRestart)
        .Method("ClearPlayerCharacters", &G::ClearPlayerCharacters)
        .Method("ReloadLevel", &G::ReloadLevel)
        .Method("SetVictoryUI", &G::SetVictoryUI)
        .Method("SetYouLostUI", &G::SetYouLostUI)
        .Method("SetYouLost", &G::SetYouLost)
        .Method("OrderAllAttack", &G::OrderAllAttack)
        .Method("AfterStart", &G::AfterStart)
        .Method("AfterDefeat", &G::AfterDefeat);
}

// ---- Start-up and the frame ---------------------------------------------------------------

void GameController::Start() {
    if (!_appStarted) {
        EventLog::Log("Start App");
        _appStarted = true;
    }
    EventLog::Log("Start Level");
    Instance = this;
    Time::SetTimeScale(1);
    GameModel::ResetBattle();
    EventLog::Init();
    UnitsRegistry::Init();
    _action = &GameController::UpdateGoldDisplay;
    GameModel::RaiseLevelStarted();
    // The screen stays awake by itself: the window keeps the screen saver off while it is open.
    Invoke("AfterStart", 0.01f);
}

void GameController::Update() {
    if (_action) (this->*_action)();
}

void GameController::AfterStart() {}
void GameController::AfterDefeat() {}

// ---- Deploy phase and Play ----------------------------------------------------------------

void GameController::UpdateGoldDisplay() { BattleServices::Call(BattleServices::updateGold); }

void GameController::OnBattlePlay() {
    // Play belongs to the deploy phase: a second press must not bring a second army, nor does
    // a battle already lost (given up while deploying) begin.
    if (_action != &GameController::UpdateGoldDisplay || BattleLost()) return;
    BattleServices::Call(BattleServices::setBlackLoadingTemp);
    if (GameModel::PlayerTroops.empty()) {
        BattleServices::Call(BattleServices::showNotification, std::string("Brisquell"),
                             std::string("请先添加更多Brisquell单位!:)"), std::string("Okey!"));
        return;
    }
    ResourceSpawner::Spawn(EnemyArmyPath(GameModel::GetLevel()), Vec3::Zero());
    BattleServices::Call(BattleServices::setBattleUI);
    BattleServices::Call(BattleServices::hideFormationButtons);
    Invoke("OrderAllAttack", kAttackOrderDelay);
    SetCameraControlsEnabled(true);
    _action = &GameController::BattleTick;
    BattleServices::Call(BattleServices::battleStartSound, 1.0f);
}

std::string GameController::EnemyArmyPath(int level) {
    int army = level;
    if (level > kLastFixedArmyLevel) {
        if (Heads()) {
            army = 25;
        } else if (Heads()) {
            army = 26;
        } else if (Heads()) {
            army = 27;
        } else if (Heads()) {
            army = 28;
        } else {
            army = 24;
        }
    }
    return kArmyPath + std::to_string(army);
}

void GameController::OrderAllAttack() {
    GameModel::SetPlayerAttack();
    GameModel::SetEnemyAttack();
}

// ---- The once-per-second check ------------------------------------------------------------

void GameController::BattleTick() {
    if (BattleLost()) {
        _action = &GameController::DefeatIdle;
        return;
    }
    _secondTimer += Time::DeltaTime();
    if (!(_secondTimer > 1.0f)) return;
    _secondTimer = 0;
    _game1SecPassed = true;

    const bool editorWin = RunsInEditor() && Input::GetKeyDown("v");
    if (GameModel::PlayerTargets.empty() || editorWin) {
        const bool largeArmy = Size(GameModel::PlayerOtherTroops) > 4 ||
                               Size(GameModel::PlayerHumanTroops) > 12;
        if (largeArmy && Random::Value() < kReinforcementChance &&
            GameModel::GetLevel() > kReinforcementLevel) {
            SendReinforcements();
        } else {
            Victory();
        }
    } else if (GameModel::PlayerTroops.empty()) {
        SetYouLost();
    }
}

// The army waves come on one side of the camera and the normal waves on the other; which side
// is which depends on where the camera is and on a coin.
void GameController::SendReinforcements() {
    const int level = GameModel::GetLevel();
    const int others = Size(GameModel::PlayerOtherTroops);
    const int humans = Size(GameModel::PlayerHumanTroops);
    const Camera* camera = Camera::Main();
    const float cx = camera ? camera->transform().Position().x : 0.0f;
    auto spawnAt = [](const char* path, float x) {
        ResourceSpawner::Spawn(path, {std::clamp(x, -kWaveMaxX, kWaveMaxX), 0, 0});
    };

    const bool armyWaves = others > 5 || humans > 22;
    const bool flipped = armyWaves && Heads();
    // Unless the coin swaps them, the army waves take the player's side of the camera and the
    // normal waves enter ahead of the player's army.
    const float armySide = ((cx > kCameraSideX) != flipped) ? 1.0f : -1.0f;
    const float xa = cx + armySide * kWaveOffset;
    const float xn = cx - armySide * kWaveOffset;
    const float xd = cx - armySide * kLastWaveOffset;
    if (armyWaves) {
        spawnAt(kAddedArmy, xa);
        if (level > 15 && Heads()) spawnAt(kAddedArmy, xa);
        if (level > 30 && Heads()) spawnAt(kAddedArmy, xa);
    }

    float x = xn;
    if (Heads()) {
        spawnAt("EnemyArmies/AddedEnemiesNormal", xn);
    } else if (Heads() && level > 35) {
        spawnAt("EnemyArmies/AddedEnemiesNormalA", xn);
    } else if (Heads()) {
        spawnAt("EnemyArmies/AddedEnemiesNormalB", xn);
    } else if (Heads() && level > 20) {
        spawnAt("EnemyArmies/AddedEnemiesNormalC", xn);
    } else {
        x = xd;
        spawnAt("EnemyArmies/AddedEnemiesNormalD", xd);
    }

    if (others > 10 || Size(GameModel::PlayerStrongTroops) > 2) {
        spawnAt("EnemyArmies/AddedEnemiesNormal2", x);
    }
    if (others > 13) spawnAt("EnemyArmies/AddedEnemiesNormal3", x);
    if (level > 30) spawnAt("EnemyArmies/AddedEnemiesNormal", x);

    GameModel::ReinforcementsArrived = true;
    Invoke("OrderAllAttack", kAttackOrderDelay);
}

// ---- Victory and defeat -------------------------------------------------------------------

std::string GameController::LevelByTenEvent(int newLevel) {
    return "Level_By10 " + std::to_string(newLevel / 10) + "0";
}

// A battle of the campaign has its mission manager in the scene, and that manager leads on: it
// marks the location completed and returns to the map (or, after the last mission, to the
// ending). The battle then neither reloads itself, which would replay the same mission for
// ever, nor raises the level: the map keeps the zone of the mission in "LEVEL", and raising it
// would show the next zone and keep the ending from ever being reached.
bool GameController::MissionManagerLeadsOn() { return Manager::Instance.Get() != nullptr; }

// The mission manager holds the battle lost (given up, or the castle fallen): no later check
// may turn it into a victory that completes the location.
bool GameController::BattleLost() { return MissionManagerLeadsOn() && Manager::gameOver; }

void GameController::Victory() {
    GameModel::RaiseVictory();
    Invoke("SetVictoryUI", 2.0f);
    GameModel::RaisePlayerWon();
    BattleServices::Call(BattleServices::allowShowInterstitial);
    _action = &GameController::VictoryIdle;
    if (MissionManagerLeadsOn()) {
        Manager::victory = true;
        return;
    }
    Invoke("ReloadLevel", 5.0f);
    const int newLevel = GameModel::NextLevel(GameModel::GetLevel());
    // The victory is already played out: a save that fails (twice) is told to the player.
    if (!GameModel::SaveLevel(newLevel)) {
        BattleServices::Call(BattleServices::showNotification, GameModel::SaveFailedTitle,
                             GameModel::SaveFailedText, GameModel::SaveFailedButton);
    }
    EventLog::Log(LevelByTenEvent(newLevel));
}

void GameController::SetYouLost() {
    Time::SetTimeScale(1);
    BattleServices::Call(BattleServices::allowShowInterstitial);
    Invoke("SetYouLostUI", 2.0f);
    Invoke("AfterDefeat", 2.3f);
    GameModel::RaiseEnemyWon();
    _action = &GameController::DefeatIdle;
    if (MissionManagerLeadsOn()) {
        Manager::gameOver = true;
        return;
    }
    Invoke("ReloadLevel", 2.5f);
}

void GameController::VictoryIdle() {}
void GameController::DefeatIdle() {}

void GameController::SetVictoryUI() {
    BattleServices::Call(BattleServices::playVictorySound);
    BattleServices::Call(BattleServices::setVictoryUI);
}

void GameController::SetYouLostUI() { BattleServices::Call(BattleServices::setYouLostUI); }

// ---- Pause, restart, clear ----------------------------------------------------------------

void GameController::SetCameraControlsEnabled(bool enabled) {
    if (Component* inertia = _inertia.Get()) inertia->SetEnabled(enabled);
    if (Component* moveCamera = _moveCamera.Get()) moveCamera->SetEnabled(enabled);
}

void GameController::OnButtonPause() {
    Time::SetTimeScale(0);
    SetCameraControlsEnabled(false);
    BattleServices::Call(BattleServices::setPausedUI);
}

void GameController::OnButtonResume() {
    Time::SetTimeScale(1);
    SetCameraControlsEnabled(true);
    BattleServices::Call(BattleServices::setBattleUI);
}

void GameController::OnRestart() {
    BattleServices::Call(BattleServices::setBlackOverlay);
    ReloadLevel();
}

void GameController::ReloadLevel() {
    // The music plays on from the previous battle when it is not under a scene object.
    if (GameObject* music = World::Find("Music")) music->SetParent(nullptr, true);
    SceneManager::LoadScene(kBattleScene);
}

// Takes every deployed unit back and refunds the gold. The units leave all the side lists, not
// only PlayerTroops: left behind, they would go on counting towards reinforcements.
void GameController::ClearPlayerCharacters() {
    while (!GameModel::PlayerTroops.empty()) {
        const Ref<GameObject> unit = GameModel::PlayerTroops.back();
        GameModel::UnregisterPlayerUnit(unit);
        World::Destroy(unit.Get());
    }
    BattleServices::Call(BattleServices::restartFormationButtons);
    GameModel::ResetGold();
    Log::Info(" GameModel.PlayerTroops = " + std::to_string(GameModel::PlayerTroops.size()));
}
