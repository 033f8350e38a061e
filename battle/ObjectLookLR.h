#pragma once
// A model faces where it walks by flipping its object in x: unflipped while the agent's
// destination lies behind in x, flipped otherwise. Nothing changes before the battle's first
// one-second check.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class NavMeshAgent;
}

class ObjectLookLR : public platform::Component {
public:
    static void Register();

    void Update() override;

private:
    platform::Ref<platform::NavMeshAgent> _agent;
};
