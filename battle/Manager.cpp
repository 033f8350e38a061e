#include "battle/Manager.h"

#include <memory>

#include "battle/BattleServices.h"
#include "battle/Castle.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/ResourceSpawner.h"
#include "battle/UnitsRegistry.h"
#include "platform/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

// There is no development editor for this engine, so its V-key victory never applies.
constexpr bool RunsInEditor() { return false; }

GameObject* FindPanel(const char* name) {
    GameObject* found = World::Find(name);
    if (!found) {
        Log::Error(std::string("Manager: the scene has no active object named '") + name + "'");
    }
    return found;
}

bool IsShown(const Ref<GameObject>& panel) {
    GameObject* p = panel.Get();
    return p && p->ActiveSelf();
}

void SetShown(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* p = panel.Get()) p->SetActive(shown);
}

// The label of a button or counter sits on the object or one of its children.
void SetChildText(const Ref<GameObject>& object, const std::string& text) {
    GameObject* o = object.Get();
    if (!o) return;
    if (auto* label = o->GetComponentInChildren<Text>(true)) label->text = text;
}

void SetOwnText(const Ref<GameObject>& object, const std::string& text) {
    GameObject* o = object.Get();
    if (!o) return;
    if (auto* label = o->GetComponent<Text>()) label->text = text;
}

void SetFill(const Ref<GameObject>& bar, float strength, float strengthMax) {
    GameObject* o = bar.Get();
    if (!o) return;
    // A side with no castle at the start has no scale for its bar: it shows empty.
    if (auto* image = o->GetComponent<Image>()) {
        image->fillAmount = strengthMax > 0 ? strength / strengthMax : 0.0f;
    }
}

Image* StartPanelImage() {
    GameObject* panel = Manager::StartMenu.Get();
    return panel ? panel->GetComponent<Image>() : nullptr;
}

float CastleStrength(const char* tag) {
    float sum = 0;
    for (GameObject* part : World::FindGameObjectsWithTag(tag)) {
        auto* castle = part->GetComponent<Castle>();
        if (castle && castle->lives > 0) sum += castle->lives;
    }
    return sum;
}

// A missing template leaves that piece out of the battlefield instead of ending the start.
void SpawnIfPresent(const std::string& path) {
    if (!Resources::Exists(path)) {
        Log::Error("Manager: no object template at resource path '" + path + "'");
        return;
    }
    ResourceSpawner::Spawn(path, Vec3{0, 0, 0});
}

}  // namespace

void Manager::Register() {
    TypeRegistry::Register<Manager>("Manager")
        .Field("destroyCastle", &Manager::destroyCastle)
        .Field("killEnemies", &Manager::killEnemies)
        .Field("timeSeconds", &Manager::timeSeconds)
        .Field("fadespeed", &Manager::fadespeed)
        .Field("Minimap", &Manager::Minimap)
        .Method("openMissionPanel", &Manager::openMissionPanel)
        .Method("showHideMinimap", &Manager::showHideMinimap)
        .Method("showHideUnits", &Manager::showHideUnits)
        .Method("startGame", &Manager::startGame)
        .Method("surrender", &Manager::surrender)
        .Method("endGame", &Manager::endGame)
        .Method("LoadOutro", &Manager::LoadOutro)
        .Method("LoadMap", &Manager::LoadMap)
        .Method("ShowVictory", &Manager::ShowVictory)
        .Method("UpdateCastleStrength", &Manager::UpdateCastleStrength);
}

std::string Manager::MissionText(bool destroyCastle, int killEnemies, int timeSeconds) {
    if (destroyCastle) return "Destroy castle of the opponent";
    const std::string kills = "Kill " + std::to_string(killEnemies) + " enemies.";
    const std::string time = "Battle at least " + std::to_string(timeSeconds) + " seconds.";
    if (killEnemies < 1) return timeSeconds < 1 ? "No mission" : time;
    if (timeSeconds < 1) return kills;
    return "- " + kills + " \n- " + time;
}

bool Manager::IsTutorialBattle() {
    return GameModel::LocationIndex == 0 && GameModel::GetLevel() == 0;
}

// ---- Start ------------------------------------------------------------------------------

void Manager::Start() {
    Instance = this;
    UnitsRegistry::Init();
    EnsureLocation();
    Log::Info("GameModel.LocationInfo.BackgroundIndex = " +
              std::to_string(GameModel::LocationInfo->BackgroundIndex));
    BuildBattlefield();

    FindDisplays();
    Time::SetTimeScale(0);
    SetUpPanels();
    gameOver = false;
    victory = false;
    // The kill objective counts this battle's kills: a count carried over from the last battle
    // would win a kill mission before it starts.
    enemiesKilled = 0;
    Image* startImage = StartPanelImage();
    _fadeAlpha = startImage ? startImage->color.a : 0.0f;

    UpdateCastleStrength();
    _playerCastleStrengthMax = _playerCastleStrength;
    _enemyCastleStrengthMax = _enemyCastleStrength;

    WriteMissionText();
    _battleTime = 0;
    startGame();
}

// The battle scene opened without a location chosen on the map plays the default one, whose
// completion key is the same as the campaign's "0_1".
void Manager::EnsureLocation() {
    if (GameModel::LocationInfo) return;
    GameModel::LocationInfo =
        std::make_shared<LocationInfo>("0_1", 0, 0, 0, 0, "Default", 6, 600, false);
}

// Background and castles stand at the world origin; their templates place the pieces. Once
// they are in, the battlefield is complete (ground, castle obstacles, covers) and the battle's
// one navigation mesh is built over it, before any unit is deployed or spawned.
void Manager::BuildBattlefield() {
    const LocationInfo& location = *GameModel::LocationInfo;
    SpawnIfPresent("Backgrounds/Background" + std::to_string(location.BackgroundIndex));
    SpawnIfPresent("EnemyCastles/EnemyCastle" + std::to_string(location.EnemyCastleIndex));
    SpawnIfPresent("PlayerCastles/PlayerCastle" + std::to_string(location.PlayerCastleIndex));
    NavMesh::BuildFromScene();
}

void Manager::FindDisplays() {
    _characterPanel = FindPanel("Character panel");
    _showHideUnitsButton = FindPanel("Show/hide units");
    _showHideMinimapButton = FindPanel("Show/hide minimap");
    _unitCountLabel = FindPanel("Amount of units label");
    _playerCastleStrengthText = FindPanel("Player castle strength text");
    _enemyCastleStrengthText = FindPanel("Enemy castle strength text");
    _playerCastleStrengthBar = FindPanel("Player castle strength bar");
    _enemyCastleStrengthBar = FindPanel("Enemy castle strength bar");
}

// The start panel shows while the battle comes in; the others wait for their moment.
void Manager::SetUpPanels() {
    StartMenu = FindPanel("Start panel");
    _gameOverPanel = FindPanel("Game over panel");
    _victoryPanel = FindPanel("Victory panel");
    _gamePanel = FindPanel("Game panel");
    SetShown(StartMenu, true);
    SetShown(_gameOverPanel, false);
    SetShown(_victoryPanel, false);
    SetShown(_gamePanel, false);
}

void Manager::WriteMissionText() {
    _missionPanel = FindPanel("Mission");
    GameObject* panel = _missionPanel.Get();
    if (!panel) return;
    GameObject* textObject = panel->FindChild("Mission text");
    Text* text = textObject ? textObject->GetComponent<Text>() : nullptr;
    if (text) {
        text->text = MissionText(destroyCastle, killEnemies, timeSeconds);
    } else {
        Log::Error("Manager: the panel 'Mission' has no child 'Mission text' with a Text");
    }
    panel->SetActive(false);
}

// ---- Frame step -------------------------------------------------------------------------

void Manager::Update() {
    TrickleGold();
    ShowCastleStrength();
    _battleTime += Time::DeltaTime();
    if (_playerCastleStrength <= 0) gameOver = true;
    if (VictoryRuleHolds()) victory = true;
    RunGameOverSequence();
    RunVictorySequence();
    FadeStartPanel();
    UpdateMinimap();
    UpdateUnitCounter();
}

void Manager::TrickleGold() {
    _goldTimer -= Time::DeltaTime();
    if (_goldTimer >= 0 || !GameModel::PlayerGoldMiners.empty()) return;
    const int gold = Random::Range(5, 10);
    if (CharacterManager* army = CharacterManager::Instance.Get()) {
        army->AddGold(gold, false);
    } else {
        Log::Error("Manager: no CharacterManager in the scene to pay " + std::to_string(gold) +
                   " gold to");
    }
    _goldTimer = static_cast<float>(Random::Range(5, 11));
}

void Manager::ShowCastleStrength() {
    UpdateCastleStrength();
    SetOwnText(_playerCastleStrengthText, std::to_string(static_cast<int>(_playerCastleStrength)));
    SetOwnText(_enemyCastleStrengthText, std::to_string(static_cast<int>(_enemyCastleStrength)));
    SetFill(_enemyCastleStrengthBar, _enemyCastleStrength, _enemyCastleStrengthMax);
    SetFill(_playerCastleStrengthBar, _playerCastleStrength, _playerCastleStrengthMax);
}

// The first rule that holds wins. The kills-only rule wants the count exactly on target: two
// kills in one frame that step over it, or any later kill, do not meet it.
bool Manager::VictoryRuleHolds() const {
    const int k = killEnemies;
    const int t = timeSeconds;
    const float seconds = static_cast<float>(t);
    if (destroyCastle && _enemyCastleStrength <= 0) return true;
    if (k >= 1 && t >= 1 && enemiesKilled >= k && _battleTime > seconds) return true;
    if (t >= 1 && _battleTime > seconds && k < 1) return true;
    if (k >= 1 && t < 1 && enemiesKilled == k) return true;
    return RunsInEditor() && Input::GetKeyDown("v");
}

void Manager::RunGameOverSequence() {
    if (!gameOver) return;
    const bool alreadyShown = _gameOverPanel ? IsShown(_gameOverPanel) : _gameOverHandled;
    if (alreadyShown) return;
    _gameOverHandled = true;
    SetShown(_gamePanel, false);
    SetShown(_gameOverPanel, true);
    // Given up, perhaps from the pause: the pause and battle panels go and the defeat is heard,
    // as after a battle lost on the field.
    if (_surrendered) BattleServices::Call(BattleServices::setYouLostUI);
    // A fallen castle ends the battle here alone; the battle flow's defeat (every unit lost)
    // brings its own panel and sound.
    if (!_surrendered && _playerCastleStrength <= 0) {
        BattleServices::Call(BattleServices::playDefeatSound);
    }
    StartCoroutine(ReturnToMapAfter(kGameOverReturnDelay));
}

Routine Manager::ReturnToMapAfter(float realSeconds) {
    co_await WaitForSecondsRealtime{realSeconds};
    LoadMap();
}

// A given-up battle stays lost: a victory rule that holds later does not win it.
void Manager::RunVictorySequence() {
    if (!victory || _surrendered || IsShown(_victoryPanel) || _victoryHandled) return;
    _victoryHandled = true;
    if (IsTutorialBattle()) GameModel::SetTutorialFinished(true);
    Invoke("ShowVictory", kVictoryPanelDelay);
}

void Manager::FadeStartPanel() {
    if (_fading && _fadeAlpha > 0) {
        _fadeAlpha -= Time::DeltaTime() * fadespeed;
        if (Image* image = StartPanelImage()) image->color.a = _fadeAlpha > 0 ? _fadeAlpha : 0.0f;
    } else if (_fadeAlpha <= 0 && !_startPanelHidden) {
        _fading = false;
        SetShown(StartMenu, false);
        // The tutorial keeps the game panel away; its own guide leads the player.
        if (!IsTutorialBattle()) SetShown(_gamePanel, true);
        _startPanelHidden = true;
    }
}

void Manager::UpdateMinimap() {
    GameObject* minimap = Minimap.Get();
    if (!minimap) return;
    const bool settingsOpen =
        BattleServices::isSettingsMenuShown && BattleServices::isSettingsMenuShown();
    const bool covered = IsShown(StartMenu) || settingsOpen || IsShown(_gameOverPanel) ||
                         IsShown(_victoryPanel);
    const bool shown = _minimapShown && !covered;
    if (minimap->ActiveSelf() != shown) minimap->SetActive(shown);
}

void Manager::UpdateUnitCounter() {
    if (!_unitCountLabel) return;
    const std::vector<GameObject*> knights = World::FindGameObjectsWithTag("Knight");
    int selected = 0;
    for (GameObject* knight : knights) {
        auto* character = knight->GetComponent<Character>();
        if (character && character->selected) ++selected;
    }
    const auto enemies = World::FindGameObjectsWithTag("Enemy").size();
    SetChildText(_unitCountLabel, "Player Units: " + std::to_string(knights.size()) +
                                      "  |  Enemy Units: " + std::to_string(enemies) +
                                      "  |  Selected Units: " + std::to_string(selected));
}

void Manager::UpdateCastleStrength() {
    _enemyCastleStrength = CastleStrength("Enemy Castle");
    _playerCastleStrength = CastleStrength("Player Castle");
}

// ---- Buttons and delayed calls ----------------------------------------------------------

void Manager::openMissionPanel() { SetShown(_missionPanel, true); }

void Manager::showHideMinimap() {
    _minimapShown = !_minimapShown;
    SetChildText(_showHideMinimapButton, _minimapShown ? "-" : "+");
}

void Manager::showHideUnits() {
    GameObject* panel = _characterPanel.Get();
    if (!panel) return;
    panel->SetActive(!panel->ActiveSelf());
    SetChildText(_showHideUnitsButton, panel->ActiveSelf() ? "-" : "+");
}

void Manager::startGame() {
    if (GameObject* panel = StartMenu.Get()) {
        for (const Ref<GameObject>& child : panel->Children()) {
            if (GameObject* c = child.Get()) c->SetActive(false);
        }
    }
    Time::SetTimeScale(1);
    _fading = true;
}

void Manager::surrender() {
    if (gameOver || victory) return;
    _surrendered = true;
    Time::SetTimeScale(0);
    gameOver = true;
}

void Manager::endGame() {
    Log::Info("Manager: quitting the game");
    Window::RequestQuit();
}

// The campaign map and the ending are scenes of their own; the loader logs an error and the
// battle stays when one is not part of the game yet.
void Manager::LoadOutro() {
    Log::Info(std::string("Manager: loading scene '") + kOutroScene + "'");
    SceneManager::LoadScene(kOutroScene);
}

void Manager::LoadMap() {
    Log::Info(std::string("Manager: loading scene '") + kMapScene + "'");
    SceneManager::LoadScene(kMapScene);
}

void Manager::ShowVictory() {
    if (_surrendered) return;
    SetShown(_gamePanel, false);
    SetShown(_victoryPanel, true);
    // The location was stored at start; something may have dropped it since.
    if (const auto location = GameModel::LocationInfo) {
        if (!location->SetCompleted(true)) {
            BattleServices::Call(BattleServices::showNotification, GameModel::SaveFailedTitle,
                                 GameModel::SaveFailedText, GameModel::SaveFailedButton);
        }
        location->LogCompletedOnce();
    } else {
        Log::Error("Manager: no location to mark completed");
    }
    BattleServices::Call(BattleServices::playVictorySound);
    const bool lastMission = GameModel::LocationIndex >= 5 && GameModel::GetLevel() == 3;
    Invoke(lastMission ? "LoadOutro" : "LoadMap", kVictoryReturnDelay);
}
