#include "interface/InterfaceTypes.h"

#include "battle/BattleServices.h"
#include "interface/FormationButton.h"
#include "interface/CameraTypes.h"
#include "interface/FormationButtonsVisuals.h"
#include "interface/GameUITypes.h"
#include "interface/NotificationUI.h"
#include "interface/Notifications.h"
#include "interface/SoundTypes.h"

namespace {

// The battle asks for the grid before it may exist (it appears 0.15 s after the scene starts);
// a grid that is not there has nothing to hide or restore.
void HideFormationButtons() {
    if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
        grid->HideButtons();
    }
}

void RestartFormationButtons() {
    if (FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get()) {
        grid->RestartButtons();
    }
}

void FillBattleHooks() {
    BattleServices::hideFormationButtons = &HideFormationButtons;
    BattleServices::restartFormationButtons = &RestartFormationButtons;
    BattleServices::showNotification = &Notifications::Show;
}

}  // namespace

void RegisterInterfaceTypes() {
    FormationButton::Register();
    FormationButtonsVisuals::Register();
    NotificationUI::Register();
    RegisterSoundTypes();
    RegisterGameUITypes();
    RegisterCameraTypes();
    FillBattleHooks();
}
