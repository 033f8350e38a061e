#pragma once
// On a ragdoll template: the push a body gets when its unit died by a grenade.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody;
}

class RagdollController : public platform::Component {
public:
    static void Register();

    int force = 10000;

    // One push of (force, force, force) in world axes on the body part, over one physics step.
    void AddExplosiveForce();
    // The body's parts freeze soon after they come to rest (see the .cpp).
    void Start() override;

private:
    platform::Ref<platform::Rigidbody> _forceAddPoint;  // the body part pushed; optional
};
