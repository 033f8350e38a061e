/*
 * A two-state machine kept in a member pointer that Update calls each frame: waiting for an
 * attack, then waiting for its end. Going back to the normal radius is immediate, while the wide
 * one comes through a delayed call.
 */
#include "battle/SetAgentRadiusOnAttack.h"

#include "battle/Character.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/Navigation.h"

using namespace platform;

void SetAgentRadiusOnAttack::Register() {
    using S = SetAgentRadiusOnAttack;
    TypeRegistry::Register<S>("SetAgentRadiusOnAttack")
        .Field("_agent", &S::_agent)
        .Field("_character", &S::_character)
        .Field("_radiusNormal", &S::_radiusNormal)
        .Field("_radiusAttack", &S::_radiusAttack)
        .Field("_delay", &S::_delay)
        .Method("SetNormalRadius", &S::SetNormalRadius)
        .Method("SetAttackRadius", &S::SetAttackRadius);
}

void SetAgentRadiusOnAttack::Start() { SetNormalRadius(); }

void SetAgentRadiusOnAttack::Update() {
    if (_action) (this->*_action)();
}

// The state moves on even when there is no agent to resize.
void SetAgentRadiusOnAttack::SetNormalRadius() {
    if (NavMeshAgent* agent = _agent.Get()) agent->SetRadius(_radiusNormal);
    _action = &SetAgentRadiusOnAttack::WaitForAttack;
}

void SetAgentRadiusOnAttack::WaitForAttack() {
    Character* unit = _character.Get();
    if (!unit || !unit->IsAttacking) return;
    Invoke("SetAttackRadius", _delay);
    // Leaving the waiting state in the same frame keeps one attack from queueing a delayed call on
    // every frame it lasts.
    StartWaitForAttackEnd();
}

void SetAgentRadiusOnAttack::StartWaitForAttackEnd() {
    _action = &SetAgentRadiusOnAttack::WaitForAttackEnd;
}

void SetAgentRadiusOnAttack::WaitForAttackEnd() {
    Character* unit = _character.Get();
    // A unit that is gone counts as no longer attacking, so the radius still returns to normal.
    if (unit && unit->IsAttacking) return;
    SetNormalRadius();
}

void SetAgentRadiusOnAttack::SetAttackRadius() {
    if (NavMeshAgent* agent = _agent.Get()) agent->SetRadius(_radiusAttack);
}
