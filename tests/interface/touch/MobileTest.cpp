// The touch controls of single-player battles: direction buttons that pan the main camera,
// deploy mode and the army's selection mode excluding each other, the selection-mode picture,
// and the button group hidden while play is not running.
#include "interface/touch/Mobile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/CharacterManager.h"
#include "battle/GameModel.h"
#include "battle/Manager.h"
#include "interface/cameras/CamController.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/settings/Settings.h"
#include "interface/settings/SettingsTypes.h"
#include "interface/touch/TouchControlsSpawner.h"
#include "interface/touch/TouchTypes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// The deploy button's tint while deploy mode is on; kWhite is its tint once the mode is off. Both
// are compared exactly.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Compares per axis with a tolerance, because a position is the sum of many small float steps. The
// tolerance still catches a single wrong frame: at speed 10, where 60 frames cover 10 units, one
// frame moves about 0.167.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The battle's touch controls with their buttons, the army manager on "Manager", and a main
// camera turned 90 degrees so that its own axes differ from the world's.
class MobileTest : public WorldFixture {
protected:
    // Types are registered before any object is built from them. The test never hands the camera,
    // buttons or images to Mobile, so the names and the "MainCamera" tag used here are what ties
    // them together and must match what Mobile expects. Mobile comes last and gets one frame, so
    // everything it needs exists when it first runs.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterCameraTypes();
        RegisterTouchTypes();
        RegisterSettingsTypes();
        Input::Reset();
        GameModel::ResetBattle();
        ResetModes();
        CamController::movespeed = 10;

        camera = World::CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->transform().SetRotation(Quat::Euler(0, 90, 0));
        buttons = World::CreateObject("Buttons");
        selectionButton = World::CreateObject("Switch selection mode button");
        selectionImage = selectionButton->AddComponent<Image>();
        deployImage = World::CreateObject("Deploy units button")->AddComponent<Image>();
        army = World::CreateObject("Manager")->AddComponent<CharacterManager>();
        mobile = World::CreateObject("Mobile")->AddComponent<Mobile>();
        mobile->moveUnits = "UI/MoveUnits";
        mobile->selectUnits = "UI/SelectUnits";
        Frames(1);
    }
    // The speed, time scale and input state are global and would leak into later tests. The pause
    // test, for one, sets the time scale to 0.
    void TearDown() override {
        ResetModes();
        CamController::movespeed = 0;
        Time::SetTimeScale(1);
        Input::Reset();
        WorldFixture::TearDown();
    }
    // These are static fields that outlive a test, so they are reset both before and after each
    // one. The two menu fields are cleared because ButtonGroupTest points them at objects of its
    // own world.
    static void ResetModes() {
        Mobile::camEnabled = true;
        Mobile::deployMode = false;
        Mobile::selectionModeMove = false;
        CharacterManager::selectionMode = false;
        Manager::StartMenu = nullptr;
        Manager::victory = false;
        Manager::gameOver = false;
        Settings::settingsMenuStatic = nullptr;
    }

    // The camera starts at the origin, so its position is also the distance it has panned.
    Vec3 CameraAt() const { return camera->transform().Position(); }
    // The camera's own axes: right is world -z after the quarter turn, up stays up.
    static Vec3 Own(Vec3 local) { return Quat::Euler(0, 90, 0) * local; }

    // Plain pointers to objects created in the world; the fixture never deletes them.
    GameObject* camera = nullptr;
    GameObject* buttons = nullptr;
    GameObject* selectionButton = nullptr;
    Image* selectionImage = nullptr;
    Image* deployImage = nullptr;
    CharacterManager* army = nullptr;
    Mobile* mobile = nullptr;
};

// Buttons held together, and the resulting direction in the camera's own axes. The direction is a
// sum, not a unit vector: {1, 1, 0} means the full speed on both axes.
struct PanCase {
    std::vector<const char*> held;
    Vec3 ownDirection;
};

class MobilePanTest : public MobileTest, public ::testing::WithParamInterface<PanCase> {};

// Sixty frames at speed 10 give 10 units per held axis. For "right", Own turns {1, 0, 0} into {0,
// 0, -1}, so the camera must end at {0, 0, -10}; panning along world x would fail here.
TEST_P(MobilePanTest, HeldDirectionButtonsPanTheMainCameraAlongItsOwnAxes) {
    for (const char* direction : GetParam().held) mobile->moveCameraButtonDown(direction);
    Frames(60);
    ExpectNear(CameraAt(), Own(GetParam().ownDirection) * 10);
    for (const char* direction : GetParam().held) mobile->moveCameraButtonUp(direction);
    // Taken after the release, so any drift in the next 30 frames shows up as a difference.
    const Vec3 stopped = CameraAt();
    Frames(30);
    ExpectNear(CameraAt(), stopped);
}

// Opposite buttons cancel out, and a diagonal moves 10 units on each axis, about 14.1 in total.
INSTANTIATE_TEST_SUITE_P(
    Directions, MobilePanTest,
    ::testing::Values(PanCase{{"left"}, {-1, 0, 0}}, PanCase{{"right"}, {1, 0, 0}},
                      PanCase{{"up"}, {0, 1, 0}}, PanCase{{"down"}, {0, -1, 0}},
                      PanCase{{"left", "right"}, {0, 0, 0}},
                      PanCase{{"right", "up"}, {1, 1, 0}}));

// Direction texts are matched with case and spaces intact, for the press and for the release
// alike.
TEST_F(MobileTest, OnlyTheExactDirectionTextsCount) {
    for (const char* text : {"Left", "RIGHT", "up ", "", "forward"}) {
        mobile->moveCameraButtonDown(text);
    }
    EXPECT_FALSE(mobile->MovingLeft() || mobile->MovingRight() || mobile->MovingUp() ||
                 mobile->MovingDown());
    mobile->moveCameraButtonDown("down");
    mobile->moveCameraButtonUp("Down");
    EXPECT_TRUE(mobile->MovingDown()) << "a release in other case is ignored too";
}

// The lock stops the movement but keeps the held state, so panning resumes without a new press.
// Time spent locked is not made up: the camera ends 10 units away after the last 60 frames, not 15
// as it would if the 30 locked frames counted.
TEST_F(MobileTest, DeployModeTintsItsButtonAndLocksTheCameraWhileAHeldButtonWaits) {
    mobile->moveCameraButtonDown("right");
    mobile->toggleDeployMode();
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_FALSE(Mobile::camEnabled);
    EXPECT_EQ(deployImage->color, kRed);
    EXPECT_FALSE(CharacterManager::selectionMode);
    Frames(30);
    ExpectNear(CameraAt(), {0, 0, 0});
    EXPECT_TRUE(mobile->MovingRight());

    mobile->toggleDeployMode();
    EXPECT_FALSE(Mobile::deployMode);
    EXPECT_TRUE(Mobile::camEnabled);
    EXPECT_EQ(deployImage->color, kWhite);
    Frames(60);
    ExpectNear(CameraAt(), Own({1, 0, 0}) * 10);
}

// Either mode ends the other one and leaves the touch camera locked.
TEST_F(MobileTest, DeployModeAndSelectionModeExcludeEachOther) {
    // selectCharacters is a toggle, so its effect depends on the mode at the time of the call.
    army->selectCharacters();
    EXPECT_TRUE(CharacterManager::selectionMode);
    EXPECT_FALSE(Mobile::camEnabled);

    // Leaving a mode normally unlocks the camera, as the last call of this test shows. When one
    // mode replaces the other, the lock of the new mode has to win.
    mobile->toggleDeployMode();
    EXPECT_FALSE(CharacterManager::selectionMode) << "deploy mode ended the selection";
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_FALSE(Mobile::camEnabled);

    army->selectCharacters();  // through the battle's hooks into the touch controls
    EXPECT_TRUE(CharacterManager::selectionMode);
    EXPECT_FALSE(Mobile::deployMode) << "selection mode ended deploy mode";
    EXPECT_EQ(deployImage->color, kWhite);
    EXPECT_FALSE(Mobile::camEnabled);

    army->selectCharacters();
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_TRUE(Mobile::camEnabled);
}

// The picture shows the mode just switched to. ResetModes starts with selectionModeMove false, so
// the first press must give the move picture.
TEST_F(MobileTest, TheSelectionModeButtonShowsTheMoveOrSelectPicture) {
    mobile->switchSelectionMode();
    EXPECT_TRUE(Mobile::selectionModeMove);
    EXPECT_EQ(selectionImage->sprite, "UI/MoveUnits");
    mobile->switchSelectionMode();
    EXPECT_FALSE(Mobile::selectionModeMove);
    EXPECT_EQ(selectionImage->sprite, "UI/SelectUnits");
}

// Panning follows game time, so a time scale of 0 stops it, while the visibility rule for the
// button group must still run in that state.
TEST_F(MobileTest, NothingPansWhilePausedOrBeforeTheSettingsLoadedTheSpeed) {
    mobile->moveCameraButtonDown("left");
    Time::SetTimeScale(0);
    Manager::victory = true;
    Frames(30);
    ExpectNear(CameraAt(), {0, 0, 0});
    EXPECT_FALSE(buttons->ActiveSelf()) << "the button rule runs while paused";

    Time::SetTimeScale(1);
    // "left" is still held from the first half, and time runs again. A speed of 0 must leave the
    // camera where it is.
    CamController::movespeed = 0;
    Frames(30);
    ExpectNear(CameraAt(), {0, 0, 0});
}

// The four flags are the states that hide the group; shown is the expected result after one frame.
struct GroupCase {
    const char* name;
    bool startPanel;
    bool victory;
    bool gameOver;
    bool settingsMenu;
    bool shown;
};

class ButtonGroupTest : public MobileTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ButtonGroupTest, TheButtonsShowOnlyWhilePlayRuns) {
    const GroupCase& c = GetParam();
    GameObject* start = World::CreateObject("Start panel");
    start->SetActive(c.startPanel);
    // Both menus exist in each case and differ only in being active, so the rule has to look at
    // the active state and not just at whether a menu is set.
    Manager::StartMenu = start;
    GameObject* menu = World::CreateObject("Settings menu");
    menu->SetActive(c.settingsMenu);
    Settings::settingsMenuStatic = menu;
    Manager::victory = c.victory;
    Manager::gameOver = c.gameOver;
    // Starts from the opposite of the expected result, so the frame has to change it. In "Playing"
    // the group begins hidden and must be switched on; a rule that did nothing would fail every
    // case.
    buttons->SetActive(!c.shown);
    Frames(1);
    EXPECT_EQ(buttons->ActiveSelf(), c.shown);
}

// Each hiding case sets exactly one flag, which proves that each state is enough by itself.
INSTANTIATE_TEST_SUITE_P(
    Rule, ButtonGroupTest,
    ::testing::Values(GroupCase{"Playing", false, false, false, false, true},
                      GroupCase{"StartPanel", true, false, false, false, false},
                      GroupCase{"Victory", false, true, false, false, false},
                      GroupCase{"GameOver", false, false, true, false, false},
                      GroupCase{"SettingsMenu", false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The hooks take the object that carries Mobile and must reach the same state as direct calls.
// Deploy mode has locked the camera by the time the last hook runs, so setting it to true is a
// real change.
TEST_F(MobileTest, TheBattleSeesTheModesThroughItsHooks) {
    GameObject& object = *mobile->gameObject();
    EXPECT_FALSE(BattleServices::mobileDeployMode(object));
    BattleServices::toggleMobileDeployMode(object);
    EXPECT_TRUE(BattleServices::mobileDeployMode(object));
    EXPECT_EQ(deployImage->color, kRed);
    BattleServices::setMobileCameraEnabled(object, true);
    EXPECT_TRUE(Mobile::camEnabled);
}

// The game's own touch controls template, put in by the spawner and driven by touches.
class TouchScreenControlsTest : public WorldFixture {
protected:
    // The screen size is fixed so that the button rectangles and touch positions are the same on
    // every run. The camera is not turned here, so its left is world -x.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        RegisterCameraTypes();
        RegisterTouchTypes();
        RegisterSettingsTypes();
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(1280, 720);
        Mobile::camEnabled = true;
        Mobile::deployMode = false;
        Mobile::selectionModeMove = false;
        CamController::movespeed = 10;
        camera = World::CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
    }
    void TearDown() override {
        Mobile::camEnabled = true;
        Mobile::deployMode = false;
        Mobile::selectionModeMove = false;
        CamController::movespeed = 0;
        Input::Reset();
        EventSystem::Reset();
        WorldFixture::TearDown();
    }
    // Call Input::SetTouchSupported first, because whether the controls appear is settled by the
    // end of this function's one frame.
    static void Spawn() {
        // Switched off while its template is set, as scene data sets fields before Awake.
        GameObject* spawner = World::CreateObject("Touch controls");
        spawner->SetActive(false);
        spawner->AddComponent<TouchControlsSpawner>()->controls = {"UI/Mobile",
                                                                   Resources::Load("UI/Mobile")};
        spawner->SetActive(true);
        Frames(1);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. For a missing
    // button the && skips the dereference, the test is marked as failed, and the centre of the
    // default rectangle is returned.
    static Vec2 CentreOf(std::string_view name) {
        Rect rect;
        GameObject* button = World::Find(name);
        EXPECT_NE(button, nullptr) << name;
        EXPECT_TRUE(button && ScreenRectOf(*button, rect)) << name;
        return rect.Center();
    }
    GameObject* camera = nullptr;
};

TEST_F(TouchScreenControlsTest, WithAMouseThereAreNoTouchControls) {
    Input::SetTouchSupported(false);
    Spawn();
    EXPECT_EQ(World::Find("Mobile"), nullptr);
}

// One frame with Began and 59 with Stationary make 60 frames, hence 10 units to the left. The
// touch is set again for each frame to keep the finger down.
TEST_F(TouchScreenControlsTest, HoldingADirectionPansUntilTheFingerLifts) {
    Input::SetTouchSupported(true);
    Spawn();
    ASSERT_NE(World::Find("Mobile"), nullptr);
    const Vec2 left = CentreOf("Left button");
    Input::SetTouch(0, left, TouchPhase::Began);
    Frames(1);
    for (int i = 0; i < 59; ++i) {
        Input::SetTouch(0, left, TouchPhase::Stationary);
        Frames(1);
    }
    ExpectNear(camera->transform().Position(), {-10, 0, 0});
    // The finger lifts 300 pixels to the right of where it pressed, and the pan must still end.
    // Even one more frame of movement would exceed the tolerance.
    Input::SetTouch(0, left + Vec2{300, 0}, TouchPhase::Ended);
    Frames(30);
    ExpectNear(camera->transform().Position(), {-10, 0, 0});
}

// Clicks go through the buttons of the loaded template, so this also checks how they are wired to
// Mobile and that the template supplies the picture path, which this fixture never sets.
TEST_F(TouchScreenControlsTest, TheModeButtonsToggleTheirModes) {
    Input::SetTouchSupported(true);
    Spawn();
    ASSERT_TRUE(UI::Click(*World::Find("Deploy units button")));
    EXPECT_TRUE(Mobile::deployMode);
    EXPECT_EQ(World::Find("Deploy units button")->GetComponent<Image>()->color, kRed);
    ASSERT_TRUE(UI::Click(*World::Find("Switch selection mode button")));
    EXPECT_EQ(World::Find("Switch selection mode button")->GetComponent<Image>()->sprite,
              "UI/MoveUnits");
}

}  // namespace
