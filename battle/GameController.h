#pragma once
// The scene controller of the single-player battle scene "Game". It resets the battle state
// when the scene starts, shows the gold while the player deploys, starts the battle on Play
// (the enemy army of the current level), checks once per second whether the battle is won or
// lost, sends reinforcement waves against a large player army, plays out victory and defeat,
// and handles pause, resume, restart and the clear-army button. Every battle reloads the scene,
// so a controller lives for one battle. In a campaign battle (the scene's mission manager is
// there) the outcome goes to the mission manager, which returns to the map.
//
// The interface parts it drives (display modes, the deploy grid, the message window, sounds,
// the advertising flag) are reached through the hooks of BattleServices.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameController : public platform::Component {
public:
    using Action = void (GameController::*)();

    static void Register();

    // The scene's controller, set when it starts.
    static inline platform::Ref<GameController> Instance;

    void Start() override;
    void Update() override;

    // Buttons.
    void OnBattlePlay();
    void OnButtonPause();
    void OnButtonResume();
    void OnRestart();
    void ClearPlayerCharacters();

    // Also called by name after a delay.
    void ReloadLevel();
    void SetVictoryUI();
    void SetYouLostUI();
    void OrderAllAttack();
    void AfterStart();
    void AfterDefeat();
    // The defeat sequence.
    void SetYouLost();

    // True from the first once-per-second check of the battle on.
    bool Game1SecPassed() const { return _game1SecPassed; }

    // The per-frame states.
    void UpdateGoldDisplay();
    void BattleTick();
    void VictoryIdle();
    void DefeatIdle();
    Action CurrentAction() const { return _action; }

    // Enemy army template of a level: levels above 23 draw one of the armies 24 to 28.
    static std::string EnemyArmyPath(int level);
    // The event text of a new level: "Level_By10 " + the tens of the level + "0".
    static std::string LevelByTenEvent(int newLevel);

private:
    // The game never runs inside a development editor, where V would end the battle.
    static constexpr bool RunsInEditor() { return false; }

    void Victory();
    static bool MissionManagerLeadsOn();
    static bool BattleLost();
    void SendReinforcements();
    void SetCameraControlsEnabled(bool enabled);

    static inline bool _appStarted = false;

    // The drag camera and its drag target (set in the scene): off while paused.
    platform::Ref<platform::Component> _inertia;
    platform::Ref<platform::Component> _moveCamera;

    Action _action = nullptr;
    float _secondTimer = 0.0f;
    bool _game1SecPassed = false;
};
