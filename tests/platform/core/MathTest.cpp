/*
 * Checks quaternion, vector and scalar maths against results that can be worked out by hand. Near
 * compares vectors by the distance between them and SameRotation compares quaternions by the angle
 * between them, since float results are rarely exact. The cases also pin down conventions that
 * other code must share: the sense of a positive turn, the order of a product and the order of the
 * Euler angles.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::Quat;
using platform::Vec3;
namespace Mathf = platform::Mathf;

namespace {

constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps = kEps) {
    // One distance covers all three components. If it is NaN, the comparison is false and the
    // check fails, as it should.
    if (Vec3::Distance(actual, expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation, whichever of the two quaternion signs stands for it.
::testing::AssertionResult SameRotation(Quat actual, Quat expected) {
    float degrees = Quat::Angle(actual, expected);
    if (degrees < 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << degrees << " degrees";
}

const Vec3 kRight = Vec3::Right(), kUp = Vec3::Up(), kForward = Vec3::Forward();

TEST(QuatTest, AngleAxisRotatesVectors) {
    struct Case {
        float degrees;
        Vec3 axis, v, expected;
    };
    // Seen as axes, +90 about up takes z to x, about right takes y to z, and about forward takes x
    // to y. Half a turn about up negates x and z and keeps y. A turn of 120 degrees about (1, 1,
    // 1) moves each axis on to the next, so right becomes up.
    const Case cases[] = {
        {90, kUp, kForward, kRight},
        {-90, kUp, kForward, -kRight},
        {90, kRight, kUp, kForward},
        {90, kForward, kRight, kUp},
        {180, kUp, Vec3(1, 2, 3), Vec3(-1, 2, -3)},
        {90, Vec3(0, 5, 0), kForward * 2.0f, kRight * 2.0f},  // axis need not be unit
        {120, Vec3(1, 1, 1), kRight, kUp},
        {0, kUp, Vec3(4, -1, 2), Vec3(4, -1, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quat::AngleAxis(c.degrees, c.axis) * c.v, c.expected))
            << c.degrees << " degrees";
    }
}

TEST(QuatTest, ProductAppliesRightHandSideFirst) {
    Quat yaw = Quat::AngleAxis(90, kUp), pitch = Quat::AngleAxis(90, kRight);
    Vec3 v(0.3f, -0.5f, 0.8f);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    // Pitch acts first and takes forward to -up, which lies on the yaw axis and stays there. In
    // the reverse product, yaw takes forward to right, which lies on the pitch axis.
    EXPECT_TRUE(Near((yaw * pitch) * kForward, -kUp));
    EXPECT_TRUE(Near((pitch * yaw) * kForward, kRight));
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
    // X before Y: the pitch gives -up and the yaw leaves it alone. Y first would have given right.
    EXPECT_TRUE(Near(Quat::Euler(90, 90, 0) * kForward, -kUp));
    // Z before X: right turns to up, then up to forward. X first would have ended at up.
    EXPECT_TRUE(Near(Quat::Euler(90, 0, 90) * kRight, kForward));
    EXPECT_TRUE(SameRotation(Quat::Euler(Vec3(10, 20, 30)), Quat::Euler(10, 20, 30)));
}

TEST(QuatTest, EulerYawTurnsForwardAroundUpAndReadsBack) {
    for (float yaw : {0.0f, 30.0f, 90.0f, 135.0f, -45.0f, -170.0f}) {
        Quat q = Quat::Euler(0, yaw, 0);
        float r = yaw * platform::kDegToRad;
        // Yaw 90 gives (sin 90, 0, cos 90) = (1, 0, 0), which is right.
        EXPECT_TRUE(Near(q * kForward, Vec3(std::sin(r), 0, std::cos(r)))) << yaw;
        // Negative angles must come back negative: -170 reads as -170 and not as 190.
        EXPECT_NEAR(q.Yaw(), yaw, 1e-3f);
        // Pitch leaves the heading alone.
        EXPECT_NEAR(Quat::Euler(30, yaw, 0).Yaw(), yaw, 1e-3f);
    }
}

TEST(QuatTest, LookRotationTurnsForwardToTheDirection) {
    // The directions need not have unit length. Straight up and down are included because they are
    // parallel to the vertical, which then cannot settle which way is sideways.
    const std::vector<Vec3> directions = {
        kForward, -kForward, kRight, -kRight, Vec3(1, 1, 1), Vec3(-2, 0.5f, -1),
        Vec3(0.001f, 0, -1), kUp, -kUp, Vec3(0, 3, 0.0001f),
    };
    for (Vec3 d : directions) {
        Quat q = Quat::LookRotation(d);
        EXPECT_TRUE(Near(q * kForward, d.Normalized()))
            << "towards (" << d.x << ", " << d.y << ", " << d.z << ")";
        EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.0f, kEps);
        // Close to vertical there is no single upright pose, so roll is checked only for flatter
        // directions.
        if (std::fabs(d.Normalized().y) < 0.99f) {
            // Up stays as near vertical as it can: no roll.
            EXPECT_NEAR((q * kRight).y, 0.0f, kEps);
            EXPECT_GT((q * kUp).y, 0.0f);
        }
    }
}

// Rolled and upside-down frames reach the branches of the matrix-to-quaternion conversion
// that an upright look never does.
TEST(QuatTest, LookRotationKeepsTheGivenUpAndHandlesZero) {
    struct Case {
        Vec3 forward, up;
    };
    const Case cases[] = {
        {kForward, kRight}, {kForward, -kUp}, {-kForward, -kUp}, {kRight, -kUp},
        {Vec3(0.2f, 0.1f, 1), Vec3(0.1f, -1, 0)},
    };
    for (const Case& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * kForward, c.forward.Normalized()));
        // Up need not be at right angles to forward. In the last case the two are slightly off
        // square, so the result can only come close to the wanted up, and the test asks for a dot
        // product above 0.99 instead of equality.
        EXPECT_GT(Vec3::Dot(q * kUp, c.up.Normalized()), 0.99f);
    }
    // A zero vector gives no direction to look in; the answer is exactly the identity.
    EXPECT_TRUE(Quat::LookRotation(Vec3::Zero()) == Quat::Identity());
}

// Any rotation is rebuilt from the forward and up it produces; large turns about each main
// axis go through each branch of the conversion.
TEST(QuatTest, LookRotationRebuildsAnyRotationFromItsAxes) {
    const Vec3 axes[] = {Vec3(1, 0.2f, 0.1f), Vec3(0.1f, 1, -0.2f), Vec3(-0.2f, 0.1f, 1),
                         Vec3(1, 1, 1)};
    for (Vec3 axis : axes) {
        for (float degrees : {30.0f, 150.0f, -120.0f}) {
            Quat q = Quat::AngleAxis(degrees, axis);
            // These two vectors are at right angles because they come from one rotation, so the
            // whole turn must come back, roll included.
            EXPECT_TRUE(SameRotation(Quat::LookRotation(q * kForward, q * kUp), q))
                << degrees << " degrees about (" << axis.x << ", " << axis.y << ", " << axis.z
                << ")";
        }
    }
}

TEST(QuatTest, InverseUndoesTheRotation) {
    Quat q = Quat::Euler(25, -70, 40);
    Vec3 v(1.5f, -2, 0.25f);
    EXPECT_TRUE(Near(q.Inverse() * (q * v), v));
    // The inverse has to cancel from either side.
    EXPECT_TRUE(Near(q * (q.Inverse() * v), v));
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
}

TEST(QuatTest, SlerpHitsBothEndsAndTakesTheShortWay) {
    Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 100, 0);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1), b));
    // Halfway through the 90 degree turn from 10 to 100 is 10 + 45 = 55.
    EXPECT_NEAR(Quat::Slerp(a, b, 0.5f).Yaw(), 55, 1e-2f);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1), a));  // t is clamped
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2), b));

    // The same rotation as b with every sign flipped: still the 45 degree way, not 315.
    Quat flipped{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quat::Slerp(a, flipped, 0.5f).Yaw(), 55, 1e-2f);

    // Nearly equal rotations take the linear path and must stay unit length.
    Quat c = Quat::Euler(0, 10.5f, 0), mid = Quat::Slerp(a, c, 0.5f);
    EXPECT_NEAR(mid.Yaw(), 10.25f, 1e-2f);
    EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.0f, kEps);
}

TEST(QuatTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(70, kRight)), 70, 1e-2f);
    // The two yaws are 340 apart as numbers, but the short way round is 20 degrees.
    EXPECT_NEAR(Quat::Angle(Quat::AngleAxis(-170, kUp), Quat::AngleAxis(170, kUp)), 20, 1e-2f);
}

TEST(Vec3Test, MoveTowardsStepsWithoutOvershooting) {
    struct Case {
        Vec3 from, to;
        float step;
        Vec3 expected;
    };
    // In the last case the target is 5 away and the step is 2.5, so the result is the midpoint
    // (1.5, 2, 0).
    const Case cases[] = {
        {Vec3(0, 0, 0), Vec3(10, 0, 0), 3, Vec3(3, 0, 0)},
        {Vec3(1, 1, 1), Vec3(1, 1, -4), 5, Vec3(1, 1, -4)},   // exactly the distance
        {Vec3(0, 0, 0), Vec3(3, 4, 0), 100, Vec3(3, 4, 0)},   // would overshoot
        {Vec3(2, 2, 2), Vec3(2, 2, 2), 1, Vec3(2, 2, 2)},     // already there
        {Vec3(0, 0, 0), Vec3(3, 4, 0), 2.5f, Vec3(1.5f, 2, 0)},
    };
    for (const Case& c : cases) {
        Vec3 got = Vec3::MoveTowards(c.from, c.to, c.step);
        EXPECT_TRUE(Near(got, c.expected)) << "step " << c.step;
        EXPECT_LE(Vec3::Distance(c.from, got), Vec3::Distance(c.from, c.to) + kEps);
    }
    // Compared exactly: a step beyond the target must return the target itself, without rounding.
    EXPECT_EQ(Vec3::MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 100), Vec3(3, 4, 0));
}

TEST(Vec3Test, Helpers) {
    // Fixes the handedness: right cross up is forward, not backward.
    EXPECT_TRUE(Near(Vec3::Cross(kRight, kUp), kForward));
    EXPECT_FLOAT_EQ(Vec3::Dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12);
    EXPECT_FLOAT_EQ(Vec3(3, 4, 12).Length(), 13);
    EXPECT_TRUE(Near(Vec3(0, 0, -7).Normalized(), -kForward));
    // A vector this short counts as zero and is not blown up to unit length, so callers get Zero
    // and no division by a tiny number.
    EXPECT_EQ(Vec3(1e-8f, 0, 0).Normalized(), Vec3::Zero());
    EXPECT_EQ(Vec3::Scale(Vec3(1, 2, 3), Vec3(2, 0, -1)), Vec3(2, 0, -3));
    EXPECT_TRUE(Near(Vec3::Lerp(Vec3(0, 0, 0), Vec3(10, -10, 4), 0.25f), Vec3(2.5f, -2.5f, 1)));
    // Lerp clamps t, so 1.5 gives the end and -1 below gives the start.
    EXPECT_EQ(Vec3::Lerp(Vec3(0, 0, 0), Vec3(10, 0, 0), 1.5f), Vec3(10, 0, 0));
    EXPECT_EQ(Vec3::Lerp(Vec3(0, 0, 0), Vec3(10, 0, 0), -1), Vec3(0, 0, 0));
    EXPECT_EQ(2.0f * Vec3(1, 2, 3), Vec3(2, 4, 6));
}

TEST(MathfTest, ScalarHelpers) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // The step is a size without a sign: moving down from 10 to 0 by 3 gives 7, and a step of 5
    // towards -2 stops at -2.
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 5), 2);
    EXPECT_EQ(Mathf::MoveTowards(0, -2, 5), -2);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0);
    EXPECT_EQ(Mathf::Clamp(5, -1, 2), 2);
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
    EXPECT_EQ(Mathf::Lerp(2, 4, 3), 4);
}

}  // namespace
