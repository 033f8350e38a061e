/*
 * Checks where log lines go: captures and other sinks, stderr, a file that folds repeated
 * problems, and the default path of that file. Sinks get the raw text, while console and file put
 * "Warning: " or "Error: " in front. The sinks, console switch, open file and counts are shared by
 * the whole process, so tests undo their changes: captures by scope, the file fixture by opening
 * an empty path, the console tests by reading an environment variable again. The last test writes
 * from two threads at once.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <stdlib.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they were written. A file that cannot be opened reads as empty
// text, so a comparison fails instead of throwing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : _name(std::move(name)) {
        const char* old = std::getenv(_name.c_str());
        if (old != nullptr) {
            // Copied before the variable changes, because the pointer from getenv may not stay
            // valid after setenv.
            _old = old;
        }
        // A null value removes the variable, while "" sets it to empty text. The path test needs
        // both cases. The last argument 1 overwrites an existing value.
        value != nullptr ? setenv(_name.c_str(), value, 1) : unsetenv(_name.c_str());
    }
    // An empty _old means the variable did not exist before, so it is removed and not set to "".
    ~ScopedEnv() { _old ? setenv(_name.c_str(), _old->c_str(), 1) : unsetenv(_name.c_str()); }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

TEST(LogCaptureTest, CollectsEveryLevelAsTheRawLine) {
    LogCapture log;
    Log::Info("battle started");
    Log::Warning("no cover near the gate");
    Log::Error("template Units/Ghost is missing");
    // An empty line is still a line and must be kept as an entry.
    Log::Write(LogLevel::Info, "");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"battle started", "no cover near the gate",
                                                     "template Units/Ghost is missing", ""}));
}

TEST(LogCaptureTest, ContainsMatchesPartsAndCountMatchesWholeLines) {
    LogCapture log;
    Log::Info("ADS shown");
    Log::Info("ADS shown");
    Log::Info("ADS shown twice");

    struct Query {
        std::string text;
        bool contains;
        int count;
    };
    // "ADS shown" is part of all three lines but equals only two, so its count is 2. "twice" is
    // found inside a line yet equals none, so its count is 0. "ads" shows that case matters.
    const std::vector<Query> queries = {
        {"ADS shown", true, 2},
        {"twice", true, 0},
        {"ADS shown twice", true, 1},
        {"ads", false, 0},
        {"ADS shown twice!", false, 0},
    };
    for (const Query& q : queries) {
        EXPECT_EQ(log.Contains(q.text), q.contains) << q.text;
        EXPECT_EQ(log.Count(q.text), q.count) << q.text;
    }

    log.Clear();
    EXPECT_FALSE(log.Contains("ADS"));
    Log::Info("after clear");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"after clear"});
}

TEST(LogCaptureTest, CapturesOnlyWhileItLives) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Info("during");
        // Captures nest: both receive "during", and the inner one starts empty without the earlier
        // line.
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"during"});
    }
    Log::Info("after");  // must not reach the destroyed capture
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"before", "during", "after"}));
}

TEST(LogSinkTest, RemovedSinkGetsNoMoreLines) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    int id = Log::AddSink(
        [&](LogLevel level, std::string_view line) { seen.emplace_back(level, line); });
    Log::Warning("one");
    Log::RemoveSink(id);
    Log::RemoveSink(id);  // twice is harmless
    Log::Error("two");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, LogLevel::Warning);
    EXPECT_EQ(seen[0].second, "one");
}

TEST(LogSinkTest, SinksRemovedDuringAWriteAreSkippedSafely) {
    int removals = 0;
    int removerId = 0;
    std::optional<LogCapture> doomed;
    // Captures removerId by reference, because the id is known only after AddSink has returned.
    removerId = Log::AddSink([&](LogLevel, std::string_view line) {
        if (line == "remove") {
            ++removals;
            Log::RemoveSink(removerId);
            doomed.reset();  // its sink comes later in this very write
        }
    });
    // Created after the remover so that its sink comes later in the same write, and before the
    // survivor, which must still get the line that destroys this one.
    doomed.emplace();
    LogCapture survivor;

    Log::Info("warm-up");  // the doomed capture now owns memory a stray call would write to
    Log::Info("remove");
    Log::Info("remove");
    // The second "remove" finds the remover gone, so the count stays at 1.
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(doomed.has_value());
    EXPECT_EQ(survivor.Lines(), (std::vector<std::string>{"warm-up", "remove", "remove"}));
}

TEST(LogConsoleTest, PrefixesWarningsAndErrorsButNotTheSinkLines) {
    LogCapture log;
    Log::SetConsoleEnabled(true);
    ::testing::internal::CaptureStderr();
    Log::Info("deploying");
    Log::Warning("low gold");
    Log::Error("save failed");
    std::string console = ::testing::internal::GetCapturedStderr();
    // Puts the console back to what the environment asks for: on if the variable exists, whatever
    // its value.
    Log::SetConsoleEnabled(std::getenv("TEST_LOG_CONSOLE") != nullptr);

    EXPECT_EQ(console, "deploying\nWarning: low gold\nError: save failed\n");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"deploying", "low gold", "save failed"}));
}

TEST(LogConsoleTest, DisabledConsolePrintsNothing) {
    Log::SetConsoleEnabled(false);
    ::testing::internal::CaptureStderr();
    Log::Error("quiet");
    std::string console = ::testing::internal::GetCapturedStderr();
    Log::SetConsoleEnabled(std::getenv("TEST_LOG_CONSOLE") != nullptr);
    EXPECT_EQ(console, "");
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "log-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // afterwards pattern holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override {
        // An empty path closes the log file, so later tests do not write into a folder that is
        // about to be deleted.
        Log::OpenFile("");
        std::error_code ignored;
        // The overload with an error code reports failure without throwing out of TearDown.
        fs::remove_all(_folder, ignored);
    }

    std::string _folder;
};

TEST_F(LogFileTest, WritesEachLineAtOnceAndAppends) {
    // The two folders in between do not exist yet, so OpenFile has to create them.
    std::string path = _folder + "/state/sticksiege/game.log";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("boot");
    Log::Warning("no sound device");
    Log::Error("scene missing");
    // Read while the file is still open: what a crash right now would leave.
    EXPECT_EQ(ReadText(path), "boot\nWarning: no sound device\nError: scene missing\n");

    // Closing counts as success. Opening the same path again further down must add to the old
    // text, not replace it.
    ASSERT_TRUE(Log::OpenFile(""));
    Log::Info("not in the file");
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("second run");
    EXPECT_EQ(ReadText(path),
              "boot\nWarning: no sound device\nError: scene missing\nsecond run\n");
}

TEST_F(LogFileTest, PathThatCannotBeOpenedKeepsTheCurrentFile) {
    std::string path = _folder + "/game.log";
    ASSERT_TRUE(Log::OpenFile(path));
    // The temporary stream closes at the end of this statement. A path below a regular file can
    // never be opened, so the next call is sure to fail.
    std::ofstream(_folder + "/blocker") << "a file where a folder should be";

    EXPECT_FALSE(Log::OpenFile(_folder + "/blocker/game.log"));
    Log::Info("still logging");
    EXPECT_EQ(ReadText(path), "still logging\n");
}

// A broken file read every frame logs the same error again and again: the file gets it once,
// then at its 10th and 100th time, and its total at the end. Info lines mark the player's
// flow and are never folded; sinks and counts see every line.
TEST_F(LogFileTest, RepeatedProblemsAreFoldedWithTheirCount) {
    const std::string path = _folder + "/game.log";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::ResetCounts();
    LogCapture log;
    // The first error is written at i = 0, the two info lines follow at i = 0 and 1, and the
    // warning comes at i = 5. The 10th error falls at i = 9 and the 100th at i = 99; the others
    // are held back.
    for (int i = 0; i < 250; ++i) {
        Log::Error("Units/Archer.json: lives: -5 is out of range");
        if (i < 2) Log::Info("LOG EVENT: Start Level");
        if (i == 5) Log::Warning("no cover near the gate");
    }
    Log::Warning("no cover near the gate");
    Log::FlushRepeats();
    Log::FlushRepeats();  // nothing new to report

    const std::string e = "Error: Units/Archer.json: lives: -5 is out of range";
    const std::string w = "Warning: no cover near the gate";
    std::vector<std::string> lines;
    std::istringstream text(ReadText(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // The last two lines are the totals. They are split off and sorted because their order is not
    // part of the rule. The min keeps the iterator inside the vector when the file has fewer than
    // two lines.
    std::vector<std::string> flushed(lines.end() - std::min<std::ptrdiff_t>(2, lines.size()),
                                     lines.end());
    lines.resize(lines.size() - flushed.size());
    std::sort(flushed.begin(), flushed.end());
    const std::string start = "LOG EVENT: Start Level";
    EXPECT_EQ(lines, (std::vector<std::string>{e, start, start, w, e + " [10 times so far]",
                                               e + " [100 times so far]"}));
    EXPECT_EQ(flushed, (std::vector<std::string>{e + " [250 times in all]",
                                                 w + " [2 times in all]"}));
    // The capture sees everything that was folded in the file: 250 errors, 2 warnings and 2 info
    // lines make 254.
    EXPECT_EQ(log.Lines().size(), 254u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 250);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
    EXPECT_EQ(Log::Count(LogLevel::Info), 2);

    Log::ResetCounts();
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    Log::Error("Units/Archer.json: lives: -5 is out of range");
    // Cuts the last e.size() + 1 characters, which is the bare error line with its newline and
    // without a count behind it.
    EXPECT_EQ(ReadText(path).substr(ReadText(path).size() - e.size() - 1), e + "\n")
        << "after a reset the line is new again";
}

TEST(LogPathTest, DefaultFilePathFollowsTheEnvironment) {
    struct PathCase {
        const char* stateHome;
        const char* home;
        std::string expected;
    };
    const std::vector<PathCase> cases = {
        {"/state", "/home/ana", "/state/sticksiege/game.log"},
        {nullptr, "/home/ana", "/home/ana/.local/state/sticksiege/game.log"},
        {"", "/home/ana", "/home/ana/.local/state/sticksiege/game.log"},
        // The XDG rules say a relative base folder is to be ignored.
        {"state", "/home/ana", "/home/ana/.local/state/sticksiege/game.log"},
    };
    for (const PathCase& c : cases) {
        // Both variables go back to their old values at the end of each pass, before the next case
        // sets them.
        ScopedEnv state("XDG_STATE_HOME", c.stateHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Log::DefaultFilePath(), c.expected);
    }
}

TEST(LogThreadTest, LinesFromTwoThreadsArriveWhole) {
    constexpr int kLines = 2000;
    LogCapture log;
    auto writer = [](char name) {
        for (int i = 0; i < kLines; ++i) {
            Log::Info(std::string(1, name) + std::to_string(i));
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // Both writers must be done before the lines are read, or some could be missing.
    a.join();
    b.join();

    std::vector<std::string> expected;
    for (char name : {'a', 'b'}) {
        for (int i = 0; i < kLines; ++i) {
            expected.push_back(std::string(1, name) + std::to_string(i));
        }
    }
    std::vector<std::string> lines = log.Lines();
    // The threads interleave freely, so only the set of lines can be checked. Sorting is by text,
    // with "a10" before "a2", so the expected list is sorted the same way. Equality then rules out
    // lost, doubled or mixed lines among the 4000.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace platform
