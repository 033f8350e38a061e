/*
 * Publishes the castle's scene positions through one shared handle, set at start; if two holders
 * start, the later one replaces the earlier.
 */
#include "battle/PlayerCastleVisuals.h"

#include "platform/core/TypeRegistry.h"

void PlayerCastleVisuals::Register() {
    platform::TypeRegistry::Register<PlayerCastleVisuals>("PlayerCastleVisuals")
        .Field("DefensePosPlayer", &PlayerCastleVisuals::DefensePosPlayer)
        .Field("GatePosPlayer", &PlayerCastleVisuals::GatePosPlayer)
        .Field("CameraMinX", &PlayerCastleVisuals::CameraMinX);
}

void PlayerCastleVisuals::Start() { Instance = this; }
