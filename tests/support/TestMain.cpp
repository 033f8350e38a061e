#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Preferences.h"

namespace {

// Every test starts the game's generator from a seed of its own name, so a run replays the same
// draws on every machine. GAME_TEST_SEED mixes in another number to try other fields by hand.
class SeedEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        std::uint64_t seed = 1469598103934665603ull;
        for (unsigned char c : name) seed = (seed ^ c) * 1099511628211ull;
        if (const char* extra = std::getenv("GAME_TEST_SEED")) seed ^= std::strtoull(extra, nullptr, 10);
        platform::Random::Seed(seed);
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedEachTest);
    // Tests read log lines through LogCapture; the console stays quiet unless asked for.
    platform::Log::SetConsoleEnabled(std::getenv("TEST_LOG_CONSOLE") != nullptr);
    platform::Preferences::UseStore(platform::MakeMemoryPreferenceStore());
    platform::StartEngine();
    return RUN_ALL_TESTS();
}
