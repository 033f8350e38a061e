#include "interface/battle_screen/Notifications.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/InterfaceTypes.h"
#include "interface/battle_screen/NotificationUI.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// The message window as the battle scene has it: an overlay canvas, the window with its text
// and an OK button bound by name to NotificationUI.OnButtonOk. It starts shown, as scene data
// may have it; the component hides it when it starts.
class NotificationsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterInterfaceTypes();
        Preferences::DeleteAll();
        Input::Reset();
        EventSystem::Reset();
        Input::SetTouchSupported(false);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Input::Reset();
        EventSystem::Reset();
        WorldFixture::TearDown();
    }

    NotificationUI* MakeWindow() {
        GameObject* canvas = World::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* root = World::CreateObject("Notification");
        root->SetParent(canvas);
        auto* ui = root->AddComponent<NotificationUI>();
        window = World::CreateObject("Notification window");
        window->SetParent(root);
        window->AddComponent<Image>();
        GameObject* label = World::CreateObject("Notification text");
        label->SetParent(window);
        text = label->AddComponent<Text>();
        ok = World::CreateObject("OK button");
        ok->SetParent(window);
        ok->AddComponent<UIRect>()->sizeDelta = {160, 60};
        ok->AddComponent<Image>();
        ok->AddComponent<Button>()->onClick = {MethodBinding{root, "NotificationUI", "OnButtonOk"}};
        RegisteredField<Ref<GameObject>>(*ui, "_window") = window;
        RegisteredField<Ref<Text>>(*ui, "_text") = text;
        Frames(1);
        return ui;
    }

    GameObject* window = nullptr;
    GameObject* ok = nullptr;
    Text* text = nullptr;
};

TEST_F(NotificationsTest, WindowIsClosedOnceItHasStarted) {
    NotificationUI* ui = MakeWindow();
    EXPECT_EQ(NotificationUI::Instance.Get(), ui);
    EXPECT_FALSE(ui->IsUIActive());
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(NotificationsTest, ShowStopsGameTimeUntilOkIsPressed) {
    NotificationUI* ui = MakeWindow();
    GameObject* later = World::CreateObject("Destroyed in half a second");
    World::Destroy(later, 0.5f);
    LogCapture log;

    Notifications::Show("Title", "Deploy first", "Sure!");
    EXPECT_TRUE(log.Contains("SHOW NOTIFICATION Title |Deploy first"));
    EXPECT_EQ(text->text, "Deploy first");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(ui->IsUIActive());
    Frames(120);
    EXPECT_NE(World::Find("Destroyed in half a second"), nullptr) << "game time stood still";

    ASSERT_TRUE(UI::Click(*ok));
    EXPECT_FALSE(ui->IsUIActive());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(NotificationUI::LastNotificationTime, Time::TimeSinceLevelLoad());
    Frames(31);
    EXPECT_EQ(World::Find("Destroyed in half a second"), nullptr);
}

// OK gives back the time as it ran when the window opened: a message over a paused battle must
// not set the battle running behind the "Paused" panel.
TEST_F(NotificationsTest, OkGivesBackTheTimeScaleOfTheOpening) {
    NotificationUI* ui = MakeWindow();
    for (const float before : {1.0f, 0.0f, 0.25f}) {
        SCOPED_TRACE(before);
        Time::SetTimeScale(before);
        ui->ShowNotification("First");
        ui->ShowNotification("Second, over the first");
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        ui->OnButtonOk();
        EXPECT_EQ(Time::TimeScale(), before);
    }
}

TEST_F(NotificationsTest, SecondShowReplacesTheTextAndOneOkCloses) {
    NotificationUI* ui = MakeWindow();
    Notifications::Show("A", "first", "OK");
    Notifications::Show("B", "second", "OK");
    EXPECT_EQ(text->text, "second");
    ui->OnButtonOk();
    EXPECT_FALSE(ui->IsUIActive());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// Nobody could press OK on a window that is not there: time must go on.
TEST_F(NotificationsTest, WithoutAWindowTimeGoesOn) {
    LogCapture log;
    Notifications::Show("Title", "Nowhere", "OK");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("no message window"));
}

// Play before any unit is deployed asks for units in the window and waits for OK.
TEST_F(NotificationsTest, PlayWithoutUnitsOpensTheWindow) {
    NotificationUI* ui = MakeWindow();
    GameModel::SetLevel(2);
    auto* controller = World::CreateObject("GameController")->AddComponent<GameController>();
    Frames(1);
    LogCapture log;

    controller->OnBattlePlay();
    EXPECT_TRUE(ui->IsUIActive());
    EXPECT_EQ(text->text, "请先添加更多Brisquell单位!:)");
    EXPECT_TRUE(log.Contains("SHOW NOTIFICATION Brisquell |请先添加更多Brisquell单位!:)"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(controller->CurrentAction(), &GameController::UpdateGoldDisplay);
    ASSERT_TRUE(UI::Click(*ok));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
