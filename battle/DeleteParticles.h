#pragma once
// Removes a particle effect's object a fixed time after it starts playing.
#include "platform/core/Component.h"

class DeleteParticles : public platform::Component {
public:
    static void Register();

    void Start() override;

    float lifetime = 1.0f;  // seconds of game time
};
