/*
 * Steps a hand-driven clock and checks when delayed calls, repeating calls, timed destruction and
 * coroutines take effect. A component's methods append text to the shared calls vector, and most
 * tests compare that vector after World::Step or World::Run. SetUp empties the vector, registers
 * the method names and then creates the component, so Invoke can find its targets by string. The
 * coroutine tests use the same fixture under an alias.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

std::vector<std::string> calls;

// The void methods are reached through their registered names. The Routine methods are not
// registered: tests call them directly and hand the result to StartCoroutine.
class Timed : public Component {
public:
    // The entry carries the game time, so the ordering test compares only its first character.
    void A() { calls.push_back("A@" + std::to_string(Time::GameTime())); }
    void B() { calls.push_back("B"); }
    void C() { calls.push_back("C"); }
    void Tick() { calls.push_back("tick"); }
    void Chain() {
        calls.push_back("chain");
        Invoke("B", 0);  // asked for while calls run: waits for the next frame
    }
    Routine Blink() {
        calls.push_back("blink start");
        co_await WaitForSeconds{0.5f};
        calls.push_back("blink 0.5");
        co_await WaitForSecondsRealtime{0.25f};
        calls.push_back("blink real");
        co_await WaitForNextFrame{};
        calls.push_back("blink next");
    }
    // Ends itself from inside its own body. The last push_back would show that the routine was
    // resumed after StopAllCoroutines.
    Routine Stopper() {
        co_await WaitForSeconds{0.1f};
        calls.push_back("stopping");
        StopAllCoroutines();
        co_await WaitForSeconds{0.1f};
        calls.push_back("must not run");
    }
    // Throws only after a wait, so the exception rises while the world is being stepped and not
    // inside StartCoroutine.
    Routine Failing() {
        co_await WaitForSeconds{0.1f};
        throw std::runtime_error("routine failed");
    }
};

class DelayedCallsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        calls.clear();
        // This runs before every test, so registering the same type name repeatedly has to work.
        TypeRegistry::Register<Timed>("Timed")
            .Method("A", &Timed::A)
            .Method("B", &Timed::B)
            .Method("C", &Timed::C)
            .Method("Tick", &Timed::Tick)
            .Method("Chain", &Timed::Chain);
        timed = World::CreateObject("Clock")->AddComponent<Timed>();
    }
    Timed* timed = nullptr;
};

// B and A are both due at 0.1 s and run in the order they were asked for. C was asked for first
// but is due at 0.3 s, so it comes last, although one 0.5 s step covers all three.
TEST_F(DelayedCallsTest, RunInDueTimeOrderThenInRequestOrder) {
    timed->Invoke("C", 0.3f);
    timed->Invoke("B", 0.1f);
    timed->Invoke("A", 0.1f);
    World::Step(0.5f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "B");
    EXPECT_EQ(calls[1].substr(0, 1), "A");
    EXPECT_EQ(calls[2], "C");
}

TEST_F(DelayedCallsTest, RunInGameTimeAndHoldWhileTheTimeScaleIsZero) {
    timed->Invoke("B", 1.0f);
    timed->InvokeRepeating("Tick", 0.5f, 0.5f);
    Time::SetTimeScale(0);
    Frames(300);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(timed->IsInvoking("B"));

    Time::SetTimeScale(1);
    // Tick is due at 0.5 s and 1.0 s, B at 1.0 s. B was requested before Tick and runs first in
    // the tie. The extra 0.01 s leaves room for rounding in the summed steps.
    World::Run(1.01f, 0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "B", "tick"}));
    EXPECT_FALSE(timed->IsInvoking("B"));
    EXPECT_TRUE(timed->IsInvoking("Tick"));
}

TEST_F(DelayedCallsTest, RepeatingCallsCatchUpWithinALongFrame) {
    timed->InvokeRepeating("Tick", 0.1f, 0.1f);
    // Ticks fall due at 0.1, 0.2 and 0.3 s, so one step of 0.35 s owes three calls, not one.
    World::Step(0.35f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(DelayedCallsTest, CancelByNameOrAll) {
    timed->Invoke("A", 0.1f);
    timed->Invoke("B", 0.1f);
    timed->InvokeRepeating("Tick", 0.1f, 0.1f);
    timed->CancelInvoke("A");
    EXPECT_FALSE(timed->IsInvoking("A"));
    EXPECT_TRUE(timed->IsInvoking());
    World::Step(0.15f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "tick"}));
    // The repeating call would be due again at 0.2 s. Cancelling without a name drops it too, so
    // the long step below adds nothing.
    timed->CancelInvoke();
    EXPECT_FALSE(timed->IsInvoking());
    World::Step(1.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DelayedCallsTest, CallsAreDroppedWithTheirObject) {
    timed->Invoke("B", 0.5f);
    World::Destroy(timed->gameObject());
    // This step ends before the call is due at 0.5 s and the next one passes that time; B must
    // appear in neither.
    World::Step(0.016f);
    World::Step(1.0f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayedCallsTest, UnknownMethodNamesAreLoggedAndDropped) {
    LogCapture log;
    timed->Invoke("Explode", 0.1f);
    // No step has run yet: the unknown name is refused when it is asked for, not when the call
    // falls due.
    EXPECT_FALSE(timed->IsInvoking());
    EXPECT_TRUE(log.Contains("Explode"));
    EXPECT_FALSE(timed->SendMessage("Explode"));
    // SendMessage calls at once and reports whether the method was found, so B is recorded without
    // a step.
    EXPECT_TRUE(timed->SendMessage("B"));
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
}

// If a zero-delay request joined the calls already running, a method that asks for itself again
// would keep the frame from ever ending.
TEST_F(DelayedCallsTest, ACallAskedForByADueCallWaitsForTheNextFrame) {
    timed->Invoke("Chain", 0);
    World::Step(0.016f);
    EXPECT_EQ(calls, std::vector<std::string>{"chain"});
    World::Step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"chain", "B"}));
}

TEST_F(DelayedCallsTest, TimedDestroyWaitsInGameTime) {
    GameObject* o = World::CreateObject("Effect");
    // The Ref turns false once the object is gone, which the raw pointer could not show.
    Ref<GameObject> ref = o;
    World::Destroy(o, 1.0f);
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    World::Run(1.05f, 0.05f);
    EXPECT_FALSE(ref);
}

using RoutineTest = DelayedCallsTest;

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenWaitsScaledAndRealSeconds) {
    timed->StartCoroutine(timed->Blink());
    EXPECT_EQ(calls, std::vector<std::string>{"blink start"});

    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_EQ(calls.size(), 1u) << "a scaled wait stands still at time scale 0";
    Time::SetTimeScale(1);
    World::Run(0.5f, 0.05f);
    EXPECT_EQ(calls.back(), "blink 0.5");

    // The real-time wait is 0.25 s: a step of 0.2 s is too short, and 0.1 s more makes 0.3 s. The
    // step after that satisfies WaitForNextFrame, even at time scale 0.
    Time::SetTimeScale(0);
    World::Step(0.2f);
    EXPECT_EQ(calls.back(), "blink 0.5");
    World::Step(0.1f);
    EXPECT_EQ(calls.back(), "blink real") << "a real-time wait runs on while paused";
    World::Step(0.05f);
    EXPECT_EQ(calls.back(), "blink next");
}

TEST_F(RoutineTest, EndsWithItsOwnerOrWhenStopped) {
    timed->StartCoroutine(timed->Blink());
    World::Destroy(timed->gameObject());
    // Two seconds would outlast all of Blink's waits, so a surviving routine would have added
    // entries.
    World::Run(2.0f, 0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"blink start"});
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    timed->StartCoroutine(timed->Stopper());
    World::Run(1.0f, 0.05f);
    EXPECT_EQ(calls, std::vector<std::string>{"stopping"});
}

TEST_F(RoutineTest, EndsWhenItsObjectIsSwitchedOff) {
    timed->StartCoroutine(timed->Blink());
    // Switching off ends the routine for good; switching on again at once does not resume it.
    timed->gameObject()->SetActive(false);
    timed->gameObject()->SetActive(true);
    World::Run(2.0f, 0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"blink start"});
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    LogCapture log;
    timed->StartCoroutine(timed->Failing());
    // Run has to return normally: the exception stops at the routine, and the log names both its
    // message and the owning object.
    World::Run(0.5f, 0.05f);
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_TRUE(log.Contains("Clock"));
}

}  // namespace
