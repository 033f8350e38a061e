// The free camera (CamController) with keys, mouse and touches, and the orbit camera
// (SmoothCameraOrbit), driven through platform::Input.
#include "interface/cameras/CamController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/cameras/CameraMath.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/cameras/SmoothCameraOrbit.h"
#include "interface/touch/Mobile.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Drives two cameras frame by frame through simulated input and compares where they end up with
// values worked out by hand. Each free camera test sets the static speeds and switches first, lets
// a helper build the camera and run its starting frame, then feeds keys, pointer or fingers and
// steps the world again. Input is state that a frame reads, so a change shows only after the next
// step. The orbit tests reuse that fixture but build their object inactive, because its fields
// must be set before it starts. The last cases check the angle arithmetic without a scene.
constexpr float kDt = Time::kFixedDelta;

// Compares component by component, so a failure names the axis that is off. The tolerance holds
// for each axis, not for the distance between the points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two rotations turn every axis the same way.
void ExpectSameRotation(Quat actual, Quat expected) {
    // Two axes are enough, since the third is their cross product. Comparing the quaternions' own
    // components could fail for equal rotations, because q and -q turn everything alike.
    ExpectNear(actual * Vec3::Forward(), expected * Vec3::Forward(), 1e-4f);
    ExpectNear(actual * Vec3::Up(), expected * Vec3::Up(), 1e-4f);
}

// A free camera at (0, 10, 0) turned 30 degrees right and 20 down, with the speeds the settings
// menu would have loaded.
class CamControllerTest : public WorldFixture {
protected:
    // The speeds, the clamp angle and the touch switch are statics shared by all cameras, so they
    // are set here before a test builds one. A test that needs other values overwrites them before
    // it calls MakeCamera.
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterCameraTypes();
        Input::Reset();
        CamController::movespeed = 10;
        CamController::zoomSpeed = 100;
        CamController::mouseSensitivity = 60;
        CamController::clampAngle = 80;
        Mobile::camEnabled = true;
    }
    // Statics outlive the world of a test, so what SetUp or a test changed is put back here. A
    // versus switch left filled would otherwise decide the touch cases of a later test.
    void TearDown() override {
        CamController::movespeed = 0;
        CamController::zoomSpeed = 0;
        CamController::mouseSensitivity = 0;
        CamController::clampAngle = 0;
        CamController::versusTouchCameraEnabled = nullptr;
        Mobile::camEnabled = true;
        Input::Reset();
        WorldFixture::TearDown();
    }

    // Position and rotation go in before the component is added, because the camera takes its
    // start angles from them. The multiplayer flag can be set only once the component exists, so
    // the closing frame is what lets the start see it. A test therefore gets a camera that has
    // already started.
    CamController* MakeCamera(Quat rotation = Quat::Euler(20, 30, 0), Vec3 at = {0, 10, 0},
                              bool multiplayer = false) {
        view = World::CreateObject("View");
        view->transform().SetPosition(at);
        view->transform().SetRotation(rotation);
        auto* camera = view->AddComponent<CamController>();
        camera->multiplayer = multiplayer;
        Frames(1);
        return camera;
    }

    Vec3 Position() const { return view->transform().Position(); }

    // The pointer moves by `delta` pixels in one frame.
    static void MoveMouse(Vec2 delta) {
        // The move is relative to the last pointer position, so successive calls add up. Ten
        // pixels make one unit of the mouse axis.
        Input::SetMousePosition(Input::MousePosition() + delta);
        Frames(1);
    }

    // Null until MakeCamera has run; Position() must not be called before that.
    GameObject* view = nullptr;
};

TEST_F(CamControllerTest, TakesItsStartAnglesWithoutTurning) {
    CamController* camera = MakeCamera();
    EXPECT_NEAR(camera->Yaw(), 30, 1e-3f);
    EXPECT_NEAR(camera->Pitch(), 20, 1e-3f);
    // Ten more frames without input show that writing the stored angles back to the transform does
    // not make the view jump.
    Frames(10);
    ExpectSameRotation(view->transform().Rotation(), Quat::Euler(20, 30, 0));
}

struct KeyCase {
    // All of these are held down together for the whole run.
    std::vector<const char*> keys;
    // In the camera's own space, in multiples of the pan speed. It is not normalised: two keys
    // give {1, 1, 0}.
    Vec3 ownDirection;
};

class CamKeyTest : public CamControllerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CamKeyTest, KeysPanAlongTheCamerasOwnAxes) {
    MakeCamera();
    for (const char* key : GetParam().keys) Input::SetKey(key, true);
    // Sixty fixed steps make one second, so a speed of 10 carries the camera 10 units along each
    // axis that is held.
    Frames(60);
    const Quat rotation = Quat::Euler(20, 30, 0);
    ExpectNear(Position(), Vec3{0, 10, 0} + rotation * GetParam().ownDirection * 10);
}

INSTANTIATE_TEST_SUITE_P(Pan, CamKeyTest,
                         ::testing::Values(KeyCase{{"a"}, {-1, 0, 0}}, KeyCase{{"d"}, {1, 0, 0}},
                                           KeyCase{{"w"}, {0, 1, 0}}, KeyCase{{"s"}, {0, -1, 0}},
                                           KeyCase{{"a", "d"}, {0, 0, 0}},
                                           KeyCase{{"d", "w"}, {1, 1, 0}}));

TEST_F(CamControllerTest, MiddleButtonTurnsByTheMouseAndTheWheelZooms) {
    CamController* camera = MakeCamera();
    Input::SetMouseButton(2, true);
    MoveMouse({10, 0});  // one unit of the mouse axis: 60 degrees a second for one frame
    EXPECT_NEAR(camera->Yaw(), 31, 1e-3f);
    MoveMouse({0, 10});  // upwards: the pitch falls, the camera looks up
    EXPECT_NEAR(camera->Pitch(), 19, 1e-3f);
    ExpectSameRotation(view->transform().Rotation(), Quat::Euler(19, 31, 0));
    Input::SetMouseButton(2, false);
    MoveMouse({50, 50});
    EXPECT_NEAR(camera->Yaw(), 31, 1e-3f) << "no turning without the middle button";

    // Taken after the turns, so only the wheel's step is measured. Three wheel steps give 3 x 1/60
    // x 100 = 5 units along the view direction as it now stands, pitch 19 and yaw 31. The middle
    // button is up by then: the wheel does not need it.
    const Vec3 before = Position();
    Input::AddScroll(3);
    Frames(1);
    ExpectNear(Position(), before + Quat::Euler(19, 31, 0) * Vec3::Forward() * (3 * kDt * 100));
}

// At this sensitivity ten pixels turn one degree in a frame. From 70, 200 pixels downwards would
// give 90 and stop at 80; from 10, 2000 pixels upwards would give -190 and stop at -80.
struct ClampCase {
    const char* name;
    float startPitch;
    Vec2 mouse;
    float expectedPitch;
};

class CamClampTest : public CamControllerTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(CamClampTest, ThePitchStaysWithinTheLimit) {
    CamController* camera = MakeCamera(Quat::Euler(GetParam().startPitch, 0, 0));
    Input::SetMouseButton(2, true);
    MoveMouse(GetParam().mouse);
    EXPECT_NEAR(camera->Pitch(), GetParam().expectedPitch, 1e-3f);
}

// A camera looking 10 degrees up reads a pitch of 350, which the first turn clamps.
INSTANTIATE_TEST_SUITE_P(
    Limits, CamClampTest,
    ::testing::Values(ClampCase{"LookingDownFar", 70, {0, -200}, 80},
                      ClampCase{"TurningUpFar", 10, {0, 2000}, -80},
                      ClampCase{"StartLookingUpReadsAs350", -10, {1, 0}, 80}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero speeds cancel keys, wheel and mouse, so position and yaw stay. The pitch does change: a
// clamp angle of 0 leaves 0 as the only allowed value, and the starting 20 degrees drop to it.
TEST_F(CamControllerTest, UntilTheSettingsLoadTheCameraIsFrozenAndLevel) {
    CamController::movespeed = 0;
    CamController::zoomSpeed = 0;
    CamController::mouseSensitivity = 0;
    CamController::clampAngle = 0;
    CamController* camera = MakeCamera();
    Input::SetKey("a", true);
    Input::AddScroll(5);
    Input::SetMouseButton(2, true);
    MoveMouse({30, 30});
    ExpectNear(Position(), {0, 10, 0});
    EXPECT_NEAR(camera->Yaw(), 30, 1e-3f);
    EXPECT_NEAR(camera->Pitch(), 0, 1e-3f);
}

struct OffsetCase {
    float x;
    bool multiplayer;
    float expectedYaw;
};

class CamOffsetTest : public CamControllerTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(CamOffsetTest, AVersusCameraOnTheNegativeSideStartsHalfRoundFurther) {
    CamController* camera =
        MakeCamera(Quat::Euler(20, 30, 0), {GetParam().x, 10, 0}, GetParam().multiplayer);
    EXPECT_NEAR(camera->Yaw(), GetParam().expectedYaw, 1e-3f);
}

// The half turn needs both conditions: 30 + 180 = 210 for a versus camera at x = -5. The
// comparison is strict, so x = 0 counts as the positive side, and without multiplayer the side
// does not matter.
INSTANTIATE_TEST_SUITE_P(Sides, CamOffsetTest,
                         ::testing::Values(OffsetCase{-5, true, 210}, OffsetCase{0, true, 30},
                                           OffsetCase{5, true, 30}, OffsetCase{-5, false, 30}));

// ---- With touch controls in the scene -------------------------------------------------------

TEST_F(CamControllerTest, TouchControlsReplaceKeysMouseAndWheel) {
    // An object of this name in the scene is what selects the touch variant. With the desktop
    // variant the held key, the wheel and the 30 pixels would all leave a trace below.
    World::CreateObject("Mobile");
    CamController* camera = MakeCamera();
    Input::SetKey("d", true);
    Input::AddScroll(2);
    Input::SetMouseButton(2, true);
    MoveMouse({30, 0});
    ExpectNear(Position(), {0, 10, 0});
    EXPECT_NEAR(camera->Yaw(), 30, 1e-3f);
}

TEST_F(CamControllerTest, OneFingerTurnsAtAFifthOfTheMouseRate) {
    World::CreateObject("Mobile");
    CamController* camera = MakeCamera();
    // The finger rests for one frame first, so that the next frame has an earlier position to
    // measure from.
    Input::SetTouch(0, {500, 300}, TouchPhase::Began);
    Frames(1);
    Input::SetTouch(0, {510, 295}, TouchPhase::Moved);
    Frames(1);
    // Fingers count in raw pixels, not in mouse axis units: 10 pixels give 60 x 10 x 1/60 x 0.2 =
    // 2 degrees of yaw, where 10 mouse pixels give 1. Moving 5 pixels down the screen adds 1
    // degree of pitch.
    EXPECT_NEAR(camera->Yaw(), 30 + 60 * 10 * kDt * 0.2f, 1e-3f);
    EXPECT_NEAR(camera->Pitch(), 20 + 60 * 5 * kDt * 0.2f, 1e-3f);
}

struct PinchCase {
    const char* name;
    float spread;  // pixels each finger moves outwards in the frame
};

class PinchTest : public CamControllerTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, TwoFingersZoomByTheChangeOfTheirDistanceWhateverTheFrameTime) {
    World::CreateObject("Mobile");
    MakeCamera();
    Input::SetTouch(0, {400, 300}, TouchPhase::Began);
    Input::SetTouch(1, {600, 300}, TouchPhase::Began);
    Frames(1);
    const float spread = GetParam().spread;
    Input::SetTouch(0, {400 - spread, 300}, TouchPhase::Moved);
    Input::SetTouch(1, {600 + spread, 300}, TouchPhase::Moved);
    World::Step(0.25f);  // a long frame: the pinch does not scale with it
    const Vec3 forward = Quat::Euler(20, 30, 0) * Vec3::Forward();
    // Both fingers move, so the distance changes by twice the spread. A spread of 20 gives 40 x
    // 0.005 x 100 = 20 units forward, and -30 gives 30 units back.
    ExpectNear(Position(), Vec3{0, 10, 0} + forward * (2 * spread * 0.005f * 100));
}

INSTANTIATE_TEST_SUITE_P(Pinch, PinchTest,
                         ::testing::Values(PinchCase{"Spread", 20}, PinchCase{"Squeeze", -30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamControllerTest, ThreeFingersNeitherTurnNorZoom) {
    World::CreateObject("Mobile");
    CamController* camera = MakeCamera();
    for (int finger = 0; finger < 3; ++finger) {
        Input::SetTouch(finger, {300.0f + 100 * finger, 300}, TouchPhase::Began);
    }
    Frames(1);
    for (int finger = 0; finger < 3; ++finger) {
        // The first finger moves 20 pixels left and the gap between the first two grows from 100
        // to 120, so handling the first finger as a drag or the first two as a pinch would show up
        // below.
        Input::SetTouch(finger, {280.0f + 120 * finger, 320}, TouchPhase::Moved);
    }
    Frames(1);
    ExpectNear(Position(), {0, 10, 0});
    EXPECT_NEAR(camera->Yaw(), 30, 1e-3f);
}

struct LockCase {
    const char* name;
    const char* controls;
    bool mobileCamera;
    int versusCamera;  // -1: the versus layer has not filled its switch
    bool turns;
};

class TouchLockTest : public CamControllerTest, public ::testing::WithParamInterface<LockCase> {};

// The name of the controls object picks the switch that counts: Mobile::camEnabled for "Mobile",
// the versus function for "Mobile multiplayer". The camera's own multiplayer flag stays false
// throughout. An empty versus function lets the fingers turn, and the versus cases set the mobile
// switch the opposite way to show that it is ignored.
TEST_P(TouchLockTest, TheTouchControlsSwitchDecidesWhetherFingersTurn) {
    const LockCase& c = GetParam();
    World::CreateObject(c.controls);
    Mobile::camEnabled = c.mobileCamera;
    if (c.versusCamera >= 0) {
        const bool on = c.versusCamera == 1;
        // Captures by value, because the function is called after this block has ended.
        CamController::versusTouchCameraEnabled = [on] { return on; };
    }
    CamController* camera = MakeCamera();
    Input::SetTouch(0, {500, 300}, TouchPhase::Began);
    Frames(1);
    Input::SetTouch(0, {530, 300}, TouchPhase::Moved);
    Frames(1);
    // An unlocked finger turns 30 x 0.2 = 6 degrees, to 36, so 30.5 separates the two outcomes
    // clearly.
    EXPECT_EQ(camera->Yaw() > 30.5f, c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, TouchLockTest,
    ::testing::Values(LockCase{"MobileOn", "Mobile", true, -1, true},
                      LockCase{"MobileLocked", "Mobile", false, -1, false},
                      LockCase{"VersusUnfilled", "Mobile multiplayer", false, -1, true},
                      LockCase{"VersusOn", "Mobile multiplayer", false, 1, true},
                      LockCase{"VersusLocked", "Mobile multiplayer", true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Touch support of the device alone changes nothing; without a controls object the keys still pan,
// here 10 units to the right in one second.
TEST_F(CamControllerTest, ATouchScreenWithoutTouchControlsUsesTheDesktopVariant) {
    Input::SetTouchSupported(true);
    MakeCamera();
    Input::SetKey("d", true);
    Frames(60);
    ExpectNear(Position(), Vec3{0, 10, 0} + Quat::Euler(20, 30, 0) * Vec3::Right() * 10);
}

// ---- Orbit camera ---------------------------------------------------------------------------

// An orbit camera at (0, 0, -5) looking along +z, built before it comes into play so that its
// settings are there when it first initialises.
class OrbitTest : public CamControllerTest {
protected:
    // With the default distance of 5 the point in front of the camera is the origin. The closing
    // frame already counts towards the idle time, and long waits need autoRotate 0 or the camera
    // begins to turn.
    SmoothCameraOrbit* MakeOrbit(float distance = 5, float minDistance = 0.6f,
                                 float autoRotate = 1) {
        orbiter = World::BuildObject("Orbiter");
        orbiter->transform().SetPosition({0, 0, -5});
        auto* orbit = orbiter->AddComponent<SmoothCameraOrbit>();
        orbit->distance = distance;
        orbit->minDistance = minDistance;
        orbit->autoRotate = autoRotate;
        World::Activate(orbiter);
        Frames(1);
        return orbit;
    }

    static int TargetCount() {
        int count = 0;
        // Adds the comparison as 0 or 1. Only root objects are looked at, which is where the made
        // target sits.
        for (GameObject* root : World::Roots()) count += root->name == "Cam Target";
        return count;
    }

    GameObject* orbiter = nullptr;
};

TEST_F(OrbitTest, WithoutATargetItMakesExactlyOneInFrontOfItself) {
    SmoothCameraOrbit* orbit = MakeOrbit();
    EXPECT_EQ(TargetCount(), 1) << "the start's second set-up finds the first one's target";
    ASSERT_NE(orbit->target.Get(), nullptr);
    ExpectNear(orbit->target->transform().Position(), {0, 0, 0});
    Frames(5);
    ExpectNear(orbiter->transform().Position(), {0, 0, -5});
}

TEST_F(OrbitTest, ReEnablingKeepsTheTargetAndStartsAgainFromTheSceneDistance) {
    SmoothCameraOrbit* orbit = MakeOrbit();
    GameObject* target = orbit->target.Get();
    Input::AddScroll(-1);
    Frames(10);
    // The wanted distance is 9 by now and the current one about 7.6, so the 5 read after enabling
    // comes from the distance field and not from where the camera stands.
    EXPECT_GT(orbit->CurrentDistance(), 5.5f);
    orbit->SetEnabled(false);
    orbit->SetEnabled(true);
    EXPECT_EQ(orbit->target.Get(), target);
    EXPECT_EQ(TargetCount(), 1);
    EXPECT_FLOAT_EQ(orbit->CurrentDistance(), 5);
    EXPECT_FLOAT_EQ(orbit->DesiredDistance(), 5);
}

struct ZoomCase {
    const char* name;
    float scroll;
    int frames;
    float desired;
};

class OrbitZoomTest : public OrbitTest, public ::testing::WithParamInterface<ZoomCase> {};

// One wheel step changes the distance by 0.02 x 40 = 80 % of itself; the limits hold.
TEST_P(OrbitZoomTest, TheWheelZoomsInProportionAndStopsAtTheLimits) {
    // Auto-rotation is off because the 200 frames of settling would outlast the idle time and turn
    // the camera away from the z axis checked below.
    SmoothCameraOrbit* orbit = MakeOrbit(5, 0.6f, 0);
    for (int i = 0; i < GetParam().frames; ++i) {
        Input::AddScroll(GetParam().scroll);
        Frames(1);
    }
    EXPECT_NEAR(orbit->DesiredDistance(), GetParam().desired, 1e-4f);
    Frames(200);
    EXPECT_NEAR(orbit->CurrentDistance(), GetParam().desired, 1e-3f);
    ExpectNear(orbiter->transform().Position(), {0, 0, -GetParam().desired});
}

// Inwards: 5 - 4 = 1, then 1 - 0.8 = 0.2, which is raised to 0.6 and stays there. Outwards: 5 + 4
// = 9, then 16.2, then 29.16, which is cut to 20.
INSTANTIATE_TEST_SUITE_P(Limits, OrbitZoomTest,
                         ::testing::Values(ZoomCase{"InOneStep", 1, 1, 1},
                                           ZoomCase{"InToTheNearLimit", 1, 3, 0.6f},
                                           ZoomCase{"OutOneStep", -1, 1, 9},
                                           ZoomCase{"OutToTheFarLimit", -1, 4, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wheel sets the wanted distance and the follow step runs in the same frame, so one frame
// already covers 0.4 of the 4 units.
TEST_F(OrbitTest, TheDistanceFollowsATenthOfTheWayPerFrame) {
    SmoothCameraOrbit* orbit = MakeOrbit();
    Input::AddScroll(-1);
    Frames(1);
    EXPECT_NEAR(orbit->CurrentDistance(), 5 + (9 - 5) * 0.1f, 1e-4f);
}

TEST_F(OrbitTest, AtDistanceZeroTheZoomCannotMoveIt) {
    // The near limit must be 0 as well, or the clamp would lift the distance off zero. A zoom step
    // is a share of the distance, and a share of nothing is nothing.
    SmoothCameraOrbit* orbit = MakeOrbit(0, 0);
    Input::AddScroll(-3);
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->DesiredDistance(), 0);
}

TEST_F(OrbitTest, AltCtrlMiddleDragZoomsWithoutTurning) {
    SmoothCameraOrbit* orbit = MakeOrbit();
    Input::SetKey("left alt", true);
    Input::SetKey("left ctrl", true);
    Input::SetMouseButton(2, true);
    Input::SetMouseButton(0, true);  // the zoom drag wins over the turn
    MoveMouse({40, 10});
    // Only the 10 vertical pixels zoom, as one axis unit: 5 - 0.5 = 4.5. The 40 in the formula is
    // the zoom rate, not the 40 horizontal pixels, which are there to show that the yaw ignores
    // them.
    EXPECT_NEAR(orbit->DesiredDistance(), 5 - 5 * 1 * 0.02f * 40 * 0.125f, 1e-4f);
    EXPECT_FLOAT_EQ(orbit->YawDegrees(), 0);
}

TEST_F(OrbitTest, TheLeftButtonTurnsSmoothlyWithinThePitchLimits) {
    SmoothCameraOrbit* orbit = MakeOrbit();
    Input::SetMouseButton(0, true);
    MoveMouse({10, 0});  // one unit of the axis: 200 x 0.02 = 4 degrees of yaw
    EXPECT_NEAR(orbit->YawDegrees(), 4, 1e-3f);
    // Read through the same Yaw() as the live rotation, so both sides of the comparison share its
    // unit. YawDegrees() is the angle aimed at and jumps at once, while the transform lags behind.
    const float turned = Quat::Euler(0, 4, 0).Yaw();
    const float now = orbiter->transform().Rotation().Yaw();
    EXPECT_GT(now, 0);
    EXPECT_LT(now, turned) << "the view follows a tenth of the way per frame";
    for (int i = 0; i < 5; ++i) MoveMouse({0, -100});
    EXPECT_FLOAT_EQ(orbit->PitchDegrees(), 80);
    Frames(100);
    // The orbit keeps the target in front at the same distance.
    const Vec3 offset = orbiter->transform().Position() - orbit->target->transform().Position();
    EXPECT_NEAR(offset.Length(), 5, 1e-3f);
    ExpectNear(offset.Normalized(), -(orbiter->transform().Rotation() * Vec3::Forward()), 1e-3f);
}

TEST_F(OrbitTest, LeftAloneItTurnsByItselfAfterTheIdleTime) {
    SmoothCameraOrbit* orbit = MakeOrbit();
    // The orbit counts a fixed 0.02 per frame, not the frame's real length: 49 frames make 0.98,
    // and the ten after that pass the threshold.
    Frames(48);  // 49 idle frames of 0.02 so far
    EXPECT_FLOAT_EQ(orbit->YawDegrees(), 0);
    Frames(10);
    EXPECT_GT(orbit->YawDegrees(), 0);
    // The turn fades in. At full rate a single frame would add 0.2 degrees, far more than the 0.01
    // allowed here for all frames since it began.
    const float slow = orbit->YawDegrees();
    Frames(2000);
    // The ramp reaches 1: at most 200 x 0.001 = 0.2 degrees a frame.
    const float before = orbit->YawDegrees();
    Frames(1);
    EXPECT_NEAR(orbit->YawDegrees() - before, 0.2f, 1e-4f);
    EXPECT_LT(slow, 0.01f);

    // The button alone counts as a drag; the pointer does not move.
    Input::SetMouseButton(0, true);
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->IdleTime(), 0) << "a drag resets the idle time";
}

TEST_F(OrbitTest, NoAutoTurnWhenSwitchedOff) {
    SmoothCameraOrbit* orbit = MakeOrbit(5, 0.6f, 0);
    // 300 frames count as 6 on the idle clock, well past the point where the turn would begin.
    Frames(300);
    EXPECT_FLOAT_EQ(orbit->YawDegrees(), 0);
}

struct AngleCase {
    float angle;
    float min;
    float max;
    float expected;
};

class ClampAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ClampAngleTest, WrapsOnceThenClamps) {
    const AngleCase& c = GetParam();
    EXPECT_FLOAT_EQ(SmoothCameraOrbit::ClampAngle(c.angle, c.min, c.max), c.expected);
}

// A single turn is added below -360 or taken off above 360, so -370 becomes -10, but -800 becomes
// only -440; the wide limits of that case keep the clamp from hiding it. Exactly -360 is not
// wrapped.
INSTANTIATE_TEST_SUITE_P(Angles, ClampAngleTest,
                         ::testing::Values(AngleCase{-370, -80, 80, -10},
                                           AngleCase{370, -80, 80, 10},
                                           AngleCase{-800, -1000, 1000, -440},
                                           AngleCase{100, -80, 80, 80},
                                           AngleCase{-360, -1000, 1000, -360}));

TEST(CameraMathTest, EulerAnglesReadBackWhatEulerBuilt) {
    for (Vec3 angles : {Vec3{20, 30, 0}, Vec3{350, 10, 0}, Vec3{45, 200, 15}, Vec3{0, 0, 0}}) {
        const Vec3 read = camera_math::EulerAngles(Quat::Euler(angles));
        // Different angles can describe one rotation, so the rotations are compared and not the
        // numbers.
        ExpectSameRotation(Quat::Euler(read), Quat::Euler(angles));
        EXPECT_GE(read.x, 0);
        EXPECT_LT(read.y, 360);
    }
    // Negative angles come back a full turn higher, so code that expects a signed pitch has to
    // convert it first.
    EXPECT_NEAR(camera_math::EulerAngles(Quat::Euler(-10, 0, 0)).x, 350, 1e-3f);
}

}  // namespace
