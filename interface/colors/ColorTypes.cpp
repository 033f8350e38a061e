#include "interface/colors/ColorTypes.h"

#include "battle/BattleServices.h"
#include "interface/colors/ColorSelectButton.h"
#include "interface/colors/ColorSelectController.h"
#include "interface/colors/MaterialsSettings.h"
#include "interface/colors/UnitColors.h"

using namespace platform;

namespace {

// Units and bodies without colours are left alone.
void SetUnitColors(GameObject& unit, bool isEnemy) {
    if (UnitColors* colors = unit.GetComponent<UnitColors>()) colors->IsEnemy = isEnemy;
}

}  // namespace

void RegisterColorTypes() {
    ColorSelectController::Register();
    ColorSelectButton::Register();
    MaterialsSettings::Register();
    UnitColors::Register();
    BattleServices::setUnitColors = &SetUnitColors;
}
