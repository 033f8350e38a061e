/*
 * Checks how a cover hands out crouching positions to units. Its points lie in a left and a right
 * group with one taken flag per point; GetCoverPoint uses the group on the unit's side and marks
 * what it gives out, and once either group is used up it returns a random spot beside the cover
 * instead. AssignCoverPoints must run before units ask, either through the component's delayed
 * start or directly, as ReadyCover does. Covers enter the static list GameModel::Covers, so the
 * fixture empties it before and after a test.
 */
#include "battle/CrouchCover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class CrouchCoverTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        // A cover left over from another test would break the checks on the exact size of this
        // list.
        GameModel::Covers.clear();
    }
    void TearDown() override {
        Random::EndScript();
        GameModel::Covers.clear();
        WorldFixture::TearDown();
    }

    GameObject* Node(Vec3 at, const std::string& name = "Point") {
        GameObject* o = World::CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    }

    // A cover at `at` with its points already in their groups, ready for units.
    CrouchCover* ReadyCover(Vec3 at, std::vector<Vec3> left, std::vector<Vec3> right) {
        CrouchCover* cover = Node(at, "Cover")->AddComponent<CrouchCover>();
        for (Vec3 p : left) cover->CoverPointsL.push_back(Node(p));
        for (Vec3 p : right) cover->CoverPointsR.push_back(Node(p));
        // Called directly so that no world time has to pass. It sets up the taken flags, and the
        // points stay in the groups given above.
        cover->AssignCoverPoints();
        return cover;
    }
};

}  // namespace

TEST_F(CrouchCoverTest, SplitsItsPointsByXAndJoinsTheCoverListAfterATenthOfASecond) {
    GameObject* coverObject = Node({10, 0, 0}, "Cover");
    CrouchCover* cover = coverObject->AddComponent<CrouchCover>();
    GameObject* level = Node({10, 0, 5});   // exactly the cover's x: left
    GameObject* right = Node({10.5f, 0, 0});
    GameObject* left = Node({4, 0, 0});
    // The groups keep the order of this list, which is why level comes before left in the check
    // below.
    cover->CoverPointsToAssign = {level, right, left};
    RegisteredField<bool>(*cover, "_assignLRPointsAtStart") = true;

    World::Step(0.05f);  // starts in this frame
    EXPECT_TRUE(GameModel::Covers.empty()) << "not choosable before its points are placed";
    // The cover started at 0.05 s and is due 0.1 s later. This step ends 0.09 s after the start,
    // the next one 0.11 s after it.
    World::Step(0.09f);
    EXPECT_TRUE(GameModel::Covers.empty());
    World::Step(0.02f);
    ASSERT_EQ(GameModel::Covers.size(), 1u);
    EXPECT_EQ(GameModel::Covers[0].Get(), coverObject);

    EXPECT_EQ(cover->CoverPointsL, (std::vector<Ref<GameObject>>{level, left}));
    EXPECT_EQ(cover->CoverPointsR, (std::vector<Ref<GameObject>>{right}));
    // The flags run parallel to the groups by index, and all points begin as free.
    EXPECT_EQ(cover->CoverPointsTakenL, (std::vector<bool>{false, false}));
    EXPECT_EQ(cover->CoverPointsTakenR, (std::vector<bool>{false}));
}

TEST_F(CrouchCoverTest, PointsInTheScenesGroupsAreKeptWithoutTheSplit) {
    CrouchCover* cover = Node({0, 0, 0}, "Cover")->AddComponent<CrouchCover>();
    GameObject* farRight = Node({-5, 0, 0});  // in the right group although its x is lower
    cover->CoverPointsL.push_back(Node({5, 0, 0}));
    cover->CoverPointsR.push_back(farRight);
    // This point waits for a split, but the flag that asks for one is not set, so it joins neither
    // group.
    cover->CoverPointsToAssign.push_back(Node({9, 0, 0}));
    World::Step(0.2f);
    EXPECT_EQ(cover->CoverPointsR, (std::vector<Ref<GameObject>>{farRight}));
    EXPECT_EQ(cover->CoverPointsL.size(), 1u);
}

// With every point taken, a unit crouches beside the cover on its own side: 2 to 3 along x
// towards the unit (the greater-x side when level with it) and 2 to 4 along z.
TEST_F(CrouchCoverTest, AFullCoverSendsUnitsBesideItOnTheirSide) {
    struct Case {
        float unitX;
        double r1, r2;
        float x, z;
    };
    // With the cover at x 10 and z 0, x is 10 minus or plus (2 + r1) and z is 2 + 2 * r2. The unit
    // at 3 with draws 0.5 and 0.25 gets x 10 - 2.5 = 7.5 and z 2 + 0.5 = 2.5.
    const Case cases[] = {
        {3, 0, 0, 8, 2},     {3, 1, 1, 7, 4},     {3, 0.5, 0.25, 7.5f, 2.5f},
        {15, 0, 0, 12, 2},   {15, 1, 1, 13, 4},   {10, 0, 0.5, 12, 3},
        {9.99f, 0, 0, 8, 2},
    };
    CrouchCover* cover = ReadyCover({10, 1, 0}, {{9, 0, 0}}, {{11, 0, 0}});
    // One used-up group is enough to make the cover full; the right point is still free here.
    cover->CoverPointsTakenL.back() = true;
    ASSERT_FALSE(cover->CoverPointsAvailable());
    for (const Case& c : cases) {
        // The unit stands at z -20, yet the expected z values are positive: only its x decides the
        // side.
        GameObject* unit = Node({c.unitX, 0, -20}, "Unit");
        Random::Script({c.r1, c.r2});
        const Vec3 p = cover->GetCoverPoint(*unit, nullptr);
        EXPECT_FLOAT_EQ(p.x, c.x) << "unit at x " << c.unitX << ", r " << c.r1 << "/" << c.r2;
        EXPECT_FLOAT_EQ(p.z, c.z) << "unit at x " << c.unitX;
        EXPECT_FLOAT_EQ(p.y, 1) << "the cover's own height";
        EXPECT_EQ(Random::ScriptRemaining(), 0u) << "r1 then r2";
    }
}

TEST_F(CrouchCoverTest, UnitsGetThePointsOfTheirSideUntilOneSideIsFull) {
    CrouchCover* cover = ReadyCover({10, 0, 0}, {{9, 0, 1}, {9, 0, 2}}, {{11, 0, 1}});
    GameObject* leftUnit = Node({0, 0, 0}, "Left");
    GameObject* rightUnit = Node({20, 0, 0}, "Right");

    // Points go out in the order of their group, one per call, even to the same unit.
    EXPECT_EQ(cover->GetCoverPoint(*leftUnit, nullptr), (Vec3{9, 0, 1}));
    EXPECT_TRUE(cover->CoverPointsAvailable()) << "the left group's last point is still free";
    EXPECT_EQ(cover->GetCoverPoint(*leftUnit, nullptr), (Vec3{9, 0, 2}));
    EXPECT_EQ(cover->CoverPointsTakenL, (std::vector<bool>{true, true}));
    EXPECT_FALSE(cover->CoverPointsAvailable());

    // The right group still has a point, but the cover as a whole is full now.
    Random::Script({0, 0});
    // The unit at x 20 is on the right, so it gets 10 + 2 = 12. The free right point is neither
    // offered nor marked.
    const Vec3 beside = cover->GetCoverPoint(*rightUnit, nullptr);
    EXPECT_EQ(beside, (Vec3{12, 0, 2}));
    EXPECT_EQ(cover->CoverPointsTakenR, (std::vector<bool>{false}));
}

TEST_F(CrouchCoverTest, TakenPointsStayTakenAfterTheirUnitIsGone) {
    CrouchCover* cover = ReadyCover({0, 0, 0}, {{-1, 0, 0}, {-2, 0, 0}}, {{1, 0, 0}});
    GameObject* unit = Node({-10, 0, 0}, "Unit");
    cover->GetCoverPoint(*unit, nullptr);
    World::Destroy(unit);
    // The step completes the destruction. It does not clear the flag of the first point, so the
    // next unit gets the second.
    World::Step(0.01f);
    GameObject* next = Node({-10, 0, 0}, "Next");
    EXPECT_EQ(cover->GetCoverPoint(*next, nullptr), (Vec3{-2, 0, 0}));
}

TEST_F(CrouchCoverTest, ARemovedPointIsUsedUpWithoutBeingHandedOut) {
    CrouchCover* cover = ReadyCover({0, 0, 0}, {{-1, 0, 0}, {-2, 0, 0}}, {{1, 0, 0}});
    // The group keeps a slot for the destroyed point, now an empty Ref, so its flags still match
    // by index.
    World::Destroy(cover->CoverPointsL[0].Get());
    World::Step(0.01f);
    GameObject* unit = Node({-10, 0, 0}, "Unit");
    // One call passes over the empty slot and hands out the second point. Both left slots are then
    // spent, and the cover is full after a single unit.
    EXPECT_EQ(cover->GetCoverPoint(*unit, nullptr), (Vec3{-2, 0, 0}));
    EXPECT_FALSE(cover->CoverPointsAvailable());
}

// A group without points cannot be available: every unit goes beside the cover.
TEST_F(CrouchCoverTest, ACoverWithAnEmptyGroupIsNeverAvailable) {
    CrouchCover* cover = ReadyCover({0, 0, 0}, {{-1, 0, 0}}, {});
    EXPECT_FALSE(cover->CoverPointsAvailable());
    GameObject* unit = Node({-10, 0, 0}, "Unit");
    // The left point at x -1 is free but not used: the unit is sent to 0 - 2 = -2 along x and 0 +
    // 2 = 2 along z.
    Random::Script({0, 0});
    EXPECT_EQ(cover->GetCoverPoint(*unit, nullptr), (Vec3{-2, 0, 2}));
}
