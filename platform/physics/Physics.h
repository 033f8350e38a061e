#pragma once
// Physics: colliders on objects, rigid bodies, line and ray tests, and the trigger and
// collision callbacks, delivered once per fixed physics step with the other object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct PhysicsBody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;  // offset in the object's local space

    void OnEnable() override;
    void OnDisable() override;
    // The physics engine's body for this collider (null while disabled).
    void* Body() const { return _body; }

protected:
    friend class Physics;
    friend class PhysicsWorld;
    void* _body = nullptr;
    bool _simulated = false;  // between OnEnable and OnDisable
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

// Upright capsule (along the local y axis).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moved by the physics. Without one, a collider is static or follows its object
// (kinematic): it is moved to the object's transform every step.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, weaker with distance, nothing beyond `radius`;
    // `upwardsModifier` lifts the apparent centre of the blast below the body.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Once the body has moved slower than `linearSpeed` (metres a second) and turned slower
    // than `angularSpeed` (radians a second) for `seconds`, it freezes where it lies: its
    // colliders stay as still scenery that other bodies land on, and it costs nothing more.
    // A force, a velocity, a kinematic switch or a move by hand brings it back to life.
    // Without this call a body at rest only sleeps (Bullet's rule), and a body that lands
    // near it wakes it; in a heap of bodies something always lands.
    void FreezeAtRest(float linearSpeed, float angularSpeed, float seconds);
    bool IsFrozen() const { return _frozen; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsBody* _dynamicBody = nullptr;  // null while kinematic or disabled
    bool _simulated = false;              // between OnEnable and OnDisable
    void Thaw();
    // The rest that freezes the body; Bullet's own sleeping speeds until FreezeAtRest.
    float _restLinearSpeed = 0.8f;
    float _restAngularSpeed = 1.0f;
    float _restSeconds = 0;
    bool _freezesAtRest = false;
    bool _frozen = false;
};

struct RaycastHit {
    Ref<GameObject> object;
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Physics {
public:
    static constexpr int kDefaultLayer = 0;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "ignore raycast".
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // True when something lies on the segment from `from` to `to`; the nearest hit is written
    // to `hit`. Triggers are not hit.
    static bool Linecast(Vec3 from, Vec3 to, RaycastHit* hit = nullptr,
                         unsigned layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit = nullptr,
                        unsigned layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                              unsigned layerMask = kDefaultRaycastLayers);
    // Colliders whose shapes overlap the sphere (triggers included).
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                unsigned layerMask = kDefaultRaycastLayers);

    // Whether objects of two layers touch at all (both ways). All pairs do by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static void SetGravity(Vec3 gravity);
    static Vec3 Gravity();

    // Advances the simulation by whole fixed steps covering `deltaSeconds` of game time and
    // sends the trigger and collision callbacks of each step. The world runs this once a frame.
    static void Simulate(float deltaSeconds);
    static void InstallFrameHook();
    // Drops every body (tests; the world's Clear does not know about physics).
    static void Reset();
};

// Registers the colliders and rigid bodies with the type registry.
void RegisterPhysicsTypes();

}  // namespace platform
