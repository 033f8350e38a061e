#pragma once
// The hints of the first battle: swipe the camera to the enemy castle and back, train two gold
// miners, train three soldiers, and at last press Attack. Each step is a member the frame runs;
// the next one is scheduled by name in game time, so a pause holds the whole sequence.
//
// Only the tutorial battle (location 0 while the stored level is still 0) runs it; in every
// other battle the controller stays idle with its hints hidden.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

class TutorialController : public platform::Component {
public:
    using Step = void (TutorialController::*)();

    static void Register();

    // What the player trained in the tutorial battle; cleared when the controller starts.
    static inline int TrainedGoldMiners = 0;
    static inline int TrainedSoldiers = 0;

    // Location 0 while the stored level is still 0.
    static bool IsTutorialBattle();
    // A unit was deployed on a slot from troop `troopIndex` (0 gold miner, 1 soldier).
    static void CountDeployedUnit(int troopIndex);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void ResetStep();
    void HideAll();
    void ShowText(const std::string& text);
    void HideText();
    void OnPlayerAttackOrdered();

    // Scheduled by name.
    void HideGameUI();
    void StartSwipeStep();
    void StartGoldMinerStep();
    void StartSoldierStep();
    void ShowUnitActions();
    void StartAttackStep();

    // The steps, one of them run every frame.
    void IdleStep();
    void SwipeStep();
    void GoldMinerStep();
    void SoldierStep();
    void WaitAttackStep();

    Step CurrentStep() const { return _tutorialAction; }

private:
    static void Show(const platform::Ref<platform::GameObject>& object, bool shown);
    static bool Shown(const platform::Ref<platform::GameObject>& object);
    static bool BattleUnderWay();

    Step _tutorialAction = &TutorialController::IdleStep;
    bool _reachedEnemyCastle = false;
    // Set while this controller is subscribed to the attack order, so that it leaves the event
    // even when the stored level has changed in the meantime (a won battle raises it).
    bool _listensForAttack = false;

    platform::Ref<platform::GameObject> _tutorialTextPanel;
    platform::Ref<platform::Text> _tutorialText;
    platform::Ref<platform::GameObject> _castleIcons;
    platform::Ref<platform::GameObject> _arrowSwipeR;
    platform::Ref<platform::GameObject> _arrowSwipeL;
    platform::Ref<platform::GameObject> _arrowGoldMiner;
    platform::Ref<platform::GameObject> _arrowSoldier;
    platform::Ref<platform::GameObject> _arrowAttack;
    platform::Ref<platform::GameObject> _gameUI;
    platform::Ref<platform::GameObject> _unitActions;
};
