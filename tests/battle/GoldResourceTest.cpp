// Gold piles: a field scatters eight of them, each takes a random size and registers as live;
// piles too near a clearing go, and a miner's bucket shows how full it is.
#include "battle/GoldResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/GoldField.h"
#include "battle/RemoveCloseGold.h"
#include "battle/ResourceBucketVisuals.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// GameModel::GoldResources is global and outlives a test, so it is emptied before and after each
// one; the size checks below count from zero.
class GoldResourceTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        GameModel::GoldResources.clear();
        // The field test's piles come from this template. Its container is the child "Heap", so a
        // pile's size shows on that child's scale, and the root name "Pile" is what Piles()
        // searches for.
        Template("Game/Gold/Gold0", R"({ "name": "Pile",
            "components": { "GoldResource": { "_container": "Heap" } },
            "children": [ { "name": "Heap" } ] })");
    }
    void TearDown() override {
        Random::EndScript();
        GameModel::GoldResources.clear();
        AssetsFixture::TearDown();
    }

    static std::vector<GameObject*> Piles() {
        std::vector<GameObject*> piles;
        for (GameObject* root : World::Roots()) {
            if (root->name == "Pile" && !root->IsDestroyPending()) piles.push_back(root);
        }
        return piles;
    }

    // A pile standing at `at`, started and registered.
    static GameObject* PileAt(Vec3 at, float remaining) {
        GameObject* pile = World::CreateObject("Pile");
        pile->transform().SetPosition(at);
        pile->AddComponent<GoldResource>();
        // The start adds 0.3 to the draw, so asking for 1 scripts 0.7 and asking for 0.3 scripts
        // 0. The script has to be set before the step, in which the pile starts and draws.
        Random::Script({remaining - 0.3});
        World::Step(1.0f / 60);
        return pile;
    }
};

TEST_F(GoldResourceTest, FieldScattersEightTurnedPilesInItsSquare) {
    GameObject* field = World::CreateObject("Field");
    field->transform().SetPosition({10, 0, -5});
    field->AddComponent<GoldField>();
    // dx, dz and the turn of each pile; then each pile's size as it starts.
    std::vector<double> script;
    // Even piles land at dx 20, dz -20 and odd ones at -20, 20. With the field at x 10, z -5, pile
    // 0 stands at x 30, z -25 and pile 1 at x -10, z 15.
    for (int i = 0; i < GoldField::kPileCount; ++i) {
        script.insert(script.end(), {i % 2 ? -20.0 : 20.0, i % 2 ? 20.0 : -20.0, 45.0 * i});
    }
    script.insert(script.end(), {0.95, 0.0, 0.5, 0.7, 1, 0.2, 0.4, 0.6});
    Random::Script(script);
    World::Step(1.0f / 60);
    World::Step(1.0f / 60);

    const std::vector<GameObject*> piles = Piles();
    ASSERT_EQ(piles.size(), 8u);
    EXPECT_EQ(GameModel::GoldResources.size(), 8u);
    // Eight piles with three placement draws each, plus eight sizes, make 32 scripted draws; none
    // may be left over.
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    for (std::size_t i = 0; i < piles.size(); ++i) {
        const Vec3 p = piles[i]->transform().Position();
        EXPECT_FLOAT_EQ(std::fabs(p.x - 10), 20) << "the square's edge is included";
        EXPECT_FLOAT_EQ(std::fabs(p.z + 5), 20);
        const Quat expected = Quat::Euler(0, 45.0f * static_cast<float>(i), 0);
        EXPECT_LT(Quat::Angle(piles[i]->transform().Rotation(), expected), 0.1f);
    }
    // 0.95 + 0.3 is past full: scale 1; 0 + 0.3 gives the smallest new pile, 0.51.
    EXPECT_FLOAT_EQ(piles[0]->FindChild("Heap")->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(piles[1]->FindChild("Heap")->transform().LocalScale().x, 0.51f);
}

TEST_F(GoldResourceTest, PileWithoutContainerKeepsItsSize) {
    GameObject* pile = World::CreateObject("Pile");
    pile->transform().SetLocalScale({2, 2, 2});
    pile->AddComponent<GoldResource>();
    // A draw of 0 would shrink a container to 0.51. Without one the root's own scale of 2 stays,
    // and the pile still registers.
    Random::Script({0.0});
    World::Step(1.0f / 60);
    EXPECT_EQ(pile->transform().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(GameModel::GoldResources.size(), 1u);
}

TEST_F(GoldResourceTest, ClearingRemovesEveryPileNearerThanItsDistance) {
    const Vec3 at{0, 0, 0};
    // The distances 4.9 and 5.0 straddle the limit: a pile goes only when it is strictly nearer
    // than 5.
    for (float d : {1.0f, 3.0f, 4.9f, 5.0f, 8.0f}) PileAt(at + Vec3{d, 0, 0}, 1);
    GameObject* gone = PileAt({0, 0, 2}, 1);
    World::Destroy(gone);  // its entry stays in the list and reads as none
    World::Step(1.0f / 60);
    // Five standing piles plus the entry of the destroyed one. The clearing has to pass over that
    // empty entry and leave it: 6 less the piles at 1, 3 and 4.9 makes 3.
    ASSERT_EQ(GameModel::GoldResources.size(), 6u);

    World::CreateObject("Clearing")->AddComponent<RemoveCloseGold>();
    World::Step(1.0f / 60);
    World::Step(1.0f / 60);

    std::vector<float> left;
    for (GameObject* pile : Piles()) left.push_back(pile->transform().Position().x);
    EXPECT_EQ(left, (std::vector<float>{5.0f, 8.0f})) << "all three near piles go, 5 stays";
    EXPECT_EQ(GameModel::GoldResources.size(), 3u) << "the two kept and the entry of the gone one";
}

TEST_F(GoldResourceTest, CollectingUsesThePileUp) {
    GameObject* pile = PileAt({0, 0, 0}, 0.3f);
    auto* gold = pile->GetComponent<GoldResource>();
    // The bound is 31 s at 60 steps a second, so a pile that never runs out fails the test instead
    // of hanging it.
    for (int i = 0; i < 60 * 31 && !pile->IsDestroyPending(); ++i) {
        World::Step(1.0f / 60);
        gold->CollectResource();
    }
    EXPECT_TRUE(pile->IsDestroyPending());
    // No step runs once the pile is seen pending, so its entry has to be out of the list by then.
    EXPECT_TRUE(GameModel::GoldResources.empty());
}

struct FillCase {
    float fraction;
    Vec3 position;
    Vec3 scale;
};

TEST_F(GoldResourceTest, BucketShowsItsFillHeldToEmptyAndFull) {
    GameObject* bucket = World::CreateObject("Bucket");
    GameObject* fill = World::CreateObject("Fill");
    fill->SetParent(bucket, false);
    auto* visuals = bucket->AddComponent<ResourceBucketVisuals>();
    // Set before the first step, because the component shows its empty state as it starts and
    // needs the fill and the end values by then.
    RegisteredField<Ref<GameObject>>(*visuals, "_fill") = fill;
    RegisteredField<Vec3>(*visuals, "_posEmpty") = {0, 0, 0};
    RegisteredField<Vec3>(*visuals, "_posFull") = {0, 1, 0};
    RegisteredField<Vec3>(*visuals, "_scaleEmpty") = {1, 0, 1};
    RegisteredField<Vec3>(*visuals, "_scaleFull") = {1, 2, 1};
    World::Step(1.0f / 60);
    EXPECT_EQ(fill->transform().LocalScale(), (Vec3{1, 0, 1})) << "empty when it starts";

    // Fractions outside 0 to 1 are held to the ends: 2 shows as 1 and -1 as 0. At 0.5 the height,
    // running 0 to 1, gives 0.5, and the y scale, running 0 to 2, gives 1.
    for (const FillCase& c : {FillCase{2, {0, 1, 0}, {1, 2, 1}}, FillCase{-1, {0, 0, 0}, {1, 0, 1}},
                              FillCase{0.5f, {0, 0.5f, 0}, {1, 1, 1}}}) {
        visuals->SetFillPercent(c.fraction);
        EXPECT_EQ(fill->transform().LocalPosition(), c.position) << c.fraction;
        EXPECT_EQ(fill->transform().LocalScale(), c.scale) << c.fraction;
    }
}

}  // namespace
