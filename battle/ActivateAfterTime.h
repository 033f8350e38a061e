#pragma once
// Holds another object back for a moment after the scene starts: switches it off when this
// component starts and on again `_time` seconds of game time later.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ActivateAfterTime : public platform::Component {
public:
    static void Register();

    void Start() override;
    // Run by name through the delayed call; does nothing once the object is gone.
    void Activate();

private:
    float _time = 0.05f;
    platform::Ref<platform::GameObject> _objectToActivate;
};
