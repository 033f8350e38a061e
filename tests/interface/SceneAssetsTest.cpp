#include <gtest/gtest.h>

#include "battle/BattleTypes.h"
#include "interface/InterfaceTypes.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// The scenes hold battle and interface components alike, so they are checked here, where both
// layers are registered the way the game registers them.
using SceneAssetsTest = WorldFixture;

// Every scene the game can load is valid data: it loads and runs a second without errors.
TEST_F(SceneAssetsTest, EveryListedSceneLoadsAndRuns) {
    RegisterBattleTypes();
    RegisterInterfaceTypes();
    ASSERT_FALSE(SceneManager::SceneNames().empty());
    for (const std::string& name : SceneManager::SceneNames()) {
        SCOPED_TRACE(name);
        LogCapture log;
        SceneManager::LoadSceneNow(name);
        EXPECT_EQ(SceneManager::ActiveSceneName(), name);
        World::Run(1.0f);
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
            EXPECT_EQ(line.find("LoadScene"), std::string::npos) << line;
        }
    }
}

}  // namespace
