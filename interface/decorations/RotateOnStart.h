#pragma once
// Turns its object about its own y axis by a random whole number of degrees (0 to 359) at the
// start, so copies of one piece of scenery do not all face the same way.
#include "platform/core/Component.h"

class RotateOnStart : public platform::Component {
public:
    static void Register();
    void Start() override;
};
