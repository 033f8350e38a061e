/*
 * Turns touch button presses into camera movement, deploy mode and the selection-kind switch of
 * the versus scene. The press and release handlers only record which directions are held; Update
 * applies them once per frame while camEnabled is set. Start looks up the scene objects that
 * Update then shows or hides. toggleDeployMode drives camEnabled, which the free camera's gestures
 * read through the callback set in Register.
 */
#include "versus/MobileMultiplayer.h"

#include "interface/cameras/CamController.h"
#include "interface/settings/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/GameManagerMultiplayer.h"
#include "versus/MatchPlayers.h"

using namespace platform;

namespace {

constexpr Color kDeployOn{1, 0, 0, 1};
constexpr Color kDeployOff{1, 1, 1, 1};

// A menu reference that yields no object counts as closed, so the buttons are not hidden on its
// account.
bool SettingsMenuOpen() {
    const GameObject* menu = Settings::settingsMenuStatic.Get();
    return menu && menu->ActiveSelf();
}

}  // namespace

void MobileMultiplayer::Register() {
    TypeRegistry::Register<MobileMultiplayer>("MobileMultiplayer")
        .Field("moveUnits", &MobileMultiplayer::moveUnits)
        .Field("selectUnits", &MobileMultiplayer::selectUnits)
        .Method("moveCameraButtonDown", &MobileMultiplayer::moveCameraButtonDown)
        .Method("moveCameraButtonUp", &MobileMultiplayer::moveCameraButtonUp)
        .Method("switchSelectionMode", &MobileMultiplayer::switchSelectionMode)
        .Method("toggleDeployMode", &MobileMultiplayer::toggleDeployMode);
    // The free camera's touch gestures follow the same switch as the camera buttons.
    CamController::versusTouchCameraEnabled = [] { return MobileMultiplayer::camEnabled; };
}

void MobileMultiplayer::Start() {
    _selectionModeButton = World::Find("Switch selection mode button");
    _buttonsGroup = World::Find("Buttons");
}

bool MobileMultiplayer::ButtonsShown(bool bothPlayersPresent, bool battleEnded,
                                     bool settingsMenuOpen) {
    return bothPlayersPresent && !battleEnded && !settingsMenuOpen;
}

void MobileMultiplayer::Update() {
    GameObject* buttons = _buttonsGroup.Get();
    const bool both = versus::BothPlayersPresent();
    // Until both players are in, the early return also skips panning and leaves the selection-kind
    // button in whatever state it last had.
    if (!both) {
        if (buttons) buttons->SetActive(false);
        return;
    }
    if (camEnabled) PanCamera();
    if (buttons) {
        buttons->SetActive(
            ButtonsShown(both, GameManagerMultiplayer::battleEnded, SettingsMenuOpen()));
    }
    if (GameObject* kind = _selectionModeButton.Get()) {
        kind->SetActive(CharacterManagerMultiplayer::selectionMode);
    }
}

void MobileMultiplayer::moveCameraButtonDown(std::string_view direction) {
    _cameraPad.Hold(direction, true);
}

void MobileMultiplayer::moveCameraButtonUp(std::string_view direction) {
    _cameraPad.Hold(direction, false);
}

// The mode flips even when the button or its Image is missing; only the picture change depends on
// them.
void MobileMultiplayer::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    GameObject* button = _selectionModeButton.Get();
    if (Image* image = button ? button->GetComponent<Image>() : nullptr) {
        image->sprite = selectionModeMove ? moveUnits : selectUnits;
    }
}

// Leaving box selection goes to this machine's own army: found by name, the first player
// object could be the other player's copy.
void MobileMultiplayer::toggleDeployMode() {
    // The flag flips first, so the branches below act on the new mode. A missing button costs only
    // the tint: camEnabled still changes, and stays the opposite of deployMode after each toggle.
    deployMode = !deployMode;
    GameObject* button = World::Find("Deploy units button");
    Image* image = button ? button->GetComponent<Image>() : nullptr;
    if (deployMode) {
        if (image) image->color = kDeployOn;
        // The army is asked only while box selection is on, so entering deploy mode outside it
        // leaves the selection alone.
        if (CharacterManagerMultiplayer::selectionMode) {
            if (CharacterManagerMultiplayer* army = versus::LocalArmy()) army->selectCharacters();
        }
        camEnabled = false;
    } else {
        if (image) image->color = kDeployOff;
        camEnabled = true;
    }
}

void MobileMultiplayer::PanCamera() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    // Scaling by the frame time keeps the pan speed independent of the frame rate: a movespeed of
    // 20 and a frame of 0.05 s pass a step of 1.
    _cameraPad.Pan(camera->transform(), CamController::movespeed * Time::DeltaTime());
}
