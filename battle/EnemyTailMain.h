#pragma once
// Shared by the segments of one tail: the time since any of them last jumped, so that a tail
// moves one segment at a time.
#include "platform/core/Component.h"

class EnemyTailMain : public platform::Component {
public:
    static void Register();

    float LastTailTime = 0.0f;

    void Update() override;
};
