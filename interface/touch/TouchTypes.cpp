/*
 * Registers the touch components and gives the battle access to the deploy mode and the camera
 * switch through BattleServices. The hooks read or write Mobile's statics when called, so they can
 * be filled before a Mobile exists.
 */
#include "interface/touch/TouchTypes.h"

#include "battle/BattleServices.h"
#include "interface/touch/Mobile.h"
#include "interface/touch/TouchControlsSpawner.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// The modes are statics; only flipping deploy mode needs the component, which tints the
// scene's deploy button.
void ToggleDeployMode(GameObject& mobile) {
    if (Mobile* controls = mobile.GetComponent<Mobile>()) {
        controls->toggleDeployMode();
    } else {
        // Nothing has been flipped on this path, so the message reports the mode still in force.
        Log::Error("'" + mobile.name + "' has no Mobile component; deploy mode stays " +
                   (Mobile::deployMode ? "on" : "off"));
    }
}

void FillBattleHooks() {
    BattleServices::mobileDeployMode = [](GameObject&) { return Mobile::deployMode; };
    BattleServices::toggleMobileDeployMode = &ToggleDeployMode;
    BattleServices::setMobileCameraEnabled = [](GameObject&, bool on) { Mobile::camEnabled = on; };
}

}  // namespace

void RegisterTouchTypes() {
    Mobile::Register();
    TouchControlsSpawner::Register();
    FillBattleHooks();
}
