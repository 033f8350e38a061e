/*
 * Keeps the two order buttons in step with GameModel::PlayerArmyMode. A press hands the order to
 * GameModel and then calls UpdateButtons, which reads the mode back and passes each button through
 * SetButton. No copy of the order is held here and nothing polls for changes, so an order given
 * elsewhere shows only once UpdateButtons runs again.
 */
#include "interface/battle_screen/UnitActionsButtons.h"

#include "battle/BattleServices.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

void UnitActionsButtons::Register() {
    using U = UnitActionsButtons;
    // Whatever refers to these members by name must match the strings exactly, "_buttonDefnse"
    // included.
    TypeRegistry::Register<UnitActionsButtons>("UnitActionsButtons")
        .Field("_colorSelected", &U::_colorSelected)
        .Field("_colorSelectable", &U::_colorSelectable)
        .Field("_imageAttack", &U::_imageAttack)
        .Field("_imageDefense", &U::_imageDefense)
        .Field("_buttonAttack", &U::_buttonAttack)
        .Field("_buttonDefnse", &U::_buttonDefnse)
        .Field("_circleAttack", &U::_circleAttack)
        .Field("_circleDefense", &U::_circleDefense)
        .Field("_showUnitActionsBackground", &U::_showUnitActionsBackground)
        .Method("OnSelectAttack", &U::OnSelectAttack)
        .Method("OnSelectDefense", &U::OnSelectDefense)
        .Method("UpdateButtons", &U::UpdateButtons);
}

// The mission manager puts its default location in place when it starts, before this; a
// battle without any location offers no orders.
void UnitActionsButtons::Start() {
    if (GameObject* background = _showUnitActionsBackground.Get()) {
        background->SetActive(GameModel::LocationInfo && GameModel::LocationInfo->ShowUnitActions);
    }
    UpdateButtons();
}

void UnitActionsButtons::OnSelectAttack() {
    BattleServices::Call(BattleServices::playButtonSound);
    // The order goes in before the refresh, because UpdateButtons reads the mode from GameModel
    // and would otherwise draw the old one.
    GameModel::SetPlayerAttack();
    UpdateButtons();
}

void UnitActionsButtons::OnSelectDefense() {
    BattleServices::Call(BattleServices::playButtonSound);
    GameModel::SetPlayerDefend();
    UpdateButtons();
}

// Each button is compared with the mode on its own, so a mode that is neither Attack nor Defend
// would leave both unselected and pressable.
void UnitActionsButtons::UpdateButtons() {
    const ArmyMode mode = GameModel::PlayerArmyMode;
    SetButton(mode == ArmyMode::Attack, _imageAttack, _buttonAttack, _circleAttack);
    SetButton(mode == ArmyMode::Defend, _imageDefense, _buttonDefnse, _circleDefense);
}

// The circle, image and button are handled separately, so any of them may be unset. Both states
// are written in full each time, which is what makes the previously selected button pressable
// again.
void UnitActionsButtons::SetButton(bool selected, const Ref<Image>& image,
                                   const Ref<Button>& button,
                                   const Ref<GameObject>& circle) const {
    if (GameObject* c = circle.Get()) c->SetActive(selected);
    if (Image* i = image.Get()) i->color = selected ? _colorSelected : _colorSelectable;
    if (Button* b = button.Get()) b->SetEnabled(!selected);
}
