#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "interface/InterfaceTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// The scenes hold battle and interface components alike, so they are checked here, where both
// layers are registered the way the game registers them.
using SceneAssetsTest = WorldFixture;

// The lines written at error level while it lives.
class ErrorLines {
public:
    ErrorLines()
        : _sink(Log::AddSink([this](LogLevel level, std::string_view line) {
              if (level == LogLevel::Error) _lines.emplace_back(line);
          })) {}
    ~ErrorLines() { Log::RemoveSink(_sink); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
    int _sink;
};

// Every scene the game can load is valid data: it loads and runs a second without errors. The
// controllers find their widgets by name when they start, some only among the shown ones: a
// widget moved under a panel that starts hidden is reported here, not only by a blank display.
TEST_F(SceneAssetsTest, EveryListedSceneLoadsAndRuns) {
    RegisterBattleTypes();
    RegisterInterfaceTypes();
    ASSERT_FALSE(SceneManager::SceneNames().empty());
    for (const std::string& name : SceneManager::SceneNames()) {
        SCOPED_TRACE(name);
        LogCapture log;
        ErrorLines errors;
        SceneManager::LoadSceneNow(name);
        EXPECT_EQ(SceneManager::ActiveSceneName(), name);
        World::Run(1.0f);
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
            EXPECT_EQ(line.find("LoadScene"), std::string::npos) << line;
        }
        for (const auto& line : errors.Lines()) ADD_FAILURE() << line;
    }
}

}  // namespace
