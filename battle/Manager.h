#pragma once
// The mission manager of the single-player battle scene. When the scene starts it builds the
// battlefield of the location being played (background, enemy castle, player castle, then the
// navigation mesh over all of it), finds its panels by name and writes the mission text. Every
// frame it trickles gold to the player, shows both castles' strength, decides game over and
// victory by the mission settings of the scene, fades the start panel out and counts units.
// A lost battle returns to the campaign map, a won one marks the location completed and goes
// back to the map, or to the ending after the last missions.
//
// It runs beside GameController, which has outcome rules of its own; which of the two decides a
// battle is scene data (with no mission settings this manager never declares victory itself).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class Manager : public platform::Component {
public:
    // Scene names the manager leaves the battle for.
    static constexpr const char* kMapScene = "Map";
    static constexpr const char* kOutroScene = "Outro0";
    // Seconds before the return: after the game-over panel shows (real time, as a given-up
    // battle stands still), and of game time after the victory panel shows (which itself
    // comes a moment after the winning frame).
    static constexpr float kGameOverReturnDelay = 3.0f;
    static constexpr float kVictoryPanelDelay = 1.4f;
    static constexpr float kVictoryReturnDelay = 4.0f;
    // The first gold payment comes this long after the manager starts.
    static constexpr float kFirstGoldDelay = 30.0f;

    // The scene's manager, set when it starts; nothing reads it.
    static inline platform::Ref<Manager> Instance;
    // The "Start panel"; the touch controls read it.
    static inline platform::Ref<platform::GameObject> StartMenu;
    // The battle is lost / won. Reset when a manager starts; sticky until then. Deploys stop
    // after a game over; a destroyed enemy castle part can also set the victory.
    static inline bool gameOver = false;
    static inline bool victory = false;
    // Enemy units killed in this battle (the manager sets it back to 0 when it starts).
    static inline int enemiesKilled = 0;

    static void Register();

    // ---- Mission settings (scene data) --------------------------------------------------
    bool destroyCastle = false;  // win by destroying the enemy castle
    int killEnemies = 0;         // win by kills (0: no such objective)
    int timeSeconds = 0;         // win by holding out (0: no such objective)
    float fadespeed = 0;         // alpha per second by which the start panel fades
    platform::Ref<platform::GameObject> Minimap;

    void Start() override;
    void Update() override;

    // ---- Buttons and delayed calls (registered by name) -----------------------------------
    void openMissionPanel();
    void showHideMinimap();
    void showHideUnits();
    void startGame();
    // Gives the battle up: it is lost, and the field stands still behind the game-over panel,
    // so the fight does not go on and nothing after it can win the battle. The return to the
    // map waits in real time and so comes with the time stopped. Once the battle is decided
    // either way, giving up changes nothing.
    void surrender();
    void endGame();
    void LoadOutro();
    void LoadMap();
    void ShowVictory();
    void UpdateCastleStrength();

    // The objective as the mission panel states it.
    static std::string MissionText(bool destroyCastle, int killEnemies, int timeSeconds);
    // The tutorial battle: the first location at stored level 0.
    static bool IsTutorialBattle();

    // ---- State, for the interface and tests -----------------------------------------------
    float GoldTimer() const { return _goldTimer; }
    float BattleTime() const { return _battleTime; }
    float PlayerCastleStrength() const { return _playerCastleStrength; }
    float EnemyCastleStrength() const { return _enemyCastleStrength; }
    float PlayerCastleStrengthMax() const { return _playerCastleStrengthMax; }
    float EnemyCastleStrengthMax() const { return _enemyCastleStrengthMax; }
    float FadeAlpha() const { return _fadeAlpha; }
    bool IsFading() const { return _fading; }
    bool IsStartPanelHidden() const { return _startPanelHidden; }
    bool IsMinimapShown() const { return _minimapShown; }
    bool IsVictoryHandled() const { return _victoryHandled; }
    bool Surrendered() const { return _surrendered; }

private:
    void EnsureLocation();
    void BuildBattlefield();
    void FindDisplays();
    void SetUpPanels();
    void WriteMissionText();

    void TrickleGold();
    void ShowCastleStrength();
    bool VictoryRuleHolds() const;
    void RunGameOverSequence();
    void RunVictorySequence();
    void FadeStartPanel();
    void UpdateMinimap();
    void UpdateUnitCounter();
    platform::Routine ReturnToMapAfter(float realSeconds);

    float _goldTimer = kFirstGoldDelay;
    float _battleTime = 0;
    float _playerCastleStrength = 0;
    float _enemyCastleStrength = 0;
    float _playerCastleStrengthMax = 0;
    float _enemyCastleStrengthMax = 0;
    bool _fading = false;
    float _fadeAlpha = 0;
    bool _startPanelHidden = false;
    bool _minimapShown = false;
    bool _victoryHandled = false;
    // The game-over sequence ran; only consulted when the scene has no game-over panel, which
    // otherwise records it by being shown.
    bool _gameOverHandled = false;
    bool _surrendered = false;

    platform::Ref<platform::GameObject> _gameOverPanel;
    platform::Ref<platform::GameObject> _victoryPanel;
    platform::Ref<platform::GameObject> _gamePanel;
    platform::Ref<platform::GameObject> _missionPanel;
    platform::Ref<platform::GameObject> _characterPanel;
    platform::Ref<platform::GameObject> _showHideUnitsButton;
    platform::Ref<platform::GameObject> _showHideMinimapButton;
    platform::Ref<platform::GameObject> _unitCountLabel;
    platform::Ref<platform::GameObject> _playerCastleStrengthText;
    platform::Ref<platform::GameObject> _enemyCastleStrengthText;
    platform::Ref<platform::GameObject> _playerCastleStrengthBar;
    platform::Ref<platform::GameObject> _enemyCastleStrengthBar;
};
