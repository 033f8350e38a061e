// A figure's look: a random one of a list at start, or the one it is told (a body is told its
// unit's); with the pick off, Index names the look the figure wears.
#include "interface/decorations/SetRandomSkinnedMesh.h"

#include <gtest/gtest.h>

#include <string>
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

// The expected indexes in these tests count into this list: Knight is 0, Viking 1 and Archer 2.
// "Corpse", used below as a worn look, is left out of it on purpose, so the picker cannot find it.
const std::vector<std::string> kLooks = {"Knight", "Viking", "Archer"};

class SetRandomSkinnedMeshTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterRenderTypes();
        RegisterDecorationTypes();
    }
    // The random script is shared by the whole program, so it is ended here too: a test that stops
    // early would otherwise leave its scripted picks to the next one.
    void TearDown() override {
        Random::EndScript();
        WorldFixture::TearDown();
    }

    // Builds a unit whose picker has its fields set before the first frame, because the picker
    // makes its choice when it starts. With figure false the picker's _meshFilter stays unset.
    SetRandomSkinnedMesh* Picker(bool randomOnStart, const std::string& worn,
                                 std::vector<std::string> looks = kLooks, bool figure = true) {
        GameObject* unit = World::CreateObject("Unit");
        auto* picker = unit->AddComponent<SetRandomSkinnedMesh>();
        RegisteredField<bool>(*picker, "_setRandomOnStart") = randomOnStart;
        RegisteredField<std::vector<std::string>>(*picker, "_meshes") = std::move(looks);
        // Cleared first, since the pointer may still hold the figure of an earlier case whose
        // world is gone.
        _figure = nullptr;
        if (figure) {
            _figure = unit->AddComponent<StickFigure>();
            _figure->look = worn;
            RegisteredField<Ref<StickFigure>>(*picker, "_meshFilter") = _figure;
        }
        return picker;
    }

    StickFigure* _figure = nullptr;
};

TEST_F(SetRandomSkinnedMeshTest, IndexNamesTheLookInUse) {
    struct Case {
        const char* what;
        bool randomOnStart;
        std::string worn;
        int index;
        std::string look;
    };
    const Case cases[] = {
        {"random pick", true, "Corpse", 1, "Viking"},
        {"the kind's own look", false, "Archer", 2, "Archer"},
        {"a look the list lacks", false, "Corpse", 0, "Corpse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scripted 1 decides only the first case, giving looks[1], Viking. With the pick off
        // the index comes from finding the worn look: Archer is 2, while Corpse is not found and
        // leaves Index at 0 without changing the figure to Knight.
        Random::Script({1});
        SetRandomSkinnedMesh* picker = Picker(c.randomOnStart, c.worn);
        Frames(1);
        EXPECT_EQ(picker->Index, c.index);
        EXPECT_EQ(_figure->look, c.look);
        Random::EndScript();
        World::Clear();
    }
}

// The dying unit tells its body its look before the body starts: with the pick off the corpse
// keeps it, with the pick on its start would draw another.
TEST_F(SetRandomSkinnedMeshTest, ABodyToldItsUnitsLookKeepsItWhenItDrawsNone) {
    for (bool randomOnStart : {false, true}) {
        SCOPED_TRACE(randomOnStart ? "random on" : "random off");
        Random::Script({0});
        SetRandomSkinnedMesh* body = Picker(randomOnStart, "Corpse");
        // Told before any frame has run, so the figure changes at once to looks[2]. The start that
        // follows either finds Archer again and keeps 2, or draws the scripted 0 and puts Knight
        // over it.
        BattleServices::Call(BattleServices::setLookIndex, *body, 2);
        EXPECT_EQ(_figure->look, "Archer");
        Frames(1);
        EXPECT_EQ(BattleServices::lookIndex(*body), randomOnStart ? 0 : 2);
        EXPECT_EQ(_figure->look, randomOnStart ? "Knight" : "Archer");
        Random::EndScript();
        World::Clear();
    }
}

TEST_F(SetRandomSkinnedMeshTest, BrokenListsAreLoggedAndMissingFiguresSkipped) {
    {
        Picker(true, "Corpse", {});
        LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains("SetRandomSkinnedMesh on 'Unit': _meshes is empty"));
        EXPECT_EQ(_figure->look, "Corpse");
    }
    World::Clear();
    {
        SetRandomSkinnedMesh* picker = Picker(false, "Corpse");
        Frames(1);
        LogCapture log;
        // Valid indexes are 0 to 2 here, so 5 is refused and the figure is left as it was.
        picker->SetSkinnedMesh(5);
        EXPECT_TRUE(log.Contains("no look 5 in _meshes (it holds 3); the figure keeps 'Corpse'"));
        EXPECT_EQ(_figure->look, "Corpse");
    }
    World::Clear();
    SetRandomSkinnedMesh* bodiless = Picker(false, "", kLooks, false);
    Frames(1);
    LogCapture log;
    // The index is still taken over without a figure, so a later reader of Index gets 1.
    bodiless->SetSkinnedMesh(1);
    EXPECT_EQ(bodiless->Index, 1);
    EXPECT_TRUE(log.Lines().empty()) << "a picker without a figure has nothing to show";
}

}  // namespace
