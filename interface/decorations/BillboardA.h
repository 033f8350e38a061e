#pragma once
// Turns its object's forward axis to the main camera every frame, upright (the world's up as its up hint): a flat picture that always faces the player.
#include "platform/core/Component.h"

class BillboardA : public platform::Component {
public:
    static void Register();
    void Update() override;
};
