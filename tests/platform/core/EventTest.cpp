/*
 * Checks the order in which an event runs its handlers, how handlers are matched on removal, and
 * what happens when the list changes during a raise. Handlers push text into the shared calls
 * vector. RaiseAndTake empties that vector, raises once and returns what was pushed, so an
 * expectation covers a single raise. Handlers compare by target, so one built afresh can remove an
 * earlier subscription.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::Event;
using platform::Handler;

namespace {

std::vector<std::string> calls;

void FreeOne(int v) { calls.push_back("free1:" + std::to_string(v)); }
void FreeTwo(int v) { calls.push_back("free2:" + std::to_string(v)); }

// The name goes in front of each entry, so two objects sharing a method can be told apart, as in
// "a.hit:7" and "b.hit:7".
struct Listener {
    std::string name;
    void OnHit(int v) { calls.push_back(name + ".hit:" + std::to_string(v)); }
    void OnMiss(int v) { calls.push_back(name + ".miss:" + std::to_string(v)); }
};

using IntHandler = Handler<int>;

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }

    std::vector<std::string> RaiseAndTake(int v) {
        calls.clear();
        event.Raise(v);
        // Hands the entries over and leaves calls empty in one step.
        return std::exchange(calls, {});
    }

    Event<int> event;
    Listener a{"a"}, b{"b"};
    // The handlers point at a and b, which are declared earlier and therefore destroyed later.
    IntHandler aHit = IntHandler::Of(&a, &Listener::OnHit);
    IntHandler aMiss = IntHandler::Of(&a, &Listener::OnMiss);
    IntHandler bHit = IntHandler::Of(&b, &Listener::OnHit);
    IntHandler free1 = IntHandler::Of(&FreeOne);
    IntHandler free2 = IntHandler::Of(&FreeTwo);
};

using Calls = std::vector<std::string>;

// Free functions and methods are mixed on purpose: they share one order and are not grouped by
// kind.
TEST_F(EventTest, RaiseCallsHandlersInSubscriptionOrder) {
    event.Subscribe(free2);
    event.Subscribe(aHit);
    event.Subscribe(free1);
    event.Subscribe(bHit);
    EXPECT_EQ(RaiseAndTake(7), (Calls{"free2:7", "a.hit:7", "free1:7", "b.hit:7"}));
}

TEST_F(EventTest, SubscribingTwiceRunsTwice) {
    event.Subscribe(aHit);
    event.Subscribe(aHit);
    // Count is the number of subscriptions, not of distinct handlers.
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_EQ(RaiseAndTake(1), (Calls{"a.hit:1", "a.hit:1"}));
}

TEST_F(EventTest, UnsubscribeRemovesOnlyTheLatestSubscription) {
    event.Subscribe(aHit);
    event.Subscribe(free1);
    event.Subscribe(aHit);
    event.Subscribe(free2);
    // A handler built again from the same object and method is the same handler.
    event.Unsubscribe(IntHandler::Of(&a, &Listener::OnHit));
    // The list was a.hit, free1, a.hit, free2. Dropping the latest a.hit leaves this order;
    // dropping the first would have put free1 in front.
    EXPECT_EQ(RaiseAndTake(2), (Calls{"a.hit:2", "free1:2", "free2:2"}));
    event.Unsubscribe(aHit);
    EXPECT_EQ(RaiseAndTake(3), (Calls{"free1:3", "free2:3"}));
}

TEST_F(EventTest, UnsubscribingAHandlerNotSubscribedChangesNothing) {
    event.Subscribe(aHit);
    event.Subscribe(free1);
    // Same method on another object, another method on the same object, another function.
    for (const IntHandler& stranger : {bHit, aMiss, free2, IntHandler()}) {
        // The list also holds a default-made handler bound to nothing, which is accepted and
        // ignored like the others.
        event.Unsubscribe(stranger);
    }
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_EQ(RaiseAndTake(4), (Calls{"a.hit:4", "free1:4"}));
}

TEST_F(EventTest, RaisingWithNoSubscribersDoesNothing) {
    event.Raise(1);
    event.Subscribe(free1);
    event.Unsubscribe(free1);
    // An event whose last handler was removed behaves like one that never had any.
    EXPECT_TRUE(RaiseAndTake(2).empty());
    EXPECT_EQ(event.Count(), 0u);

    Event<> noArguments;
    noArguments.Raise();
}

TEST_F(EventTest, HandlersOfTwoObjectsOfOneClassAreDistinct) {
    EXPECT_FALSE(aHit == bHit);
    EXPECT_FALSE(aHit == aMiss);
    EXPECT_FALSE(free1 == free2);
    EXPECT_FALSE(aHit == free1);
    EXPECT_TRUE(aHit == IntHandler::Of(&a, &Listener::OnHit));
    EXPECT_TRUE(free1 == IntHandler::Of(&FreeOne));

    event.Subscribe(aHit);
    event.Subscribe(bHit);
    EXPECT_EQ(RaiseAndTake(5), (Calls{"a.hit:5", "b.hit:5"}));
    event.Unsubscribe(bHit);
    EXPECT_EQ(RaiseAndTake(6), (Calls{"a.hit:6"}));
}

// Handlers that change the subscriber list while the event is being raised.
struct Meddler {
    Event<int>* event = nullptr;
    // Tests fill the struct in member order, so {&event, {}, aHit} leaves toAdd empty and sets
    // toRemove.
    IntHandler toAdd, toRemove;
    void AddOther(int) {
        calls.push_back("add");
        event->Subscribe(toAdd);
    }
    void RemoveOther(int) {
        calls.push_back("remove");
        event->Unsubscribe(toRemove);
    }
    void RemoveSelf(int) {
        calls.push_back("self");
        // No stored copy is needed: a handler built from this object and method equals the
        // subscribed one.
        event->Unsubscribe(IntHandler::Of(this, &Meddler::RemoveSelf));
    }
};

TEST_F(EventTest, SubscribingDuringRaiseTakesEffectFromTheNextRaise) {
    Meddler m{&event, free1, {}};
    event.Subscribe(IntHandler::Of(&m, &Meddler::AddOther));
    EXPECT_EQ(RaiseAndTake(1), (Calls{"add"}));
    // AddOther subscribes free1 again in this raise. Only the copy added by the first raise runs
    // now, hence a single "free1:2".
    EXPECT_EQ(RaiseAndTake(2), (Calls{"add", "free1:2"}));
}

TEST_F(EventTest, UnsubscribingDuringRaiseTakesEffectFromTheNextRaise) {
    Meddler m{&event, {}, aHit};
    event.Subscribe(IntHandler::Of(&m, &Meddler::RemoveOther));
    event.Subscribe(aHit);
    event.Subscribe(IntHandler::Of(&m, &Meddler::RemoveSelf));
    event.Subscribe(free1);
    // The first handler removes aHit, which still runs in this raise. RemoveSelf drops itself, and
    // free1 after it must not be skipped by the list growing shorter.
    EXPECT_EQ(RaiseAndTake(1), (Calls{"remove", "a.hit:1", "self", "free1:1"}));
    // RemoveOther unsubscribes aHit a second time here, which has no effect.
    EXPECT_EQ(RaiseAndTake(2), (Calls{"remove", "free1:2"}));
}

TEST_F(EventTest, ClearRemovesEverySubscription) {
    event.Subscribe(aHit);
    event.Subscribe(free1);
    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
    EXPECT_TRUE(RaiseAndTake(1).empty());
}

TEST_F(EventTest, ArgumentsReachHandlersUnchanged) {
    struct Receiver {
        std::vector<std::string> got;
        void On(const std::string& text, int n) { got.push_back(text + std::to_string(n)); }
    } r;
    Event<const std::string&, int> named;
    // The handler's argument list matches the event's exactly, including the reference.
    named.Subscribe(Handler<const std::string&, int>::Of(&r, &Receiver::On));
    named.Raise("wave", 3);
    EXPECT_EQ(r.got, (std::vector<std::string>{"wave3"}));
}

}  // namespace
