#pragma once
// Engine-private: the Bullet world behind Physics.h. Only platform/*.cpp files include this;
// game code talks to Physics.h.
//
// Every enabled collider is in the Bullet world. A collider whose object has a non-kinematic
// Rigidbody is part of that object's one dynamic btRigidBody; every other collider is a
// collision object of its own that follows its object's transform ("follower"). A solid
// follower starts static (asleep, so two still objects cost nothing) and turns kinematic the
// first time its object moves after it has been through a step; a trigger follower is always
// awake, so it reports every collider it overlaps, moving or not.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsContacts.h"

namespace platform {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// What a collider's Bullet shape was built from; when any of it changes the shape is rebuilt.
struct ShapeKey {
    ShapeKind kind = ShapeKind::Box;
    Vec3 dims;  // box size, or (radius, height, 0)
    Vec3 center;
    bool isTrigger = false;
    bool operator==(const ShapeKey&) const = default;
};

// One collision object in the world and what it stands for.
struct PhysicsBody {
    std::size_t index = 0;  // position in the world's list
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;   // set on a dynamic body
    Rigidbody* frozen = nullptr;      // set on the followers of a frozen rigidbody
    std::vector<Collider*> colliders; // a follower's one collider, or a dynamic body's children
    std::vector<ShapeKey> keys;       // parallel to colliders
    bool dynamic = false;
    bool trigger = false;   // no contact response
    bool empty = false;     // a dynamic body without colliders: it moves but touches nothing
    bool kinematic = false; // a follower that moves
    bool stepped = false;   // has been through a step in the world
    int rawLayer = 0;       // the object's layer field when built
    int layer = 0;          // the same, kept to 0..31
    // The object's transform as last synced into or written from Bullet.
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    // Rigidbody settings as applied to Bullet.
    float mass = 0;
    float drag = 0;
    bool useGravity = true;
    Vec3 preStepVelocity;  // linear velocity before the running step
    // A moving follower's box in the broadphase, larger than the follower (see
    // FollowerBounds in PhysicsWorld.cpp); unset until the first step that moves it.
    btVector3 boundsMin{0, 0, 0};
    btVector3 boundsMax{0, 0, 0};
    bool hasBounds = false;
    bool moved = false;  // placed anew since its box in the broadphase was last checked
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children first, compound last
    btCollisionShape* shape = nullptr;                      // the one the object uses
    std::unique_ptr<btCollisionObject> body;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    // Builds the bodies of one object again from its enabled colliders and rigidbody. Bodies
    // resting on the old ones are woken, unless the new ones hold them where they are.
    void Rebuild(GameObject& object, bool wakeTouching = true);
    void Simulate(float deltaSeconds);
    void Reset();

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool LayersCollide(int layerA, int layerB) const {
        return (_collides[layerA] >> layerB) & 1u;
    }
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const { return _gravity; }

    btCollisionWorld& CollisionWorld() { return *_world; }
    static PhysicsBody* BodyOf(const btCollisionObject* object) {
        return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    }
    // The dynamic Bullet body of a rigidbody, or null while it is kinematic or disabled.
    static btRigidBody* DynamicBodyOf(const Rigidbody& rigidbody);
    // The collider of `body` hit through child shape `childIndex` (-1: unknown).
    static Collider* ColliderOf(const PhysicsBody& body, int childIndex);
    // Whether two bodies may form a pair at all (layers aside).
    static bool MayPair(const PhysicsBody& a, const PhysicsBody& b);

private:
    PhysicsWorld();
    void CreateWorld();
    void DestroyWorld();

    struct Carried {
        btVector3 linear{0, 0, 0};
        btVector3 angular{0, 0, 0};
    };
    Carried RemoveBodiesOf(GameObject& object, bool wakeTouching);
    void Remove(PhysicsBody* body, bool wakeTouching);
    void WakeTouching(const btCollisionObject& object);
    void ThawResting(const PhysicsBody& support);
    void ThawPending();
    PhysicsBody& NewBody(GameObject& object);
    PhysicsBody* AddFollower(GameObject& object, Collider& collider, bool kinematic);
    void AddDynamic(GameObject& object, Rigidbody& rigidbody, const std::vector<Collider*>& parts,
                    bool trigger, const Carried& carried);
    static bool SettingsChanged(const PhysicsBody& body);
    void ApplyRigidbodySettings(PhysicsBody& body);
    void Insert(PhysicsBody& body);

    void Step();
    void SyncTransforms();
    bool NeedsRebuild(const PhysicsBody& body, Vec3 scale) const;
    void Place(PhysicsBody& body);
    void WriteBack();
    static bool RestedLongEnough(const PhysicsBody& body);
    void FreezeRested();

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<std::unique_ptr<PhysicsBody>> _bodies;
    std::size_t _dynamicCount = 0;
    std::array<std::uint32_t, 32> _collides;  // per layer: the layers it touches
    Vec3 _gravity;
    double _accumulator = 0;
    bool _simulating = false;
    ContactTracker _contacts;
    std::vector<GameObject*> _stale;  // objects whose bodies a sync found out of date
    std::vector<Rigidbody*> _resting;  // bodies that have rested long enough to freeze
    std::vector<Ref<Rigidbody>> _thawing;  // frozen bodies whose support went
    std::size_t _frozenCount = 0;          // followers of frozen rigidbodies
};

}  // namespace platform
