#include "interface/tutorial/TutorialTypes.h"

#include "battle/BattleServices.h"
#include "interface/tutorial/TutorialController.h"

namespace {

// The queued path tests for the tutorial battle itself before it calls these.
void FillBattleHooks() {
    BattleServices::unitDeployed = &TutorialController::CountDeployedUnit;
    BattleServices::addTrainedGoldMiner = [] { ++TutorialController::TrainedGoldMiners; };
    BattleServices::addTrainedSoldier = [] { ++TutorialController::TrainedSoldiers; };
}

}  // namespace

void RegisterTutorialTypes() {
    TutorialController::Register();
    FillBattleHooks();
}
