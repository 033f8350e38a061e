/*
 * Turns the contact manifolds Bullet holds after a step into trigger and collision messages
 * between game objects. Collect builds a sorted list of touching pairs without duplicates, Compare
 * merges it with the previous step's list into events, and Deliver sends each event to both sides.
 * They must run in that order, once per step, because Compare ends by making the current list the
 * previous one. Pairs hold packed handles instead of pointers, and Send looks the objects up at
 * the last moment.
 */
#include "platform/physics/PhysicsContacts.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

// Slot in the high 32 bits, generation in the low ones: slot 3, generation 7 gives
// 0x0000000300000007. ObjectOf takes it apart the same way, so the two must change together.
std::uint64_t KeyOf(const GameObject& object) {
    return (static_cast<std::uint64_t>(object.Slot()) << 32) | object.Generation();
}

GameObject* ObjectOf(std::uint64_t key) {
    return Ref<GameObject>::FromRaw(static_cast<std::uint32_t>(key >> 32),
                                    static_cast<std::uint32_t>(key & 0xffffffffu))
        .Get();
}

Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Where and how hard two bodies met: the deepest contact of the manifold, seen from body 0.
void DescribeContact(const btPersistentManifold& manifold, const PhysicsBody& body0,
                     const PhysicsBody& body1, Vec3& point, Vec3& normal, Vec3& relative) {
    // Starts at contact 0, so the manifold must have at least one; Collect skips empty ones.
    // Distance is negative where bodies penetrate, so the smallest is the deepest.
    int deepest = 0;
    for (int i = 1; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <
            manifold.getContactPoint(deepest).getDistance()) {
            deepest = i;
        }
    }
    const btManifoldPoint& cp = manifold.getContactPoint(deepest);
    point = ToVec3((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
    normal = ToVec3(cp.m_normalWorldOnB);  // Bullet's normal points from body 1 to body 0
    // Velocities from before the step: after it the solver has already stopped the bodies.
    relative = body1.preStepVelocity - body0.preStepVelocity;
}

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    _current.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold for bodies whose boxes overlap but whose shapes have no
        // contact.
        if (manifold->getNumContacts() == 0) continue;
        const PhysicsBody* body0 = PhysicsWorld::BodyOf(manifold->getBody0());
        const PhysicsBody* body1 = PhysicsWorld::BodyOf(manifold->getBody1());
        if (!body0 || !body1 || body0->object == body1->object) continue;
        const bool trigger = body0->trigger || body1->trigger;
        // Two solids that physics does not move are no collision, but a trigger counts whatever it
        // meets.
        if (!trigger && !body0->dynamic && !body1->dynamic) continue;

        Pair pair;
        const std::uint64_t key0 = KeyOf(*body0->object);
        const std::uint64_t key1 = KeyOf(*body1->object);
        // The smaller key becomes a, so a pair compares equal from step to step whichever body
        // Bullet lists first. With key0 = 9 and key1 = 4, a is 4 and b is 9.
        const bool swapped = key1 < key0;
        pair.a = swapped ? key1 : key0;
        pair.b = swapped ? key0 : key1;
        if (trigger) {
            pair.kind = Kind::Trigger;
            const bool aTrigger = swapped ? body1->trigger : body0->trigger;
            const bool bTrigger = swapped ? body0->trigger : body1->trigger;
            // With triggers on both sides this stays false, and a hears first.
            pair.bFirst = bTrigger && !aTrigger;
        } else {
            pair.kind = Kind::Collision;
            DescribeContact(*manifold, *body0, *body1, pair.point, pair.normal, pair.relative);
            // When swapped, a is body 1, so both vectors flip to keep the normal towards a and the
            // velocity that of b relative to a.
            if (swapped) {
                pair.normal = -pair.normal;
                pair.relative = -pair.relative;
            }
        }
        _current.push_back(pair);
    }
    // Several colliders of the same two objects make one pair.
    std::sort(_current.begin(), _current.end());
    auto last = std::unique(_current.begin(), _current.end(),
                            [](const Pair& x, const Pair& y) { return x.SameAs(y); });
    _current.erase(last, _current.end());
}

void ContactTracker::Compare() {
    _events.clear();
    std::size_t i = 0, j = 0;
    // Merges two sorted lists. With P < Q < R, previous {P, Q} and current {Q, R}, P exits, Q
    // stays and R enters. Collisions only yield an event when they begin.
    while (i < _previous.size() || j < _current.size()) {
        if (j == _current.size() || (i < _previous.size() && _previous[i] < _current[j])) {
            if (_previous[i].kind == Kind::Trigger) AddEvent(Message::Exit, _previous[i]);
            ++i;
        } else if (i == _previous.size() || _current[j] < _previous[i]) {
            AddEvent(_current[j].kind == Kind::Trigger ? Message::Enter : Message::CollisionEnter,
                     _current[j]);
            ++j;
        } else {
            if (_current[j].kind == Kind::Trigger) AddEvent(Message::Stay, _current[j]);
            ++i;
            ++j;
        }
    }
    // The old list lands in _current, where the next Collect clears it and reuses its storage.
    std::swap(_previous, _current);
}

void ContactTracker::Deliver() {
    // By index and by copy: a callback may reset the physics, which empties the list.
    for (std::size_t i = 0; i < _events.size(); ++i) {
        const Event event = _events[i];
        const bool aFirst = !event.pair.bFirst;
        Send(event, aFirst);
        Send(event, !aFirst);
    }
    _events.clear();
}

void ContactTracker::Send(const Event& event, bool toA) {
    GameObject* self = ObjectOf(toA ? event.pair.a : event.pair.b);
    GameObject* other = ObjectOf(toA ? event.pair.b : event.pair.a);
    // Looked up on each call, so if the first side's callback destroys either object, the second
    // side gets no message.
    if (!self || !other) return;
    switch (event.message) {
        case Message::Enter: World::SendTriggerEnter(*self, *other); break;
        case Message::Stay: World::SendTriggerStay(*self, *other); break;
        case Message::Exit: World::SendTriggerExit(*self, *other); break;
        case Message::CollisionEnter: {
            Collision collision;
            collision.other = other;
            collision.point = event.pair.point;
            // Stored towards a, so b gets it negated: each receiver sees a normal pointing towards
            // itself and the other's velocity relative to its own.
            collision.normal = toA ? event.pair.normal : -event.pair.normal;
            collision.relativeVelocity = toA ? event.pair.relative : -event.pair.relative;
            World::SendCollisionEnter(*self, collision);
            break;
        }
    }
}

// Forgetting _previous means pairs that were touching get no Exit, and those still touching at the
// next step enter again.
void ContactTracker::Clear() {
    _current.clear();
    _previous.clear();
    _events.clear();
}

}  // namespace platform
