#pragma once
// A tab button that the player's level has not reached yet: greyed and not pressable.
#include "platform/core/Component.h"

class EnableTabOnLevel : public platform::Component {
public:
    static void Register();

    void Start() override;

private:
    int _neededLevel = 0;
};
