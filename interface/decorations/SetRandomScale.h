#pragma once
// Gives its object an even random size (the same on all three axes) when it starts.
#include "platform/core/Component.h"

class SetRandomScale : public platform::Component {
public:
    static void Register();
    void Start() override;

private:
    float _minScale = 1;
    float _maxScale = 1;
};
