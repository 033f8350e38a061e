// A figure's material: a random one of a list at start, or the one it is told (a body is told
// its unit's).
#include "interface/decorations/SetRandomMaterial.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleServices.h"
#include "battle/RegisteredField.h"
#include "interface/decorations/DecorationTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Checks which material a group of figures ends up with, after a random pick at start or after
// being told an index. Picker builds a unit with two figures in a recognisable scene colour and
// hands them to the component; ExpectMaterial then checks that both figures agree. The random draw
// is scripted before the frame that starts the component, which makes the pick predictable. Calls
// through BattleServices take the same route as the battle's own.
const std::vector<Color> kMaterials = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.25f}};
// Differs from each listed material, so a figure the picker has not painted can be recognised.
const Color kScene{0.5f, 0.5f, 0.5f, 0.1f};

class SetRandomMaterialTest : public WorldFixture {
protected:
    // Both registrations run before a test adds a component or reaches one of its fields by name.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterRenderTypes();
        RegisterDecorationTypes();
    }
    void TearDown() override {
        Random::EndScript();
        WorldFixture::TearDown();
    }

    // A picker painting two figures; the figures start in the scene's material.
    SetRandomMaterial* Picker(bool randomOnStart, std::vector<Color> materials = kMaterials) {
        GameObject* unit = World::CreateObject("Unit");
        auto* picker = unit->AddComponent<SetRandomMaterial>();
        RegisteredField<bool>(*picker, "_setRandomOnStart") = randomOnStart;
        RegisteredField<std::vector<Color>>(*picker, "_materialsToSet") = std::move(materials);
        // This is a reference to the component's own list, so the figures added below go straight
        // into it.
        auto& renderers = RegisteredField<std::vector<Ref<StickFigure>>>(*picker, "_meshRenderers");
        // Some tests build several pickers and clear the world in between, which leaves the old
        // pointers dangling.
        _figures.clear();
        for (const char* name : {"Body", "Head"}) {
            GameObject* part = World::CreateObject(name);
            part->SetParent(unit);
            auto* figure = part->AddComponent<StickFigure>();
            figure->material = kScene;
            _figures.push_back(figure);
            renderers.emplace_back(figure);
        }
        renderers.emplace_back();  // a renderer the template no longer has is skipped
        return picker;
    }

    // Valid only between a call of Picker and the next World::Clear, which destroys the figures it
    // reads.
    void ExpectMaterial(Color expected) const {
        for (const StickFigure* figure : _figures) EXPECT_EQ(figure->material, expected);
    }

    std::vector<StickFigure*> _figures;
};

TEST_F(SetRandomMaterialTest, PicksAtStartOnlyWhenAskedAndAppliesWhatItIsTold) {
    Random::Script({2});
    SetRandomMaterial* random = Picker(true);
    Frames(1);
    EXPECT_EQ(random->Index, 2);
    ExpectMaterial(kMaterials[2]);

    World::Clear();
    SetRandomMaterial* kept = Picker(false);
    Frames(2);
    ExpectMaterial(kScene);  // no draw: the script above is used up
    kept->SetMaterial(1);
    EXPECT_EQ(kept->Index, 1);
    ExpectMaterial(kMaterials[1]);
}

// A body told its unit's material before it starts keeps it only with the random pick off.
TEST_F(SetRandomMaterialTest, ABodyToldItsUnitsMaterialKeepsItWhenItDrawsNone) {
    for (bool randomOnStart : {false, true}) {
        SCOPED_TRACE(randomOnStart ? "random on" : "random off");
        Random::Script({0});
        SetRandomMaterial* body = Picker(randomOnStart);
        // The index is told before the first frame. With the random pick on, the start then draws
        // 0 and replaces the told 1; with it off, 1 stays.
        BattleServices::Call(BattleServices::setLookIndex, *body, 1);
        Frames(1);
        // The hook can be unset, so it is checked before the call.
        ASSERT_TRUE(BattleServices::lookIndex);
        EXPECT_EQ(BattleServices::lookIndex(*body), randomOnStart ? 0 : 1);
        ExpectMaterial(kMaterials[randomOnStart ? 0 : 1]);
        // With the random pick off the scripted 0 is never drawn, so it has to be dropped before
        // the next round.
        Random::EndScript();
        World::Clear();
    }
}

TEST_F(SetRandomMaterialTest, BrokenListsAreLoggedAndLeaveTheMaterial) {
    {
        Picker(true, {});
        // Opened before the first frame, because the empty list is noticed when the picker starts.
        LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains("SetRandomMaterial on 'Unit': _materialsToSet is empty"));
        ExpectMaterial(kScene);
    }
    World::Clear();
    // The list holds entries 0 to 2, so these are the nearest indices outside it on either side.
    for (int index : {-1, 3}) {
        SetRandomMaterial* picker = Picker(false);
        Frames(1);
        // Opened after the start, so only the line logged by SetMaterial can match.
        LogCapture log;
        picker->SetMaterial(index);
        EXPECT_TRUE(log.Contains("SetRandomMaterial on 'Unit': no material " +
                                 std::to_string(index) + " in _materialsToSet (it holds 3)"));
        ExpectMaterial(kScene);
        World::Clear();
    }
}

}  // namespace
