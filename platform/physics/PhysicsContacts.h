#pragma once
// Engine-private: which objects touch after a physics step, and the trigger and collision
// messages that follow from the previous step's list. Pairs are kept per pair of objects (and
// kind), by handle, so a body rebuilt under the same object keeps its pair, and an object
// destroyed by a callback is simply skipped.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class btDispatcher;

namespace platform {

class ContactTracker {
public:
    // Reads the touching pairs from the dispatcher's contact manifolds.
    void Collect(btDispatcher& dispatcher);
    // Turns the difference to the previous step into messages and keeps this step's pairs.
    void Compare();
    // Sends the messages; callbacks may destroy objects or change the physics.
    void Deliver();
    void Clear();

private:
    enum class Kind : std::uint8_t { Trigger, Collision };
    enum class Message : std::uint8_t { Enter, Stay, Exit, CollisionEnter };

    struct Pair {
        std::uint64_t a = 0, b = 0;  // object handles, a < b
        Kind kind = Kind::Trigger;
        bool bFirst = false;  // b is the trigger side and hears first
        Vec3 point;
        Vec3 normal;    // towards a
        Vec3 relative;  // velocity of b relative to a
        bool operator<(const Pair& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return kind < o.kind;
        }
        bool SameAs(const Pair& o) const { return a == o.a && b == o.b && kind == o.kind; }
    };
    struct Event {
        Message message;
        Pair pair;
    };

    void AddEvent(Message message, const Pair& pair) { _events.push_back({message, pair}); }
    static void Send(const Event& event, bool toA);

    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    std::vector<Event> _events;
};

}  // namespace platform
