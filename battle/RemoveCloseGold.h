#pragma once
// Clears the gold piles that lie too near its object (a castle part, say), once, when it
// starts; piles that come later are not looked at.
#include "platform/core/Component.h"

class RemoveCloseGold : public platform::Component {
public:
    static void Register();

    void Start() override;

private:
    float _goldDist = 5.0f;
};
