// Every campaign mission in the battle scene as the game ships it (assets/scenes/Game.json): the
// campaign starts a battle at the stored level of its zone, and the player must be able to pick
// exactly the troop kinds that the mission offers, through the real tabs and unit buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/CharacterManager.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/Manager.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/UnitsSelectUI.h"
#include "interface/map/LocationsRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr int kTroopButtons = 16;

GameObject* Named(std::string_view name) {
    for (GameObject* root : World::Roots()) {
        if (root->name == name) return root;
        if (GameObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

// The buttons of entries 8 and 9 stay out of the panel below level 10, and the campaign's
// levels are its zones, 0 to 3.
bool HiddenInTheCampaign(int troop) {
    return troop == UnitsSelectUI::kFirstLateUnit || troop == UnitsSelectUI::kSecondLateUnit;
}

class MissionUnitsTest : public WorldFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        LocationsRegistry::Init();
        Input::Reset();
        EventSystem::Reset();
        Input::SetTouchSupported(false);
    }
    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        GameModel::LocationInfo = nullptr;
        GameModel::LocationIndex = 0;
        Manager::gameOver = false;
        Manager::victory = false;
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }

    // As the map's start button leaves things, then until the deploy interface shows.
    static void StartMission(int zone, int index) {
        Preferences::DeleteAll();
        Manager::gameOver = false;
        Manager::victory = false;
        GameModel::SetLevel(zone);
        GameModel::LocationIndex = index;
        GameModel::LocationInfo = LocationsRegistry::GetLocation(zone, index);
        SceneManager::LoadSceneNow("Game");
        ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
        World::Run(3.0f);
        ASSERT_TRUE(Named("Game panel")->ActiveSelf());
    }

    // A press on the button's tab and then on the button itself, as the player would.
    static bool CanPick(int troop) {
        GameObject* button = Named("Unit " + std::to_string(troop));
        if (!button || !button->ActiveSelf()) return false;
        GameObject* tab = Named(button->Parent()->name + " tab");
        if (!tab || !UI::Click(*tab)) return false;
        Frames(1);
        if (!button->ActiveInHierarchy()) return false;
        CharacterManager::Instance->OnSelectUnit(troop == 0 ? 1 : 0);
        UI::Click(*button);
        Frames(1);
        return CharacterManager::Instance->SelectedUnit() == troop;
    }
};

TEST_P(MissionUnitsTest, EachMissionOffersItsKindsAndNoOthers) {
    const int zone = GetParam();
    for (int index = 0; index < LocationsRegistry::GetLocationCount(zone); ++index) {
        const auto location = LocationsRegistry::GetLocation(zone, index);
        // The first mission at level 0 is the lesson, which holds the unit panel back until its
        // hint; the tutorial's scene tests go through it.
        if (zone == 0 && index == 0) continue;
        SCOPED_TRACE("location " + location->Id);
        ASSERT_NO_FATAL_FAILURE(StartMission(zone, index));
        for (int troop = 0; troop < kTroopButtons; ++troop) {
            const bool offered = troop < location->AvailableUnitCount && !HiddenInTheCampaign(troop);
            EXPECT_EQ(CanPick(troop), offered) << "troop " << troop;
        }
    }
}

// A tab's shown buttons fill its row from the left edge, one button width apart: a button held
// back below level 10 must not leave a hole at the front of its row.
TEST_P(MissionUnitsTest, EachTabRowShowsItsButtonsWithoutHoles) {
    const int zone = GetParam();
    // The last mission of the zone offers the most kinds.
    const int index = LocationsRegistry::GetLocationCount(zone) - 1;
    ASSERT_NO_FATAL_FAILURE(StartMission(zone, index));
    GameObject* rows = Named("Character buttons");
    ASSERT_NE(rows, nullptr);
    ASSERT_FALSE(rows->Children().empty());
    for (const Ref<GameObject>& group : rows->Children()) {
        GameObject* row = group.Get();
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE("tab " + row->name);
        std::vector<float> lefts;
        float step = 0;
        for (const Ref<GameObject>& child : row->Children()) {
            GameObject* button = child.Get();
            if (!button || !button->ActiveSelf()) continue;
            auto* rect = button->GetComponent<UIRect>();
            ASSERT_NE(rect, nullptr);
            lefts.push_back(rect->anchoredPosition.x);
            step = rect->sizeDelta.x;
        }
        std::sort(lefts.begin(), lefts.end());
        for (std::size_t i = 0; i < lefts.size(); ++i) {
            // Buttons are 70 wide with a gap of 4.
            EXPECT_NEAR(lefts[i], static_cast<float>(i) * (step + 4), 0.5f) << "button " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, MissionUnitsTest, ::testing::Range(0, 4),
                         [](const auto& info) { return "zone" + std::to_string(info.param); });

}  // namespace
