// The unit kinds with special parts, built from their real templates on a flat field: the
// suicide vehicle blows up by its target, the spiked zombie spins, the crawlers drag their
// tails, and the bowmen's and gunners' clips loose their shots.
#include <gtest/gtest.h>

#include <string>

#include "battle/Arrow.h"
#include "battle/EnemyTail.h"
#include "battle/ExplodeNearEnemy.h"
#include "battle/SpikesRotateOnAttack.h"
#include "platform/animation/Animation.h"
#include "support/Battlefield.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;
using testing_support::Side;
using testing_support::SpawnUnit;

namespace {

// SetUp registers the template types and starts the units registry before a test can spawn from a
// real template, then lays a new field on freshly reset physics.
class SpecialUnitTemplatesTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        UnitsRegistry::Init();
        Physics::Reset();
        testing_support::MakeField();
    }
    void TearDown() override {
        // These lists are static and outlive a single test, so entries left in them would be met
        // by the next test's units.
        for (UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerStrongTroops,
                               &GameModel::PlayerHumanTroops, &GameModel::PlayerOtherTroops,
                               &GameModel::PlayerTargets, &GameModel::EnemyTargets,
                               &GameModel::ArmyTargets}) {
            list->clear();
        }
        WorldFixture::TearDown();
        NavMesh::Clear();
        Physics::Reset();
    }

    // Counts roots only: an object still attached to a parent is not found, which is how the tail
    // test sees that a segment has left its body. Objects already marked for destruction do not
    // count either.
    static int RootsNamed(const std::string& name) {
        int n = 0;
        for (GameObject* root : World::Roots()) n += root->name == name && !root->IsDestroyPending();
        return n;
    }
    // Counts by component, not by name, and does not leave out arrows waiting for destruction, so
    // compare a count taken before with one taken after.
    static int Arrows() {
        int n = 0;
        for (GameObject* root : World::Roots()) n += root->GetComponent<Arrow>() != nullptr;
        return n;
    }
};

TEST_F(SpecialUnitTemplatesTest, SuicideVehicleBlowsUpByItsTarget) {
    Character* car = SpawnUnit(UnitType::ZombieVehi, Side::Enemy, {0, 0, 0});
    Character* near = SpawnUnit(UnitType::Knight, Side::Player, {5, 0, 0});
    Character* far = SpawnUnit(UnitType::Knight, Side::Player, {-8, 0, 0});
    ASSERT_NE(car->gameObject()->GetComponent<ExplodeNearEnemy>(), nullptr);
    // One frame runs before the lives are read, so the comparison starts from units that have
    // already been updated once.
    Frames(1);
    const float nearLives = near->lives;
    const float farLives = far->lives;
    // The target is set by hand; the next single frame must already bring the explosion.
    car->currentTarget = near->gameObject();
    const Ref<Character> carHandle = car;  // a dead unit is destroyed at the end of its frame
    Frames(1);

    EXPECT_EQ(RootsNamed("Explosion"), 1);
    // Either outcome is right: the handle is empty once the car has been destroyed, and it is
    // dereferenced only when it still holds a unit.
    EXPECT_TRUE(!carHandle.Get() || carHandle->IsDead());
    EXPECT_LT(near->lives, nearLives - 24);
    // The far knight stands 8 units away on the other side, against 5 for the target, and must
    // lose nothing.
    EXPECT_FLOAT_EQ(far->lives, farLives);
}

TEST_F(SpecialUnitTemplatesTest, SpikedZombieSpinsWhileItAttacks) {
    for (UnitType kind : {UnitType::SpikyZombie, UnitType::GiantSpikyZombie}) {
        Character* zombie = SpawnUnit(kind, Side::Enemy, {0, 0, 20});
        GameObject* spikes = zombie->gameObject()->FindChild("Spikes");
        ASSERT_NE(spikes, nullptr);
        auto* spin = spikes->GetComponent<SpikesRotateOnAttack>();
        ASSERT_NE(spin, nullptr);
        Frames(1);
        // The flag alone must start the spin; there is no target on the field here.
        zombie->IsAttacking = true;
        Frames(10);
        EXPECT_EQ(spin->CurrentAction(), &SpikesRotateOnAttack::SpinAction);
        // Any turn away from identity passes; neither the speed nor the axis is checked.
        EXPECT_NE(spikes->transform().LocalRotation(), Quat::Identity());
        // The removal takes effect with the next frame, so the second kind starts without the
        // first one around.
        World::Destroy(zombie->gameObject());
        Frames(1);
    }
}

TEST_F(SpecialUnitTemplatesTest, CrawlersDragTheirTailAndLoseItWithTheBody) {
    for (UnitType kind : {UnitType::CircleEnemy, UnitType::CircleEnemyF, UnitType::IceCircleEnemy}) {
        Character* crawler = SpawnUnit(kind, Side::Enemy, {0, 0, 0});
        // Before the first frame the three segments are still found in the body's own hierarchy;
        // two frames later they must be roots.
        ASSERT_EQ(crawler->gameObject()->GetComponentsInChildren<EnemyTail>().size(), 3u);
        Frames(2);
        EXPECT_EQ(RootsNamed("Tail 1") + RootsNamed("Tail 2") + RootsNamed("Tail 3"), 3)
            << "the segments leave the body";
        // The segments are no longer children, so destroying the body does not take them along by
        // itself. They have to go within five frames on their own account.
        World::Destroy(crawler->gameObject());
        Frames(5);
        EXPECT_EQ(RootsNamed("Tail 1") + RootsNamed("Tail 2") + RootsNamed("Tail 3"), 0);
    }
}

TEST_F(SpecialUnitTemplatesTest, ShootingClipsLooseOneShotAndSpendOneRound) {
    for (UnitType kind : {UnitType::Archer, UnitType::Rifleman, UnitType::CSM4}) {
        Character* shooter = SpawnUnit(kind, Side::Player, {0, 0, 0});
        SpawnUnit(UnitType::Zombie0, Side::Enemy, {0, 0, 20});
        Frames(1);
        // Read after the first frame, so the expected value is one less than what the shooter
        // holds as its clip starts.
        const int rounds = shooter->AmmoCurrent;
        auto* clips = shooter->gameObject()->FindChild("Model")->GetComponent<Animation>();
        ASSERT_NE(clips, nullptr);
        ASSERT_TRUE(clips->Play("Attacking"));
        const int before = Arrows();
        // The clip length in seconds is turned into frames at 60 a second, and two are held back
        // to stay short of the clip's end: a clip of 1 s runs 58 frames.
        Frames(static_cast<int>(clips->Length("Attacking") * 60) - 2);

        EXPECT_EQ(shooter->AmmoCurrent, rounds - 1) << UnitTypeName(kind);
        EXPECT_EQ(Arrows(), before + 1) << UnitTypeName(kind);
        // The ground is spared because SetUp lays it once for all three kinds. Units and loose
        // arrows go, so the next kind starts on an empty field.
        for (GameObject* root : World::Roots()) {
            if (root->name != "Battle ground") World::Destroy(root);
        }
        Frames(1);
        for (UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerTargets,
                               &GameModel::EnemyTargets, &GameModel::PlayerHumanTroops,
                               &GameModel::PlayerOtherTroops}) {
            list->clear();
        }
    }
}

}  // namespace
