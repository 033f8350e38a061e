/*
 * Turns touch button events into camera movement and mode changes. Button events only set flags in
 * _cameraPad; Update turns them into a pan each frame while camEnabled is set, then shows or hides
 * the button group. Start has to run first, as it finds the group and the selection button that
 * the later methods use.
 */
#include "interface/touch/Mobile.h"

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "interface/cameras/CamController.h"
#include "interface/settings/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

using namespace platform;

namespace {

constexpr Color kDeployOn{1, 0, 0, 1};
constexpr Color kDeployOff{1, 1, 1, 1};

// A reference whose object is gone counts as not shown, so a scene without a start panel or
// settings menu does not hold the buttons back.
bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveSelf();
}

}  // namespace

void Mobile::Register() {
    TypeRegistry::Register<Mobile>("Mobile")
        .Field("moveUnits", &Mobile::moveUnits)
        .Field("selectUnits", &Mobile::selectUnits)
        .Method("moveCameraButtonDown", &Mobile::moveCameraButtonDown)
        .Method("moveCameraButtonUp", &Mobile::moveCameraButtonUp)
        .Method("switchSelectionMode", &Mobile::switchSelectionMode)
        .Method("toggleDeployMode", &Mobile::toggleDeployMode);
}

void Mobile::Start() {
    _selectionModeButton = World::Find("Switch selection mode button");
    _buttonsGroup = World::Find("Buttons");
}

void Mobile::Update() {
    // Switching camEnabled off leaves the held directions in _cameraPad, so a button still down
    // when it comes back on pans again.
    if (camEnabled) PanCamera();
    ShowButtonsWhilePlaying();
}

void Mobile::moveCameraButtonDown(std::string_view direction) {
    _cameraPad.Hold(direction, true);
}

void Mobile::moveCameraButtonUp(std::string_view direction) {
    _cameraPad.Hold(direction, false);
}

void Mobile::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    GameObject* button = _selectionModeButton.Get();
    // The mode has flipped by now, so a missing button or image costs only the picture.
    if (Image* image = button ? button->GetComponent<Image>() : nullptr) {
        image->sprite = selectionModeMove ? moveUnits : selectUnits;
    }
}

void Mobile::toggleDeployMode() {
    deployMode = !deployMode;
    GameObject* button = World::Find("Deploy units button");
    Image* image = button ? button->GetComponent<Image>() : nullptr;
    if (deployMode) {
        if (image) image->color = kDeployOn;
        // Entering deploy mode ends a running selection through the army's own toggle. A missing
        // button, manager or army skips just its own step; the mode and the camera lock change
        // regardless.
        if (CharacterManager::selectionMode) {
            GameObject* manager = World::Find("Manager");
            CharacterManager* army = manager ? manager->GetComponent<CharacterManager>() : nullptr;
            if (army) army->selectCharacters();
        }
        // After the selection toggle, which frees the camera as it ends.
        camEnabled = false;
    } else {
        if (image) image->color = kDeployOff;
        camEnabled = true;
    }
}

void Mobile::PanCamera() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    // Scaling by the frame time keeps the speed independent of the frame rate: a movespeed of 10
    // and a frame of 0.02 seconds give a step of 0.2.
    _cameraPad.Pan(camera->transform(), CamController::movespeed * Time::DeltaTime());
}

void Mobile::ShowButtonsWhilePlaying() {
    if (GameObject* buttons = _buttonsGroup.Get()) buttons->SetActive(PlayRunning());
}

bool Mobile::PlayRunning() {
    return !Shown(Manager::StartMenu) && !Manager::victory && !Manager::gameOver &&
           !Shown(Settings::settingsMenuStatic);
}
