/*
 * Connects components to the Bullet simulation held by PhysicsWorld. Enabling, disabling,
 * switching kinematic or thawing asks PhysicsWorld to rebuild the object's bodies, and the
 * velocity and force methods act on the body that DynamicBodyOf returns, with no effect on motion
 * when there is none. Methods that push or set a velocity call Thaw first, since a frozen body
 * must come back before it can move. The static Physics functions here forward to the same
 * PhysicsWorld.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The world-space inertia of `body` applied to an angular rate.
btVector3 WorldInertiaTimes(const btRigidBody& body, const btVector3& rate) {
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // Bullet keeps the inertia as a diagonal in the body's own axes, so the rate is rotated into
    // them, scaled axis by axis and rotated back. Scaling directly in world space would give a
    // wrong result for a turned body.
    const btVector3 local = basis.transpose() * rate;
    return basis * (local * body.getLocalInertia());
}

}  // namespace

// ---- Components -------------------------------------------------------------------------

void Collider::OnEnable() {
    _simulated = true;
    PhysicsWorld::Get().Rebuild(*gameObject());
}

void Collider::OnDisable() {
    if (!_simulated) return;  // dropped by a reset
    _simulated = false;
    PhysicsWorld::Get().Rebuild(*gameObject());
}

void Rigidbody::OnEnable() {
    _simulated = true;
    _frozen = false;  // switched on again, it is a body that falls
    PhysicsWorld::Get().Rebuild(*gameObject());
}

void Rigidbody::OnDisable() {
    if (!_simulated) return;
    _simulated = false;
    PhysicsWorld::Get().Rebuild(*gameObject());
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    isKinematic = kinematic;
    _frozen = false;
    // While disabled only the flags change; OnEnable asks for the rebuild later.
    if (_simulated) PhysicsWorld::Get().Rebuild(*gameObject());
}

Vec3 Rigidbody::Velocity() const {
    const btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this);
    return body ? ToVec3(body->getLinearVelocity()) : Vec3::Zero();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    // Thaw comes before the lookup because it may rebuild the object's bodies, and a pointer
    // fetched earlier could be out of date.
    Thaw();
    if (btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this)) {
        body->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
        body->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    const btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this);
    return body ? ToVec3(body->getAngularVelocity()) : Vec3::Zero();
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    Thaw();
    if (btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this)) {
        body->setAngularVelocity(ToBt(velocity));
        body->activate(true);
    }
}

// Force and Acceleration act over the next step (Bullet clears forces after each step);
// Impulse and VelocityChange change the velocity at once.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    Thaw();
    btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this);
    if (!body) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Dividing by the inverse mass multiplies by the mass, which cancels out in the step: at
        // mass 2 an acceleration of 3 becomes a force of 6 (3 / 0.5).
        case ForceMode::Acceleration: body->applyCentralForce(f / body->getInvMass()); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    Thaw();
    btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this);
    if (!body) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        // Scaling by the world inertia cancels the inverse inertia Bullet applies, so the angular
        // acceleration is the one asked for, whatever the body's shape or mass.
        case ForceMode::Acceleration: body->applyTorque(WorldInertiaTimes(*body, t)); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t);
            break;
    }
    body->activate(true);
}

// The reach is measured from the blast itself; the push points away from a spot
// `upwardsModifier` below it, so bodies level with the blast are thrown up as well as out.
void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    Thaw();
    const btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this);
    // The negated test refuses a NaN radius along with zero and negative ones; the division below
    // needs a positive radius.
    if (!body || !(radius > 0)) return;
    const Vec3 at = ToVec3(body->getCenterOfMassPosition());
    const float distance = Vec3::Distance(at, position);
    if (distance >= radius) return;
    // For a blast at the origin, a modifier of 4 and a body at (3, 0, 0), the push starts from (0,
    // -4, 0) and points along (0.6, 0.8, 0).
    Vec3 direction = (at - (position - Vec3::Up() * upwardsModifier)).Normalized();
    // A body exactly at the push's starting spot has no direction to go, so it is sent straight
    // up.
    if (direction == Vec3::Zero()) direction = Vec3::Up();
    // The strength falls off linearly: force 500 with radius 10 at distance 4 gives 300.
    AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

void Rigidbody::FreezeAtRest(float linearSpeed, float angularSpeed, float seconds) {
    _restLinearSpeed = std::max(0.0f, linearSpeed);
    _restAngularSpeed = std::max(0.0f, angularSpeed);
    _restSeconds = std::max(0.0f, seconds);
    _freezesAtRest = true;
    // Without a dynamic body the limits are only stored in the members. A body that is already
    // frozen is not thawed by this call.
    if (btRigidBody* body = PhysicsWorld::DynamicBodyOf(*this)) {
        body->setSleepingThresholds(_restLinearSpeed, _restAngularSpeed);
    }
}

void Rigidbody::Thaw() {
    if (!_frozen) return;
    _frozen = false;
    if (_simulated) PhysicsWorld::Get().Rebuild(*gameObject());
}

// ---- Settings and stepping --------------------------------------------------------------

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

void Physics::SetGravity(Vec3 gravity) { PhysicsWorld::Get().SetGravity(gravity); }

Vec3 Physics::Gravity() { return PhysicsWorld::Get().Gravity(); }

void Physics::Simulate(float deltaSeconds) { PhysicsWorld::Get().Simulate(deltaSeconds); }

void Physics::InstallFrameHook() {
    World::AddFixedStepHook([](float gameSeconds) { Simulate(gameSeconds); });
}

void Physics::Reset() { PhysicsWorld::Get().Reset(); }

// ---- Types ------------------------------------------------------------------------------

void RegisterPhysicsTypes() {
    TypeRegistry::Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    TypeRegistry::Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
    // The rest limits given to FreezeAtRest are not among the registered fields, so they have to
    // be set from code.
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag);
}

}  // namespace platform
