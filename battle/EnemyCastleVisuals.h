#pragma once
// Scene positions around the enemy castle. Nothing reads them yet; the holder registers
// itself when it starts so that later code can find the scene's enemy castle.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class EnemyCastleVisuals : public platform::Component {
public:
    static void Register();

    // The holder of the current scene; reads as none once that scene is gone.
    static inline platform::Ref<EnemyCastleVisuals> Instance;

    platform::Ref<platform::GameObject> DefensePosOpponent;
    platform::Ref<platform::GameObject> GatePosEnemy;
    platform::Ref<platform::GameObject> CameraMaxX;

    void Start() override;
};
