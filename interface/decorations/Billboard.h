#pragma once
// Turns its object's forward axis to the main camera every frame, with the world's down as its up hint: it faces the camera upside-down next to a BillboardA.
#include "platform/core/Component.h"

class Billboard : public platform::Component {
public:
    static void Register();
    void Update() override;
};
