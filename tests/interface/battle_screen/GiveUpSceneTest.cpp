// Giving the battle up in the battle scene as the game ships it (assets/scenes/Game.json), by
// its buttons, in each phase: the battle is lost for good and the player comes to the map.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "battle/Manager.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/FormationButtonsVisuals.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

class GiveUpSceneTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        LoadBattleScene();
    }
    // One unit on the grid, as a tap on a slot brings it.
    static void DeployOne() {
        GameObject* slot = FormationButtonsVisuals::Instance->Buttons.at(20).Get();
        const Vec3 p = Camera::Main()->WorldToScreenPoint(slot->transform().Position());
        Input::SetMousePosition({p.x, p.y});
        Input::SetMouseButton(0, true);
        Frames(1);
        Input::SetMouseButton(0, false);
        Frames(1);
        ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    }
};

enum class Phase { kDeploying, kFighting, kPaused };

// The "Give up" of the top bar while deploying and fighting, the one of the "Paused" panel while
// paused. Afterwards the field stands still behind "Defeat"; even with every enemy gone and time
// let run again (as after Settings or a message) the battle is not counted as won, the location
// stays open and the map comes.
TEST_F(GiveUpSceneTest, AGivenUpBattleIsLostInEveryPhaseAndTheMapComes) {
    for (const Phase phase : {Phase::kDeploying, Phase::kFighting, Phase::kPaused}) {
        SCOPED_TRACE(static_cast<int>(phase));
        if (phase != Phase::kDeploying) {
            SceneManager::LoadSceneNow("Game");
            Frames(70);
        }
        DeployOne();
        if (phase != Phase::kDeploying) {
            GameController::Instance->OnBattlePlay();
            Frames(60);
        }
        if (phase == Phase::kPaused) {
            ASSERT_TRUE(UI::Click(*Named("Pause button")));
            ASSERT_TRUE(Shown("Pause panel"));
        }
        const char* button = phase == Phase::kPaused ? "Give up button" : "Surrender button";
        ASSERT_TRUE(Shown(button));
        ASSERT_TRUE(UI::Click(*Named(button)));
        ASSERT_TRUE(Manager::gameOver);
        EXPECT_TRUE(Shown("Game over panel"));
        EXPECT_FALSE(Shown("Pause panel"));
        EXPECT_FALSE(Shown("Surrender button"));
        EXPECT_EQ(Time::TimeScale(), 0);

        // Nothing after this wins the battle.
        GameModel::PlayerTargets.clear();
        Time::SetTimeScale(1);
        GameController::Instance->OnBattlePlay();
        Frames(200);  // past the 3 s of the return
        EXPECT_FALSE(Manager::victory);
        EXPECT_FALSE(Shown("Victory panel"));
        EXPECT_FALSE(GameModel::LocationInfo->IsCompleted());
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Map") << "led on to the campaign map";
    }
}

}  // namespace
