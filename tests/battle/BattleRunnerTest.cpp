// The headless battle runner, run as the executable it is (its path comes from the build).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef BATTLE_RUNNER_PATH
#error "BATTLE_RUNNER_PATH must name the battle_runner executable"
#endif

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BattleRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        _dir = fs::temp_directory_path() /
               ("battle-runner-test-" + std::to_string(::getpid()) + "-" +
                std::to_string(++counter));
        fs::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }

    RunResult Run(const std::string& args) const {
        const fs::path out = _dir / "out.txt", err = _dir / "err.txt";
        const std::string command = std::string("'") + BATTLE_RUNNER_PATH + "' " + args + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadText(out);
        r.err = ReadText(err);
        return r;
    }

    fs::path Dir() const { return _dir; }

    // The first number or word after "name": in the result line (the player's side comes
    // before the others).
    static std::string Value(const std::string& json, const std::string& name) {
        const std::string key = "\"" + name + "\": ";
        const auto at = json.find(key);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no field " << name << " in " << json;
            return "";
        }
        const auto begin = at + key.size();
        const auto end = json.find_first_of(",}", begin);
        std::string value = json.substr(begin, end - begin);
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        return value;
    }
    static int Field(const std::string& json, const std::string& name) {
        const std::string value = Value(json, name);
        return value.empty() ? -1 : std::stoi(value);
    }

private:
    fs::path _dir;
};

TEST_F(BattleRunnerTest, BadInputGetsAClearErrorAndANonZeroExit) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--army Knigt:0", "unknown unit kind 'Knigt'"},
        {"--army Knight:48", "slot 48 is out of range"},
        {"--army Knight:-1", "slot -1 is out of range"},
        {"--army Knight:3,Archer:3", "slot 3 is used twice"},
        {"--army Knight", "expected KIND:SLOT"},
        {"--level -1 --army Knight:0", "level -1 has no enemy army"},
        {"--army Giant:0,Giant:1,Giant:2", "too little gold: the army costs 360 gold"},
        {"--location 0_0 --army Bot:0", "'Bot' is not offered at location 0_0"},
        {"--location 4_0 --army Knight:0", "unknown location '4_0'"},
        {"--army-file /no/such/army.txt", "cannot read the army file '/no/such/army.txt'"},
        {"--level 2", "no army given"},
        {"--step 0 --army Knight:0", "--step needs a positive number"},
        {"--seed x --army Knight:0", "--seed needs a whole number"},
        {"--army Knight:0 --frobnicate", "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// The same seed and inputs give the same battle, whether the army comes on the command line or
// from a file; a victory raises the stored level by one, anything else keeps it.
TEST_F(BattleRunnerTest, SameSeedAndInputsGiveTheSameResult) {
    const std::string army = "Knight:0,Knight:1,Archer:6,Archer:7,Knight:2";
    const std::string common = "--level 5 --seed 11 --max-seconds 120 ";
    const RunResult first = Run(common + "--army " + army);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const RunResult second = Run(common + "--army " + army);
    EXPECT_EQ(second.out, first.out);

    std::ofstream(Dir() / "army.txt") << "# front line\nKnight:0, Knight:1\n"
                                         "Archer:6 Archer:7\nKnight:2\n";
    const RunResult fromFile = Run(common + "--army-file '" + (Dir() / "army.txt").string() + "'");
    EXPECT_EQ(fromFile.out, first.out);

    const std::string outcome = Value(first.out, "outcome");
    ASSERT_TRUE(outcome == "victory" || outcome == "defeat" || outcome == "timeout")
        << first.out;
    EXPECT_EQ(Field(first.out, "levelBefore"), 5);
    // The battle scene has its mission manager, which takes the outcome to the map: the level
    // stays whatever the outcome.
    EXPECT_EQ(Field(first.out, "levelAfter"), 5);
    EXPECT_EQ(Field(first.out, "units"), 5);  // the player's side comes first
    EXPECT_EQ(Field(first.out, "spent"), 3 * 20 + 2 * 70);
}

TEST_F(BattleRunnerTest, WritesTopDownSnapshots) {
    const fs::path folder = Dir() / "plots";
    const RunResult r = Run("--level 1 --seed 3 --max-seconds 30 --army Knight:0,Knight:5 "
                            "--snapshots '" + folder.string() + "' --snapshot-every 2");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_GE(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_NE(r.out.find(file.string()), std::string::npos) << file;
        EXPECT_EQ(ReadText(file).substr(1, 3), "PNG") << file;
    }
}

// The rocket soldiers of the mid-level armies throw grenades at swordsmen that come close;
// an army without them throws none.
TEST_F(BattleRunnerTest, GrenadiersThrowGrenadesInRealBattles) {
    struct Case {
        const char* battle;
        bool grenadiers;
    };
    const Case cases[] = {{"--level 11 --seed 1", true},
                          {"--level 15 --seed 1", true},
                          {"--level 12 --seed 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        const RunResult r = Run(std::string(c.battle) + " --max-seconds 200 --army "
                                "Knight:0,Knight:1,Knight:2,Knight:3,Archer:6,Archer:7");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (c.grenadiers) {
            EXPECT_GT(Field(r.out, "grenadesThrown"), 0) << r.out;
        } else {
            EXPECT_EQ(Field(r.out, "grenadesThrown"), 0) << r.out;
        }
    }
}

// The gunners of the enemy run to the covers of a field that offers them and crouch there;
// on the open field of the default location nobody does.
TEST_F(BattleRunnerTest, GunnersTakeCoverWhereTheFieldOffersIt) {
    struct Case {
        const char* battle;
        bool covers;
    };
    const Case cases[] = {{"--level 11 --seed 1 --location 1_0", true},
                          {"--level 11 --seed 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        const RunResult r = Run(std::string(c.battle) + " --max-seconds 200 --army "
                                "Knight:0,Knight:1,Knight:2,Knight:3,Archer:6,Archer:7");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (c.covers) {
            EXPECT_GT(Field(r.out, "tookCover"), 0) << r.out;
        } else {
            EXPECT_EQ(Field(r.out, "tookCover"), 0) << r.out;
        }
    }
}

}  // namespace

// A large army that clears the field past level 8 brings reinforcement waves. The normal
// waves come in on the enemy's half, ahead of the player's army, never behind it at the
// player's castle, and every wave stands on the battle ground.
TEST_F(BattleRunnerTest, ReinforcementWavesEnterOnTheFarSideOnTheGround) {
    auto knights = [](int count) {
        std::string army;
        for (int slot = 0; slot < count; ++slot) {
            army += (army.empty() ? "Knight:" : ",Knight:") + std::to_string(slot);
        }
        return army;
    };
    // More than 12 knights must still stand when the first army is beaten.
    const std::pair<const char*, int> battles[] = {{"--level 9 --seed 1", 16},
                                                   {"--level 16 --seed 3", 24}};
    for (const auto& [battle, count] : battles) {
        SCOPED_TRACE(battle);
        const RunResult r = Run(std::string(battle) + " --gold 5000 --max-seconds 150 --army " +
                                knights(count));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto begin = r.out.find("\"waves\": [");
        ASSERT_NE(begin, std::string::npos) << r.out;
        const std::string waves = r.out.substr(begin, r.out.find(']', begin) - begin);
        ASSERT_NE(waves.find("\"name\""), std::string::npos) << "no wave came: " << r.out;
        EXPECT_EQ(waves.find("\"onGround\": false"), std::string::npos) << waves;
        for (auto at = waves.find("{"); at != std::string::npos; at = waves.find("{", at + 1)) {
            const std::string wave = waves.substr(at, waves.find('}', at) - at + 1);
            if (Value(wave, "name") == "AddedEnemiesArmy") continue;
            EXPECT_GT(std::stof(Value(wave, "x")), 0.0f) << wave;
        }
    }
}
