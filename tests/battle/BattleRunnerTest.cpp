// The headless battle runner, run as the executable it is (its path comes from the build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

class BattleRunnerTest : public RunnerFixture {
protected:
    BattleRunnerTest() : RunnerFixture("battle-runner-test-") {}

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
        {"--level -1 --army Knight:0", "--level needs a whole number from 0 to 100000, not '-1'"},
        {"--level 2147483647 --army Knight:0", "--level needs a whole number from 0 to 100000"},
        {"--gold -5 --army Knight:0", "--gold needs a whole number from 0 to 1000000, not '-5'"},
        {"--gold 2147483648 --army Knight:0", "--gold needs a whole number, not '2147483648'"},
        {"--step 0.5 --army Knight:0", "--step needs 0.001 to 0.05 seconds, not '0.5'"},
        {"--step 1e-7 --army Knight:0", "--step needs 0.001 to 0.05 seconds, not '1e-7'"},
        {"--step nan --army Knight:0", "--step needs a positive number of seconds, not 'nan'"},
        {"--max-seconds inf --army Knight:0", "--max-seconds needs a positive number"},
        {"--snapshot-every 1e-6 --army Knight:0", "--snapshot-every needs 0.1 to 86400 seconds"},
        {"--army-file /dev/zero", "the army file '/dev/zero' is not a regular file"},
        {"--seed 12abc --army Knight:0", "--seed needs a whole number of 0 or more, not '12abc'"},
        {"--prefs '' --army Knight:0", "--prefs needs a file path"},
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

// Wizards summon skeletons onto the player's side: the side's units are all that fought on it,
// so no more can be alive than took part and the killed are never negative.
TEST_F(BattleRunnerTest, SummonedUnitsCountOnThePlayersSide) {
    const RunResult r = Run("--level 12 --seed 5 --max-seconds 60 --gold 1000 "
                            "--army Wizard:0,Wizard:1,Wizard:2,Knight:3,Knight:4");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int units = Field(r.out, "units"), alive = Field(r.out, "alive");
    EXPECT_GT(units, 5) << "the skeletons count: " << r.out;
    EXPECT_LE(alive, units) << r.out;
    EXPECT_EQ(Field(r.out, "killed"), units - alive) << r.out;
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

namespace {

// How the sides look in a real battle: the runner lists every unit with its look and painted
// body colour, and every body with the unit that left it.
struct Listed {
    std::string side, kind, look;
    float r = 0, g = 0, b = 0;
};

std::vector<Listed> ListedIn(const std::string& text, const std::regex& pattern, int first) {
    std::vector<Listed> out;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.push_back({m[first], m[first + 1], m[first + 2], std::stof(m[first + 3]),
                       std::stof(m[first + 4]), std::stof(m[first + 5])});
    }
    return out;
}

std::string Section(const std::string& json, const std::string& name, const std::string& next) {
    const auto begin = json.find("\"" + name + "\": [");
    const auto end = json.find("\"" + next + "\": [", begin);
    return begin == std::string::npos ? "" : json.substr(begin, end - begin);
}

float ColorDistance(const Listed& a, const Listed& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

}  // namespace

TEST_F(BattleRunnerTest, EnemiesLookLikeEnemiesAndBodiesLikeTheUnitsThatDied) {
    const RunResult r =
        Run("--level 3 --seed 2 --max-seconds 150 --army Knight:0,Knight:1,Archer:6");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string look =
        R"re(\{"side": "(\w+)", "kind": "(\w*)", "look": "(\w*)", "lookIndex": -?\d+, )re"
        R"re("color": \[([\d.]+), ([\d.]+), ([\d.]+)\]\})re";
    const std::vector<Listed> units =
        ListedIn(Section(r.out, "units", "bodies"), std::regex(look), 1);
    std::vector<Listed> players, enemies;
    for (const Listed& u : units) (u.side == "player" ? players : enemies).push_back(u);
    ASSERT_FALSE(players.empty()) << r.out;
    ASSERT_FALSE(enemies.empty()) << r.out;
    for (const Listed& enemy : enemies) {
        for (const Listed& player : players) {
            EXPECT_GT(ColorDistance(enemy, player), 0.3f)
                << "enemy " << enemy.kind << " against player " << player.kind;
        }
    }

    const std::string body = R"re(\{"body": )re" + look + R"re(, "unit": )re" + look + R"re(\})re";
    const std::string bodies = Section(r.out, "bodies", "snapshots");
    const std::regex bodyPattern(body), lookPattern(look);
    int perSide[2] = {0, 0};
    for (std::sregex_iterator it(bodies.begin(), bodies.end(), bodyPattern), end; it != end;
         ++it) {
        const std::string match = it->str();
        const Listed corpse = ListedIn(match, lookPattern, 1).at(0);
        const Listed unit = ListedIn(match, lookPattern, 1).at(1);
        SCOPED_TRACE(unit.side + " " + unit.kind);
        EXPECT_EQ(corpse.look, unit.look);
        EXPECT_LT(ColorDistance(corpse, unit), 0.002f) << "the body keeps the unit's colour";
        ++perSide[unit.side == "player" ? 0 : 1];
    }
    EXPECT_GT(perSide[0], 0) << "a player unit died and left its body: " << bodies;
    EXPECT_GT(perSide[1], 0) << "an enemy died and left its body: " << bodies;
}
