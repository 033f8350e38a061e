#pragma once
// Scene positions around the player's castle. The gate position is where the player's
// queue-built units appear; the others are not read yet.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class PlayerCastleVisuals : public platform::Component {
public:
    static void Register();

    // The holder of the current scene; reads as none once that scene is gone.
    static inline platform::Ref<PlayerCastleVisuals> Instance;

    platform::Ref<platform::GameObject> DefensePosPlayer;
    platform::Ref<platform::GameObject> GatePosPlayer;
    platform::Ref<platform::GameObject> CameraMinX;

    void Start() override;
};
