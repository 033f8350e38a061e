// Every level of the campaign can be won with that level's starting gold: the headless runner
// plays each level with a plain deployment of archers and swordsmen bought with exactly that
// gold, and at least one of a few seeds must end in victory.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "battle/GameModel.h"
#include "platform/data/Preferences.h"

#ifndef BATTLE_RUNNER_PATH
#error "BATTLE_RUNNER_PATH must name the battle_runner executable"
#endif

namespace {

constexpr int kKnightPrice = 20;
constexpr int kArcherPrice = 70;
constexpr int kSlots = 48;

int StartingGold(int level) {
    platform::Preferences::UseStore(platform::MakeMemoryPreferenceStore());
    GameModel::SetLevel(level);
    GameModel::ResetGold();
    return GameModel::Gold;
}

// About half the gold on archers behind, the rest on swordsmen in front.
std::string Deployment(int gold) {
    int archers = std::min(gold / 2 / kArcherPrice, kSlots / 2);
    int knights = std::min((gold - archers * kArcherPrice) / kKnightPrice, kSlots - archers);
    std::string army;
    int slot = 0;
    auto add = [&](const char* kind, int count) {
        for (int i = 0; i < count; ++i) {
            army += (army.empty() ? "" : ",") + std::string(kind) + ":" + std::to_string(slot++);
        }
    };
    add("Knight", knights);
    add("Archer", archers);
    return army;
}

std::string RunBattle(const std::string& args) {
    std::string command = std::string("'") + BATTLE_RUNNER_PATH + "' " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
    return output;
}

class BalanceTest : public ::testing::TestWithParam<int> {};

TEST_P(BalanceTest, TheLevelCanBeWonWithItsStartingGold) {
    const int level = GetParam();
    const std::string army = Deployment(StartingGold(level));
    ASSERT_FALSE(army.empty()) << "level " << level << " buys nothing";
    std::string results;
    for (int seed = 1; seed <= 3; ++seed) {
        std::string out = RunBattle("--level " + std::to_string(level) + " --seed " +
                              std::to_string(seed) + " --max-seconds 300 --army " + army);
        if (out.find("\"outcome\": \"victory\"") != std::string::npos) return;
        results += out;
    }
    ADD_FAILURE() << "level " << level << " was lost with " << army << ":\n" << results;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BalanceTest, ::testing::Range(0, 29),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
