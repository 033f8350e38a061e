/*
 * Runs particle systems through simulated frames and compares their particle counts and playing
 * state with numbers worked out by hand. A test gets its system from System(), which tunes it
 * while its object is not yet active, then moves time on with Frames() or World::Step() and reads
 * the result. The expected count is rate times elapsed seconds, bounded by lifetime, duration and
 * maxParticles. Emission, ageing and duration follow scaled game time, so a time scale of zero
 * freezes them together.
 */
#include "platform/animation/Particles.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// An eighth of a second is exact in binary floating point, so eight frames add up to exactly 1. At
// a rate of 8 that is one particle a frame, which lets the tests compare counts without a
// tolerance.
constexpr float kFrame = 0.125f;

class ParticlesTest : public AssetsFixture {
protected:
    // A system tuned before it wakes, as the scene loader fills it.
    static ParticleSystem* System(const std::function<void(ParticleSystem&)>& tune = {},
                                  GameObject* parent = nullptr) {
        // The object stays inactive until World::Activate below, so playOnAwake and the other
        // fields are in place before the system wakes. Tuning after activation would come too late
        // to keep a system from starting.
        GameObject* object = World::BuildObject("Sparks");
        if (parent) object->SetParent(parent, false);
        auto* system = object->AddComponent<ParticleSystem>();
        // Set before tune runs, so a test that needs particles to die can override it.
        system->startLifetime = 10;  // nothing dies unless a test says so
        if (tune) tune(*system);
        World::Activate(object);
        return system;
    }
};

TEST_F(ParticlesTest, PlayOnAwakeDecidesWhetherASystemStartsByItself) {
    EXPECT_TRUE(System()->IsPlaying());
    EXPECT_FALSE(System([](ParticleSystem& s) { s.playOnAwake = false; })->IsPlaying());
}

TEST_F(ParticlesTest, StopEndsPlayingAtOnceAndKeepsTheParticlesOut) {
    ParticleSystem* s = System([](ParticleSystem& p) { p.emissionRate = 8; });
    // Four frames are half a second, and 8 a second for 0.5 s gives 4.
    Frames(4, kFrame);
    EXPECT_EQ(s->ParticleCount(), 4);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsEmitting());
    // Another half second would bring the count to 8 if Stop left emission running.
    Frames(4, kFrame);
    EXPECT_EQ(s->ParticleCount(), 4);
    s->Clear();
    EXPECT_EQ(s->ParticleCount(), 0);
    s->Play();
    EXPECT_TRUE(s->IsEmitting());
    // Restarting adds one frame's worth, 8 * 0.125 = 1, with no catching up for the time spent
    // stopped.
    Frames(1, kFrame);
    EXPECT_EQ(s->ParticleCount(), 1);
}

TEST_F(ParticlesTest, EmissionSwitchedOffKeepsPlayingWithoutEmitting) {
    ParticleSystem* s = System([](ParticleSystem& p) { p.emissionRate = 8; });
    s->SetEmissionEnabled(false);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(s->IsEmitting());
    Frames(8, kFrame);
    EXPECT_EQ(s->ParticleCount(), 0);
    s->SetEmissionEnabled(true);
    // The count ends at 8 and not 16: the second spent with emission off is not made up for later.
    Frames(8, kFrame);
    EXPECT_EQ(s->ParticleCount(), 8);
}

// Frame times such as 0.1 s do not add up exactly in floats: a second of them must still
// give rate particles, not one less.
TEST_F(ParticlesTest, EmissionCarriesFractionsAcrossFrames) {
    struct Case {
        float rate;
        float step;
        int frames;
        bool oneShot;  // a one-second system, run a little past its end
        int expected;
    };
    // Fractions have to carry over. At 3 a second and 0.25 s frames, 0.75 of a particle is due
    // after one frame, so none appears; after two frames 1.5 are due and one appears. The one-shot
    // rows run for 1.5 s and 1.25 s but emit for their one-second duration alone, giving 10 and 6.
    const Case cases[] = {
        {10, 1.0f / 60, 60, false, 10},  // a sixth of a particle a frame
        {7, 0.1f, 10, false, 7},
        {30, 0.02f, 50, false, 30},
        {2.5f, 0.1f, 20, false, 5},
        {3, 0.25f, 1, false, 0},
        {3, 0.25f, 2, false, 1},
        {10, 0.1f, 15, true, 10},
        {6, 0.05f, 25, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " per second, frames of " << c.step);
        ParticleSystem* s = System([&](ParticleSystem& p) {
            p.emissionRate = c.rate;
            p.looping = !c.oneShot;
            p.duration = 1;
        });
        Frames(c.frames, c.step);
        EXPECT_EQ(s->ParticleCount(), c.expected);
    }
}

TEST_F(ParticlesTest, ParticlesAgeOutAfterTheirLifetime) {
    ParticleSystem* s = System([](ParticleSystem& p) {
        p.emissionRate = 8;
        p.startLifetime = 0.5f;
    });
    // Two seconds emit 16 particles, and those older than 0.5 s are gone, which leaves 0.5 * 8 =
    // 4.
    Frames(16, kFrame);
    EXPECT_EQ(s->ParticleCount(), 4);  // born in the last half second
    s->Stop();
    // With no new births one particle expires per frame, so three frames take 4 down to 1.
    Frames(3, kFrame);
    EXPECT_EQ(s->ParticleCount(), 1);
    Frames(1, kFrame);
    EXPECT_EQ(s->ParticleCount(), 0);
}

TEST_F(ParticlesTest, CountNeverPassesMaxParticles) {
    ParticleSystem* s = System([](ParticleSystem& p) {
        p.emissionRate = 1000;
        p.maxParticles = 20;
    });
    // One frame asks for 1000 * 0.125 = 125 particles, far over the limit of 20.
    Frames(1, kFrame);
    EXPECT_EQ(s->ParticleCount(), 20);
    // This step outlasts the ten-second lifetime, so the first twenty expire within it and new
    // ones have to fill the system up to the limit again.
    World::Step(100.0f);  // one huge frame
    EXPECT_EQ(s->ParticleCount(), 20);
    // Lowering the limit on a running system also removes living particles: 20 shrink to 5 on the
    // next frame.
    s->maxParticles = 5;
    Frames(1, kFrame);
    EXPECT_EQ(s->ParticleCount(), 5);
}

TEST_F(ParticlesTest, OneShotSystemEmitsForItsDurationThenStops) {
    ParticleSystem* s = System([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 1;
        p.emissionRate = 10;
    });
    // Seven frames reach 0.875 s, just short of the duration; the eighth lands exactly on 1 s and
    // ends the play.
    Frames(7, kFrame);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1, kFrame);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->ParticleCount(), 10);
    Frames(8, kFrame);
    EXPECT_EQ(s->ParticleCount(), 10);

    // A frame that runs past the end emits only what the duration holds.
    ParticleSystem* late = System([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 1;
        p.emissionRate = 10;
    });
    World::Step(3.0f);
    EXPECT_FALSE(late->IsPlaying());
    EXPECT_EQ(late->ParticleCount(), 10);
}

TEST_F(ParticlesTest, LoopingSystemPlaysOnPastItsDuration) {
    ParticleSystem* s = System([](ParticleSystem& p) {
        p.duration = 0.5f;
        p.emissionRate = 8;
    });
    // Two seconds cover four durations of 0.5 s. Looping is left untouched here, so the test also
    // relies on it being on by default.
    Frames(16, kFrame);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->ParticleCount(), 16);
}

TEST_F(ParticlesTest, WithChildrenReachesEverySystemBelow) {
    auto quiet = [](ParticleSystem& p) { p.playOnAwake = false; };
    ParticleSystem* root = System(quiet);
    ParticleSystem* child = System(quiet, root->gameObject());
    ParticleSystem* grandchild = System(quiet, child->gameObject());
    child->gameObject()->SetActive(false);  // reached even while switched off

    root->Play();
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());

    root->Stop(false);
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_TRUE(child->IsPlaying());

    // The stop passes through the child to the grandchild although the child's object is inactive.
    child->Stop();
    EXPECT_FALSE(grandchild->IsPlaying());
    root->Play(false);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticlesTest, ClearWithChildrenEmptiesTheWholeTree) {
    ParticleSystem* root = System();
    ParticleSystem* child = System({}, root->gameObject());
    Frames(4, kFrame);
    // Fatal on purpose: with no particles in the child, the checks for an emptied tree would pass
    // without proving anything.
    ASSERT_GT(child->ParticleCount(), 0);
    root->Clear(false);
    EXPECT_EQ(root->ParticleCount(), 0);
    EXPECT_GT(child->ParticleCount(), 0);
    root->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_TRUE(child->IsPlaying());  // clearing does not stop
}

TEST_F(ParticlesTest, TimeScaleZeroHoldsEmissionAgeAndDuration) {
    ParticleSystem* s = System([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.emissionRate = 8;
        p.startLifetime = 0.25f;
    });
    // After 0.25 s the system is at the edge of change: one more frame would age out the first
    // particle and two more would reach the duration. The 20 frozen frames below would show
    // either.
    Frames(2, kFrame);
    ASSERT_EQ(s->ParticleCount(), 2);
    Time::SetTimeScale(0);
    Frames(20, kFrame);
    EXPECT_EQ(s->ParticleCount(), 2);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(ParticlesTest, SceneDataFillsTheTuningFields) {
    Template("Effects/Smoke", R"({ "components": { "ParticleSystem": {
        "playOnAwake": false, "looping": false, "duration": 2, "emissionRate": 4,
        "startLifetime": 3, "startSpeed": 1.5, "startSize": 0.5, "startColor": [0.5, 0.5, 0.5],
        "maxParticles": 7, "emissionEnabled": false } } })");
    GameObject* smoke = Instantiate(Resources::Load("Effects/Smoke"));
    auto* s = smoke->GetComponent<ParticleSystem>();
    ASSERT_NE(s, nullptr);
    // The data's playOnAwake has to arrive before the component wakes, or the system would already
    // be playing here.
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->looping);
    EXPECT_FLOAT_EQ(s->duration, 2);
    EXPECT_FLOAT_EQ(s->emissionRate, 4);
    EXPECT_FLOAT_EQ(s->startLifetime, 3);
    EXPECT_FLOAT_EQ(s->startSpeed, 1.5f);
    EXPECT_FLOAT_EQ(s->startSize, 0.5f);
    EXPECT_EQ(s->startColor, Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(s->maxParticles, 7);
    EXPECT_FALSE(s->emissionEnabled);
}

}  // namespace
