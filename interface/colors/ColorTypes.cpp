#include "interface/colors/ColorTypes.h"

#include "battle/BattleServices.h"
#include "interface/colors/ColorSelectButton.h"
#include "interface/colors/ColorSelectController.h"
#include "interface/colors/MaterialsSettings.h"
#include "interface/colors/UnitColors.h"
#include "platform/render/Render.h"

using namespace platform;

namespace {

// Units and bodies without colours are left alone.
void SetUnitColors(GameObject& unit, bool isEnemy) {
    if (UnitColors* colors = unit.GetComponent<UnitColors>()) colors->IsEnemy = isEnemy;
}

// An enemy unit, or the body of one that wore it. One without colours of its own still wears
// the material on every figure it has.
void UseEnemyMaterial(GameObject& unit) {
    if (UnitColors* colors = unit.GetComponent<UnitColors>()) {
        colors->UseEnemyMaterial();
        return;
    }
    const MaterialsSettings* table = MaterialsSettings::Instance.Get();
    if (!table) return;
    for (StickFigure* figure : unit.GetComponentsInChildren<StickFigure>(true)) {
        figure->material = table->EnemyMaterial;
    }
}

}  // namespace

void RegisterColorTypes() {
    ColorSelectController::Register();
    ColorSelectButton::Register();
    MaterialsSettings::Register();
    UnitColors::Register();
    BattleServices::setUnitColors = &SetUnitColors;
    BattleServices::useEnemyMaterial = &UseEnemyMaterial;
}
