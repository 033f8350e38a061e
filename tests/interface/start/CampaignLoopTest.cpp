// The way through the campaign as the game ships it: the first scene leads a new player to the
// colour choice with the first mission prepared and everyone else to the map, and a battle of
// the campaign, won or lost, ends on the map (the real scenes of assets/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/Manager.h"
#include "interface/InterfaceTypes.h"
#include "interface/map/LocationsRegistry.h"
#include "interface/start/CampaignStart.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

class CampaignLoopTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        GameModel::LocationIndex = 0;
    }
    void TearDown() override {
        GameModel::LocationIndex = 0;
        Preferences::DeleteAll();
        ShippedSceneFixture::TearDown();
    }

    // The battle of a location as the map starts it: the record, its index, its zone in "LEVEL".
    static void StartMission(int zone, int index) {
        LocationsRegistry::Init();
        GameModel::LocationInfo = LocationsRegistry::GetLocation(zone, index);
        GameModel::LocationIndex = index;
        GameModel::SetLevel(zone);
        SceneManager::LoadSceneNow("Game");
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
        Frames(30);  // the deploy grid is up
    }

    // Deploys one unit of the first troop through the army manager, presses Play and waits for
    // the enemy army to stand on the field.
    static void PlayWithOneUnit() {
        ASSERT_NE(GameController::Instance.Get(), nullptr);
        GameObject* unit = World::CreateObject("Stand-in unit");
        GameModel::RegisterPlayerUnit(unit, false, true);
        GameController::Instance->OnBattlePlay();
        Frames(30);
        ASSERT_FALSE(GameModel::PlayerTargets.empty()) << "the enemy army is on the field";
    }

    static void RemoveAll(UnitList& list, void (*unregister)(Ref<GameObject>)) {
        while (!list.empty()) {
            const Ref<GameObject> unit = list.back();
            unregister(unit);
            World::Destroy(unit.Get());
        }
    }

    // Runs the battle for up to `seconds` of game time; true once `scene` is the active one.
    static bool ReachesScene(const std::string& scene, float seconds) {
        for (float t = 0; t < seconds; t += Time::kFixedDelta) {
            World::Step(Time::kFixedDelta);
            if (SceneManager::ActiveSceneName() == scene) return true;
        }
        return false;
    }
};

// ---- The first scene ----------------------------------------------------------------------

struct FirstStartCase {
    const char* name;
    bool policyAccepted;
    bool colourChosen;
    bool levelStored;
    const char* scene;
    bool firstMissionPrepared;
};

class FirstSceneTest : public CampaignLoopTest,
                       public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstSceneTest, LeadsToTheColourChoiceOrTheMap) {
    const FirstStartCase& c = GetParam();
    if (c.policyAccepted) Preferences::SetInt("AGREED_START_POLICY", 1);
    if (c.colourChosen) GameModel::SetPlayerColorSet(true);
    if (c.levelStored) GameModel::SetLevel(12);

    SceneManager::LoadSceneNow("Start");
    Frames(3);

    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    if (c.firstMissionPrepared) {
        ASSERT_NE(GameModel::LocationInfo, nullptr);
        EXPECT_EQ(GameModel::LocationInfo->Id, "0_0");
        EXPECT_EQ(GameModel::LocationIndex, 0);
        EXPECT_EQ(GameModel::GetLevel(), 0) << "zone 0: the tutorial battle";
    } else {
        EXPECT_EQ(GameModel::LocationInfo, nullptr);
        EXPECT_EQ(GameModel::GetLevel(), c.levelStored ? 12 : 1) << "the stored level is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, FirstSceneTest,
    ::testing::Values(FirstStartCase{"NewPlayer", true, false, false, "ColorSelect", true},
                      FirstStartCase{"OlderStoreWithoutColour", true, false, true, "ColorSelect", false},
                      FirstStartCase{"ReturningPlayer", true, true, true, "Map", false},
                      FirstStartCase{"StartPolicyNotYetAccepted", false, true, true, "Start", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A campaign battle ends on the map ------------------------------------------------------

TEST_F(CampaignLoopTest, AWonMissionIsCompletedAndTheMapFollows) {
    StartMission(0, 1);
    PlayWithOneUnit();
    RemoveAll(GameModel::PlayerTargets, &GameModel::UnregisterEnemyUnit);

    ASSERT_TRUE(ReachesScene("Map", 10.0f)) << "the victory leads to the map";
    EXPECT_TRUE(LocationsRegistry::GetLocation(0, 1)->IsCompleted());
    EXPECT_EQ(GameModel::GetLevel(), 0) << "the map shows the zone of the mission again";
    EXPECT_EQ(LocationsRegistry::GetStarsCollected(0), 1);
}

TEST_F(CampaignLoopTest, ALostMissionLeadsToTheMapUncompleted) {
    StartMission(0, 0);
    PlayWithOneUnit();
    RemoveAll(GameModel::PlayerTroops, &GameModel::UnregisterPlayerUnit);

    ASSERT_TRUE(ReachesScene("Map", 10.0f)) << "the defeat leads to the map";
    EXPECT_FALSE(LocationsRegistry::GetLocation(0, 0)->IsCompleted());
    EXPECT_EQ(GameModel::GetLevel(), 0);
}

TEST_F(CampaignLoopTest, TheLastMissionOfTheLastZoneEndsInTheEnding) {
    StartMission(3, 5);
    PlayWithOneUnit();
    RemoveAll(GameModel::PlayerTargets, &GameModel::UnregisterEnemyUnit);

    ASSERT_TRUE(ReachesScene("Outro0", 10.0f));
    EXPECT_TRUE(ReachesScene("Outro1", 10.0f));
    EXPECT_TRUE(ReachesScene("Map", 10.0f)) << "the ending leads back to the map";
}

}  // namespace
