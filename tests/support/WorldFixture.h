#pragma once
// A clean world for every test: no objects, time at zero, time scale 1.
#include <gtest/gtest.h>

#include "platform/core/World.h"

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::World::Clear(); }
    void TearDown() override { platform::World::Clear(); }

    static void Frames(int count, float step = platform::Time::kFixedDelta) {
        for (int i = 0; i < count; ++i) platform::World::Step(step);
    }
};
