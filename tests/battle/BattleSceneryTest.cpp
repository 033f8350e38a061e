// The battle scene as it ships: its scattered obstacles stand on our field, off the ways that
// the clean-up volumes clear, carved out of the navigation mesh; a retry keeps them and a won
// battle's next scene replaces them; the gold piles lie around the castles but not in them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/GameModel.h"
#include "battle/GoldResource.h"
#include "battle/ObstaclesGenerator.h"
#include "battle/SceneVisuals.h"
#include "battle/TerrainVisuals.h"
#include "platform/navigation/Navigation.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

struct Box {
    float x, z, halfX, halfZ;
    bool Holds(Vec3 p) const { return std::fabs(p.x - x) <= halfX && std::fabs(p.z - z) <= halfZ; }
};

// The scene's clean-up volumes ("Way clearings").
const Box kWays[] = {{-80, 0, 22, 31}, {-42, 0, 16, 29}, {80, 0, 22, 31}};
// The castle parts that clear the gold piles around them.
const Vec3 kCastleParts[] = {{-80, 0, 0},      {-80.2f, 0, -6.8f}, {-80.2f, 0, 6.8f},
                             {-80.5f, 0, -12.5f}, {-80.5f, 0, 12.5f}, {80, 0, 0},
                             {80.2f, 0, -6.8f},  {80.2f, 0, 6.8f},  {80.5f, 0, -12.5f},
                             {80.5f, 0, 12.5f}};

class BattleSceneryTest : public ShippedSceneFixture {
protected:
    static std::vector<GameObject*> Obstacles() {
        std::vector<GameObject*> found;
        GameObject* generator = World::Find(TerrainVisuals::kGeneratorName);
        if (!generator) return found;
        for (const Ref<GameObject>& strip : generator->Children()) {
            if (!strip) continue;
            for (const Ref<GameObject>& o : strip->Children()) {
                if (o && !o->IsDestroyPending()) found.push_back(o.Get());
            }
        }
        return found;
    }
    static std::vector<Ref<GameObject>> Handles(const std::vector<GameObject*>& objects) {
        return {objects.begin(), objects.end()};
    }
};

TEST_F(BattleSceneryTest, ObstaclesStandOnTheFieldOffTheWaysAndOutOfTheMesh) {
    GameModel::SetLevel(6);
    LoadBattleScene();
    EXPECT_NE(SceneVisuals::Instance.Get(), nullptr);
    EXPECT_EQ(GameModel::Terrain, TerrainType::CityZombies);

    const std::vector<GameObject*> obstacles = Obstacles();
    ASSERT_GT(obstacles.size(), 20u);
    int carved = 0;
    for (GameObject* o : obstacles) {
        const Vec3 p = o->transform().Position();
        EXPECT_GE(p.x, -132) << o->name;
        EXPECT_LE(p.x, 131) << o->name;
        EXPECT_GE(std::fabs(p.z), 20) << o->name << ": the middle of the field stays open";
        EXPECT_LE(std::fabs(p.z), 60) << o->name;
        if (o->tag != "Wall") {
            for (const Box& way : kWays) EXPECT_FALSE(way.Holds(p)) << o->name << " on a way";
        }
        Vec3 onMesh;
        if (!NavMesh::SamplePosition({p.x, 0, p.z}, 0.2f, &onMesh)) ++carved;
    }
    EXPECT_EQ(carved, static_cast<int>(obstacles.size())) << "every obstacle is cut out of the mesh";
}

TEST_F(BattleSceneryTest, RetryKeepsTheScenery_AVictoryReplacesIt) {
    GameModel::SetLevel(9);
    LoadBattleScene();
    const std::vector<Ref<GameObject>> first = Handles(Obstacles());
    ASSERT_FALSE(first.empty());

    LoadBattleScene();  // a retry at the same level
    for (const Ref<GameObject>& o : first) EXPECT_TRUE(o) << "retry: the same obstacles";
    EXPECT_EQ(Obstacles().size(), first.size());

    GameModel::SetLevel(10);  // the victory raised the stored level
    LoadBattleScene();
    for (const Ref<GameObject>& o : first) EXPECT_FALSE(o) << "new level: all replaced";
    EXPECT_FALSE(Obstacles().empty());
}

TEST_F(BattleSceneryTest, GoldPilesLieAroundTheCastlesButNotInThem) {
    GameModel::SetLevel(6);
    LoadBattleScene();
    int piles = 0;
    for (GameObject* root : World::Roots()) {
        if (root->IsDestroyPending() || !root->GetComponent<GoldResource>()) continue;
        ++piles;
        const Vec3 p = root->transform().Position();
        EXPECT_LE(std::fabs(std::fabs(p.x) - 95), 20.001f);
        EXPECT_LE(std::fabs(p.z), 20.001f);
        for (const Vec3& part : kCastleParts) {
            EXPECT_GE(Vec3::Distance(p, part), 5.0f) << "a pile in a castle";
        }
    }
    EXPECT_GT(piles, 0);
    EXPECT_LE(piles, 16);
    int live = 0;
    for (const Ref<GameObject>& entry : GameModel::GoldResources) live += entry ? 1 : 0;
    EXPECT_EQ(live, piles);
}

}  // namespace
