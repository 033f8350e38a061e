/*
 * At GameController's one-second check, compares the agent's destination with the object's own x
 * and mirrors the object to suit; between checks it keeps its facing.
 */
#include "battle/ObjectLookLR.h"

#include "battle/GameController.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/Navigation.h"

using namespace platform;

void ObjectLookLR::Register() {
    TypeRegistry::Register<ObjectLookLR>("ObjectLookLR").Field("_agent", &ObjectLookLR::_agent);
}

void ObjectLookLR::Update() {
    GameController* flow = GameController::Instance.Get();
    if (!flow || !flow->Game1SecPassed()) return;
    NavMeshAgent* agent = _agent.Get();
    if (!agent) return;
    // Equal x counts as not behind, so the object is then flipped.
    const bool behind = agent->Destination().x < transform().Position().x;
    transform().SetLocalScale(behind ? Vec3{1, 1, 1} : Vec3{-1, 1, 1});
}
