#pragma once
// Widens a unit's navigation agent while it attacks, so the crowd keeps others off a big
// fighter's swing. The wide radius comes a moment after the attack starts.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Character;

namespace platform {
class NavMeshAgent;
}

class SetAgentRadiusOnAttack : public platform::Component {
public:
    using Action = void (SetAgentRadiusOnAttack::*)();

    static void Register();

    void Start() override;
    void Update() override;

    void SetNormalRadius();
    void WaitForAttack();
    void StartWaitForAttackEnd();
    void WaitForAttackEnd();
    // The delayed call. It is never cancelled: an attack shorter than the delay gets its normal
    // radius back first and the wide one afterwards, which then stays until the next attack ends.
    void SetAttackRadius();

    Action CurrentAction() const { return _action; }

private:
    platform::Ref<platform::NavMeshAgent> _agent;
    Action _action = nullptr;
    platform::Ref<Character> _character;
    float _radiusNormal = 1.0f;
    float _radiusAttack = 2.0f;
    float _delay = 0.5f;
};
