#include "battle/RagdollController.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {
// A body only lies on the ground until it goes (five seconds after the death), yet an awake one
// costs contacts and solver rows every step, and in a melee the bodies lie in heaps where a new
// one lands every frame and keeps the whole heap awake. So each part freezes a quarter of a second
// after it stops on its own (the speeds are Bullet's sleeping speeds): the bodies that land
// later lie on it as on the ground, and thaw and fall again when it goes. With half a second,
// nearly twice as many lay awake in a big melee (about 100 of 200 against 55).
constexpr float kRestSpeed = 0.8f;      // metres a second
constexpr float kRestTurnSpeed = 1.0f;  // radians a second
constexpr float kRestSeconds = 0.25f;
}  // namespace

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

void RagdollController::Start() {
    for (Rigidbody* part : gameObject()->GetComponentsInChildren<Rigidbody>()) {
        part->FreezeAtRest(kRestSpeed, kRestTurnSpeed, kRestSeconds);
    }
}
