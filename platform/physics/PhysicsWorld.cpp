#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// Enough for the longest frame the window loop feeds in (Time::kMaxFrameDelta); anything
// beyond is dropped so that a slow frame does not make the next one slower still.
constexpr int kMaxStepsPerFrame = 6;
// A frame of exactly one step is one step, whatever the rounding of the frame time.
constexpr double kStepTolerance = 1e-6;
constexpr float kMinMass = 1e-4f;
constexpr float kBoxMargin = 0.04f;  // Bullet's default
constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) {
    Quat n = q.Normalized();
    return {n.x, n.y, n.z, n.w};
}
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat ToQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool KindOf(const Collider& collider, ShapeKind& kind) {
    if (dynamic_cast<const BoxCollider*>(&collider)) {
        kind = ShapeKind::Box;
    } else if (dynamic_cast<const SphereCollider*>(&collider)) {
        kind = ShapeKind::Sphere;
    } else if (dynamic_cast<const CapsuleCollider*>(&collider)) {
        kind = ShapeKind::Capsule;
    } else {
        return false;
    }
    return true;
}

ShapeKey KeyOf(const Collider& collider, ShapeKind kind) {
    ShapeKey key;
    key.kind = kind;
    key.center = collider.center;
    key.isTrigger = collider.isTrigger;
    switch (kind) {
        case ShapeKind::Box: key.dims = static_cast<const BoxCollider&>(collider).size; break;
        case ShapeKind::Sphere:
            key.dims = {static_cast<const SphereCollider&>(collider).radius, 0, 0};
            break;
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            key.dims = {capsule.radius, capsule.height, 0};
            break;
        }
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key, Vec3 scale) {
    const Vec3 s = Abs(scale);
    switch (key.kind) {
        case ShapeKind::Box: {
            const Vec3 half = Vec3::Scale(Abs(key.dims), s) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box; a thin box gets a thinner one.
            box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::fabs(key.dims.x) *
                                                   std::max({s.x, s.y, s.z}));
        case ShapeKind::Capsule: {
            const float radius = std::fabs(key.dims.x) * std::max(s.x, s.z);
            const float total = std::fabs(key.dims.y) * s.y;
            return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, total - 2 * radius));
        }
    }
    return nullptr;
}

// Bullet damps by (1 - d) per second; drag is a decay rate, so the two agree at 1 - e^-drag.
float DampingOf(float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); }

bool IsBelow(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Decides in the broadphase which bodies may pair, so that pairs that can never matter are
// never created (two thousand units on a layer that ignores itself cost no pairs at all).
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const PhysicsBody* a =
            PhysicsWorld::BodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const PhysicsBody* b =
            PhysicsWorld::BodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (!a || !b) return true;
        return _world.LayersCollide(a->layer, b->layer) && PhysicsWorld::MayPair(*a, *b);
    }

private:
    const PhysicsWorld& _world;
};

// Drops the pairs that the layer table no longer allows.
class IgnoredPairRemover : public btOverlapCallback {
public:
    explicit IgnoredPairRemover(const PhysicsWorld& world) : _world(world) {}
    bool processOverlap(btBroadphasePair& pair) override {
        const PhysicsBody* a = PhysicsWorld::BodyOf(
            static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const PhysicsBody* b = PhysicsWorld::BodyOf(
            static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        return a && b && !_world.LayersCollide(a->layer, b->layer);
    }

private:
    const PhysicsWorld& _world;
};

int GroupOf(int layer) { return static_cast<int>(1u << layer); }

// How much larger than itself a moving follower's box in the broadphase is. Bullet gives every
// awake object a box 5 cm larger than its shape and moves it in the broadphase tree each time
// it leaves that box; a unit walks farther than that in one step, so a thousand marching units
// were taken out of the tree and put back, and paired against their neighbours, every step.
// With this margin a unit walks a few steps on one box. Pairs and ray tests only start from
// the box: what touches is still decided on the real shape where it stands.
constexpr btScalar kFollowerBoundsMargin = 0.4f;

// The Bullet world with the cheaper bounds of moving followers (a follower's bounds are the
// only thing its step costs: it has no mass, no solver rows and no island).
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!object->isActive()) continue;
            PhysicsBody* body = PhysicsWorld::BodyOf(object);
            if (body && body->kinematic && !body->dynamic) {
                FollowerBounds(*object, *body);
            } else {
                updateSingleAabb(object);
            }
        }
    }

private:
    void FollowerBounds(btCollisionObject& object, PhysicsBody& body) {
        // Not moved since its box was made: the box still holds it (most units in a melee
        // stand and fight).
        if (body.hasBounds && !body.moved) return;
        body.moved = false;
        btVector3 low, high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        low -= threshold;
        high += threshold;
        if (body.hasBounds && body.boundsMin.x() <= low.x() && body.boundsMin.y() <= low.y() &&
            body.boundsMin.z() <= low.z() && high.x() <= body.boundsMax.x() &&
            high.y() <= body.boundsMax.y() && high.z() <= body.boundsMax.z()) {
            return;
        }
        const btVector3 margin(kFollowerBoundsMargin, kFollowerBoundsMargin,
                               kFollowerBoundsMargin);
        body.boundsMin = low - margin;
        body.boundsMax = high + margin;
        body.hasBounds = true;
        getBroadphase()->setAabb(object.getBroadphaseHandle(), body.boundsMin, body.boundsMax,
                                 getDispatcher());
    }
};

}  // namespace

// ---- Life -------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() : _gravity(kDefaultGravity) {
    _filter = std::make_unique<PairFilter>(*this);
    _collides.fill(~0u);
    CreateWorld();
}

PhysicsWorld::~PhysicsWorld() { DestroyWorld(); }

void PhysicsWorld::CreateWorld() {
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                             _solver.get(), _configuration.get());
    _world->setGravity(ToBt(_gravity));
    // Sleeping and static objects keep their bounds; only moving ones are updated each step.
    _world->setForceUpdateAllAabbs(false);
}

// The world goes first: it takes its objects out of the broadphase, so they must still live.
void PhysicsWorld::DestroyWorld() {
    _world.reset();
    _bodies.clear();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _configuration.reset();
    _dynamicCount = 0;
    _frozenCount = 0;
    _thawing.clear();
}

void PhysicsWorld::Reset() {
    for (const auto& body : _bodies) {
        for (Collider* c : body->colliders) {
            c->_body = nullptr;
            c->_simulated = false;
        }
        if (body->rigidbody) {
            body->rigidbody->_dynamicBody = nullptr;
            body->rigidbody->_simulated = false;
        }
        if (body->frozen) body->frozen->_simulated = false;
    }
    DestroyWorld();
    _gravity = kDefaultGravity;
    _collides.fill(~0u);
    _accumulator = 0;
    _contacts.Clear();
    CreateWorld();
}

// ---- Bodies -----------------------------------------------------------------------------

btRigidBody* PhysicsWorld::DynamicBodyOf(const Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody._dynamicBody;
    if (!body) return nullptr;
    // A mass set right after adding the component must count for a force added now.
    if (SettingsChanged(*body)) Get().ApplyRigidbodySettings(*body);
    return btRigidBody::upcast(body->body.get());
}

bool PhysicsWorld::SettingsChanged(const PhysicsBody& body) {
    const Rigidbody& rb = *body.rigidbody;
    return rb.mass != body.mass || rb.drag != body.drag || rb.useGravity != body.useGravity;
}

Collider* PhysicsWorld::ColliderOf(const PhysicsBody& body, int childIndex) {
    if (body.colliders.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(body.colliders.size())) {
        return body.colliders[childIndex];
    }
    return body.colliders.front();
}

bool PhysicsWorld::MayPair(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.object == b.object || a.empty || b.empty) return false;
    // Two bodies that do not move by physics only matter to each other as triggers.
    if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
    // A collider on a child of a dynamic body's object rides along with that body.
    if (a.dynamic && IsBelow(*b.object, *a.object)) return false;
    if (b.dynamic && IsBelow(*a.object, *b.object)) return false;
    return true;
}

void PhysicsWorld::Rebuild(GameObject& object, bool wakeTouching) {
    const Carried carried = RemoveBodiesOf(object, wakeTouching);
    std::vector<Collider*> colliders;
    Rigidbody* rigidbody = nullptr;
    for (const auto& component : object.Components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            if (collider->_simulated) colliders.push_back(collider);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
            if (rb->_simulated && !rigidbody) rigidbody = rb;
        }
    }
    if (rigidbody && rigidbody->_frozen && !rigidbody->isKinematic) {
        // Still scenery, asleep from the start, until something thaws it.
        for (Collider* c : colliders) {
            if (PhysicsBody* body = AddFollower(object, *c, false)) {
                body->frozen = rigidbody;
                ++_frozenCount;
            }
        }
        return;
    }
    if (!rigidbody || rigidbody->isKinematic) {
        // A kinematic rigidbody is there to be moved, so its colliders start out kinematic.
        for (Collider* c : colliders) AddFollower(object, *c, rigidbody != nullptr);
        return;
    }
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    for (Collider* c : colliders) (c->isTrigger ? triggers : solids).push_back(c);
    // A body of triggers only (an arrow) flies and triggers but pushes nothing; otherwise its
    // triggers ride along as colliders of their own.
    const bool allTriggers = solids.empty() && !triggers.empty();
    AddDynamic(object, *rigidbody, allTriggers ? triggers : solids, allTriggers, carried);
    if (!allTriggers) {
        for (Collider* t : triggers) AddFollower(object, *t, true);
    }
}

PhysicsWorld::Carried PhysicsWorld::RemoveBodiesOf(GameObject& object, bool wakeTouching) {
    Carried carried;
    for (const auto& component : object.Components()) {
        PhysicsBody* body = nullptr;
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            body = BodyOf(static_cast<btCollisionObject*>(collider->_body));
        } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
            body = rb->_dynamicBody;
        }
        if (!body) continue;
        if (auto* rigid = btRigidBody::upcast(body->body.get()); rigid && body->dynamic) {
            carried.linear = rigid->getLinearVelocity();
            carried.angular = rigid->getAngularVelocity();
        }
        Remove(body, wakeTouching);
    }
    return carried;
}

void PhysicsWorld::Remove(PhysicsBody* body, bool wakeTouching) {
    // Bodies asleep on this one must fall when it goes.
    if (wakeTouching && _dynamicCount > 0) WakeTouching(*body->body);
    // Frozen bodies have no contacts to wake by: those lying on this one thaw and fall.
    if (wakeTouching && _frozenCount > 0 && !body->trigger) ThawResting(*body);
    if (body->frozen) --_frozenCount;
    _world->removeCollisionObject(body->body.get());
    for (Collider* c : body->colliders) c->_body = nullptr;
    if (body->rigidbody) body->rigidbody->_dynamicBody = nullptr;
    if (body->dynamic) --_dynamicCount;
    const std::size_t index = body->index;
    std::swap(_bodies[index], _bodies.back());
    _bodies[index]->index = index;
    _bodies.pop_back();  // deletes `body`
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                         : m->getBody1() == &object ? m->getBody0()
                                                                    : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

namespace {
// The frozen bodies that may lie on a support: their boxes touch its box and start above its
// bottom, on layers that collide with its layer. Bodies beside it on the same ground start
// level with it and stay frozen, so a thaw climbs a heap but does not spread across the field.
class FrozenOn : public btBroadphaseAabbCallback {
public:
    FrozenOn(const PhysicsWorld& world, const PhysicsBody& support, btScalar bottom)
        : _world(world), _support(support), _bottom(bottom) {}
    std::vector<Rigidbody*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        const PhysicsBody* body =
            PhysicsWorld::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (body && body->frozen && body->object != _support.object &&
            proxy->m_aabbMin.y() > _bottom && _world.LayersCollide(body->layer, _support.layer)) {
            found.push_back(body->frozen);
        }
        return true;
    }

private:
    const PhysicsWorld& _world;
    const PhysicsBody& _support;
    btScalar _bottom;
};

constexpr btScalar kSupportReach = 0.05f;  // a body lying on another is this close to it
}  // namespace

// Queued, not done here: this runs in the middle of another object's rebuild.
void PhysicsWorld::ThawResting(const PhysicsBody& support) {
    btBroadphaseProxy* proxy = support.body->getBroadphaseHandle();
    if (!proxy) return;
    const btVector3 reach(kSupportReach, kSupportReach, kSupportReach);
    FrozenOn on(*this, support, proxy->m_aabbMin.y() + kSupportReach);
    _broadphase->aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, on);
    for (Rigidbody* rb : on.found) _thawing.emplace_back(rb);
}

void PhysicsWorld::ThawPending() {
    std::vector<Ref<Rigidbody>> thawing;
    std::swap(thawing, _thawing);
    for (const Ref<Rigidbody>& ref : thawing) {
        if (Rigidbody* rb = ref.Get()) rb->Thaw();
    }
}

PhysicsBody& PhysicsWorld::NewBody(GameObject& object) {
    auto body = std::make_unique<PhysicsBody>();
    body->index = _bodies.size();
    body->object = &object;
    body->rawLayer = object.layer;
    body->layer = object.layer;
    if (object.layer < 0 || object.layer > 31) {
        Log::Error("Physics: object '" + object.name + "' has layer " +
                   std::to_string(object.layer) + ", outside 0..31; it collides as layer 0");
        body->layer = 0;
    }
    const Transform& t = object.transform();
    body->position = t.Position();
    body->rotation = t.Rotation();
    body->scale = t.LossyScale();
    _bodies.push_back(std::move(body));
    return *_bodies.back();
}

namespace {
void LogShapeless(const GameObject& object) {
    Log::Error("Physics: a Collider on '" + object.name +
               "' is not a box, sphere or capsule; it is left out");
}
}  // namespace

PhysicsBody* PhysicsWorld::AddFollower(GameObject& object, Collider& collider, bool kinematic) {
    ShapeKind kind;
    if (!KindOf(collider, kind)) {
        LogShapeless(object);
        return nullptr;
    }
    PhysicsBody& body = NewBody(object);
    body.colliders.push_back(&collider);
    body.keys.push_back(KeyOf(collider, kind));
    body.trigger = collider.isTrigger;
    body.kinematic = kinematic;
    body.shapes.push_back(MakeShape(body.keys.front(), body.scale));
    body.shape = body.shapes.back().get();
    body.body = std::make_unique<btCollisionObject>();
    body.body->setCollisionShape(body.shape);
    int flags = kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                          : btCollisionObject::CF_STATIC_OBJECT;
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.body->setCollisionFlags(flags);
    Place(body);
    Insert(body);
    collider._body = body.body.get();
    return &body;
}

void PhysicsWorld::AddDynamic(GameObject& object, Rigidbody& rigidbody,
                              const std::vector<Collider*>& parts, bool trigger,
                              const Carried& carried) {
    PhysicsBody& body = NewBody(object);
    body.dynamic = true;
    body.trigger = trigger;
    body.rigidbody = &rigidbody;
    for (Collider* c : parts) {
        ShapeKind kind;
        if (!KindOf(*c, kind)) {
            LogShapeless(object);
            continue;
        }
        body.colliders.push_back(c);
        body.keys.push_back(KeyOf(*c, kind));
        body.shapes.push_back(MakeShape(body.keys.back(), body.scale));
    }
    if (body.shapes.empty()) {
        body.empty = true;
        body.shapes.push_back(std::make_unique<btEmptyShape>());
        body.shape = body.shapes.back().get();
    } else if (body.shapes.size() == 1 && body.keys.front().center == Vec3::Zero()) {
        body.shape = body.shapes.front().get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
        for (std::size_t i = 0; i < body.keys.size(); ++i) {
            btTransform local(btQuaternion::getIdentity(),
                              ToBt(Vec3::Scale(body.keys[i].center, body.scale)));
            compound->addChildShape(local, body.shapes[i].get());
        }
        body.shape = compound.get();
        body.shapes.push_back(std::move(compound));
    }

    btRigidBody::btRigidBodyConstructionInfo info(std::max(rigidbody.mass, kMinMass), nullptr,
                                                  body.shape);
    auto rigid = std::make_unique<btRigidBody>(info);
    int flags = rigid->getCollisionFlags();
    if (body.trigger || body.empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid->setCollisionFlags(flags);
    rigid->setLinearVelocity(carried.linear);
    rigid->setAngularVelocity(carried.angular);
    body.body = std::move(rigid);
    Place(body);
    ApplyRigidbodySettings(body);
    Insert(body);
    ++_dynamicCount;
    rigidbody._dynamicBody = &body;
    for (Collider* c : body.colliders) c->_body = body.body.get();
}

void PhysicsWorld::ApplyRigidbodySettings(PhysicsBody& body) {
    const Rigidbody& rb = *body.rigidbody;
    auto* rigid = btRigidBody::upcast(body.body.get());
    body.mass = rb.mass;
    body.drag = rb.drag;
    body.useGravity = rb.useGravity;
    const float mass = std::max(rb.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!body.empty) body.shape->calculateLocalInertia(mass, inertia);
    rigid->setMassProps(mass, inertia);
    rigid->updateInertiaTensor();
    rigid->setDamping(DampingOf(rb.drag), 0);
    rigid->setSleepingThresholds(rb._restLinearSpeed, rb._restAngularSpeed);
    if (rb.useGravity) {
        rigid->setFlags(rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(ToBt(_gravity));
    } else {
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(btVector3(0, 0, 0));
    }
    rigid->activate(true);
}

void PhysicsWorld::Insert(PhysicsBody& body) {
    btCollisionObject* object = body.body.get();
    object->setUserPointer(&body);
    if (body.dynamic) {
        _world->addRigidBody(btRigidBody::upcast(object), GroupOf(body.layer), -1);
        return;
    }
    _world->addCollisionObject(object, GroupOf(body.layer), -1);
    if (body.kinematic || body.trigger) {
        // A trigger stays awake: it reports whatever it overlaps, rigid body or not.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Asleep, so a still object costs nothing next to another still one.
        object->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Place(PhysicsBody& body) {
    btTransform t(ToBt(body.rotation), ToBt(body.position));
    if (!body.dynamic) {
        const Vec3 offset = Vec3::Scale(body.keys.front().center, body.scale);
        t.setOrigin(ToBt(body.position + body.rotation * offset));
    }
    body.body->setWorldTransform(t);
    if (auto* rigid = btRigidBody::upcast(body.body.get())) {
        rigid->setInterpolationWorldTransform(t);
    }
}

// ---- Settings ---------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " must be within 0..31");
        return;
    }
    const auto before = _collides;
    auto set = [&](int row, int column) {
        if (ignore) {
            _collides[row] &= ~(1u << column);
        } else {
            _collides[row] |= 1u << column;
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    if (_collides == before) return;
    if (ignore) {
        IgnoredPairRemover remover(*this);
        _broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&remover,
                                                                           _dispatcher.get());
        return;
    }
    // Pairs that may touch again are found anew when their proxies go back in.
    for (const auto& body : _bodies) {
        if (body->layer == layerA || body->layer == layerB) {
            _world->refreshBroadphaseProxy(body->body.get());
            body->hasBounds = false;  // the new proxy has the shape's own box
        }
    }
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // The world only tells the awake bodies.
    for (const auto& body : _bodies) {
        if (!body->dynamic || !body->useGravity) continue;
        auto* rigid = btRigidBody::upcast(body->body.get());
        rigid->setGravity(ToBt(gravity));
        rigid->activate(true);
    }
}

// ---- Stepping ---------------------------------------------------------------------------

void PhysicsWorld::Simulate(float deltaSeconds) {
    if (!(deltaSeconds > 0) || _simulating) return;
    _simulating = true;
    _accumulator += deltaSeconds;
    const double step = Physics::kFixedStep;
    int steps = 0;
    while (_accumulator + kStepTolerance >= step && steps < kMaxStepsPerFrame) {
        _accumulator = std::max(0.0, _accumulator - step);
        ++steps;
        Step();
    }
    if (_accumulator >= step) _accumulator = std::fmod(_accumulator, step);
    _simulating = false;
}

void PhysicsWorld::Step() {
    ThawPending();
    SyncTransforms();
    for (const auto& body : _bodies) {
        if (body->dynamic) {
            body->preStepVelocity =
                ToVec3(btRigidBody::upcast(body->body.get())->getLinearVelocity());
        }
    }
    _world->stepSimulation(Physics::kFixedStep, 0);
    WriteBack();
    _contacts.Collect(*_dispatcher);
    _contacts.Compare();
    _contacts.Deliver();
}

bool PhysicsWorld::NeedsRebuild(const PhysicsBody& body, Vec3 scale) const {
    if (scale != body.scale || body.object->layer != body.rawLayer) return true;
    for (std::size_t i = 0; i < body.colliders.size(); ++i) {
        if (!(KeyOf(*body.colliders[i], body.keys[i].kind) == body.keys[i])) return true;
    }
    return false;
}

namespace {
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// An object's world pose. Most bodies are roots (units, bodies, arrows), whose world pose is
// their local one: read so, it costs no look-up of the parent, three times a body a step.
Pose WorldPose(const GameObject& object) {
    const Transform& t = object.transform();
    if (!object.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    return {t.Position(), t.Rotation(), t.LossyScale()};
}
}  // namespace

void PhysicsWorld::SyncTransforms() {
    _stale.clear();
    for (const auto& entry : _bodies) {
        PhysicsBody& body = *entry;
        const Pose pose = WorldPose(*body.object);
        if (NeedsRebuild(body, pose.scale)) {
            if (std::find(_stale.begin(), _stale.end(), body.object) == _stale.end()) {
                _stale.push_back(body.object);
            }
            continue;
        }
        if (body.dynamic && SettingsChanged(body)) ApplyRigidbodySettings(body);
        const Vec3 position = pose.position;
        const Quat rotation = pose.rotation;
        if (position == body.position && rotation == body.rotation) continue;
        if (body.frozen) {
            // Moved by hand: it is a body again, and falls from where it was put.
            body.frozen->_frozen = false;
            if (std::find(_stale.begin(), _stale.end(), body.object) == _stale.end()) {
                _stale.push_back(body.object);
            }
            continue;
        }
        body.position = position;
        body.rotation = rotation;
        body.moved = true;
        Place(body);
        if (body.dynamic) {
            body.body->activate(true);  // moved by hand: it keeps its velocity
        } else if (body.kinematic) {
            // Awake: the step updates its bounds.
        } else if (!body.stepped) {
            _world->updateSingleAabb(body.body.get());  // still being placed
        } else {
            body.kinematic = true;
            body.body->setCollisionFlags(
                (body.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            body.body->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    for (GameObject* object : _stale) Rebuild(*object);
}

void PhysicsWorld::WriteBack() {
    for (const auto& entry : _bodies) {
        PhysicsBody& body = *entry;
        body.stepped = true;
        if (!body.dynamic || !body.body->isActive()) continue;
        const btTransform& pose = body.body->getWorldTransform();
        Transform& t = body.object->transform();
        t.SetPosition(ToVec3(pose.getOrigin()));
        t.SetRotation(ToQuat(pose.getRotation()));
        // Read back: under a parent the stored local pose may round differently.
        body.position = t.Position();
        body.rotation = t.Rotation();
        if (body.rigidbody->_freezesAtRest && !body.empty && RestedLongEnough(body)) {
            _resting.push_back(body.rigidbody);
        }
    }
    FreezeRested();
}

// Bullet times each body's rest on its own, whatever its neighbours do; the speeds are read
// as well, so a rest of no time at all still needs the body to be still.
bool PhysicsWorld::RestedLongEnough(const PhysicsBody& body) {
    const Rigidbody& rb = *body.rigidbody;
    const auto* rigid = btRigidBody::upcast(body.body.get());
    return rigid->getDeactivationTime() + kStepTolerance >= rb._restSeconds &&
           rigid->getLinearVelocity().length() < rb._restLinearSpeed &&
           rigid->getAngularVelocity().length() < rb._restAngularSpeed;
}

// A body that has come to rest becomes still scenery where it lies. Those resting on it stay
// where they are (it still holds them), so they are not woken.
void PhysicsWorld::FreezeRested() {
    for (Rigidbody* rb : _resting) {
        rb->_frozen = true;
        Rebuild(*rb->gameObject(), false);
    }
    _resting.clear();
}

}  // namespace platform
