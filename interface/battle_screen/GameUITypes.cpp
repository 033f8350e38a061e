/*
 * Start-up wiring between the battle and its screen: the component types go into the type
 * registry, then the BattleServices hooks are pointed at functions here and in the other screen
 * classes. No hook captures an object. The grid hooks look up FormationButtonsVisuals::Instance at
 * the moment of the call, so they can be set before a grid exists and go on working when a later
 * scene brings another one.
 */
#include "interface/battle_screen/GameUITypes.h"

#include "battle/BattleServices.h"
#include "interface/battle_screen/ButtonSelectCharacter.h"
#include "interface/battle_screen/EnableTabOnLevel.h"
#include "interface/battle_screen/FPSCounter.h"
#include "interface/battle_screen/FormationButton.h"
#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "interface/battle_screen/GameUI.h"
#include "interface/battle_screen/HUDFPS.h"
#include "interface/battle_screen/MinimapView.h"
#include "interface/battle_screen/NotificationUI.h"
#include "interface/battle_screen/Notifications.h"
#include "interface/battle_screen/UnitActionsButtons.h"
#include "interface/battle_screen/UnitsSelectTabs.h"
#include "interface/battle_screen/UnitsSelectUI.h"
#include "interface/battle_screen/VictoryStars.h"
#include "interface/battle_screen/WeaponContainerUI.h"
#include "interface/battle_screen/buttonStats.h"
#include "interface/battle_screen/buttons.h"
#include "platform/Window.h"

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
    // Show looks for the message window itself when called; with none in the scene it logs an
    // error and leaves game time running.
    BattleServices::showNotification = &Notifications::Show;
    // fps is a variable, so a lambda reads it at each call. The battle gets the rate of the last
    // finished interval, not of the current frame, and 0 until a first interval has finished.
    BattleServices::measuredFrameRate = [] { return HUDFPS::fps; };
    BattleServices::setPointerPicture = &platform::Window::SetPointerPicture;
}

}  // namespace

void RegisterGameUITypes() {
    GameUI::Register();
    UnitsSelectTabs::Register();
    UnitsSelectUI::Register();
    ButtonSelectCharacter::Register();
    WeaponContainerUI::Register();
    buttonStats::Register();
    EnableTabOnLevel::Register();
    VictoryStars::Register();
    UnitActionsButtons::Register();
    buttons::Register();
    FormationButton::Register();
    FormationButtonsVisuals::Register();
    NotificationUI::Register();
    HUDFPS::Register();
    FPSCounter::Register();
    MinimapView::Register();
    // This is the function in the unnamed namespace above. GameUI has a private FillBattleHooks of
    // its own, which is separate from this one.
    FillBattleHooks();
}
