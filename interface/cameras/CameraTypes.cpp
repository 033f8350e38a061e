#include "interface/CameraTypes.h"

#include "battle/BattleServices.h"
#include "interface/CamController.h"
#include "interface/CameraAspect.h"
#include "interface/CameraControl.h"
#include "interface/Inertia.h"
#include "interface/Mobile.h"
#include "interface/MoveCamera.h"
#include "interface/Settings.h"
#include "interface/SettingsControls.h"
#include "interface/SmoothCameraOrbit.h"
#include "interface/TouchControlsSpawner.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// The modes are statics; only flipping deploy mode needs the component, which tints the
// scene's deploy button.
void ToggleDeployMode(GameObject& mobile) {
    if (Mobile* controls = mobile.GetComponent<Mobile>()) {
        controls->toggleDeployMode();
    } else {
        Log::Error("'" + mobile.name + "' has no Mobile component; deploy mode stays " +
                   (Mobile::deployMode ? "on" : "off"));
    }
}

bool SettingsMenuShown() {
    const GameObject* menu = Settings::settingsMenuStatic.Get();
    return menu && menu->ActiveSelf();
}

void FillBattleHooks() {
    BattleServices::mobileDeployMode = [](GameObject&) { return Mobile::deployMode; };
    BattleServices::toggleMobileDeployMode = &ToggleDeployMode;
    BattleServices::setMobileCameraEnabled = [](GameObject&, bool on) { Mobile::camEnabled = on; };
    BattleServices::isSettingsMenuShown = &SettingsMenuShown;
}

}  // namespace

void RegisterCameraTypes() {
    Inertia::Register();
    MoveCamera::Register();
    CameraAspect::Register();
    CameraControl::Register();
    CamController::Register();
    SmoothCameraOrbit::Register();
    Mobile::Register();
    TouchControlsSpawner::Register();
    Settings::Register();
    SettingsControls::Register();
    FillBattleHooks();
}
