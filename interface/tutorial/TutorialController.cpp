#include "interface/tutorial/TutorialController.h"

#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "interface/cameras/Inertia.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

const char* const kSwipeText = "Swipe!";
const char* const kGoldMinerText = "Train 2 Gold Miners";
const char* const kSoldierText = "Train 3 Soldiers";

constexpr int kGoldMinerTroop = 0;
constexpr int kSoldierTroop = 1;
constexpr int kGoldMinersToTrain = 2;
constexpr int kSoldiersToTrain = 3;

// The deploy interface is hidden right after the start and once more just after the swipe hint
// shows, in case something else brought it back in between.
constexpr float kFirstHideDelay = 0.1f;
constexpr float kSwipeDelay = 1.5f;
constexpr float kSecondHideDelay = 1.6f;
// A short breath between one hint and the next.
constexpr float kNextHintDelay = 1.0f;
// After the last soldier the player watches the army for a while before the orders appear.
constexpr float kUnitActionsDelay = 26.0f;
constexpr float kAttackHintDelay = 27.0f;

GameEventHandler AttackHandler(TutorialController* controller) {
    return GameEventHandler::Of(controller, &TutorialController::OnPlayerAttackOrdered);
}

}  // namespace

void TutorialController::Register() {
    using T = TutorialController;
    TypeRegistry::Register<TutorialController>("TutorialController")
        .Field("_tutorialTextPanel", &T::_tutorialTextPanel)
        .Field("_tutorialText", &T::_tutorialText)
        .Field("_castleIcons", &T::_castleIcons)
        .Field("_arrowSwipeR", &T::_arrowSwipeR)
        .Field("_arrowSwipeL", &T::_arrowSwipeL)
        .Field("_arrowGoldMiner", &T::_arrowGoldMiner)
        .Field("_arrowSoldier", &T::_arrowSoldier)
        .Field("_arrowAttack", &T::_arrowAttack)
        .Field("_gameUI", &T::_gameUI)
        .Field("_unitActions", &T::_unitActions)
        .Method("HideGameUI", &T::HideGameUI)
        .Method("StartSwipeStep", &T::StartSwipeStep)
        .Method("StartGoldMinerStep", &T::StartGoldMinerStep)
        .Method("StartSoldierStep", &T::StartSoldierStep)
        .Method("ShowUnitActions", &T::ShowUnitActions)
        .Method("StartAttackStep", &T::StartAttackStep);
}

bool TutorialController::IsTutorialBattle() {
    return GameModel::LocationIndex == 0 && GameModel::GetLevel() == 0;
}

// Deploys on the grid are how the player trains in this game, so they are what the hints count.
void TutorialController::CountDeployedUnit(int troopIndex) {
    if (!IsTutorialBattle()) return;
    if (troopIndex == kGoldMinerTroop) ++TrainedGoldMiners;
    if (troopIndex == kSoldierTroop) ++TrainedSoldiers;
}

// ---- Lifecycle ----------------------------------------------------------------------------

void TutorialController::OnEnable() {
    if (_listensForAttack || !IsTutorialBattle()) return;
    GameModel::AddPlayerAttackHandler(AttackHandler(this));
    _listensForAttack = true;
}

void TutorialController::OnDisable() {
    if (!_listensForAttack) return;
    GameModel::RemovePlayerAttackHandler(AttackHandler(this));
    _listensForAttack = false;
}

void TutorialController::Start() {
    TrainedGoldMiners = 0;
    TrainedSoldiers = 0;
    ResetStep();
    if (!IsTutorialBattle()) return;
    if (!_gameUI) Log::Error("TutorialController on '" + name() + "': _gameUI is not set");
    if (!_unitActions) {
        Log::Error("TutorialController on '" + name() + "': _unitActions is not set");
    }
    Show(_unitActions, false);
    Invoke("HideGameUI", kFirstHideDelay);
    Invoke("HideGameUI", kSecondHideDelay);
    Invoke("StartSwipeStep", kSwipeDelay);
}

void TutorialController::Update() { (this->*_tutorialAction)(); }

// ---- Hints --------------------------------------------------------------------------------

void TutorialController::ResetStep() {
    _tutorialAction = &TutorialController::IdleStep;
    HideAll();
}

// The deploy interface and the order buttons are left as they are: the steps decide those.
void TutorialController::HideAll() {
    HideText();
    for (const Ref<GameObject>* hint : {&_castleIcons, &_arrowSoldier, &_arrowGoldMiner,
                                        &_arrowSwipeR, &_arrowSwipeL, &_arrowAttack}) {
        Show(*hint, false);
    }
}

void TutorialController::ShowText(const std::string& text) {
    Log::Info("Tutorial: " + text);
    if (Text* label = _tutorialText.Get()) label->text = text;
    Show(_tutorialTextPanel, true);
}

void TutorialController::HideText() { Show(_tutorialTextPanel, false); }

// Orders given before the Attack hint shows (Play orders the attack by itself) leave the hints
// running.
void TutorialController::OnPlayerAttackOrdered() {
    if (_tutorialAction == &TutorialController::WaitAttackStep) ResetStep();
}

// ---- Steps --------------------------------------------------------------------------------

void TutorialController::HideGameUI() { Show(_gameUI, false); }

void TutorialController::StartSwipeStep() {
    Show(_arrowSwipeR, true);
    Show(_arrowSwipeL, false);
    _tutorialAction = &TutorialController::SwipeStep;
    ShowText(kSwipeText);
    Show(_castleIcons, true);
}

// Out to the enemy castle first; coming back to the player's castle before that counts for
// nothing.
void TutorialController::SwipeStep() {
    const Inertia* drag = Inertia::Instance.Get();
    if (!drag) return;
    if (_reachedEnemyCastle) {
        if (drag->CameraNearPlayerCastle()) {
            ResetStep();
            Invoke("StartGoldMinerStep", kNextHintDelay);
        }
        return;
    }
    if (!drag->CameraNearEnemyCastle()) return;
    _reachedEnemyCastle = true;
    if (!Shown(_arrowSwipeL)) {
        Show(_arrowSwipeR, false);
        Show(_arrowSwipeL, true);
        ShowText(kSwipeText);
    }
}

void TutorialController::StartGoldMinerStep() {
    Show(_arrowGoldMiner, true);
    Show(_gameUI, true);
    _tutorialAction = &TutorialController::GoldMinerStep;
    ShowText(kGoldMinerText);
}

void TutorialController::GoldMinerStep() {
    if (TrainedGoldMiners < kGoldMinersToTrain) return;
    ResetStep();
    Invoke("StartSoldierStep", kNextHintDelay);
}

void TutorialController::StartSoldierStep() {
    Show(_arrowSoldier, true);
    Show(_gameUI, true);
    _tutorialAction = &TutorialController::SoldierStep;
    ShowText(kSoldierText);
}

void TutorialController::SoldierStep() {
    if (TrainedSoldiers < kSoldiersToTrain) return;
    ResetStep();
    Invoke("ShowUnitActions", kUnitActionsDelay);
    Invoke("StartAttackStep", kAttackHintDelay);
}

void TutorialController::ShowUnitActions() { Show(_unitActions, true); }

// The arrow points at an order for a battle under way: a player still deploying, who pressed
// nothing for the whole wait, sees it only once Play has started the fight.
void TutorialController::StartAttackStep() {
    _tutorialAction = &TutorialController::WaitAttackStep;
    WaitAttackStep();
}

void TutorialController::IdleStep() {}

void TutorialController::WaitAttackStep() {
    if (!Shown(_arrowAttack) && BattleUnderWay()) Show(_arrowAttack, true);
}

// From the battle flow's first check on, until it is won or lost. A scene without the battle
// flow has no deploy phase to wait for.
bool TutorialController::BattleUnderWay() {
    const GameController* flow = GameController::Instance.Get();
    if (!flow) return true;
    return flow->Game1SecPassed() && flow->CurrentAction() == &GameController::BattleTick;
}

// ---- Helpers ------------------------------------------------------------------------------

void TutorialController::Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

bool TutorialController::Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveSelf();
}
