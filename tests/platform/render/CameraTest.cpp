/*
 * Checks the screen size, the choice of main camera and the mapping between screen points and
 * world rays. The fixture puts a camera at (0, 5, -10) facing a box collider at the origin, on a
 * 1280 x 720 screen, and the tests then change that camera and compare results with values worked
 * out by hand. Screen size and physics are static state shared between tests, so SetUp sets the
 * one and resets the other before anything is created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class CameraTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Physics::Reset();
        Screen::SetSize(1280, 720);
        GameObject* o = World::CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetPosition({0, 5, -10});
        camera = o->AddComponent<Camera>();
        // LookAt works from the current position, so it has to come after SetPosition.
        o->transform().LookAt({0, 0, 0});
        target = World::CreateObject("Target");
        target->AddComponent<BoxCollider>();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Physics::Reset();
    }

    static Vec2 Centre() { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }

    Camera* camera = nullptr;
    GameObject* target = nullptr;
};

TEST_F(CameraTest, TheScreenIs1280By720UntilTheWindowSaysOtherwise) {
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1280.0f / 720.0f);
    Screen::SetSize(800, 800);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);

    LogCapture log;
    // One bad side refuses the whole size: the message keeps 800 x 800, so the valid height of 600
    // is not taken either.
    Screen::SetSize(0, 600);
    EXPECT_TRUE(log.Contains("Screen.SetSize: 0 x 600 is not a window size; keeping 800 x 800"));
    EXPECT_EQ(Screen::Width(), 800);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    ASSERT_EQ(Camera::Main(), camera);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"camera disabled", [&] { camera->SetEnabled(false); }},
        {"object switched off", [&] { camera->gameObject()->SetActive(false); }},
        {"object untagged", [&] { camera->gameObject()->tag = "Untagged"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(Camera::Main(), nullptr);
        // All three settings are restored whichever one the case changed, and the assert below
        // proves it, so a case starts from a working main camera.
        camera->SetEnabled(true);
        camera->gameObject()->SetActive(true);
        camera->gameObject()->tag = "MainCamera";
        ASSERT_EQ(Camera::Main(), camera);
    }

    // A tagged object without a camera does not hide a later one that has one.
    World::Destroy(camera->gameObject());
    Frames(1);
    World::CreateObject("Empty")->tag = "MainCamera";
    GameObject* second = World::CreateObject("Second");
    second->tag = "MainCamera";
    auto* off = second->AddComponent<Camera>();
    // Both cameras sit on one object, so the search has to go past a disabled component to the
    // next one on the same object.
    off->SetEnabled(false);
    auto* on = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), on);
}

TEST_F(CameraTest, ARayThroughTheCentreHitsWhatTheCameraLooksAtAndACornerMissesIt) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->orthographic = orthographic;
        Camera* main = Camera::Main();
        ASSERT_NE(main, nullptr);

        RaycastHit hit;
        const Ray centre = main->ScreenPointToRay(Centre());
        ASSERT_TRUE(Physics::Raycast(centre, 1000, &hit));
        EXPECT_EQ(hit.object.Get(), target);
        // Both vectors have length 1, so a dot product of 1 means they are parallel.
        EXPECT_NEAR(Vec3::Dot(centre.direction, camera->transform().Forward()), 1.0f, 1e-5f);
        EXPECT_FALSE(Physics::Raycast(main->ScreenPointToRay({0, 0}), 1000));
        EXPECT_FALSE(Physics::Raycast(main->ScreenPointToRay({1280, 720}), 1000));
    }
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    // Bottom left is the origin: a point up and to the right of the view lands up and right.
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->orthographic = orthographic;
        const Vec3 lookAt = camera->WorldToScreenPoint({0, 0, 0});
        EXPECT_NEAR(lookAt.x, 640.0f, 1e-2f);
        EXPECT_NEAR(lookAt.y, 360.0f, 1e-2f);
        // The origin lies on the view axis, so its depth equals its distance from (0, 5, -10): the
        // root of 25 + 100, about 11.18.
        EXPECT_NEAR(lookAt.z, std::sqrt(125.0f), 1e-3f) << "depth along the view";

        const Vec3 upRight = camera->WorldToScreenPoint({1, 1, 0});
        EXPECT_GT(upRight.x, 640.0f);
        EXPECT_GT(upRight.y, 360.0f);

        // A round trip: the point 7 units along the ray through p must project back onto p,
        // wherever the ray starts.
        for (Vec2 p : {Vec2{100, 200}, Vec2{1200, 50}, Vec2{640, 700}}) {
            const Ray ray = camera->ScreenPointToRay(p);
            EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
            const Vec3 back = camera->WorldToScreenPoint(ray.origin + ray.direction * 7.0f);
            EXPECT_NEAR(back.x, p.x, 1e-2f);
            EXPECT_NEAR(back.y, p.y, 1e-2f);
        }
    }
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndRaysStartOnTheNearPlane) {
    camera->transform().SetPosition({0, 0, 0});
    camera->transform().SetRotation(Quat::Identity());
    camera->fieldOfView = 90;
    // Half of 90 degrees lies above the axis and tan 45 is 1, so the ray at the top edge rises as
    // fast as it goes forward.
    const Ray top = camera->ScreenPointToRay({640, 720});
    EXPECT_NEAR(top.direction.y, top.direction.z, 1e-5f) << "45 degrees up at the top edge";
    EXPECT_NEAR(top.origin.z, camera->nearClip, 1e-5f);

    camera->orthographic = true;
    camera->orthographicSize = 4;
    // The orthographic size is half the height of the view: 4 up at the top edge, and 4 * 1280 /
    // 720, about 7.11, to the right.
    const Ray edge = camera->ScreenPointToRay({1280, 720});
    EXPECT_NEAR(edge.origin.y, 4.0f, 1e-4f);
    EXPECT_NEAR(edge.origin.x, 4.0f * 1280 / 720, 1e-4f);
    EXPECT_EQ(edge.direction, Vec3::Forward());
}

}  // namespace
