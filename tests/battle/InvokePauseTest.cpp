#include <gtest/gtest.h>

#include "battle/BattleTypes.h"
#include "battle/InvokePause.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class InvokePauseTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
    }
};

// The game never runs inside a development editor, so nothing is scheduled and nothing
// pauses, however long the scene runs.
TEST_F(InvokePauseTest, DoesNothingInTheBuiltGame) {
    LogCapture log;
    auto* pause = World::CreateObject("Debug")->AddComponent<InvokePause>();
    Frames(1);
    EXPECT_FALSE(pause->IsInvoking());
    World::Run(1.0f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// Scenes and animation events may still name the method.
TEST_F(InvokePauseTest, PauseEditorCanBeCalledByName) {
    auto* pause = World::CreateObject("Debug")->AddComponent<InvokePause>();
    EXPECT_TRUE(pause->SendMessage("PauseEditor"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
