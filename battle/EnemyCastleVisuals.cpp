/*
 * Offers three scene positions as fields and publishes itself through the static Instance at
 * start, where a holder starting later replaces it.
 */
#include "battle/EnemyCastleVisuals.h"

#include "platform/core/TypeRegistry.h"

void EnemyCastleVisuals::Register() {
    platform::TypeRegistry::Register<EnemyCastleVisuals>("EnemyCastleVisuals")
        .Field("DefensePosOpponent", &EnemyCastleVisuals::DefensePosOpponent)
        .Field("GatePosEnemy", &EnemyCastleVisuals::GatePosEnemy)
        .Field("CameraMaxX", &EnemyCastleVisuals::CameraMaxX);
}

void EnemyCastleVisuals::Start() { Instance = this; }
