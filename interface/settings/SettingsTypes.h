#pragma once
// Registers the settings menu's component types by name and tells the battle whether the menu
// is open. Called from RegisterInterfaceTypes().
void RegisterSettingsTypes();
