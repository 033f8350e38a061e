/*
 * Feeds raw mouse, key and touch events into Input and checks what game code reads back before and
 * after World::Step. The step is the frame boundary: it ends the down and up flags, zeroes
 * movement and scroll, and drops touches that have ended. Input keeps its state in static storage,
 * so the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class InputTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        WorldFixture::TearDown();
    }
};

TEST_F(InputTest, ButtonDownAndUpHoldForOneFrame) {
    Input::SetMouseButton(0, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Only the edge flag ends with the frame; the held state stays until the button is released.
    World::Step(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SetMouseButton(0, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    World::Step(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons read as up";
}

TEST_F(InputTest, MouseAxesAreThisFramesMovement) {
    Input::SetMousePosition({100, 100});
    // Makes (100, 100) the start of the next frame, so the jump to that first position is not
    // counted below.
    World::Step(0.016f);
    Input::SetMousePosition({110, 95});
    Input::SetMousePosition({120, 90});
    // Movement runs from the frame's start to the latest position: 120 - 100 = 20 and 90 - 100 =
    // -10. The stop at (110, 95) adds nothing of its own.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20 * Input::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -10 * Input::kMouseAxisPerPixel);
    Input::AddScroll(1);
    Input::AddScroll(2);
    // Scroll steps within a frame add up, 1 + 2 = 3, without the per-pixel factor.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 3);
    World::Step(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("No Such Axis"), 0);
}

TEST_F(InputTest, KeysByNameAndTheirAxes) {
    Input::SetKey("a", true);
    Input::SetKey("up", true);
    EXPECT_TRUE(Input::GetKeyDown("a"));
    // The axis is at its full value in the frame of the key press, with no ramp, and falls back to
    // 0 in the frame of the release.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    World::Step(0.016f);
    EXPECT_TRUE(Input::GetKey("a"));
    EXPECT_FALSE(Input::GetKeyDown("a"));
    Input::SetKey("a", false);
    EXPECT_TRUE(Input::GetKeyUp("a"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, TouchesMoveThroughTheirPhasesAndEndedOnesGo) {
    // The 3 is the caller's touch id, while GetTouch takes a position in the current list, so this
    // touch is read at 0.
    Input::SetTouch(3, {10, 10}, TouchPhase::Began);
    Input::SetTouch(3, {12, 10}, TouchPhase::Moved);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "began this frame, whatever followed";
    World::Step(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2{});

    Input::SetTouch(3, {20, 15}, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from (12, 10), where the previous frame left it: 20 - 12 = 8 and 15 - 10 = 5. The
    // earlier Moved event therefore did update the position, though the phase stayed Began.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{8, 5}));
    World::Step(0.016f);
    Input::SetTouch(3, {20, 15}, TouchPhase::Ended);
    // An ended touch can still be read for the rest of its frame; the next step removes it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    World::Step(0.016f);
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
