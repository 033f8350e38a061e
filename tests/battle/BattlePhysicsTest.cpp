// The battle's layer table (assets/settings/physics.json) on the real templates: the body a
// unit leaves at its death falls through the living to the ground, and line tests still stop
// at a unit wherever the crowd has walked it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/GameModel.h"
#include "battle/RagdollController.h"
#include "battle/ResourceSpawner.h"
#include "battle/UnitsRegistry.h"
#include "platform/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "support/Battlefield.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;
using testing_support::Side;
using testing_support::SpawnUnit;

namespace {

// Names every object its own object collides with.
class CollisionNames : public Component {
public:
    std::vector<std::string> names;
    void OnCollisionEnter(const Collision& collision) override {
        if (GameObject* other = collision.other.Get()) names.push_back(other->name);
    }
};

class BattlePhysicsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Physics::Reset();  // what other tests left in the layer table goes
        StartEngine();     // and the project's table comes back
        RegisterUnitTemplateTypes();
        GameModel::ResetBattle();
        UnitsRegistry::Init();
        testing_support::MakeField(40, 40);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Physics::Reset();
        StartEngine();
    }
};

TEST_F(BattlePhysicsTest, ABodyFallsThroughALivingUnitOntoTheGround) {
    GameObject* knight = SpawnUnit(UnitType::Knight, Side::Player, {0, 0, 0})->gameObject();
    knight->name = "Knight";
    GameObject* body = ResourceSpawner::Spawn("Game/Ragdolls/Humanoid", {0, 3, 0});
    auto* heard = body->AddComponent<CollisionNames>();
    Frames(120);

    EXPECT_EQ(std::count(heard->names.begin(), heard->names.end(), "Knight"), 0);
    EXPECT_EQ(std::count(heard->names.begin(), heard->names.end(), "Battle ground"), 1);
    EXPECT_LT(body->transform().Position().y, 0.5f) << "on the ground, not on the knight";
}

// Frames until the body freezes where it lies (-1: not within `most`).
int FramesUntilFrozen(GameObject& body, int most) {
    auto* rigid = body.GetComponent<Rigidbody>();
    for (int f = 1; f <= most; ++f) {
        World::Step(Time::kFixedDelta);
        if (rigid->IsFrozen()) return f;
    }
    return -1;
}

// Bodies lie five seconds and an awake one costs contacts every step: each freezes soon after
// it lands, on the ground, and stays so.
TEST_F(BattlePhysicsTest, EveryKindOfBodyFreezesOnTheGroundSoonAfterItLands) {
    for (const char* kind : {"Humanoid", "Beast", "Giant", "Machine", "Skeleton", "Spider",
                             "Zombie"}) {
        SCOPED_TRACE(kind);
        GameObject* body = ResourceSpawner::Spawn(std::string("Game/Ragdolls/") + kind, {0, 1, 0});
        ASSERT_NE(body, nullptr);
        const int frames = FramesUntilFrozen(*body, 90);
        EXPECT_GT(frames, 15) << "not before it has lain still for a quarter of a second";
        EXPECT_NE(frames, -1) << "within a second and a half";
        EXPECT_LT(body->transform().Position().y, 0.5f) << "on the ground";
        Frames(60);
        EXPECT_TRUE(body->GetComponent<Rigidbody>()->IsFrozen());
        World::Destroy(body);
        Frames(1);
    }
}

TEST_F(BattlePhysicsTest, ABodyThrownByAGrenadeFreezesOnlyWhereItLands) {
    GameObject* body = ResourceSpawner::Spawn("Game/Ragdolls/Humanoid", {0, 0.2f, 0});
    body->GetComponent<RagdollController>()->AddExplosiveForce();
    const int frames = FramesUntilFrozen(*body, 240);
    ASSERT_NE(frames, -1);
    EXPECT_GT(frames, 60) << "not in the air";
    const Vec3 at = body->transform().Position();
    EXPECT_LT(at.y, 0.5f);
    EXPECT_GT(at.x, 3.0f) << "thrown along the push";
}

TEST_F(BattlePhysicsTest, ALineOfSightStopsAtAUnitWhereverItWalked) {
    Character* knight = SpawnUnit(UnitType::Knight, Side::Player, {-8, 0, 0});
    knight->SetEnabled(false);  // only the crowd moves it: no orders, no targets
    auto* agent = knight->gameObject()->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    agent->SetDestination({8, 0, 0});
    const Vec3 start = knight->transform().Position();
    for (int second = 0; second < 4; ++second) {
        Frames(60);
        const Vec3 at = knight->transform().Position();
        SCOPED_TRACE("at x = " + std::to_string(at.x));
        ASSERT_GT(at.x, start.x + 1.0f + second * 2.0f) << "the knight walks";
        RaycastHit hit;
        ASSERT_TRUE(Physics::Linecast(at + Vec3{0, 1, -5}, at + Vec3{0, 1, 5}, &hit));
        EXPECT_EQ(hit.object.Get(), knight->gameObject());
        EXPECT_FALSE(Physics::Linecast(at + Vec3{-1.2f, 1, -5}, at + Vec3{-1.2f, 1, 5}))
            << "where it walked a moment ago";
    }
}

}  // namespace
