#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/RegisteredField.h"
#include "interface/battle_screen/FPSCounter.h"
#include "interface/battle_screen/GameUITypes.h"
#include "interface/battle_screen/HUDFPS.h"
#include "interface/sound/SoundTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Each test starts as a fresh process does: nothing measured yet.
class FrameRateTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterSoundTypes();
        RegisterGameUITypes();
        HUDFPS::fps = 0;
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        HUDFPS::fps = 0;
        WorldFixture::TearDown();
    }

    HUDFPS* Meter(float interval = 0.5f) {
        GameObject* object = World::CreateObject("FPS");
        label = object->AddComponent<Text>();
        label->text = "-";
        auto* meter = object->AddComponent<HUDFPS>();
        meter->updateInterval = interval;
        return meter;
    }

    Text* label = nullptr;
};

constexpr float k60 = 1.0f / 60.0f;

// At 60 frames a second the meter reports 60 after each half second, and nothing before the
// first interval has ended: the battle reads 0 until then, so the wizard does not summon.
TEST_F(FrameRateTest, SteadyRateIsMeasuredEachInterval) {
    Meter();
    Frames(25, k60);
    EXPECT_EQ(HUDFPS::fps, 0.0f);
    EXPECT_EQ(BattleServices::FrameRate(), 0.0f);
    EXPECT_EQ(label->text, "-");

    Frames(6, k60);
    EXPECT_NEAR(HUDFPS::fps, 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(BattleServices::FrameRate(), HUDFPS::fps);
    EXPECT_EQ(label->text, "60.00 FPS");
    EXPECT_EQ(label->color, HUDFPS::kSmoothColor);

    // About 30 frames to an interval (the sum of the frame times may fall either side of 0.5).
    label->text = "-";
    Frames(25, k60);
    EXPECT_EQ(label->text, "-");  // the label is written once per interval, not every frame
    Frames(7, k60);
    EXPECT_EQ(label->text, "60.00 FPS");
}

// The rate of a frame is the time scale over its game time: the real rate. At half speed an
// interval of game time takes twice as long in real time.
TEST_F(FrameRateTest, SlowMotionStillMeasuresTheRealRate) {
    Time::SetTimeScale(0.5f);
    Meter();
    Frames(55, k60);
    EXPECT_EQ(label->text, "-");
    Frames(8, k60);
    EXPECT_NEAR(HUDFPS::fps, 60.0f, 0.01f);
    EXPECT_EQ(label->text, "60.00 FPS");
}

struct RateCase {
    float frameSeconds;
    const char* text;
    Color color;
};

// With an interval of 0 every frame ends one, and the result is that frame's rate.
TEST_F(FrameRateTest, EveryFrameEndsAZeroInterval) {
    Meter(0);
    const std::vector<RateCase> cases = {
        {1.0f / 20, "20.00 FPS", HUDFPS::kUnsteadyColor},
        {1.0f / 9.5f, "9.50 FPS", HUDFPS::kSlowColor},
        {1.0f / 45, "45.00 FPS", HUDFPS::kSmoothColor},
        {0.125f, "8.00 FPS", HUDFPS::kSlowColor},
    };
    World::Step(k60);  // the meter's start
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.text);
        World::Step(c.frameSeconds);
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, c.color);
    }
}

TEST_F(FrameRateTest, ColourThresholds) {
    const std::vector<std::pair<float, Color>> cases = {
        {0, HUDFPS::kSlowColor},        {9.99f, HUDFPS::kSlowColor},
        {10, HUDFPS::kUnsteadyColor},   {29.99f, HUDFPS::kUnsteadyColor},
        {30, HUDFPS::kSmoothColor},     {144, HUDFPS::kSmoothColor},
    };
    for (const auto& [rate, color] : cases) {
        EXPECT_EQ(HUDFPS::RateColor(rate), color) << rate;
    }
    EXPECT_EQ(HUDFPS::FormatRate(59.87f), "59.87 FPS");
    EXPECT_EQ(HUDFPS::FormatRate(143.996f), "144.00 FPS");
}

// The result is the mean of the per-frame rates (8 and 2.67 give 5.33), not frames over time
// (4); and the time by which the last frame overshoots is not carried into the next interval.
TEST_F(FrameRateTest, MeanOfFrameRatesWithoutCarryingOvershoot) {
    Meter();
    World::Step(0.5f);  // the meter starts, and its first frame ends the first interval
    ASSERT_NEAR(HUDFPS::fps, 2.0f, 1e-4f);

    World::Step(0.125f);
    World::Step(0.375f);
    EXPECT_NEAR(HUDFPS::fps, (8.0f + 1 / 0.375f) / 2, 1e-3f);

    World::Step(0.4f);
    World::Step(0.4f);  // overshoots by 0.3 s
    EXPECT_NEAR(HUDFPS::fps, 2.5f, 1e-4f);
    World::Step(0.25f);
    EXPECT_NEAR(HUDFPS::fps, 2.5f, 1e-4f);  // a carried overshoot would have ended it here
    World::Step(0.25f);
    EXPECT_NEAR(HUDFPS::fps, 4.0f, 1e-4f);
}

// A paused frame has no game time and no rate: it leaves the interval as it was.
TEST_F(FrameRateTest, PausedFramesAreLeftOut) {
    Meter();
    Frames(15, k60);
    Time::SetTimeScale(0);
    Frames(100, k60);
    EXPECT_EQ(label->text, "-");
    Time::SetTimeScale(1);
    Frames(16, k60);
    EXPECT_NEAR(HUDFPS::fps, 60.0f, 0.01f);
    EXPECT_EQ(label->text, "60.00 FPS");
}

// Without a label on its own object the meter says so once and never measures, even with a
// label set elsewhere; one with its own label shows the result in the label it was given.
TEST_F(FrameRateTest, MeterNeedsATextOnItsObject) {
    HUDFPS::fps = 42;
    GameObject* elsewhere = World::CreateObject("Other label");
    auto* other = elsewhere->AddComponent<Text>();
    auto* bare = World::CreateObject("Bare meter")->AddComponent<HUDFPS>();
    RegisteredField<Ref<Text>>(*bare, "_text") = other;
    LogCapture log;
    World::Run(2.0f);
    EXPECT_EQ(log.Count("UtilityFramesPerSecond needs a Text component!"), 1);
    EXPECT_FALSE(bare->Enabled());
    EXPECT_EQ(HUDFPS::fps, 42.0f);
    EXPECT_EQ(other->text, "");

    HUDFPS* meter = Meter();
    RegisteredField<Ref<Text>>(*meter, "_text") = other;
    World::Run(0.6f);
    EXPECT_EQ(other->text, "60.00 FPS");
    EXPECT_EQ(label->text, "-");
}

// The counter smooths the frame time (a tenth of each new frame): starting from 0 it first
// shows ten times the rate, then settles; whole numbers only, no suffix.
TEST_F(FrameRateTest, CounterSmoothsTheFrameTime) {
    GameObject* object = World::CreateObject("Counter");
    auto* text = object->AddComponent<Text>();
    auto* counter = object->AddComponent<FPSCounter>();
    RegisteredField<Ref<Text>>(*counter, "_textFps") = text;

    World::Step(0.03f);
    EXPECT_EQ(text->text, "333");
    Frames(200, 0.03f);
    EXPECT_EQ(text->text, "33");

    Time::SetTimeScale(0);
    Frames(50, 0.03f);
    EXPECT_EQ(text->text, "33");  // a pause holds the number
}

// The window loop feeds the game at most Time::kMaxFrameDelta a frame; both meters still read
// the frame as long as it really took, so a game at 4 frames a second reads 4 (red), not 10.
TEST_F(FrameRateTest, SlowFramesShowThroughTheWindowLoopsClamp) {
    Meter();
    GameObject* object = World::CreateObject("Counter");
    auto* counterText = object->AddComponent<Text>();
    auto* counter = object->AddComponent<FPSCounter>();
    RegisteredField<Ref<Text>>(*counter, "_textFps") = counterText;
    constexpr float kSlowFrame = 0.25f;
    for (int i = 0; i < 80; ++i) {
        Time::NoteMeasuredFrame(kSlowFrame);
        World::Step(Time::ClampFrameDelta(kSlowFrame));
    }
    EXPECT_NEAR(HUDFPS::fps, 4.0f, 0.01f);
    EXPECT_EQ(label->text, "4.00 FPS");
    EXPECT_EQ(label->color, HUDFPS::kSlowColor);
    EXPECT_EQ(counterText->text, "4");
}

}  // namespace
