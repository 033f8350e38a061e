// The ground at every battle start: the city look, no fog, the turn from level 5 on, and the
// obstacle generator of the terrain kind, kept while it fits and replaced when it does not.
#include "battle/TerrainVisuals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/ObstacleGeneratorRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/render/Render.h"
#include "support/AssetsFixture.h"

using namespace platform;

namespace {

const Color kCity{0.4f, 0.4f, 0.4f, 1};
const Color kCityFog{0.6f, 0.6f, 0.7f, 1};

class TerrainVisualsTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        Preferences::DeleteAll();
        // Forest and fog are the opposite of what a battle start must leave, so the later checks
        // for CityZombies and no fog cannot pass on leftover values.
        GameModel::Terrain = TerrainType::Forest;
        RenderSettings::fog = true;
        Template("Obstacles/Box", R"({ "name": "Box" })");
        // The strip's Count of 3 is what the generator test later counts as children.
        Template("Game/ObstaclesGeneratorCityZombies", R"({
            "components": { "ObstacleGeneratorRoot": {} },
            "children": [ { "name": "Strip", "components": { "ObstaclesGenerator": {
                "Count": 3, "_backAlgo": false, "_obstaclesPrefabs": ["Obstacles/Box"] } } } ] })");
    }
    void TearDown() override {
        Random::EndScript();
        Preferences::DeleteAll();
        RenderSettings::fog = false;
        AssetsFixture::TearDown();
    }

    // The battle scene's terrain with one extra piece; starts on the next frame.
    TerrainVisuals* Terrain() {
        GameObject* ground = World::BuildObject("Ground");
        auto* visual = ground->AddComponent<GroundVisual>();
        _extra = World::CreateObject("Hills");
        auto* t = ground->AddComponent<TerrainVisuals>();
        // The city look sits at index 2 and the entries before it are default colours, so picking
        // a wrong index fails the colour checks. The fields are filled before Activate and read at
        // the start.
        RegisteredField<std::vector<Color>>(*t, "_groundMaterials") = {{}, {}, kCity};
        RegisteredField<std::vector<Color>>(*t, "_fogColors") = {{}, {}, kCityFog};
        RegisteredField<std::vector<Ref<GroundVisual>>>(*t, "_terrainRenderers") = {visual};
        RegisteredField<std::vector<Ref<GameObject>>>(*t, "_additionalTerrains") = {_extra};
        World::Activate(ground);
        _visual = visual;
        return t;
    }

    static void BattleStart(int turnDraw) {
        // The script holds a single draw, which becomes the rotation. It ends right after the one
        // step, so later frames do not draw from it.
        Random::Script({static_cast<double>(turnDraw)});
        World::Step(1.0f / 64);
        Random::EndScript();
    }

    // Both pointers are set anew by each Terrain() call and refer to the ground built last.
    GameObject* _extra = nullptr;
    GroundVisual* _visual = nullptr;
};

TEST_F(TerrainVisualsTest, CityLookAndTheTurnFromLevelFive) {
    // Levels 4 and 5 are the two sides of the limit: with the same draw of 123, level 4 must leave
    // the ground unturned and level 5 must turn it by 123 about y.
    for (int level : {4, 5}) {
        World::Clear();
        // The level has to be set before BattleStart, because the start decides whether to turn.
        GameModel::SetLevel(level);
        TerrainVisuals* t = Terrain();
        BattleStart(123);

        EXPECT_EQ(GameModel::Terrain, TerrainType::CityZombies);
        EXPECT_FALSE(RenderSettings::fog);
        EXPECT_EQ(RenderSettings::fogColor, kCityFog);
        EXPECT_EQ(_visual->color, kCity);
        EXPECT_FLOAT_EQ(TerrainVisuals::Rotation(), 123) << "drawn at every start";
        const Quat expected = level > 4 ? Quat::Euler(0, 123, 0) : Quat::Identity();
        EXPECT_LT(Quat::Angle(t->transform().Rotation(), expected), 0.1f) << level;
        EXPECT_LT(Quat::Angle(_extra->transform().Rotation(), expected), 0.1f) << level;
    }
}

TEST_F(TerrainVisualsTest, GeneratorIsMadeOnceAndKeptWhileItFits) {
    Terrain();
    BattleStart(0);
    GameObject* made = World::Find(TerrainVisuals::kGeneratorName);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<ObstacleGeneratorRoot>()->BackgroundType,
              TerrainType::CityZombies);
    for (int i = 0; i < 3; ++i) World::Step(1.0f / 64);
    ASSERT_EQ(made->FindChild("Strip")->Children().size(), 3u);
    // A Ref turns false once its object is destroyed, so it can show later whether this very box
    // survived.
    const Ref<GameObject> firstObstacle(made->FindChild("Strip")->Children().front());

    // A retry: the scene goes, the generator stays and is found again.
    World::UnloadScene();
    Terrain();
    BattleStart(0);
    for (int i = 0; i < 3; ++i) World::Step(1.0f / 64);
    // The same address, not just the same name, proves that the first generator was found again.
    EXPECT_EQ(World::Find(TerrainVisuals::kGeneratorName), made);
    EXPECT_TRUE(firstObstacle) << "same level: nothing regenerated";

    // A generator made for another terrain is replaced.
    made->GetComponent<ObstacleGeneratorRoot>()->BackgroundType = TerrainType::Ice;
    // Taken while the old generator still lives; after the swap the raw pointer may dangle, and
    // only the Ref can be asked.
    const Ref<GameObject> old(made);
    World::UnloadScene();
    Terrain();
    BattleStart(0);
    World::Step(1.0f / 64);
    EXPECT_FALSE(old);
    GameObject* replacement = World::Find(TerrainVisuals::kGeneratorName);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetComponent<ObstacleGeneratorRoot>()->BackgroundType,
              TerrainType::CityZombies);
}

TEST_F(TerrainVisualsTest, MissingLookIsLoggedAndTheRestGoesOn) {
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    TerrainVisuals* t = Terrain();
    // One entry is left, so index 2 lies past the end. This must happen between building the
    // ground and its start.
    RegisteredField<std::vector<Color>>(*t, "_groundMaterials").resize(1);
    BattleStart(0);
    // The sink writes into a local vector, so it is removed before the first ASSERT, which could
    // leave the test early.
    Log::RemoveSink(sink);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no ground look 2"), std::string::npos);
    // The fog colour and the generator show that the start went on past the missing ground look.
    EXPECT_EQ(RenderSettings::fogColor, kCityFog);
    EXPECT_NE(World::Find(TerrainVisuals::kGeneratorName), nullptr);
}

}  // namespace
