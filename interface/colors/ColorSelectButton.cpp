/*
 * A press goes to the controller, which stores the colour and raises OnColorSelected; that event
 * brings every enabled swatch to RefreshSelected, so the new ring lights and the old one goes out
 * together. The controller raises nothing when it starts, so a delayed refresh sets the opening
 * state.
 */
#include "interface/colors/ColorSelectButton.h"

#include "interface/colors/ColorSelectController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// The controller sets its choice when it starts; the swatches look after that.
constexpr float kRefreshDelay = 0.01f;

// OnEnable and OnDisable both build their handler here, so Unsubscribe names the same object and
// method that Subscribe did.
ColorSelectController::ColorSelectedHandler RefreshHandler(ColorSelectButton* button) {
    return ColorSelectController::ColorSelectedHandler::Of(button,
                                                           &ColorSelectButton::RefreshSelected);
}

}  // namespace

void ColorSelectButton::Register() {
    TypeRegistry::Register<ColorSelectButton>("ColorSelectButton")
        .Field("_index", &ColorSelectButton::_index)
        .Field("_selectGraphic", &ColorSelectButton::_selectGraphic)
        .Method("OnPress", &ColorSelectButton::OnPress)
        .Method("RefreshSelected", &ColorSelectButton::RefreshSelected);
}

// The string has to match the name given to Method in Register.
void ColorSelectButton::Start() { Invoke("RefreshSelected", kRefreshDelay); }

void ColorSelectButton::OnEnable() {
    ColorSelectController::OnColorSelected.Subscribe(RefreshHandler(this));
}

void ColorSelectButton::OnDisable() {
    ColorSelectController::OnColorSelected.Unsubscribe(RefreshHandler(this));
}

void ColorSelectButton::OnPress() {
    ColorSelectController* controller = ColorSelectController::Instance.Get();
    if (!controller) {
        Log::Error("ColorSelectButton on '" + name() + "': the scene has no ColorSelectController");
        return;
    }
    controller->OnSelectColor(_index);
}

void ColorSelectButton::RefreshSelected() {
    const ColorSelectController* controller = ColorSelectController::Instance.Get();
    GameObject* ring = _selectGraphic.Get();
    // Without a controller or a ring the swatch stays as it is.
    if (!controller || !ring) return;
    ring->SetActive(_index == controller->SelectedColor);
}
