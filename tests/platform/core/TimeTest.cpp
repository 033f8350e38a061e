/*
 * Drives the world by hand-fed steps and checks the clock state that results: scaled and unscaled
 * time, the frame count, and the clamped and measured frame lengths. The clock is static and
 * shared, and the expected totals count from zero, so each test needs a clock with nothing left
 * over from the one before.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using TimeTest = WorldFixture;

TEST_F(TimeTest, GameTimeFollowsTheScaleAndRealTimeRunsOn) {
    World::Step(0.5f);
    Time::SetTimeScale(0.5f);
    World::Step(0.5f);
    Time::SetTimeScale(0);
    World::Step(0.5f);

    // 0.5 at scale 1, 0.25 at scale 0.5 and nothing at scale 0 add up to 0.75, while the unscaled
    // clock takes all three steps for 1.5.
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.75f);
    EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 0.75f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 1.5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.5f);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(TimeTest, TheTimeScaleSurvivesASceneUnload) {
    Time::SetTimeScale(0.25f);
    World::UnloadScene();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
}

TEST_F(TimeTest, NegativeScalesStopTimeInsteadOfReversingIt) {
    Time::SetTimeScale(-1);
    World::Step(1.0f);
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.0f);
}

TEST_F(TimeTest, TheWindowLoopClampsLongFrames) {
    EXPECT_FLOAT_EQ(Time::ClampFrameDelta(0.016f), 0.016f);
    EXPECT_FLOAT_EQ(Time::ClampFrameDelta(3.0f), Time::kMaxFrameDelta);
    EXPECT_FLOAT_EQ(Time::ClampFrameDelta(-1.0f), 0.0f);
}

// The game steps by the clamped time; the measured one is kept beside it for one frame only.
TEST_F(TimeTest, MeasuredFrameTimeIsNotClamped) {
    World::Step(0.02f);
    EXPECT_FLOAT_EQ(Time::MeasuredDeltaTime(), 0.02f) << "nothing noted: the step itself";
    Time::NoteMeasuredFrame(0.7f);
    World::Step(Time::ClampFrameDelta(0.7f));
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::kMaxFrameDelta);
    EXPECT_FLOAT_EQ(Time::MeasuredDeltaTime(), 0.7f);
    World::Step(0.02f);
    EXPECT_FLOAT_EQ(Time::MeasuredDeltaTime(), 0.02f);
}

TEST_F(TimeTest, TheHeadlessLoopRunsWholeFixedSteps) {
    // One second gives 60 frames, so a fixed step is 1/60 s; the sum is compared with a tolerance
    // because 1/60 has no exact float form.
    World::Run(1.0f);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-4);
}

}  // namespace
