#pragma once
// Holds the order in which a castle's parts were meant to break; nothing reads it.
#include <vector>

#include "battle/Castle.h"
#include "platform/core/Component.h"

class CastleVisuals : public platform::Component {
public:
    static void Register();

    std::vector<platform::Ref<Castle>> CastleDestructionOrder;
};
