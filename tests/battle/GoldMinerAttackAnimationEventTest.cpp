// The gold miners as the game ships them, fighting on a flat field: each blow of the mining
// clips rings the miner's own coin sounds at the moment the pick strikes, and the bucket they
// carry shows empty, its gold rising above the rim only when full.
#include "battle/GoldMinerAttackAnimationEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleServices.h"
#include "battle/ResourceBucketVisuals.h"
#include "platform/animation/Animation.h"
#include "platform/render/Render.h"
#include "support/Battlefield.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;
using testing_support::Side;
using testing_support::SpawnUnit;

namespace {

const UnitType kMiners[] = {UnitType::GoldMiner, UnitType::GoldMinerAlien};

class GoldMinerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        UnitsRegistry::Init();
        Physics::Reset();
        testing_support::MakeField();
    }
    void TearDown() override {
        BattleServices::playRandomSound = nullptr;
        ClearUnits();
        WorldFixture::TearDown();
        NavMesh::Clear();
        Physics::Reset();
    }

    // Takes every unit off the field and out of the side lists, so the next kind starts alone.
    static void ClearUnits() {
        for (GameObject* root : World::Roots()) {
            if (root->name != "Battle ground") World::Destroy(root);
        }
        Frames(1);
        for (UnitList* list : {&GameModel::PlayerTroops, &GameModel::PlayerStrongTroops,
                               &GameModel::PlayerHumanTroops, &GameModel::PlayerOtherTroops,
                               &GameModel::PlayerTargets, &GameModel::EnemyTargets,
                               &GameModel::ArmyTargets}) {
            list->clear();
        }
    }
};

// When a sound was asked for: which group, in which clip, how far into it.
struct Ring {
    Component* group;
    std::string clip;
    float clipTime;
};

TEST_F(GoldMinerTest, EachBlowOfTheMiningClipsRingsTheMinersCoinSounds) {
    for (UnitType kind : kMiners) {
        SCOPED_TRACE(UnitTypeName(kind));
        Character* miner = SpawnUnit(kind, Side::Player, {0, 0, 0});
        SpawnUnit(UnitType::Giant, Side::Enemy, {0, 0, 2.5f});
        auto* clips = miner->gameObject()->FindChild("Model")->GetComponent<Animation>();
        ASSERT_NE(clips, nullptr);
        std::vector<Ring> rings;
        BattleServices::playRandomSound = [&](Component& group) {
            rings.push_back({&group, clips->CurrentClip(), clips->Time()});
        };
        Frames(1);
        miner->OnAttackOrder();
        // Blows counted from the clip itself: an attack clip passing its strike moment.
        int blows = 0;
        for (int i = 0; i < 180; ++i) {
            const std::string clip = clips->CurrentClip();
            const float before = clips->Time();
            Frames(1);
            const ClipInfo* info = clips->Clip(clip);
            if (clips->CurrentClip() == clip && info && !info->events.empty() &&
                before < info->events[0].time && clips->Time() >= info->events[0].time) {
                ++blows;
            }
        }

        const Component* own =
            RegisteredField<Ref<Component>>(*miner, "_goldMiningSounds").Get();
        ASSERT_NE(own, nullptr);
        EXPECT_GE(blows, 2) << "the miner fights the giant beside it";
        EXPECT_EQ(static_cast<int>(rings.size()), blows) << "one ring per blow";
        for (const Ring& r : rings) {
            EXPECT_EQ(r.group, own) << "the miner's own coin sounds";
            ASSERT_TRUE(r.clip == "Attacking" || r.clip == "Attack2") << r.clip;
            const float strike = clips->Clip(r.clip)->events.at(0).time;
            EXPECT_GE(r.clipTime, strike) << r.clip << ": not before the pick strikes";
            EXPECT_LT(r.clipTime, strike + 2 * Time::kFixedDelta) << r.clip;
        }
        BattleServices::playRandomSound = nullptr;
        ClearUnits();
    }
}

// The top of the pail's walls, in the bucket's space.
float Rim(const GameObject& bucket) {
    const GameObject* wall = bucket.FindDescendant("Front");
    const auto* box = wall ? wall->GetComponent<BoxVisual>() : nullptr;
    if (!box) return 0;
    return wall->transform().LocalPosition().y + box->center.y + box->size.y / 2;
}

TEST_F(GoldMinerTest, BucketShowsEmptyAndItsGoldRisesAboveTheRimWhenFull) {
    for (UnitType kind : kMiners) {
        SCOPED_TRACE(UnitTypeName(kind));
        Character* miner = SpawnUnit(kind, Side::Player, {0, 0, 0});
        Frames(1);
        auto* bucket = dynamic_cast<ResourceBucketVisuals*>(
            RegisteredField<Ref<Component>>(*miner, "_resourceBucket").Get());
        ASSERT_NE(bucket, nullptr) << "the unit knows its bucket";
        const GameObject* fill = bucket->gameObject()->FindDescendant("Fill");
        ASSERT_NE(fill, nullptr);
        const float rim = Rim(*bucket->gameObject());
        ASSERT_GT(rim, 0);
        const auto top = [&] {
            return fill->transform().LocalPosition().y + fill->transform().LocalScale().y / 2;
        };

        EXPECT_EQ(fill->transform().LocalScale(),
                  RegisteredField<Vec3>(*bucket, "_scaleEmpty"))
            << "empty from the start";
        EXPECT_LT(top(), rim) << "an empty bucket shows no gold";
        bucket->SetFillPercent(1);
        EXPECT_GT(top(), rim);
        EXPECT_GT(fill->transform().LocalScale().y, RegisteredField<Vec3>(*bucket, "_scaleEmpty").y);
        ClearUnits();
    }
}

}  // namespace
