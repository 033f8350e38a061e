// The settings menu in the battle scene as the game ships it (assets/scenes/Game.json with the
// template UI/SettingsMenu): its button stays within reach over every panel that covers the
// field, and opening and closing it leaves the battle as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/NotificationUI.h"
#include "interface/cameras/Inertia.h"
#include "interface/settings/Settings.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

class SettingsSceneTest : public ShippedSceneFixture {
protected:
    void SetUp() override {
        ShippedSceneFixture::SetUp();
        LoadBattleScene();
    }
    // The pointer over the middle of the Settings button meets the button (or its label).
    static bool SettingsButtonOnTop() {
        GameObject* button = Named("Settings button");
        Rect rect;
        if (!button || !ScreenRectOf(*button, rect)) return false;
        GameObject* top =
            EventSystem::RaycastTop({rect.x + rect.width / 2, rect.y + rect.height / 2});
        return top && (top == button || top->Parent() == button);
    }
};

// Each panel that covers the field leaves the Settings button on top of it, and a click on it
// opens the menu.
TEST_F(SettingsSceneTest, TheSettingsButtonStaysWithinReachOverEveryPanel) {
    struct Case {
        const char* panel;
        std::function<void()> cover;
    };
    const Case cases[] = {
        {"Pause panel", [] { GameController::Instance->OnButtonPause(); }},
        {"Victory panel", [] { Named("Victory panel")->SetActive(true); }},
        {"Game over panel", [] { Named("Game over panel")->SetActive(true); }},
        {"Notification window", [] { GameController::Instance->OnBattlePlay(); }},
    };
    for (const bool touchScreen : {false, true}) {
        Input::SetTouchSupported(touchScreen);  // a touch screen adds the touch controls' canvas
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.panel) + (touchScreen ? " on a touch screen" : ""));
            SceneManager::LoadSceneNow("Game");
            Frames(70);
            c.cover();
            Frames(1);
            ASSERT_TRUE(Shown(c.panel));
            EXPECT_TRUE(SettingsButtonOnTop());
            ASSERT_TRUE(UI::Click(*Named("Settings button")));
            EXPECT_TRUE(Shown("Settings menu"));
        }
    }
}

// Opening and closing Settings over the paused battle leaves it paused behind "Paused", with
// the drag camera still off; over the running battle it runs again.
TEST_F(SettingsSceneTest, ClosingSettingsLeavesThePausedBattlePaused) {
    GameController::Instance->OnButtonPause();
    ASSERT_TRUE(UI::Click(*Named("Settings button")));
    ASSERT_TRUE(Shown("Settings menu"));
    Settings* settings = World::FindObjectOfType<Settings>();
    ASSERT_NE(settings, nullptr);
    settings->closeSettingsMenu();
    Frames(10);
    EXPECT_FALSE(Shown("Settings menu"));
    EXPECT_TRUE(Shown("Pause panel"));
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(Inertia::Instance->Enabled());

    ASSERT_TRUE(UI::Click(*Named("Resume button")));
    ASSERT_TRUE(UI::Click(*Named("Settings button")));
    settings->closeSettingsMenu();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(Inertia::Instance->Enabled());
}

}  // namespace
