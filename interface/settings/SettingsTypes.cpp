/*
 * Gives the battle a plain function pointer through which it can ask about the menu.
 */
#include "interface/settings/SettingsTypes.h"

#include "battle/BattleServices.h"
#include "interface/settings/Settings.h"
#include "interface/settings/SettingsControls.h"

using namespace platform;

namespace {

bool SettingsMenuShown() {
    // An empty reference, as before the first menu starts, counts as not shown.
    const GameObject* menu = Settings::settingsMenuStatic.Get();
    return menu && menu->ActiveSelf();
}

}  // namespace

void RegisterSettingsTypes() {
    Settings::Register();
    SettingsControls::Register();
    BattleServices::isSettingsMenuShown = &SettingsMenuShown;
}
