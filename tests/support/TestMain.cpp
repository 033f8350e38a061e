#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Preferences.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; the console stays quiet unless asked for.
    platform::Log::SetConsoleEnabled(std::getenv("TEST_LOG_CONSOLE") != nullptr);
    platform::Preferences::UseStore(platform::MakeMemoryPreferenceStore());
    platform::StartEngine();
    return RUN_ALL_TESTS();
}
