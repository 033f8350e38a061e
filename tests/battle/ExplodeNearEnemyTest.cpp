// The suicide unit: it blows up once its target comes within the blast radius, hurts only the
// player's units inside it, and dies once.
#include "battle/ExplodeNearEnemy.h"

#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "platform/data/Resources.h"

using namespace platform;

namespace {

class ExplodeNearEnemyTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        Template("Fx/Blast", R"({ "name": "Blast" })");
    }

    // A suicide unit at `at`.
    Character* Bomber(Vec3 at, Side side = Side::Enemy) {
        Character* bomber = Dummy("Bomber", at, side, 500);
        auto* blast = bomber->gameObject()->AddComponent<ExplodeNearEnemy>();
        Field<Ref<Character>>(*blast, "_character") = bomber;
        Field<TemplateRef>(*blast, "_explosion") = TemplateRef{"Fx/Blast", Resources::Load("Fx/Blast")};
        return bomber;
    }

    // A unit that died is destroyed at the end of its frame, so it is looked at through a handle.
    static bool Died(const Ref<Character>& unit) { return !unit.Get() || unit->IsDead(); }

    static int Blasts() {
        int n = 0;
        for (GameObject* root : World::Roots()) n += root->name == "Blast" ? 1 : 0;
        return n;
    }
};

TEST_F(ExplodeNearEnemyTest, TargetJustInsideSetsItOffAndOnlyPlayersInsideAreHurt) {
    const Vec3 at{0, 0, 50};
    Character* bomber = Bomber(at);
    Character* near = Dummy("Near player", at + Vec3{5.9f, 0, 0}, Side::Player);
    Character* edge = Dummy("Edge player", at + Vec3{0, 0, 6.0f}, Side::Player);
    Character* friendEnemy = Dummy("Enemy beside", at + Vec3{2, 0, 0}, Side::Enemy);
    Character* army = Dummy("Army beside", at + Vec3{-2, 0, 0}, Side::Army);
    World::Step(kStep);
    bomber->currentTarget = near->gameObject();
    const Ref<Character> bomberHandle = bomber;

    Frames(5, kStep);

    EXPECT_EQ(Blasts(), 1) << "one explosion, however many frames follow";
    EXPECT_FLOAT_EQ(near->lives, 75);
    EXPECT_FLOAT_EQ(edge->lives, 100) << "at exactly 6 the blast does not reach";
    EXPECT_FLOAT_EQ(friendEnemy->lives, 100) << "the blast hurts only the player's units";
    EXPECT_FLOAT_EQ(army->lives, 100);
    EXPECT_TRUE(Died(bomberHandle));
}

TEST_F(ExplodeNearEnemyTest, TargetAtTheRadiusOrNoneLeavesTheUnitWhole) {
    const Vec3 at{0, 0, 50};
    Character* bomber = Bomber(at);
    Character* target = Dummy("Player", at + Vec3{6.0f, 0, 0}, Side::Player);
    World::Step(kStep);
    bomber->currentTarget = target->gameObject();
    Frames(3, kStep);
    bomber->currentTarget = nullptr;
    Frames(3, kStep);

    EXPECT_EQ(Blasts(), 0);
    EXPECT_FALSE(bomber->IsDead());
    EXPECT_FLOAT_EQ(target->lives, 100);
}

// A player unit that the blast kills leaves the player list while the blast walks it.
TEST_F(ExplodeNearEnemyTest, BlastThatKillsSeveralPlayersSkipsNone) {
    const Vec3 at{0, 0, 50};
    Character* bomber = Bomber(at);
    std::vector<Character*> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(Dummy("Player " + std::to_string(i), at + Vec3{1.0f + i, 0, 0},
                                Side::Player, 20));
    }
    World::Step(kStep);
    bomber->currentTarget = players[0]->gameObject();
    const std::vector<Ref<Character>> handles(players.begin(), players.end());
    World::Step(kStep);

    for (const Ref<Character>& p : handles) EXPECT_TRUE(Died(p)) << "no player is skipped";
    Frames(3, kStep);
    EXPECT_EQ(Blasts(), 1);
}

// Blowing up its own army would be no use to anyone: a bomber on the player's side hurts the
// player's opponents instead.
TEST_F(ExplodeNearEnemyTest, PlayerSideBomberHurtsItsOpponents) {
    const Vec3 at{0, 0, 50};
    Character* bomber = Bomber(at, Side::Player);
    Character* friendly = Dummy("Friend", at + Vec3{2, 0, 0}, Side::Player);
    Character* foe = Dummy("Foe", at + Vec3{3, 0, 0}, Side::Enemy);
    Character* army = Dummy("Army", at + Vec3{-3, 0, 0}, Side::Army);
    World::Step(kStep);
    bomber->currentTarget = foe->gameObject();
    const Ref<Character> bomberHandle = bomber;
    World::Step(kStep);

    EXPECT_FLOAT_EQ(friendly->lives, 100);
    EXPECT_FLOAT_EQ(foe->lives, 75);
    EXPECT_FLOAT_EQ(army->lives, 75);
    EXPECT_TRUE(Died(bomberHandle));
}

}  // namespace
