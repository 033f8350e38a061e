#pragma once
// Mirrors its object (negates the x of its local scale) at the start, half of the time.
#include "platform/core/Component.h"

class RandomFlipX : public platform::Component {
public:
    static void Register();
    void Start() override;
};
