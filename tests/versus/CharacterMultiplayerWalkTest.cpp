// Versus units walk while they are on their way and stand or fight once there, in the versus
// scene as it ships, with the unit template's own animator.
#include <string>

#include "platform/animation/Animation.h"
#include "tests/versus/VersusSceneFixture.h"
#include "versus/UnitDecisions.h"

using namespace platform;

namespace {

class VersusUnitWalk : public VersusSceneFixture {
protected:
    // A knight spawned by the server with no side yet, so only its destination moves it.
    static CharacterMultiplayer* Knight(Vec3 at) {
        GameObject* unit = NetManager::Instantiate(
            {"Versus/Units/Knight", Resources::Load("Versus/Units/Knight")}, at, Quat::Identity());
        NetManager::Spawn(unit);
        unit->transform().SetPosition(at);
        return unit->GetComponent<CharacterMultiplayer>();
    }
    static std::string Pose(const CharacterMultiplayer& unit) {
        const auto* animator = unit.gameObject()->GetComponentInChildren<Animator>(true);
        return animator ? animator->CurrentStateName() : "no animator";
    }
};

// The pose follows the destination the host gave: on the way it walks, there it stands (or
// fights), whatever it did before.
TEST_F(VersusUnitWalk, ThePoseFollowsTheDestination) {
    HostWithJoiner();
    const Vec3 at{-30, 0, 4};
    struct Case {
        const char* what;
        int destination;
        Vec3 clicked;
        std::string pose;
    };
    const Case cases[] = {
        {"no destination yet", 0, at, "Idle"},
        {"on its way to the castle", versus::kApproachCastle, at, "Walking"},
        {"a move order far off", versus::kMoveOrder, {0, 0, 4}, "Walking"},
        {"a move order where it stands", versus::kMoveOrder, at, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterMultiplayer* unit = Knight(at);
        Frames(2);
        unit->destination = c.destination;
        unit->clickedPosition = c.clicked;
        Frames(3);
        EXPECT_EQ(Pose(*unit), c.pose);
        // Back from walking to the first pose when the destination is reached.
        unit->destination = versus::kMoveOrder;
        unit->clickedPosition = unit->transform().Position();
        Frames(3);
        EXPECT_EQ(Pose(*unit), "Idle");
        World::Destroy(unit->gameObject());
        Frames(1);
    }
}

// A deployed knight sets off for the enemy castle walking, and fights when it meets an enemy.
TEST_F(VersusUnitWalk, ADeployedKnightWalksThenFights) {
    HostWithJoiner();
    CharacterManagerMultiplayer* army = Army(HostPlayer());
    army->gold = 100;
    army->selectUnit(0);
    army->Tap(*Ground(), {-30, 0, 4}, false);
    Frames(30);
    const auto units = Units(versus::kPlayer1Unit);
    ASSERT_EQ(units.size(), 1u);
    auto* knight = units[0]->GetComponent<CharacterMultiplayer>();
    EXPECT_EQ(knight->destination, versus::kApproachCastle);
    EXPECT_EQ(Pose(*knight), "Walking");

    // An enemy right in front of it: it stops walking to fight.
    CharacterMultiplayer* enemy = Knight(knight->transform().Position() + Vec3{0.5f, 0, 0});
    enemy->gameObject()->tag = versus::kPlayer2Unit;
    enemy->lives = 1e6f;
    for (int i = 0; i < 120 && Pose(*knight) != "Attacking"; ++i) Frames(1);
    EXPECT_EQ(Pose(*knight), "Attacking");
}

}  // namespace
