#include "interface/GameUITypes.h"

#include "interface/ButtonSelectCharacter.h"
#include "interface/EnableTabOnLevel.h"
#include "interface/GameUI.h"
#include "interface/UnitActionsButtons.h"
#include "interface/UnitsSelectTabs.h"
#include "interface/UnitsSelectUI.h"
#include "interface/VictoryStars.h"
#include "interface/WeaponContainerUI.h"
#include "interface/buttonStats.h"
#include "interface/buttons.h"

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
}
