// The fire light: its flicker stays between its two intensities and follows the game clock,
// fires lit together flicker apart, and a fire without a light or in a paused game does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "interface/decorations/FireLightControl.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

// Runs fires frame by frame and checks the light's intensity, on objects built by hand and on the
// campfire of a loaded scene. Fire builds a lit object whose random start value is scripted;
// Flicker steps the clock and records the intensity after each frame. The noise function is also
// sampled directly, without any object. Random's script and the time scale are static state shared
// by the tests, so they are put back after use.
class FireLightControlTest : public ShippedSceneFixture {
protected:
    void TearDown() override {
        Random::EndScript();
        ShippedSceneFixture::TearDown();
    }

    // The seed is scripted before the frame in which the new component starts, so a test can
    // choose it. The intensities must be set before that frame too.
    static PointLight* Fire(float seed, float low = 1.5f, float high = 2.5f) {
        GameObject* o = World::CreateObject("Fire");
        auto* light = o->AddComponent<PointLight>();
        auto* flicker = o->AddComponent<FireLightControl>();
        flicker->minIntensity = low;
        flicker->maxIntensity = high;
        Random::Script({seed});
        Frames(1);
        return light;
    }

    // The light's intensity over `count` frames of 0.05 s.
    static std::vector<float> Flicker(const PointLight& light, int count) {
        std::vector<float> seen;
        for (int i = 0; i < count; ++i) {
            Frames(1, 0.05f);
            seen.push_back(light.intensity);
        }
        return seen;
    }
};

TEST_F(FireLightControlTest, FlickersSmoothlyBetweenItsIntensitiesAndApartFromAnotherFire) {
    PointLight* first = Fire(120.25f);
    PointLight* second = Fire(40000.75f);
    std::vector<float> a, b;
    // Both lights are read in the same 200 frames, 10 s of game time. Two calls of Flicker would
    // compare different stretches of time, since each call moves the clock for both fires.
    for (int i = 0; i < 200; ++i) {
        Frames(1, 0.05f);
        a.push_back(first->intensity);
        b.push_back(second->intensity);
    }
    for (const auto* seen : {&a, &b}) {
        const auto [low, high] = std::minmax_element(seen->begin(), seen->end());
        EXPECT_GE(*low, 1.5f);
        EXPECT_LE(*high, 2.5f);
        EXPECT_GT(*high - *low, 0.3f) << "it flickers";
        for (std::size_t i = 1; i < seen->size(); ++i) {
            EXPECT_LT(std::fabs((*seen)[i] - (*seen)[i - 1]), 0.25f) << "no jumps, frame " << i;
        }
    }
    int apart = 0;
    // Each comparison adds 0 or 1, so this counts the frames in which the lights differ by more
    // than 0.05.
    for (std::size_t i = 0; i < a.size(); ++i) apart += std::fabs(a[i] - b[i]) > 0.05f;
    EXPECT_GT(apart, 100) << "two fires started together flicker differently";
}

TEST_F(FireLightControlTest, NoiseIsSmoothAndCentredOnOneHalf) {
    for (float x : {0.0f, 3.0f, 64999.0f}) {
        EXPECT_FLOAT_EQ(FireLightControl::Noise(x, 7), 0.5f) << "the lattice, x " << x;
    }
    // The limits start the wrong way round so that the first sample, being between 0 and 1,
    // replaces both.
    float low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        // y runs from 0 to 19.99 and so crosses twenty lattice cells, while x stays between
        // lattice points.
        const float y = static_cast<float>(i) * 0.01f;
        const float n = FireLightControl::Noise(12.3f, y);
        low = std::min(low, n);
        high = std::max(high, n);
        EXPECT_LT(std::fabs(FireLightControl::Noise(12.3f, y + 0.01f) - n), 0.05f) << y;
    }
    EXPECT_LT(low, 0.35f);
    EXPECT_GT(high, 0.65f);
}

TEST_F(FireLightControlTest, StandsStillWhileThePauseLastsAndNeedsALight) {
    PointLight* light = Fire(500.5f);
    Frames(3, 0.05f);
    Time::SetTimeScale(0);
    // Read after the clock has stopped; the 20 paused frames must then repeat this value exactly,
    // not just nearly.
    const float held = light->intensity;
    EXPECT_EQ(Flicker(*light, 20), std::vector<float>(20, held));
    Time::SetTimeScale(1);

    GameObject* bare = World::CreateObject("Embers");
    bare->AddComponent<FireLightControl>();
    Random::Script({10});
    Frames(5, 0.05f);  // no light to flicker: nothing happens, nothing breaks
    EXPECT_EQ(bare->GetComponent<PointLight>(), nullptr);
}

// The colour choice scene has a campfire by the preview units: its light flickers in range
// and the frame drawn through the scene's camera carries it.
TEST_F(FireLightControlTest, TheColourChoiceCampfireFlickersInItsScene) {
    SceneManager::LoadSceneNow("ColorSelect");
    GameObject* fire = Named("Campfire");
    ASSERT_NE(fire, nullptr);
    auto* light = fire->GetComponent<PointLight>();
    auto* flicker = fire->GetComponent<FireLightControl>();
    ASSERT_NE(light, nullptr);
    ASSERT_NE(flicker, nullptr);
    std::vector<float> seen = Flicker(*light, 40);
    const auto [low, high] = std::minmax_element(seen.begin(), seen.end());
    // The bounds come from the component itself, so the scene may change its intensities without
    // breaking this test.
    EXPECT_GE(*low, flicker->minIntensity);
    EXPECT_LE(*high, flicker->maxIntensity);
    EXPECT_GT(*high, *low);
    ASSERT_NE(Camera::Main(), nullptr);
    const CameraView view = MakeCameraView(*Camera::Main(), 1280, 720);
    SceneFrame frame;
    frame.Build(&view);
    ASSERT_EQ(frame.lights.size(), 1u);
    EXPECT_EQ(frame.lights[0].position, fire->transform().Position());
}

}  // namespace
