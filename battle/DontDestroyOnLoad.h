#pragma once
// Keeps its object (with the whole tree it belongs to) alive across scene loads: music,
// managers and other things that outlive one scene carry it.
#include "platform/core/Component.h"

class DontDestroyOnLoad : public platform::Component {
public:
    static void Register();

    // In Awake, so the object is marked before any start callback of the scene can load
    // another scene.
    void Awake() override;
};
