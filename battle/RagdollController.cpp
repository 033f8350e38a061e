#include "battle/RagdollController.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

using namespace platform;

void RagdollController::Register() {
    TypeRegistry::Register<RagdollController>("RagdollController")
        .Field("_forceAddPoint", &RagdollController::_forceAddPoint)
        .Field("force", &RagdollController::force)
        .Method("AddExplosiveForce", &RagdollController::AddExplosiveForce);
}

void RagdollController::AddExplosiveForce() {
    Rigidbody* body = _forceAddPoint.Get();
    if (!body) return;
    const auto f = static_cast<float>(force);
    body->AddForce(Vec3{f, f, f}, ForceMode::Force);
}
