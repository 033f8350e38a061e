#pragma once
// On an explosion's template: its bang is asked of the sound board where the explosion is
// made, whoever made it (a grenade, a rocket, a castle part that broke). Through the board the
// pool caps how many bangs sound at once in a heavy battle.
#include "platform/core/Component.h"

class ExplosionSound : public platform::Component {
public:
    static void Register();

    void OnEnable() override;
};
