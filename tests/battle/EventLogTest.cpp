#include "battle/EventLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

TEST(EventLogTest, LogWritesOneInfoLineWithThePrefix) {
    std::vector<platform::LogLevel> levels;
    const int sink = platform::Log::AddSink(
        [&levels](platform::LogLevel level, std::string_view) { levels.push_back(level); });
    platform::LogCapture capture;

    EventLog::Log("Start Level");

    platform::Log::RemoveSink(sink);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"LOG EVENT: Start Level"});
    EXPECT_EQ(levels, std::vector<platform::LogLevel>{platform::LogLevel::Info});
}

// "Started App" is written once per process, so this runs in a fresh run of the program where
// nothing has called Init yet.
TEST(EventLogTest, StartedAppIsWrittenOncePerProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::LogCapture capture;
            EventLog::Init();  // the map screen
            EventLog::Init();  // the battle scene, later
            const int count = capture.Count("LOG EVENT: Started App");
            std::fprintf(stderr, "Started App written %d times\n", count);
            std::exit(count == 1 && capture.Lines().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
