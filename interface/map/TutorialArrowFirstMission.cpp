/*
 * Waits for one of two signs that the player has found the way: a location press, heard while the
 * component is enabled, or the camera's distance from its start, measured in each Update. Both end
 * in Dismiss, as does a Start that finds the tutorial already finished.
 */
#include "interface/map/TutorialArrowFirstMission.h"

#include "battle/GameModel.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

// Adding and removing both build their handler here, so the two name the same object and method.
GameEventHandler DismissHandler(TutorialArrowFirstMission* arrow) {
    return GameEventHandler::Of(arrow, &TutorialArrowFirstMission::Dismiss);
}

}  // namespace

void TutorialArrowFirstMission::Register() {
    TypeRegistry::Register<TutorialArrowFirstMission>("TutorialArrowFirstMission")
        .Method("Dismiss", &TutorialArrowFirstMission::Dismiss);
}

void TutorialArrowFirstMission::Start() {
    if (const Camera* camera = Camera::Main()) {
        _startCameraPosition = camera->transform().Position();
    } else {
        Log::Warning("TutorialArrowFirstMission on '" + name() + "': no main camera to follow");
    }
    if (GameModel::IsTutorialFinished()) Dismiss();
}

void TutorialArrowFirstMission::Update() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // Straight-line distance with height included. An offset of (6, 0, 8) is exactly 10 and keeps
    // the arrow; (6, 0, 9) is about 10.8 and dismisses it.
    if ((camera->transform().Position() - _startCameraPosition).Length() > kDismissDistance) {
        Dismiss();
    }
}

void TutorialArrowFirstMission::OnEnable() { GameModel::AddLocationPressedHandler(DismissHandler(this)); }

void TutorialArrowFirstMission::OnDisable() {
    GameModel::RemoveLocationPressedHandler(DismissHandler(this));
}

// Both flags are stored before the arrow goes, so it never shows again.
void TutorialArrowFirstMission::Dismiss() {
    // A press and a camera move can both arrive before the object is gone; the second call stops
    // here.
    if (gameObject()->IsDestroyPending()) return;
    GameModel::SetFirstMissionPressed(true);
    GameModel::SetTutorialFinished(true);
    World::Destroy(gameObject());
}
