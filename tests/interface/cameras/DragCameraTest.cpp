// The battle's drag camera (Inertia), its click hand-over (MoveCamera), the aspect placement
// (CameraAspect) and the constant drift (CameraControl), driven through platform::Input the way
// the window feeds it: the mouse where no touch screen is present, touches where one is.
#include "interface/cameras/Inertia.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/GameController.h"
#include "battle/GameModel.h"
#include "battle/RegisteredField.h"
#include "interface/cameras/CamController.h"
#include "interface/cameras/CameraAspect.h"
#include "interface/cameras/CameraControl.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/cameras/MoveCamera.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "support/AssetsFixture.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr float kDt = Time::kFixedDelta;
// A point well inside the drag area of the 1280 x 720 test screen.
constexpr Vec2 kMiddle{640, 360};

// A rig that the drag moves, carrying the drag camera itself, between two bound markers.
class DragCameraTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterCameraTypes();
        Input::Reset();
        EventSystem::Reset();
        Screen::SetSize(1280, 720);
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(1280, 720);
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }

    Inertia* MakeRig(float x, float minX = -50, float maxX = 50, float lerpSpeed = 0) {
        GameObject* left = World::CreateObject("Left bound");
        left->transform().SetPosition({minX, 0, 0});
        GameObject* right = World::CreateObject("Right bound");
        right->transform().SetPosition({maxX, 0, 0});
        rig = World::CreateObject("Rig");
        rig->transform().SetPosition({x, 3, -5});
        auto* drag = rig->AddComponent<Inertia>();
        drag->refObject = rig;
        drag->lerpSpeed = lerpSpeed;
        RegisteredField<Ref<GameObject>>(*drag, "_minXPos") = left;
        RegisteredField<Ref<GameObject>>(*drag, "_maxXPos") = right;
        Frames(1);
        return drag;
    }

    float RigX() const { return rig->transform().Position().x; }

    // Mouse: the pointer comes to `at` (a frame of its own, so the press frame reads no
    // movement), the left button goes down, and each frame the pointer moves by `dx` pixels.
    static void MousePress(Vec2 at) {
        Input::SetMousePosition(at);
        Frames(1);
        Input::SetMouseButton(0, true);
        Frames(1);
    }
    static void MouseMove(Vec2& at, float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            at = at + Vec2{dx, 0};
            Input::SetMousePosition(at);
            Frames(1);
        }
    }
    static void MouseRelease() {
        Input::SetMouseButton(0, false);
        Frames(1);
    }

    // Touch: finger 0 goes down, moves by `dx` pixels per frame, lifts.
    static void TouchDown(Vec2 at, int finger = 0) {
        Input::SetTouch(finger, at, TouchPhase::Began);
        Frames(1);
    }
    static void TouchMove(Vec2& at, float dx, int frames, int finger = 0) {
        for (int i = 0; i < frames; ++i) {
            at = at + Vec2{dx, 0};
            Input::SetTouch(finger, at, TouchPhase::Moved);
            Frames(1);
        }
    }

    GameObject* rig = nullptr;
};

// ---- Mouse variant --------------------------------------------------------------------------

TEST_F(DragCameraTest, StartsIdleAndBecomesTheScenesDragCamera) {
    Inertia* drag = MakeRig(0);
    EXPECT_EQ(Inertia::Instance.Get(), drag);
    EXPECT_FALSE(drag->Dragging());
    Frames(10);
    EXPECT_FLOAT_EQ(RigX(), 0) << "nothing moves without a drag";
}

TEST_F(DragCameraTest, MouseDragMovesTheRigAgainstThePointerThenCoastsAndDiesAway) {
    Inertia* drag = MakeRig(0, -500, 500, 5);
    Vec2 at = kMiddle;
    MousePress(at);
    EXPECT_TRUE(drag->Dragging());
    MouseMove(at, 20, 1);
    // 20 pixels are 2 units of the mouse axis; the whole of it moves the rig, unscaled by dt.
    EXPECT_FLOAT_EQ(drag->speed.x, 2.0f);
    EXPECT_NEAR(RigX(), -2.0f, 1e-4f);
    MouseMove(at, 20, 29);
    EXPECT_NEAR(RigX(), -60.0f, 1e-3f);
    // The average has nearly caught up with the drag after half a second.
    const float averaged = drag->avgSpeed.x;
    EXPECT_GT(averaged, 1.8f);
    EXPECT_LT(averaged, 2.0f);

    MouseRelease();
    EXPECT_FALSE(drag->Dragging());
    const float released = RigX();
    EXPECT_LT(released, -60.0f) << "the release frame already coasts on the averaged speed";
    float before = drag->speed.x;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_LT(drag->speed.x, before);
        before = drag->speed.x;
    }
    Frames(300);
    EXPECT_NEAR(drag->speed.x, 0.0f, 1e-3f);
    const float coasted = released - RigX();
    EXPECT_GT(coasted, 5.0f);
    EXPECT_LT(coasted, 40.0f);
}

// A click whose pointer arrives in the same frame as the press (xdotool, a quick move, a tap
// on a deploy slot) moves nothing: the drag starts where the button went down.
TEST_F(DragCameraTest, APointerThatJumpsWithThePressDragsNothing) {
    Inertia* drag = MakeRig(0, -500, 500, 5);
    Input::SetMousePosition({100, 360});
    Frames(1);
    Input::SetMousePosition({1100, 360});
    Input::SetMouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(drag->Dragging());
    EXPECT_FLOAT_EQ(RigX(), 0.0f);
    MouseRelease();
    Frames(60);
    EXPECT_FLOAT_EQ(RigX(), 0.0f) << "nothing to coast on";
}

struct AreaCase {
    const char* name;
    Vec2 press;
    bool starts;
};

class DragAreaTest : public DragCameraTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(DragAreaTest, APressStartsADragOnlyInsideTheArea) {
    Inertia* drag = MakeRig(0);
    Vec2 at = GetParam().press;
    MousePress(at);
    EXPECT_EQ(drag->Dragging(), GetParam().starts);
    MouseMove(at, 0.5f, 4);
    EXPECT_EQ(RigX() != 0.0f, GetParam().starts);
}

// The left tenth is 128 pixels of 1280 and the top 15 % begins at 612 of 720.
INSTANTIATE_TEST_SUITE_P(
    Edges, DragAreaTest,
    ::testing::Values(AreaCase{"Middle", {640, 360}, true},
                      AreaCase{"LeftTenthExactly", {128, 360}, false},
                      AreaCase{"JustRightOfTheLeftTenth", {129, 360}, true},
                      AreaCase{"TopFifteenPercentExactly", {640, 612}, false},
                      AreaCase{"JustBelowTheTop", {640, 611}, true},
                      AreaCase{"BottomLeftCorner", {10, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCameraTest, DragIntoTheTopOfTheScreenEndsAtOnceAndCoasts) {
    Inertia* drag = MakeRig(0, -500, 500, 5);
    Vec2 at = kMiddle;
    MousePress(at);
    MouseMove(at, 30, 10);
    const float averaged = drag->avgSpeed.x;
    Input::SetMousePosition({at.x + 30, 700});
    Frames(1);
    EXPECT_FALSE(drag->Dragging()) << "the button is still held";
    EXPECT_LT(drag->speed.x, averaged);
    EXPECT_GT(drag->speed.x, averaged * 0.9f) << "the averaged speed was handed over";
    const float left = RigX();
    Frames(5);
    EXPECT_LT(RigX(), left);
}

struct MouseBoundCase {
    const char* name;
    float startX;
    float speedX;
    float expectedX;
    float expectedSpeedX;
};

class MouseBoundTest : public DragCameraTest,
                       public ::testing::WithParamInterface<MouseBoundCase> {};

// Coasting with no decay (lerpSpeed 0), so one frame shows the bound rule alone.
TEST_P(MouseBoundTest, OnlyTheOutwardSpeedStopsAtABound) {
    const MouseBoundCase& c = GetParam();
    Inertia* drag = MakeRig(c.startX);
    drag->speed = {c.speedX, 0, 0};
    Frames(1);
    EXPECT_FLOAT_EQ(drag->speed.x, c.expectedSpeedX);
    EXPECT_FLOAT_EQ(RigX(), c.expectedX);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, MouseBoundTest,
    ::testing::Values(MouseBoundCase{"PastLeftPushingOut", -55, 4, -55, 0},
                      MouseBoundCase{"PastLeftComingBack", -55, -4, -51, -4},
                      MouseBoundCase{"PastRightPushingOut", 55, -4, 55, 0},
                      MouseBoundCase{"PastRightComingBack", 55, 4, 51, 4},
                      MouseBoundCase{"OneLargeStepCrossesTheBound", -45, 20, -65, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCameraTest, ADisabledDragKeepsItsSpeedAndResumesFromIt) {
    Inertia* drag = MakeRig(0, -500, 500, 5);
    drag->speed = {3, 0, 0};
    drag->SetEnabled(false);
    Frames(20);
    EXPECT_FLOAT_EQ(RigX(), 0);
    EXPECT_FLOAT_EQ(drag->speed.x, 3);
    drag->SetEnabled(true);
    Frames(1);
    EXPECT_LT(RigX(), -2.5f);
}

// The decay uses game time, the movement does not: only disabling stops a coasting rig.
TEST_F(DragCameraTest, WhilePausedByTimeScaleACoastingRigKeepsItsSpeed) {
    Inertia* drag = MakeRig(0, -500, 500, 5);
    drag->speed = {2, 0, 0};
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_FLOAT_EQ(drag->speed.x, 2);
    EXPECT_NEAR(RigX(), -20, 1e-4f);
}

TEST_F(DragCameraTest, TheDragMovesTheRigAlongItsOwnAxis) {
    Inertia* drag = MakeRig(0, -500, 500);
    rig->transform().SetRotation(Quat::Euler(0, 90, 0));
    drag->speed = {2, 0, 0};
    Frames(1);
    // The rig's own x axis points along world -z after a quarter turn.
    const Vec3 p = rig->transform().Position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.z, -5 + 2, 1e-4f);
}

struct CastleCase {
    const char* name;
    float x;
    bool nearPlayer;
    bool nearEnemy;
};

class CastleTest : public DragCameraTest, public ::testing::WithParamInterface<CastleCase> {};

TEST_P(CastleTest, CastleTestsUseStrictMarginsOfTenAndSeven) {
    Inertia* drag = MakeRig(GetParam().x, -50, 50);
    EXPECT_EQ(drag->CameraNearPlayerCastle(), GetParam().nearPlayer);
    EXPECT_EQ(drag->CameraNearEnemyCastle(), GetParam().nearEnemy);
}

INSTANTIATE_TEST_SUITE_P(Margins, CastleTest,
                         ::testing::Values(CastleCase{"PlayerMarginExactly", -40, false, false},
                                           CastleCase{"InsidePlayerMargin", -40.5f, true, false},
                                           CastleCase{"EnemyMarginExactly", 43, false, false},
                                           CastleCase{"InsideEnemyMargin", 43.5f, false, true},
                                           CastleCase{"Middle", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragCameraTest, MissingSceneReferencesAreNamedInTheLog) {
    LogCapture log;
    World::CreateObject("Loose camera")->AddComponent<Inertia>();
    Frames(3);
    EXPECT_TRUE(log.Contains("Inertia on 'Loose camera': refObject is not set"));
    EXPECT_TRUE(log.Contains("_minXPos is not set"));
    EXPECT_TRUE(log.Contains("_maxXPos is not set"));
}

// ---- Touch variant --------------------------------------------------------------------------

class TouchDragTest : public DragCameraTest {
protected:
    void SetUp() override {
        DragCameraTest::SetUp();
        Input::SetTouchSupported(true);
    }
};

// A touch screen with a mouse: the mouse drags the mouse way (the whole axis, unscaled) and a
// finger afterwards the touch way (a tenth of its pixels); neither is ignored.
TEST_F(TouchDragTest, TheMouseDragsBesideTheFingers) {
    Inertia* drag = MakeRig(0, -500, 500);
    Vec2 at = kMiddle;
    MousePress(at);
    EXPECT_TRUE(drag->Dragging());
    MouseMove(at, 20, 1);
    EXPECT_FLOAT_EQ(drag->speed.x, 2.0f);
    EXPECT_NEAR(RigX(), -2.0f, 1e-4f);
    MouseRelease();
    EXPECT_FALSE(drag->Dragging());
    Frames(600);
    const float rested = RigX();

    at = kMiddle;
    TouchDown(at);
    EXPECT_TRUE(drag->Dragging());
    TouchMove(at, 30, 1);
    EXPECT_FLOAT_EQ(drag->speed.x, 30);
    EXPECT_NEAR(RigX(), rested - 3, 1e-3f);
}

TEST_F(TouchDragTest, OneFingerMovesTheRigByATenthOfItsPixels) {
    Inertia* drag = MakeRig(0, -500, 500);
    Vec2 at = kMiddle;
    TouchDown(at);
    EXPECT_TRUE(drag->Dragging());
    TouchMove(at, 30, 1);
    EXPECT_FLOAT_EQ(drag->speed.x, 30);
    EXPECT_NEAR(RigX(), -3, 1e-4f);
    TouchMove(at, 30, 9);
    EXPECT_NEAR(RigX(), -30, 1e-3f);
    EXPECT_GT(drag->avgSpeed.x, 0);

    // The lifting frame still reads the finger; the next one has none and ends the drag.
    Input::SetTouch(0, at, TouchPhase::Ended);
    Frames(1);
    const float averaged = drag->avgSpeed.x;
    Frames(1);
    EXPECT_FALSE(drag->Dragging());
    EXPECT_NEAR(drag->speed.x, averaged * (1 - kDt), 1e-4f);
    const float coasting = RigX();
    Frames(5);
    EXPECT_LT(RigX(), coasting);
}

TEST_F(TouchDragTest, TwoFingersNeitherSampleNorEndTheDrag) {
    Inertia* drag = MakeRig(0, -500, 500);
    Vec2 at = kMiddle;
    TouchDown(at);
    TouchMove(at, 40, 3);
    const float speed = drag->speed.x;
    Vec2 second{900, 300};
    TouchDown(second, 1);
    TouchMove(at, 40, 1);
    EXPECT_TRUE(drag->Dragging());
    EXPECT_NEAR(drag->speed.x, speed * (1 - kDt) * (1 - kDt), 1e-3f) << "only decays";
}

TEST_F(TouchDragTest, NearABoundTheAveragedSpeedRestartsFromZero) {
    Inertia* drag = MakeRig(0, -50, 500);
    Vec2 at = kMiddle;
    TouchDown(at);
    TouchMove(at, 30, 1);
    // 0 is within 100 of the left bound: the average starts again from 0 every drag frame.
    EXPECT_NEAR(drag->avgSpeed.x, 30 * kDt, 1e-4f);
}

struct TouchBoundCase {
    const char* name;
    float startX;
    float speedX;
    float expectedX;
    float expectedSpeedX;
};

class TouchBoundTest : public TouchDragTest,
                       public ::testing::WithParamInterface<TouchBoundCase> {};

TEST_P(TouchBoundTest, BeyondABoundTheRigSnapsBackOrStopsShort) {
    const TouchBoundCase& c = GetParam();
    Inertia* drag = MakeRig(c.startX);
    drag->speed = {c.speedX, 0, 0};
    drag->avgSpeed = {7, 0, 0};
    Frames(1);
    EXPECT_NEAR(RigX(), c.expectedX, 1e-4f);
    EXPECT_NEAR(drag->speed.x, c.expectedSpeedX, 1e-4f);
}

// Without a touch the speed decays by dt first; the step is a tenth of what is left.
INSTANTIATE_TEST_SUITE_P(
    Bounds, TouchBoundTest,
    ::testing::Values(
        TouchBoundCase{"PastLeftPushingOutSnapsOntoTheBound", -60, 50, -50, 0},
        TouchBoundCase{"PastRightPushingOutSnapsOntoTheBound", 60, -50, 50, 0},
        TouchBoundCase{"PastLeftComingBackStaysWhereItIs", -60, -50, -60, -50 * (1 - kDt)}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    float pixels;
    float expectedX;
};

class TouchStepTest : public TouchDragTest, public ::testing::WithParamInterface<StepCase> {};

// From x = -45 with the bound at -50: 50 pixels would end on the bound exactly.
TEST_P(TouchStepTest, AStepThatWouldReachTheBoundIsSkippedWhole) {
    MakeRig(-45);
    Vec2 at = kMiddle;
    TouchDown(at);
    TouchMove(at, GetParam().pixels, 1);
    EXPECT_FLOAT_EQ(RigX(), GetParam().expectedX);
}

INSTANTIATE_TEST_SUITE_P(Steps, TouchStepTest,
                         ::testing::Values(StepCase{40, -49}, StepCase{50, -45},
                                           StepCase{80, -45}));

TEST_F(TouchDragTest, SnappingBackClearsTheAveragedSpeed) {
    Inertia* drag = MakeRig(-60);
    drag->speed = {50, 0, 0};
    drag->avgSpeed = {7, 0, 0};
    Frames(1);
    EXPECT_EQ(drag->avgSpeed, Vec3::Zero());
}

// ---- Click hand-over ------------------------------------------------------------------------

// A camera under a first rig looks at a box; a second rig waits to take the drag over.
class MoveCameraTest : public DragCameraTest {
protected:
    void SetUp() override {
        DragCameraTest::SetUp();
        drag = MakeRig(0, -500, 500);
        camera = World::CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->SetParent(rig, false);
        camera->transform().SetLocalPosition({0, 0, -10});
        takeOver = World::CreateObject("Take-over rig");
        takeOver->transform().SetPosition({5, 1, 1});
        box = World::CreateObject("Box");
        box->transform().SetPosition({0, 3, 10});
        box->AddComponent<BoxCollider>()->size = {4, 4, 4};
        handOver = World::CreateObject("Hand-over")->AddComponent<MoveCamera>();
        handOver->inertia = drag;
        RegisteredField<Ref<GameObject>>(*handOver, "_root") = takeOver;
        Frames(1);
    }

    Inertia* drag = nullptr;
    GameObject* camera = nullptr;
    GameObject* takeOver = nullptr;
    GameObject* box = nullptr;
    MoveCamera* handOver = nullptr;
};

TEST_F(MoveCameraTest, APressOnAColliderHandsTheDragOverKeepingTheCameraWhereItIs) {
    const Vec3 before = camera->transform().Position();
    MousePress(kMiddle);
    EXPECT_EQ(drag->refObject.Get(), takeOver);
    EXPECT_EQ(camera->Parent(), takeOver);
    const Vec3 after = camera->transform().Position();
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
    MouseRelease();

    // From now on the drag moves the take-over rig, and a second press changes nothing.
    drag->speed = {2, 0, 0};
    Frames(1);
    EXPECT_NEAR(takeOver->transform().Position().x, 5 - 2, 1e-4f);
    MousePress(kMiddle);
    EXPECT_EQ(drag->refObject.Get(), takeOver);
    EXPECT_EQ(camera->Parent(), takeOver);
}

TEST_F(MoveCameraTest, APressOnNothingOrAHeldButtonHandsNothingOver) {
    MousePress({1200, 100});  // beside the box
    EXPECT_EQ(drag->refObject.Get(), rig);
    MouseRelease();
    Input::SetMousePosition({1200, 100});
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMousePosition(kMiddle);  // slides onto the box with the button held
    Frames(2);
    EXPECT_EQ(drag->refObject.Get(), rig);
    EXPECT_EQ(camera->Parent(), rig);
}

TEST_F(MoveCameraTest, OnATouchScreenTheFirstFingerPresses) {
    Input::SetTouchSupported(true);
    TouchDown(kMiddle);
    EXPECT_EQ(drag->refObject.Get(), takeOver);
}

TEST_F(MoveCameraTest, ADisabledHandOverIgnoresPresses) {
    handOver->SetEnabled(false);
    MousePress(kMiddle);
    EXPECT_EQ(drag->refObject.Get(), rig);
}

// ---- Aspect placement and drift -------------------------------------------------------------

struct AspectCase {
    int width;
    int height;
    bool wide;
};

class CameraAspectTest : public DragCameraTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CameraAspectTest, PlacesItsObjectOnceByTheScreensAspect) {
    Screen::SetSize(GetParam().width, GetParam().height);
    GameObject* parent = World::CreateObject("Rig");
    parent->transform().SetPosition({100, 0, 0});
    GameObject* view = World::CreateObject("View");
    view->SetParent(parent, false);
    view->AddComponent<CameraAspect>();
    Frames(1);
    const Vec3 wide{-112.2f, -2.2f, -42.4f};
    const Vec3 narrow{-111.9f, 2.07f, -46.85f};
    EXPECT_EQ(view->transform().LocalPosition(), GetParam().wide ? wide : narrow);
    Screen::SetSize(GetParam().height, GetParam().width);
    Frames(1);
    EXPECT_EQ(view->transform().LocalPosition(), GetParam().wide ? wide : narrow)
        << "a later change of the screen changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Ratios, CameraAspectTest,
                         ::testing::Values(AspectCase{1280, 720, true},
                                           AspectCase{1501, 1000, true},
                                           AspectCase{1500, 1000, false},
                                           AspectCase{1024, 768, false}));

TEST_F(DragCameraTest, CameraControlDriftsAlongItsOwnAxesInGameTime) {
    GameObject* view = World::CreateObject("View");
    view->transform().SetRotation(Quat::Euler(0, 90, 0));
    auto* drift = view->AddComponent<CameraControl>();
    drift->cameraMoveSpeed_x = 2;
    drift->cameraMoveSpeed_y = 1;
    Frames(60);
    const Vec3 p = view->transform().Position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 1, 1e-3f);
    EXPECT_NEAR(p.z, -2, 1e-3f);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(view->transform().Position().y, 1, 1e-3f);
}

// ---- The battle's camera rig ----------------------------------------------------------------

// The rig as the battle scene gets it, with a controller that pauses and resumes it through
// the scene's references, on a scene of our own.
class BattleCameraRigTest : public AssetsFixture {
protected:
    void SetUp() override {
        const std::string shipped = Resources::AssetsRoot();
        AssetsFixture::SetUp();
        RegisterBattleTypes();
        RegisterCameraTypes();
        Preferences::DeleteAll();
        GameModel::ResetBattle();
        Input::Reset();
        Screen::SetSize(1280, 720);
        std::ifstream file(shipped + "/resources/Game/BattleCameraRig.json");
        std::stringstream text;
        text << file.rdbuf();
        ASSERT_FALSE(text.str().empty());
        Template("Game/BattleCameraRig", text.str());
        Write("scenes/Battle.json", R"({"objects": [
            {"name": "GameController", "components": {"GameController": {
                "_inertia": "Battle camera rig/Camera pivot/Main Camera",
                "_moveCamera": "Battle camera rig/Camera pivot"}}},
            {"template": "Game/BattleCameraRig"}]})");
        SceneManager::LoadSceneNow("Battle");
        Frames(1);
        controller = World::Find("GameController")->GetComponent<GameController>();
        camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        Input::Reset();
        Time::SetTimeScale(1);
        AssetsFixture::TearDown();
    }

    bool OnScreen(Vec3 world) const {
        const Vec3 p = camera->WorldToScreenPoint(world);
        return p.z > 0 && p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720;
    }

    GameController* controller = nullptr;
    Camera* camera = nullptr;
};

TEST_F(BattleCameraRigTest, TheMainCameraCarriesTheDragCameraAndTheListener) {
    GameObject* view = camera->gameObject();
    EXPECT_EQ(view->name, "Main Camera");
    EXPECT_EQ(Inertia::Instance.Get(), view->GetComponent<Inertia>());
    EXPECT_NE(view->GetComponent<CamController>(), nullptr);
    EXPECT_EQ(AudioListener::Current(), view->GetComponent<AudioListener>());
    EXPECT_FALSE(Inertia::Instance->CameraNearPlayerCastle());
    EXPECT_FALSE(Inertia::Instance->CameraNearEnemyCastle());
}

// The starting view is close enough to make out the figures: it frames the deploy grid (x -62
// to -26, z -12 to 8) and the ground before it where the armies first meet (around x -5); the
// castles are a drag away.
TEST_F(BattleCameraRigTest, FramesTheDeployAreaAndTheFirstClash) {
    const Vec3 inView[] = {{-64, 0, -4}, {-64, 0, 0}, {-56, 0, -14}, {-56, 0, 10},
                           {-24, 0, -4}, {-24, 0, 0}, {-32, 0, -14}, {-32, 0, 10},
                           {-10, 0, -5}, {0, 0, -5}};
    for (const Vec3& p : inView) EXPECT_TRUE(OnScreen(p)) << p.x << ", " << p.z;
    EXPECT_FALSE(OnScreen({80, 0, 0})) << "the enemy castle is not in the starting view";
}

// Screen-wide drags of 40 pixels a frame, then a second to coast.
void DragAcross(float fromX, float toX) {
    Input::SetMousePosition({fromX, 300});
    World::Step(Time::kFixedDelta);
    Input::SetMouseButton(0, true);
    World::Step(Time::kFixedDelta);
    const float step = toX > fromX ? 40.0f : -40.0f;
    for (float x = fromX + step; (step > 0) ? x <= toX : x >= toX; x += step) {
        Input::SetMousePosition({x, 300});
        World::Step(Time::kFixedDelta);
    }
    Input::SetMouseButton(0, false);
    World::Run(1.0f);
}

// Drags to either side stop at the bounds, with the castle of that side in view.
TEST_F(BattleCameraRigTest, DragsReachEachCastleAndStopThere) {
    Inertia* drag = Inertia::Instance.Get();
    for (int i = 0; i < 4; ++i) DragAcross(300, 1100);
    EXPECT_TRUE(drag->CameraNearPlayerCastle());
    EXPECT_TRUE(OnScreen({-80, 0, 0}));
    const float leftmost = camera->transform().Position().x;
    EXPECT_GT(leftmost, -60 - 4.01f) << "at most one step of 40 pixels past the bound";
    Frames(60);
    EXPECT_FLOAT_EQ(camera->transform().Position().x, leftmost);

    for (int i = 0; i < 6; ++i) DragAcross(1100, 300);
    EXPECT_TRUE(drag->CameraNearEnemyCastle());
    EXPECT_TRUE(OnScreen({80, 0, 0}));
    EXPECT_LT(camera->transform().Position().x, 60 + 4.01f);
}

// The controller holds plain component handles: the scene's paths must lead to objects whose
// first component is the one it means.
TEST_F(BattleCameraRigTest, TheBattlesPauseAndResumeSwitchTheDragCameraAndItsHandOver) {
    Component* drag = Inertia::Instance.Get();
    Component* handOver = World::FindObjectOfType<MoveCamera>();
    ASSERT_NE(handOver, nullptr);
    controller->OnButtonPause();
    EXPECT_FALSE(drag->Enabled());
    EXPECT_FALSE(handOver->Enabled());
    controller->OnButtonResume();
    EXPECT_TRUE(drag->Enabled());
    EXPECT_TRUE(handOver->Enabled());
}

}  // namespace
