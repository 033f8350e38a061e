#pragma once
// Registers the camera component types by name (the drag camera and its hand-over, the free and
// orbit cameras, the fixed-placement and constant-motion helpers). Called from
// RegisterInterfaceTypes().
void RegisterCameraTypes();
