// The versus archer: its launch force, the 0.5 s lock of its shots and one arrow per shot.
#include <set>

#include "tests/versus/VersusSceneFixture.h"
#include "tests/versus/WireBytes.h"
#include "versus/ArcherMultiplayer.h"

using namespace platform;

namespace {

TEST(VersusArcherLaunch, ForceGrowsWithDistanceAndHeight) {
    struct Case {
        float distance, height;
        Vec3 force;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0}},
        {10, 0, {0, 120, 550}},
        {10, 2, {0, 210, 550}},
        {20, -1, {0, 195, 1100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " " + std::to_string(c.height));
        EXPECT_EQ(ArcherMultiplayer::LaunchForce(c.distance, c.height), c.force);
    }
}

class VersusArcher : public VersusSceneFixture {
protected:
    GameObject* Archer(int owner, Vec3 at) {
        GameObject* unit = NetManager::Instantiate(
            {"Versus/Units/Archer", Resources::Load("Versus/Units/Archer")}, at, Quat::Identity());
        NetManager::SpawnWithClientAuthority(unit, owner);
        return unit;
    }
    static Animator* AnimatorOf(GameObject* unit) {
        return unit->GetComponentInChildren<Animator>(true);
    }
    // The distinct arrows the archer was given while `frames` ran.
    static std::size_t ArrowsOver(ArcherMultiplayer* archer, int frames) {
        std::set<GameObject*> arrows;
        for (int i = 0; i < frames; ++i) {
            World::Step(Time::kFixedDelta);
            if (GameObject* a = archer->LastProjectile()) arrows.insert(a);
        }
        return arrows.size();
    }
};

// An attack loop shorter than the lock skips shots: a loop of 0.4 s shoots every other loop.
TEST_F(VersusArcher, ShotsWaitForTheLock) {
    HostWithJoiner();
    GameObject* unit = Archer(0, {-30, 0, 0});
    Frames(1);
    auto* archer = unit->GetComponent<ArcherMultiplayer>();
    AnimatorOf(unit)->SetBool("Attacking", true);
    AnimatorOf(unit)->SetSpeed(2.5f);
    const std::size_t arrows = ArrowsOver(archer, 180);  // 3 s: 7 loops
    EXPECT_GE(arrows, 3u);
    EXPECT_LE(arrows, 4u);
}

// The launch aims at the target: its distance is the one the force was made for, and the arrow
// flies off.
TEST_F(VersusArcher, LaunchAimsAtTheTarget) {
    HostWithJoiner();
    GameObject* unit = Archer(0, {-30, 0, 0});
    GameObject* target = Archer(0, {-30, 0, 18});
    Frames(1);
    auto* archer = unit->GetComponent<ArcherMultiplayer>();
    unit->GetComponent<CharacterMultiplayer>()->currentTarget = target;
    AnimatorOf(unit)->SetBool("Attacking", true);
    for (int i = 0; i < 90 && !archer->LastProjectile(); ++i) Frames(1);
    ASSERT_NE(archer->LastProjectile(), nullptr);
    EXPECT_FALSE(archer->LaunchPending());
    EXPECT_NEAR(archer->TargetDistance(), 18, 0.2f);
    const Vec3 start = archer->LastProjectile()->transform().Position();
    Frames(5);
    EXPECT_GT(archer->LastProjectile()->transform().Position().z, start.z + 0.5f);
}

// On the host, the copy of a joining player's archer asks for no arrow of its own: the arrow of
// each shot comes from the owner's CmdShoot, one per shot, and no faster than its bow.
TEST_F(VersusArcher, AJoinersArcherShootsOneArrowPerShot) {
    HostWithJoiner();
    GameObject* unit = Archer(joiner, {30, 0, 0});
    Frames(1);
    auto* archer = unit->GetComponent<ArcherMultiplayer>();
    AnimatorOf(unit)->SetBool("Attacking", true);
    Frames(120);
    EXPECT_EQ(archer->LastProjectile(), nullptr);
    EXPECT_TRUE(archer->LaunchPending());

    WireBytes rotation;
    rotation.Four(0, 0, 0, 1);
    const auto shot = WireBytes::Message(5, ArcherMultiplayer::kCmdShoot,
                                         unit->GetComponent<NetIdentity>()->NetId(), rotation);
    ASSERT_TRUE(NetManager::ReceiveForTest(joiner, shot.data(), shot.size()));
    GameObject* first = archer->LastProjectile();
    ASSERT_NE(first, nullptr);
    Frames(1);
    EXPECT_FALSE(archer->LaunchPending());
    // Two shots may arrive together; a third in the same moment is more than a bow gives.
    NetManager::ReceiveForTest(joiner, shot.data(), shot.size());
    GameObject* second = archer->LastProjectile();
    LogCapture log;
    NetManager::ReceiveForTest(joiner, shot.data(), shot.size());
    EXPECT_NE(second, first);
    EXPECT_EQ(archer->LastProjectile(), second);
    EXPECT_TRUE(log.Contains("more shots than its bow allows"));
}

}  // namespace
