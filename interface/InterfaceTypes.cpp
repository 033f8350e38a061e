#include "interface/InterfaceTypes.h"

#include "interface/battle_screen/GameUITypes.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/colors/ColorTypes.h"
#include "interface/map/MapTypes.h"
#include "interface/settings/SettingsTypes.h"
#include "interface/sound/SoundTypes.h"
#include "interface/start/CampaignStart.h"
#include "interface/touch/TouchTypes.h"
#include "interface/tutorial/TutorialTypes.h"

void RegisterInterfaceTypes() {
    RegisterSoundTypes();
    RegisterGameUITypes();
    RegisterCameraTypes();
    RegisterTouchTypes();
    RegisterSettingsTypes();
    CampaignStart::Register();
    RegisterColorTypes();
    RegisterTutorialTypes();
    RegisterMapTypes();
}
