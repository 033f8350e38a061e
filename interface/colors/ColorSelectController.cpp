#include "interface/colors/ColorSelectController.h"

#include "battle/GameModel.h"
#include "interface/colors/UnitColors.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"

using namespace platform;

namespace {

constexpr const char* kBattleScene = "Game";

}  // namespace

void ColorSelectController::Register() {
    TypeRegistry::Register<ColorSelectController>("ColorSelectController")
        .Field("SelectedColor", &ColorSelectController::SelectedColor)
        .Field("_loadingUI", &ColorSelectController::_loadingUI)
        .Method("OnSelectColor", &ColorSelectController::OnSelectColor)
        .Method("OnButtonNext", &ColorSelectController::OnButtonNext);
}

void ColorSelectController::Start() {
    Instance = this;
    // The ring starts on the colour the player's units wear now, so a player who never presses
    // a swatch sees the colour they will get rather than no swatch at all.
    SelectedColor = UnitColors::PlayerColor();
    if (GameObject* loading = _loadingUI.Get()) loading->SetActive(false);
    if (GameModel::IsPlayerColorSet()) OnButtonNext();
}

void ColorSelectController::OnSelectColor(int index) {
    SelectedColor = index;
    GameModel::SetPlayerColor(index);
    OnColorSelected.Raise();
}

void ColorSelectController::OnButtonNext() {
    SceneManager::LoadScene(kBattleScene);
    if (GameObject* loading = _loadingUI.Get()) loading->SetActive(true);
    GameModel::SetPlayerColorSet(true);
}
