// Figures face where they walk: sprites mirror and models flip by the side of the agent's
// destination (strictly behind in x counts as behind), once the battle's first one-second
// check has passed; a model looks back along its unit's last step.
#include "battle/HeadLook.h"

#include <gtest/gtest.h>

#include <string>

#include "RegisteredField.h"
#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/ObjectLookLR.h"
#include "battle/OrientOnDirection.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Render.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

// Handles to a figure made by Make. The world holds the object and its components, so the pointers
// are good until the world is cleared.
struct Facer {
    NavMeshAgent* agent;
    SpriteVisual* sprite;  // HeadLook's and HeadLookA's
    GameObject* object;
};

class FacingComponentsTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        Preferences::DeleteAll();
        GameModel::SetLevel(2);
        // Play creates the army named after the level, so the number here has to match the
        // SetLevel(2) above. An empty object is enough.
        Template("EnemyArmies/EnemyArmyLevel2", "{}");
        _controller = World::CreateObject("GameController")->AddComponent<GameController>();
        // One frame lets the controller start before a test registers units, because its start
        // empties the list of player troops.
        Frames(1);
    }
    void TearDown() override {
        GameModel::ResetBattle();
        AssetsFixture::TearDown();
    }

    // Runs the battle past its first one-second check (both sides have a unit).
    void PastFirstSecond() {
        // Without a player unit Play only shows a notification, and without an enemy the first
        // check would end the battle in victory.
        GameModel::RegisterPlayerUnit(World::CreateObject("Player unit"), false, true);
        GameModel::RegisterEnemyUnit(World::CreateObject("Enemy unit"));
        _controller->OnBattlePlay();
        Frames(62);
        ASSERT_TRUE(_controller->Game1SecPassed());
    }

    // Fills the registered fields between BuildObject and Activate, so that a component has its
    // agent and sprite by the time it is activated. ObjectLookLR takes no sprite, since it turns
    // the whole object through its scale.
    template <class Look>
    static Facer Make(const std::string& name) {
        GameObject* o = World::BuildObject(name);
        auto* agent = o->AddComponent<NavMeshAgent>();
        auto* sprite = o->AddComponent<SpriteVisual>();
        if constexpr (std::is_same_v<Look, ObjectLookLR>) {
            auto* look = o->AddComponent<ObjectLookLR>();
            RegisteredField<Ref<NavMeshAgent>>(*look, "_agent") = agent;
        } else {
            auto* look = o->AddComponent<Look>();
            RegisteredField<Ref<NavMeshAgent>>(*look, "_agent") = agent;
            RegisteredField<Ref<SpriteVisual>>(*look, "_spriteRenderer") = sprite;
        }
        World::Activate(o);
        return {agent, sprite, o};
    }

    GameController* _controller = nullptr;
};

// One row holds the results of all three components for the same destination: HeadLook and
// HeadLookA mirror on opposite sides, and a flipped model shows as an x scale of -1.
struct SideCase {
    const char* label;
    float destinationX;  // relative to the unit
    bool headLookMirrored;
    bool headLookAMirrored;
    float objectScaleX;
};

TEST_F(FacingComponentsTest, EachRuleTurnsByTheDestinationsSide) {
    const SideCase cases[] = {
        {"ahead", 5, true, false, -1},
        {"level", 0, true, false, -1},
        {"behind", -5, false, true, 1},
    };
    Facer head = Make<HeadLook>("HeadLook");
    Facer headA = Make<HeadLookA>("HeadLookA");
    Facer object = Make<ObjectLookLR>("ObjectLookLR");

    // A destination ahead would mirror HeadLook and set the model's scale to -1, so their
    // unchanged state after three frames shows that they wait for the first check.
    head.agent->SetDestination({5, 0, 0});
    headA.agent->SetDestination({5, 0, 0});
    object.agent->SetDestination({5, 0, 0});
    Frames(3);
    EXPECT_FALSE(HeadLook::IsMirrored(*head.sprite)) << "nothing before the first check";
    EXPECT_FALSE(HeadLook::IsMirrored(*headA.sprite));
    EXPECT_EQ(object.object->transform().LocalScale(), Vec3::One());

    PastFirstSecond();
    for (const SideCase& c : cases) {
        for (Facer* f : {&head, &headA, &object}) {
            // Standing at x 10 shows that the side is relative: the "behind" case walks to x 5,
            // which is positive but still less than 10. Setting the place for every case also
            // removes any way walked before.
            f->object->transform().SetPosition({10, 0, 0});
            f->agent->SetDestination({10 + c.destinationX, 0, 0});
        }
        Frames(1);
        EXPECT_EQ(HeadLook::IsMirrored(*head.sprite), c.headLookMirrored) << c.label;
        EXPECT_EQ(HeadLook::IsMirrored(*headA.sprite), c.headLookAMirrored) << c.label;
        EXPECT_FLOAT_EQ(object.object->transform().LocalScale().x, c.objectScaleX) << c.label;
        EXPECT_FLOAT_EQ(std::fabs(head.sprite->width), 1) << "mirroring keeps the size";
    }
}

TEST_F(FacingComponentsTest, ModelLooksBackAlongTheLastStep) {
    GameObject* unit = World::BuildObject("Walker");
    GameObject* model = World::BuildObject("Model");
    model->SetParent(unit, false);
    auto* orient = unit->AddComponent<OrientOnDirection>();
    RegisteredField<Ref<GameObject>>(*orient, "_gameObjectToOrient") = model;
    World::Activate(unit);
    Frames(1);
    EXPECT_EQ(model->transform().Rotation(), Quat::Identity()) << "no step yet: facing kept";

    // The step runs from x 0 to 3, so looking back is (-3, 0, 0), a forward of x -1. Nine frames
    // last 0.15 s, longer than the 0.13 s wait.
    unit->transform().SetPosition({3, 0, 0});
    Frames(9);  // past the next call, 0.13 s on
    const Vec3 forward = model->transform().Forward();
    EXPECT_NEAR(forward.x, -1, 1e-3) << "it looks at where the unit stood before";
    EXPECT_NEAR(forward.z, 0, 1e-3);
}

}  // namespace
