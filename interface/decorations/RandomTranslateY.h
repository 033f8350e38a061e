#pragma once
// Lifts its object up its own y axis by a random height at the start (scenery that should not
// stand all at one level).
#include "platform/core/Component.h"

class RandomTranslateY : public platform::Component {
public:
    static void Register();
    void Start() override;

private:
    float _min = 1;
    float _max = 2;
};
