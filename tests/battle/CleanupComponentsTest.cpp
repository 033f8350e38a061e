/*
 * Runs a simulated world in frames of fixed length and checks in which frame five small components
 * remove, hide or show an object. A test builds its objects, sets the component's fields, if it
 * needs any, before the component's first frame, calls Frames and then looks at the object through
 * a Ref, which turns false once the object is destroyed. Several timing tests stop at the last
 * frame before the change and then run a single frame more, which pins the boundary. The random
 * script is static state, so the shared fixture ends it in TearDown.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/ActivateAfterTime.h"
#include "battle/BattleTypes.h"
#include "battle/DeactivateAfterTime.h"
#include "battle/DeleteParticles.h"
#include "battle/DestroyAfterTime.h"
#include "battle/DestroyRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class CleanupComponentsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
    }
    void TearDown() override {
        // Left in place, unused draws would carry over into the next test of the same process.
        Random::EndScript();
        WorldFixture::TearDown();
    }

    // Alive and not about to go at the end of this frame.
    static bool Alive(const Ref<GameObject>& object) {
        // The Ref alone is not enough: an object marked for destruction can still be reached until
        // its frame ends, so the pending flag is read too.
        return object && !object->IsDestroyPending();
    }
    // A callback that throws shows up as text in the log and does not fail the test by itself, so
    // a test that cares has to ask here.
    bool AnyCallbackFailed() const { return log.Contains("Exception in"); }

    LogCapture log;
};

// ---- DestroyAfterTime -------------------------------------------------------------------

struct TimerCase {
    float timerMax;
    float step;       // divides timerMax exactly, so one frame ends at exactly timerMax
    int framesAlive;  // frames that end with the timer at or below timerMax
};

// GoogleTest calls this to describe the parameter in its output; without it the struct would be
// printed as raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << "TimerMax " << c.timerMax << ", frames of " << c.step;
}

class DestroyAfterTimeTest : public CleanupComponentsTest,
                             public ::testing::WithParamInterface<TimerCase> {};

TEST_P(DestroyAfterTimeTest, DestroysInTheFirstFrameAfterItsTimeHasPassed) {
    const TimerCase c = GetParam();
    Ref<GameObject> effect = World::CreateObject("Blood");
    effect->AddComponent<DestroyAfterTime>()->TimerMax = c.timerMax;

    // With 5 s and frames of 0.5 s, the tenth frame ends at exactly 5.0 and the object stays; the
    // eleventh ends at 5.5 and removes it. The limit itself is still inside the lifetime.
    Frames(c.framesAlive, c.step);
    EXPECT_TRUE(Alive(effect)) << "gone at exactly " << c.timerMax << " s";
    Frames(1, c.step);
    EXPECT_FALSE(effect);
}

// The steps are binary fractions, so their sums have no rounding error and the timer lands on the
// limit itself. The last case reaches its limit in the first frame, which shows that this frame
// already counts.
INSTANTIATE_TEST_SUITE_P(Timers, DestroyAfterTimeTest,
                         ::testing::Values(TimerCase{5.0f, 0.5f, 10}, TimerCase{1.0f, 0.25f, 4},
                                           TimerCase{0.5f, 0.5f, 1}));

TEST_F(CleanupComponentsTest, DestroyAfterTimeAddedByCodeLivesFiveSeconds) {
    Ref<GameObject> deadUnit = World::CreateObject("DeadUnit");
    // TimerMax is left untouched, so this pins the default value.
    deadUnit->AddComponent<DestroyAfterTime>();
    Frames(10, 0.5f);
    EXPECT_TRUE(Alive(deadUnit));
    Frames(1, 0.5f);
    EXPECT_FALSE(deadUnit);
}

TEST_F(CleanupComponentsTest, DestroyAfterTimeStandsStillWhileTheGameIsPaused) {
    Ref<GameObject> effect = World::CreateObject("Blood");
    effect->AddComponent<DestroyAfterTime>();
    // 2 s pass before the pause and six frames after it bring the timer to exactly 5.0 s. A timer
    // on unscaled time would have run out during the 100 paused frames.
    Frames(4, 0.5f);
    Time::SetTimeScale(0);
    Frames(100, 0.5f);
    EXPECT_TRUE(Alive(effect));

    Time::SetTimeScale(1);
    Frames(6, 0.5f);
    EXPECT_TRUE(Alive(effect));
    Frames(1, 0.5f);
    EXPECT_FALSE(effect);
}

// ---- DeleteParticles --------------------------------------------------------------------

struct LifetimeCase {
    float lifetime;
    int framesAlive;  // of 0.25 s; the countdown begins at the end of the first frame
};

void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << "lifetime " << c.lifetime; }

class DeleteParticlesTest : public CleanupComponentsTest,
                            public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(DeleteParticlesTest, RemovesTheEffectItsLifetimeAfterItStarts) {
    const LifetimeCase c = GetParam();
    Ref<GameObject> sparks = World::CreateObject("Sparks");
    sparks->AddComponent<DeleteParticles>()->lifetime = c.lifetime;  // before its Start

    // For a lifetime of 1 s the countdown begins at 0.25 s and ends at 1.25 s: four frames reach
    // 1.0 s, the fifth reaches the due time and removes the object. Unlike with DestroyAfterTime,
    // reaching the time exactly is enough.
    Frames(c.framesAlive, 0.25f);
    EXPECT_TRUE(Alive(sparks));
    Frames(1, 0.25f);
    EXPECT_FALSE(sparks);
}

INSTANTIATE_TEST_SUITE_P(Lifetimes, DeleteParticlesTest,
                         ::testing::Values(LifetimeCase{1.0f, 4}, LifetimeCase{0.5f, 2},
                                           LifetimeCase{2.0f, 8}));

TEST_F(CleanupComponentsTest, DeleteParticlesWaitsInGameTime) {
    Ref<GameObject> sparks = World::CreateObject("Sparks");
    // The default lifetime acts as 1 s. Two frames before the pause and two after it end at 1.0 s
    // of game time, one frame short of the due 1.25 s.
    sparks->AddComponent<DeleteParticles>();
    Frames(2, 0.25f);
    Time::SetTimeScale(0);
    Frames(100, 0.25f);
    EXPECT_TRUE(Alive(sparks));

    Time::SetTimeScale(1);
    Frames(2, 0.25f);
    EXPECT_TRUE(Alive(sparks));
    Frames(1, 0.25f);
    EXPECT_FALSE(sparks);
}

// ---- DeactivateAfterTime ----------------------------------------------------------------

class DeactivateAfterTimeTest : public CleanupComponentsTest {
protected:
    // Doubling 0.05f gives exactly 0.1f, so the second frame ends on the limit and the object must
    // still be on.
    static constexpr float kStep = 0.05f;  // two frames make exactly the default 0.1 s

    void SetUp() override {
        CleanupComponentsTest::SetUp();
        flash = World::CreateObject("HitFlash");
        flash->AddComponent<DeactivateAfterTime>();
    }
    // Runs frames while the object stays on; returns how many it stayed on for.
    int FramesShown() {
        int frames = 0;
        // The cap ends the loop for an object that stays on, so a timer that does not fire gives
        // 99 instead of hanging the test.
        while (flash->ActiveSelf() && frames < 100) {
            Frames(1, kStep);
            ++frames;
        }
        // The loop also counts the frame in which the object goes off: off in the third frame
        // gives 2. An object that is already off at the call gives -1.
        return frames - 1;
    }

    Ref<GameObject> flash;
};

TEST_F(DeactivateAfterTimeTest, ShowsForATenthOfASecondEachTimeItIsSwitchedOn) {
    EXPECT_EQ(FramesShown(), 2);
    // Switching on must start a new count. A timer still past its limit would hide the object in
    // the next frame and give 0.
    flash->SetActive(true);
    EXPECT_EQ(FramesShown(), 2);
    EXPECT_TRUE(flash);  // hidden, not destroyed
}

TEST_F(DeactivateAfterTimeTest, ShowsAFullTenthAgainAfterBeingSwitchedOffEarly) {
    // 0.05 s have run when the object is switched off. Were they kept, it would go off a frame
    // early and the result would be 1.
    Frames(1, kStep);
    flash->SetActive(false);
    Frames(5, kStep);
    flash->SetActive(true);
    EXPECT_EQ(FramesShown(), 2);
}

TEST_F(DeactivateAfterTimeTest, StaysOnWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Frames(100, kStep);
    EXPECT_TRUE(flash->ActiveSelf());
}

// ---- ActivateAfterTime ------------------------------------------------------------------

class ActivateAfterTimeTest : public CleanupComponentsTest {
protected:
    void SetUp() override {
        CleanupComponentsTest::SetUp();
        target = World::CreateObject("Banner");
        auto* activator = World::CreateObject("Activator")->AddComponent<ActivateAfterTime>();
        // The component starts in the first frame, so its target can still be set after
        // AddComponent.
        RegisteredField<Ref<GameObject>>(*activator, "_objectToActivate") = target;
    }
    Ref<GameObject> target;
};

// Frames of 0.02 s: the component starts in the first (at 0.02 s), Activate is due at 0.07 s.
TEST_F(ActivateAfterTimeTest, HoldsTheObjectBackForItsTime) {
    Frames(1, 0.02f);
    EXPECT_FALSE(target->ActiveSelf());
    Frames(2, 0.02f);
    EXPECT_FALSE(target->ActiveSelf());
    Frames(1, 0.02f);
    EXPECT_TRUE(target->ActiveSelf());
    EXPECT_FALSE(AnyCallbackFailed());
}

TEST_F(ActivateAfterTimeTest, WaitsInGameTime) {
    // Three frames after the pause bring game time to 0.08 s, past the due 0.07 s.
    Frames(1, 0.02f);
    Time::SetTimeScale(0);
    Frames(100, 0.02f);
    EXPECT_FALSE(target->ActiveSelf());
    Time::SetTimeScale(1);
    Frames(3, 0.02f);
    EXPECT_TRUE(target->ActiveSelf());
}

TEST_F(ActivateAfterTimeTest, DoesNothingWhenTheObjectIsGone) {
    // The target goes after the start but before the due time, so the delayed activation meets an
    // empty Ref.
    Frames(1, 0.02f);
    World::Destroy(target.Get());
    Frames(10, 0.02f);
    EXPECT_FALSE(target);
    EXPECT_FALSE(AnyCallbackFailed());
}

// ---- DestroyRandom ----------------------------------------------------------------------

struct RandomCase {
    double draw;
    bool removed;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << "draw " << c.draw; }

class DestroyRandomTest : public CleanupComponentsTest,
                          public ::testing::WithParamInterface<RandomCase> {};

TEST_P(DestroyRandomTest, RemovesItselfAndItsAdditionalObjectsAboveOneHalf) {
    const RandomCase c = GetParam();
    Ref<GameObject> tree = World::CreateObject("Tree");
    Ref<GameObject> shadow = World::CreateObject("Shadow");
    Ref<GameObject> leaves = World::CreateObject("Leaves");
    Ref<GameObject> gone = World::CreateObject("AlreadyGone");
    World::Destroy(gone.Get());
    // One frame completes the destruction, so the list below holds an empty Ref.
    Frames(1);

    auto* random = tree->AddComponent<DestroyRandom>();
    // The empty entry stands between two live ones: a loop that stopped at it would leave the
    // leaves behind.
    RegisteredField<std::vector<Ref<GameObject>>>(*random, "_additional") = {shadow, gone,
                                                                              leaves};
    Random::Script({c.draw});
    Frames(1);

    EXPECT_EQ(static_cast<bool>(tree), !c.removed);
    EXPECT_EQ(static_cast<bool>(shadow), !c.removed);
    EXPECT_EQ(static_cast<bool>(leaves), !c.removed);
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_FALSE(AnyCallbackFailed());  // one draw only: a second would find the script empty
}

// 0.5 keeps the objects and 0.51 removes them, so the draw must be strictly greater than one half.
INSTANTIATE_TEST_SUITE_P(Draws, DestroyRandomTest,
                         ::testing::Values(RandomCase{0.0, false}, RandomCase{0.5, false},
                                           RandomCase{0.51, true}, RandomCase{1.0, true}));

TEST_F(CleanupComponentsTest, DestroyRandomDrawsOnlyWhenItStarts) {
    Ref<GameObject> tree = World::CreateObject("Tree");
    tree->AddComponent<DestroyRandom>();
    // One draw for 30 frames: a component that drew again later would find the script empty and
    // leave a failed callback in the log.
    Random::Script({0.2});
    Frames(30);
    EXPECT_TRUE(tree);
    EXPECT_FALSE(AnyCallbackFailed());
}

}  // namespace
