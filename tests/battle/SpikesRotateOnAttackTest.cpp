// The spikes spin while the unit attacks; their loop fades in, and at full volume the target is
// splattered now and then.
#include "battle/SpikesRotateOnAttack.h"

#include <gtest/gtest.h>

#include <vector>

#include "UnitFixture.h"
#include "platform/audio/Audio.h"

using namespace platform;

namespace {

class SpikesRotateOnAttackTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        // Replaces the sound call with a recorder: each splat leaves the test's own clock value in
        // _splats, and the position is ignored.
        BattleServices::playSplatSounds = [this](Vec3) { _splats.push_back(_time); };
        Template("Fx/TargetBlood", R"({ "name": "TargetBlood" })");
    }

    std::vector<float> _splats;
    // Only the test's loop moves this clock, so a splat is stamped with the time at which its step
    // began.
    float _time = 0;
};

TEST_F(SpikesRotateOnAttackTest, SpinFadeAndSplatsFollowTheAttack) {
    Character* unit = Dummy("Spiky", {0, 0, 50}, Side::Enemy);
    Character* victim = Dummy("Victim", {0, 0, 52}, Side::Player, 1000);
    Field<TemplateRef>(*victim, "_bloodPrefab") =
        TemplateRef{"Fx/TargetBlood", Resources::Load("Fx/TargetBlood")};
    GameObject* spikes = Child(*unit->gameObject(), "Spikes");
    auto* loop = spikes->AddComponent<AudioSource>();
    // Starts silent, so the time to full volume measures the whole fade.
    loop->volume = 0;
    auto* spin = spikes->AddComponent<SpikesRotateOnAttack>();
    Field<Vec3>(*spin, "_direction") = {0, 90, 0};
    Field<Ref<Character>>(*spin, "_character") = unit;
    Field<Ref<AudioSource>>(*spin, "_audioSource") = loop;
    // Activated only after the fields are filled in, so the component finds its unit and its loop
    // from its first step.
    World::Activate(spikes);
    World::Step(kStep);
    ASSERT_EQ(spin->CurrentAction(), &SpikesRotateOnAttack::IdleAction);

    unit->currentTarget = victim->gameObject();
    unit->IsAttacking = true;
    World::Step(kStep);
    EXPECT_EQ(spin->CurrentAction(), &SpikesRotateOnAttack::SpinAction)
        << "spinning from the first attacking frame";

    // Stays -1 until full volume is first seen; the check on fullAt below keeps later steps from
    // overwriting it.
    float fullAt = -1;
    for (_time = 0; _time < 4; _time += kStep) {
        World::Step(kStep);
        if (fullAt < 0 && loop->volume >= 1) fullAt = _time;
    }
    EXPECT_NEAR(fullAt, 0.5f, 2 * kStep) << "full volume after half a second";
    // An assertion that ends the test, since the lines below index _splats.
    ASSERT_GE(_splats.size(), 3u);
    EXPECT_GT(_splats[0] - fullAt, 1.0f) << "the first splat after more than 1 s at full volume";
    for (std::size_t i = 1; i < _splats.size(); ++i) {
        const float gap = _splats[i] - _splats[i - 1];
        // Splats can fall only on whole steps, so the range of 0.4 to 0.9 s between them is
        // widened by a step or two.
        EXPECT_GE(gap, 0.4f - kStep);
        EXPECT_LE(gap, 0.9f + 2 * kStep);
    }
    // The count matches only if every spawned object is still a root at the end of the run.
    int blood = 0;
    for (GameObject* root : World::Roots()) blood += root->name == "TargetBlood" ? 1 : 0;
    EXPECT_EQ(blood, static_cast<int>(_splats.size())) << "each splat bleeds the target";
    EXPECT_NE(spikes->transform().LocalRotation(), Quat::Identity());

    unit->IsAttacking = false;
    World::Step(kStep);
    EXPECT_EQ(spin->CurrentAction(), &SpikesRotateOnAttack::IdleAction);
    for (int i = 0; i < 40; ++i) World::Step(kStep);
    // At most zero, not exactly zero, so a last fade step that passes below zero is accepted.
    EXPECT_LE(loop->volume, 0.0f) << "the loop fades out while idle";
}

}  // namespace
