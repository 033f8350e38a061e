// The battle runner against broken data and a real store file: errors in data loaded during a
// battle are counted in its result and fail a --strict run; a won battle's level goes into the
// store given with --prefs, and a process killed in the middle of that write leaves the old
// level or the new one, never anything else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Preferences.h"

#include "support/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

const std::string kShippedAssets = GAME_ASSETS_DIR;
// A small army that wins the first level in a few seconds of battle.
const std::string kArmy = "--army Knight:0,Knight:1,Knight:2,Knight:3";

class BattleRunnerSavesTest : public RunnerFixture {
protected:
    BattleRunnerSavesTest() : RunnerFixture("runner-saves-") {}

    // The level the store file holds, read the way the game reads it.
    static std::optional<int> StoredLevel(const std::string& path) {
        auto store = platform::OpenFilePreferenceStore(path);
        std::optional<platform::PreferenceValue> value = store->Get("LEVEL");
        if (!value || !std::holds_alternative<int>(*value)) return std::nullopt;
        return std::get<int>(*value);
    }

    static std::string Value(const std::string& json, const std::string& name) {
        const std::string key = "\"" + name + "\": ";
        const auto at = json.find(key);
        if (at == std::string::npos) return "";
        const auto begin = at + key.size();
        return json.substr(begin, json.find_first_of(",}", begin) - begin);
    }
};

// A copy of the game's assets with one file replaced.
TEST_F(BattleRunnerSavesTest, DamagedDataFilesAreCountedAndFailAStrictRun) {
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += R"({"children": [)";
    struct Case {
        const char* name;
        std::string text;  // the enemy's unit template, as damaged
        std::string message;
    };
    // Loaded while the battle runs, when the first level's spawn points make their units.
    const std::string file = "resources/Units/Goblin.json";
    const std::vector<Case> cases = {
        {"truncated", R"({"name": "Goblin", "components": {"Character": {"lives": 4)",
         "malformed JSON"},
        {"wrong type", R"({"components": {"Character": {"lives": "many"}}})",
         "components.Character.lives: expected a"},
        {"out of range", R"({"components": {"Character": {"damage": -3}}})",
         "components.Character.damage: -3 is out of range (expected 0 to 100000)"},
        {"self-extending", R"({"extends": "Units/Goblin"})",
         "extends: templates extend each other in a ring: Units/Goblin -> Units/Goblin"},
        {"deep nesting", deep, "nested deeper than 200 levels"},
        {"missing template", R"({"extends": "Units/Nobody"})",
         "extends: no template 'Units/Nobody'"},
        {"unknown component", R"({"components": {"Nope": {}}})",
         "components.Nope: unknown component type 'Nope'"},
    };
    const fs::path assets = Dir() / "assets";
    fs::copy(kShippedAssets, assets, fs::copy_options::recursive);
    const std::string blamed = (assets / file).string() + ": ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(assets / file, std::ios::trunc) << c.text;
        const std::string args = "--level 1 --seed 2 --max-seconds 30 --assets '" +
                                 assets.string() + "' " + kArmy;
        const RunResult lenient = Run(args);
        // The battle goes on without the units it could not make, and says so.
        EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
        EXPECT_EQ(Value(lenient.out, "outcome"), "\"victory\"") << lenient.out;
        EXPECT_NE(Value(lenient.out, "errors"), "0") << lenient.out;
        EXPECT_NE(Value(lenient.out, "errors"), "") << lenient.out;

        const RunResult strict = Run(args + " --strict");
        EXPECT_EQ(strict.exitCode, 1) << strict.err;
        EXPECT_NE(strict.err.find("--strict: the game logged"), std::string::npos) << strict.err;
        EXPECT_NE(strict.err.find(blamed), std::string::npos) << strict.err;
        EXPECT_NE(strict.err.find(c.message), std::string::npos) << strict.err;
    }
}

TEST_F(BattleRunnerSavesTest, ACleanBattleCountsNoErrorsAndPassesStrict) {
    const RunResult r = Run("--level 1 --seed 2 --max-seconds 60 --strict " + kArmy);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Value(r.out, "errors"), "0") << r.out;
    EXPECT_EQ(Value(r.out, "saved"), "false") << "no store file was given";
}

TEST_F(BattleRunnerSavesTest, ArmyFileLargerThanAnyArmyIsRefused) {
    const fs::path big = Dir() / "army.txt";
    std::ofstream(big) << std::string(100000, '#');
    const RunResult r = Run("--army-file '" + big.string() + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("is larger than 65536 bytes"), std::string::npos) << r.err;
}

// --prefs plays on the stored level and stores the next one after a victory; a store another
// process holds is refused, as the game refuses it.
TEST_F(BattleRunnerSavesTest, AVictoryStoresTheNextLevelInThePrefsFile) {
    const std::string store = (Dir() / "prefs.db").string();
    const RunResult first = Run("--prefs '" + store + "' --level 1 --seed 2 " + kArmy);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(Value(first.out, "outcome"), "\"victory\"") << first.out;
    EXPECT_EQ(Value(first.out, "saved"), "true");
    EXPECT_EQ(Value(first.out, "levelAfter"), "2");
    EXPECT_EQ(StoredLevel(store), 2);

    {
        auto held = platform::OpenFilePreferenceStore(store);
        const RunResult refused = Run("--prefs '" + store + "' --seed 2 " + kArmy);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find("in use by another game process"), std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(StoredLevel(store), 2);
}

// Starts the runner on the store and kills it a random moment after it says it is saving.
// Returns false when the runner ended before it got there.
bool RunAndKillWhileSaving(const std::string& store, std::mt19937& random) {
    int err[2];
    if (pipe(err) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(err[0]);
        // The first level every time, which this army wins; the runner stores it at start.
        execl(BATTLE_RUNNER_PATH, BATTLE_RUNNER_PATH, "--prefs", store.c_str(), "--level", "1",
              "--seed", "2", "--army", "Knight:0,Knight:1,Knight:2,Knight:3", nullptr);
        _exit(127);
    }
    close(err[1]);
    std::string seen;
    char buffer[256];
    ssize_t n = 0;
    while (seen.find("saving level") == std::string::npos &&
           (n = read(err[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    const bool saving = seen.find("saving level") != std::string::npos;
    if (saving) {
        // The write and its checkpoint take a fraction of a millisecond to a few.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    }
    kill(child, SIGKILL);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return saving;
}

// Under the sanitizers a battle takes several times as long; the test keeps within its time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKillRunsPerStore = 25;
#else
constexpr int kKillRunsPerStore = 60;
#endif

// Four stores side by side, each killed in the middle of the victory's write again and again:
// every time the store opens cleanly with the level from before the battle or the one after.
// SAVES_KILL_RUNS sets how many runs in all (240 unless told, 100 under the sanitizers).
TEST_F(BattleRunnerSavesTest, AKillDuringTheVictorysWriteKeepsTheOldOrTheNewLevel) {
    const char* runs = std::getenv("SAVES_KILL_RUNS");
    const int perStore = runs != nullptr ? std::max(1, std::atoi(runs) / 4) : kKillRunsPerStore;
    std::vector<std::string> failures(4);
    std::vector<int> savedRuns(4, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            std::mt19937 random(static_cast<unsigned>(1234 + w));
            const std::string store = (Dir() / ("kill" + std::to_string(w) + ".db")).string();
            int saved = 0;
            for (int i = 0; i < perStore && failures[w].empty(); ++i) {
                if (!RunAndKillWhileSaving(store, random)) {
                    failures[w] = "run " + std::to_string(i) + ": the runner never saved";
                    break;
                }
                const std::optional<int> now = StoredLevel(store);
                if (!now || (*now != 1 && *now != 2)) {
                    failures[w] = "run " + std::to_string(i) + ": level " +
                                  (now ? std::to_string(*now) : "missing") + ", not 1 or 2";
                }
                saved += now == 2 ? 1 : 0;
            }
            savedRuns[w] = saved;
            for (const auto& entry : fs::directory_iterator(Dir())) {
                if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                    failures[w] = "a store was moved aside as damaged: " + entry.path().string();
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
    // Some kills land once the write is done and some before it is: both must have happened
    // for the runs to have tried the moments that matter.
    int saved = 0;
    for (int count : savedRuns) saved += count;
    EXPECT_GT(saved, 0);
    EXPECT_LT(saved, 4 * perStore) << "every kill came after the write";
}

}  // namespace
