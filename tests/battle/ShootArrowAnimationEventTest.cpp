// The bridges from animation clips to the unit: a shooting clip's event looses one shot that
// spends one round, and an attack clip's event plays the unit's attack sound.
#include "battle/ShootArrowAnimationEvent.h"

#include <gtest/gtest.h>

#include <vector>

#include "UnitFixture.h"
#include "battle/Arrow.h"
#include "battle/AttackSoundAnimationEvent.h"

using namespace platform;

namespace {

class ShootArrowAnimationEventTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        Write("animations/Shooter.json", R"({ "clips": {
            "Idle": { "length": 1, "loop": true },
            "Shoot": { "length": 0.5, "events": [ { "time": 0.25, "function": "OnShoot" } ] } } })");
        Template("Game/TestArrow", R"({ "name": "TestArrow", "components": { "Arrow": {} } })");
        BattleServices::playAttackSound = [this](int, float) { ++_sounds; };
    }

    static int Arrows() {
        int n = 0;
        for (GameObject* root : World::Roots()) {
            n += root->GetComponent<Arrow>() && !root->IsDestroyPending() ? 1 : 0;
        }
        return n;
    }

    // A child of the unit whose clip carries the event, with the bridge beside the clip player
    // (events reach the components of the animated object).
    template <class Bridge>
    Bridge* Bow(Character* unit) {
        GameObject* bow = Child(*unit->gameObject(), "Bow");
        auto* clips = bow->AddComponent<Animation>();
        clips->clipSet = "Shooter";
        clips->playAutomatically = false;
        auto* bridge = bow->AddComponent<Bridge>();
        World::Activate(bow);
        _clips = clips;
        return bridge;
    }

    Animation* _clips = nullptr;
    int _sounds = 0;
};

TEST_F(ShootArrowAnimationEventTest, ClipEventShootsOneArrowAndSpendsOneRound) {
    Options ranged;
    ranged.ranged = true;
    ranged.side = Side::Enemy;
    Character* unit = Unit("Bowman", {0, 0, 50}, ranged);
    Dummy("Target", {0, 0, 70}, Side::Player);
    World::Step(kStep);
    auto* shooter = unit->gameObject()->GetComponent<archer>();
    shooter->arrow = TemplateRef{"Game/TestArrow", Resources::Load("Game/TestArrow")};
    Field<Ref<Character>>(*shooter, "_character") = unit;
    auto* bridge = Bow<ShootArrowAnimationEvent>(unit);
    Field<Ref<archer>>(*bridge, "_archer") = shooter;
    unit->AmmoCurrent = 5;

    _clips->Play("Shoot");
    for (int i = 0; i < 12; ++i) World::Step(kStep);  // to 0.19 s: before the release
    EXPECT_EQ(unit->AmmoCurrent, 5);
    EXPECT_EQ(Arrows(), 0);
    for (int i = 0; i < 20; ++i) World::Step(kStep);  // past it, before the clip ends

    EXPECT_EQ(unit->AmmoCurrent, 4);
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(_sounds, 1) << "the shot sounds at the clip's moment";
}

TEST_F(ShootArrowAnimationEventTest, ClipEventPlaysTheAttackSound) {
    Character* unit = Unit("Swordsman", {0, 0, 50});
    World::Step(kStep);
    auto* bridge = Bow<AttackSoundAnimationEvent>(unit);
    Field<Ref<Character>>(*bridge, "_character") = unit;

    _clips->Play("Shoot");
    for (int i = 0; i < 32; ++i) World::Step(kStep);
    EXPECT_EQ(_sounds, 1);
}

}  // namespace
