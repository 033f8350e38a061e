#pragma once
// Registers the camera, touch-control and settings-menu component types by name and fills the
// battle's hooks into them (the touch controls' modes, the settings menu's open state).
// Called from RegisterInterfaceTypes().
void RegisterCameraTypes();
