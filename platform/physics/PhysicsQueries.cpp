// Line, ray and sphere tests against the bodies as they were placed for the last step (and
// any body enabled since, at its object's transform then).
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

// Rays longer than this lose too much precision to be useful; an "endless" ray stops here.
constexpr float kMaxRayLength = 100000.0f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The group is the single bit 1 << layer given when the body was inserted: layer 3 has group 8 and
// passes a mask of 8 or 12, but not 4.
bool InMask(const btBroadphaseProxy* proxy, unsigned layerMask) {
    return (static_cast<unsigned>(proxy->m_collisionFilterGroup) & layerMask) != 0;
}

// Also true for objects without a PhysicsBody and for bodies with no usable shape, so rays pass
// through whatever is not solid.
bool IsTrigger(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsBody* body = PhysicsWorld::BodyOf(object);
    return !body || body->trigger || body->empty;
}

// Which child of a compound a hit went through; -1 when the shape is not compound.
int ChildIndexOf(const btCollisionWorld::LocalRayResult& result) {
    // Children are added in the order of the body's colliders, so ColliderOf can use this index
    // directly.
    return result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
}

// The fraction runs from 0 at the start of the ray to 1 at its end. A null object means nothing
// was hit, which is what Nearest checks.
struct RayHit {
    const btCollisionObject* object = nullptr;
    int child = -1;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
};

btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    // A local normal is only rotated into the world; a direction must not pick up the body's
    // position.
    return normalInWorldSpace
               ? result.m_hitNormalLocal
               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
}

// Solid bodies on the mask's layers; the nearest is kept.
class NearestHit : public btCollisionWorld::RayResultCallback {
public:
    explicit NearestHit(unsigned layerMask) : _mask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(proxy, _mask) && !IsTrigger(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;  // later candidates must be nearer
        m_collisionObject = result.m_collisionObject;
        hit = {result.m_collisionObject, ChildIndexOf(result), result.m_hitFraction,
               WorldNormal(result, normalInWorldSpace)};
        return result.m_hitFraction;
    }
    RayHit hit;

private:
    unsigned _mask;
};

// Leaves m_closestHitFraction at its initial 1, so a near hit does not cut off farther ones. Hits
// arrive in no useful order, and a compound can add one for more than one child; RaycastAll sorts
// them afterwards.
class AllHits : public btCollisionWorld::RayResultCallback {
public:
    explicit AllHits(unsigned layerMask) : _mask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return InMask(proxy, _mask) && !IsTrigger(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        m_collisionObject = result.m_collisionObject;
        hits.push_back({result.m_collisionObject, ChildIndexOf(result), result.m_hitFraction,
                        WorldNormal(result, normalInWorldSpace)});
        return m_closestHitFraction;  // keep going: every hit counts
    }
    std::vector<RayHit> hits;

private:
    unsigned _mask;
};

// Needs the same end points the ray test ran with, since the fraction only has meaning between
// them. On a ray 10 long, a fraction of 0.25 gives a point and a distance 2.5 from the start.
RaycastHit MakeHit(const RayHit& hit, const btVector3& from, const btVector3& to) {
    RaycastHit out;
    const PhysicsBody* body = PhysicsWorld::BodyOf(hit.object);
    out.object = body ? body->object : nullptr;
    out.collider = body ? PhysicsWorld::ColliderOf(*body, hit.child) : nullptr;
    out.point = ToVec3(from.lerp(to, hit.fraction));
    // A near-zero normal is passed on as it is, because normalizing it would divide by almost
    // nothing.
    out.normal = ToVec3(hit.normal.fuzzyZero() ? hit.normal : hit.normal.normalized());
    out.distance = hit.fraction * (to - from).length();
    return out;
}

// Normalizing first makes maxDistance a true length: direction (0, 0, 5) with 10 ends 10 away, not
// 50. Written as !(x > 0), the test also turns down NaN, and an infinite distance is cut to
// kMaxRayLength. On false, from and to are not set.
bool RayEnds(const Ray& ray, float maxDistance, btVector3& from, btVector3& to) {
    const Vec3 direction = ray.direction.Normalized();
    if (direction == Vec3::Zero() || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    from = ToBt(ray.origin);
    to = ToBt(ray.origin + direction * length);
    return true;
}

bool Nearest(const btVector3& from, const btVector3& to, RaycastHit* hit, unsigned layerMask) {
    // End points that nearly coincide give no direction to test, so this counts as a miss.
    if ((to - from).fuzzyZero()) return false;
    NearestHit callback(layerMask);
    PhysicsWorld::Get().CollisionWorld().rayTest(from, to, callback);
    if (!callback.hit.object) return false;
    // Written only on a hit; a caller that just wants yes or no can pass null.
    if (hit) *hit = MakeHit(callback.hit, from, to);
    return true;
}

// Triggers count here, unlike for rays.
class SphereOverlap : public btCollisionWorld::ContactResultCallback {
public:
    SphereOverlap(const btCollisionObject& probe, unsigned layerMask)
        : _probe(probe), _mask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsBody* body = PhysicsWorld::BodyOf(object);
        return InMask(proxy, _mask) && body && !body->empty;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper* wrap1, int,
                             int index1) override {
        if (point.getDistance() > 0) return 0;  // near, not overlapping
        // Bullet may hand over the probe as either side, so the other object and its child index
        // have to be picked to match.
        const bool probeFirst = wrap0->getCollisionObject() == &_probe;
        const btCollisionObject* other =
            probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const PhysicsBody* body = PhysicsWorld::BodyOf(other);
        if (!body) return 0;
        // The index names a child only for a compound; otherwise -1 makes ColliderOf return the
        // body's first collider.
        const int child = body->shape->isCompound() ? (probeFirst ? index1 : index0) : -1;
        Collider* collider = PhysicsWorld::ColliderOf(*body, child);
        // One collider can report several contact points, and it is listed once.
        if (collider && std::find(found.begin(), found.end(), collider) == found.end()) {
            found.push_back(collider);
        }
        return 0;
    }
    std::vector<Collider*> found;

private:
    const btCollisionObject& _probe;
    unsigned _mask;
};

}  // namespace

bool Physics::Linecast(Vec3 from, Vec3 to, RaycastHit* hit, unsigned layerMask) {
    return Nearest(ToBt(from), ToBt(to), hit, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit, unsigned layerMask) {
    btVector3 from, to;
    // The order matters: Nearest may only read the end points after RayEnds has filled them.
    return RayEnds(ray, maxDistance, from, to) && Nearest(from, to, hit, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            unsigned layerMask) {
    std::vector<RaycastHit> result;
    btVector3 from, to;
    if (!RayEnds(ray, maxDistance, from, to)) return result;
    AllHits callback(layerMask);
    PhysicsWorld::Get().CollisionWorld().rayTest(from, to, callback);
    result.reserve(callback.hits.size());
    for (const RayHit& h : callback.hits) result.push_back(MakeHit(h, from, to));
    std::sort(result.begin(), result.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return result;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, unsigned layerMask) {
    // Turns down zero, negative and NaN radii before a shape is made from them.
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only borrows it. It keeps a pointer to
    // the sphere, and the callback a reference to the probe, so all three must live until the test
    // returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlap callback(probe, layerMask);
    PhysicsWorld::Get().CollisionWorld().contactTest(&probe, callback);
    // A member of a local is not moved on return by itself; without std::move the list would be
    // copied.
    return std::move(callback.found);
}

}  // namespace platform
