#include "interface/InterfaceTypes.h"

#include "interface/battle_screen/GameUITypes.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/settings/SettingsTypes.h"
#include "interface/sound/SoundTypes.h"
#include "interface/touch/TouchTypes.h"

void RegisterInterfaceTypes() {
    RegisterSoundTypes();
    RegisterGameUITypes();
    RegisterCameraTypes();
    RegisterTouchTypes();
    RegisterSettingsTypes();
}
