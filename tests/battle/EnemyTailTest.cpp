// A tail follows its body in jumps: a segment jumps onto the node ahead once it is farther
// than the jump distance, one segment of a tail per 0.13 s, and goes when that node is gone.
#include "battle/EnemyTail.h"

#include <gtest/gtest.h>

#include "RegisteredField.h"
#include "battle/BattleTypes.h"
#include "battle/EnemyTailMain.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// A binary fraction, so adding it up frame by frame gives times without rounding error.
constexpr float kStep = 1.0f / 64;

class EnemyTailTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterBattleTypes();
        _body = World::CreateObject("Body");
        _main = _body->AddComponent<EnemyTailMain>();
    }

    // A segment under the body at `at` (world), following `head`.
    GameObject* Segment(const std::string& name, Vec3 at, GameObject* head) {
        GameObject* s = World::BuildObject(name);
        s->SetParent(_body, false);
        s->transform().SetPosition(at);
        auto* tail = s->AddComponent<EnemyTail>();
        RegisteredField<Ref<GameObject>>(*tail, "_head") = head;
        RegisteredField<Ref<EnemyTailMain>>(*tail, "_tailMain") = _main;
        // Activated last, so that the head and the shared EnemyTailMain are set before the
        // component comes into play.
        World::Activate(s);
        return s;
    }

    // Raw pointers to objects the world owns. SegmentGoesWithItsHead destroys the body, and
    // neither may be used after that.
    GameObject* _body = nullptr;
    EnemyTailMain* _main = nullptr;
};

TEST_F(EnemyTailTest, SegmentLeavesTheBodyAndJumpsOnlyWhenFartherThanItsDistance) {
    GameObject* exact = Segment("Exact", {0, 0, -4.3f}, _body);
    GameObject* beyond = Segment("Beyond", {4.4f, 0, 0}, _body);
    World::Step(kStep);
    EXPECT_EQ(exact->Parent(), nullptr) << "the segment no longer walks with the body";

    _body->transform().SetPosition({0, 0, 0});
    // 40 frames are 0.625 s, more than four jump intervals, so the segment at 4.3 stays because of
    // its distance and not because it still waits for a turn.
    for (int i = 0; i < 40; ++i) World::Step(kStep);

    EXPECT_EQ(exact->transform().Position(), (Vec3{0, 0, -4.3f})) << "4.3 is not farther";
    EXPECT_EQ(beyond->transform().Position(), (Vec3{0, 0, 0}));
}

TEST_F(EnemyTailTest, OneSegmentOfATailJumpsPerInterval) {
    // Both segments start 5 away from their heads, beyond the jump distance, so only the shared
    // interval can keep their jumps apart.
    GameObject* first = Segment("First", {0, 0, -5}, _body);
    GameObject* second = Segment("Second", {0, 0, -10}, first);
    World::Step(kStep);

    float t = kStep;
    // -1 means no jump seen yet; the asserts after the loop catch a segment that did not jump
    // within the second.
    float firstJump = -1;
    float secondJump = -1;
    while (t < 1 && secondJump < 0) {
        World::Step(kStep);
        t += kStep;
        const bool firstMoved = first->transform().Position().z != -5;
        const bool secondMoved = second->transform().Position().z != -10;
        if (firstMoved && firstJump < 0) firstJump = t;
        if (secondMoved && secondJump < 0) secondJump = t;
        if (firstJump == t || secondJump == t) {
            EXPECT_FALSE(firstMoved && secondMoved && firstJump == secondJump)
                << "two segments jumped in the same frame";
        }
    }
    ASSERT_GT(firstJump, 0);
    ASSERT_GT(secondJump, 0);
    // Frames last 0.015625 s, so the first frame count above 0.13 s is 9, or about 0.141 s. The
    // upper bound of about 0.161 s leaves room for one frame more.
    EXPECT_GT(secondJump - firstJump, EnemyTail::kJumpInterval);
    EXPECT_LT(secondJump - firstJump, EnemyTail::kJumpInterval + 2 * kStep);
}

TEST_F(EnemyTailTest, SegmentGoesWithItsHead) {
    GameObject* first = Segment("First", {0, 0, -1}, _body);
    GameObject* second = Segment("Second", {0, 0, -2}, first);
    // The raw pointers cannot tell whether their objects still exist; the Refs can.
    const Ref<GameObject> firstRef(first);
    const Ref<GameObject> secondRef(second);
    // This step detaches the segments from the body, so they have to go because their head is gone
    // and not as its children.
    World::Step(kStep);

    World::Destroy(_body);
    // The second segment loses its head only when the first is gone, so the chain is given several
    // frames.
    for (int i = 0; i < 4; ++i) World::Step(kStep);

    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
}

}  // namespace
