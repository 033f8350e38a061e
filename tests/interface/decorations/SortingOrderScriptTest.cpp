// The sorting order script: its sprite's order is its own plus the object's world x cut
// toward zero, kept up as the object moves; without a sprite it does nothing.
#include <gtest/gtest.h>

#include "interface/decorations/SortingOrderScript.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "support/ShippedSceneFixture.h"

using namespace platform;

namespace {

class SortingOrderScriptTest : public ShippedSceneFixture {};

TEST_F(SortingOrderScriptTest, OrderIsItsOwnPlusTheWorldXCutTowardZero) {
    const struct {
        int order;
        float x;
        int expected;
    } cases[] = {{0, 0, 0},        {5, 2.7f, 7},    {5, -2.7f, 3},  {-3, 0.99f, -3},
                 {0, -0.99f, 0},   {10, 40, 50},    {0, 3e9f, 1000000000},
                 {2147483000, 1e9f, 2147483647}};
    for (const auto& c : cases) {
        GameObject* o = World::CreateObject("Sprite");
        o->transform().SetPosition({c.x, 1, 0});
        auto* sprite = o->AddComponent<SpriteVisual>();
        auto* script = o->AddComponent<SortingOrderScript>();
        script->sortingOrder = c.order;
        Frames(1);
        EXPECT_EQ(sprite->sortingOrder, c.expected) << "order " << c.order << ", x " << c.x;
    }
}

TEST_F(SortingOrderScriptTest, FollowsItsObjectAndItsParentsEveryFrame) {
    GameObject* parent = World::CreateObject("Cart");
    GameObject* o = World::CreateObject("Sprite");
    o->SetParent(parent);
    o->transform().SetLocalPosition({1.5f, 0, 0});
    auto* sprite = o->AddComponent<SpriteVisual>();
    o->AddComponent<SortingOrderScript>()->sortingOrder = 100;
    Frames(1);
    EXPECT_EQ(sprite->sortingOrder, 101);
    parent->transform().SetPosition({-4, 0, 0});
    Frames(1);
    EXPECT_EQ(sprite->sortingOrder, 98) << "world x -2.5, cut to -2";
}

TEST_F(SortingOrderScriptTest, WithoutASpriteNothingHappens) {
    GameObject* o = World::CreateObject("Plain");
    o->AddComponent<SortingOrderScript>()->sortingOrder = 4;
    Frames(3);
    // A sprite added later is not looked up again: the script keeps to what it found at start.
    auto* sprite = o->AddComponent<SpriteVisual>();
    Frames(2);
    EXPECT_EQ(sprite->sortingOrder, 0);
}

}  // namespace
