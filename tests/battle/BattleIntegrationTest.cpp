/*
 * Steps one staged battle frame by frame and judges it by what was observed on the way. The
 * fixture resets the shared GameModel and UnitsRegistry state and builds the field before the test
 * spawns its units. The test then lets them start, gives both attack orders, and steps the world
 * while recording state names and movement. The checks come after the loop, from those records,
 * the live counts and the captured log.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/GameModel.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/Battlefield.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;
using testing_support::LiveCount;
using testing_support::Side;
using testing_support::SpawnUnit;

namespace {

// Player archers and swordsmen against a zombie horde, on the real navigation mesh and
// physics, through the real unit code: both sides are ordered to attack and fight it out.
class BattleIntegrationTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        // A fixed seed, so the random draws start from the same point on every run.
        Random::Seed(7);
        GameModel::SetLevel(3);
        GameModel::ResetBattle();
        UnitsRegistry::Init();
        testing_support::MakeField(120, 60);
    }
};

TEST_F(BattleIntegrationTest, ArchersAndSwordsmenAgainstZombiesFightUntilOneSideIsGone) {
    // Created before the first spawn, so the log check at the end covers spawning as well as
    // fighting.
    LogCapture log;
    std::vector<Character*> archers, units;
    for (int i = 0; i < 6; ++i) {
        Character* a = SpawnUnit(UnitType::Archer, Side::Player, {-30.0f, 0, -10.0f + 4 * i});
        // Short quivers, so every archer has to reload during the fight.
        a->AmmoMaxCount = a->AmmoCurrent = 1;
        archers.push_back(a);
    }
    for (int i = 0; i < 10; ++i) {
        units.push_back(SpawnUnit(UnitType::Knight, Side::Player, {-22.0f, 0, -18.0f + 4 * i}));
    }
    for (int i = 0; i < 5; ++i) {
        units.push_back(SpawnUnit(UnitType::Zombie0, Side::Enemy, {25.0f, 0, -8.0f + 4 * i}));
    }
    units.insert(units.end(), archers.begin(), archers.end());
    std::map<const Character*, Vec3> start;
    for (Character* c : units) start[c] = c->transform().Position();
    // Same order as units, so index i means the same unit in both. Units can be destroyed during
    // the fight: these references then turn null, while the raw pointers in units serve only as
    // keys into start.
    std::vector<Ref<GameObject>> all;
    for (Character* c : units) all.push_back(c->gameObject());

    World::Step(Time::kFixedDelta);  // units start
    GameModel::SetPlayerAttack();
    GameModel::SetEnemyAttack();

    std::set<std::string> statesSeen;
    bool moved = false;
    float elapsed = 0;
    // The limit is 180 seconds of simulated time, not of wall clock; a battle still undecided by
    // then fails the first check below.
    while (elapsed < 180 && LiveCount(GameModel::PlayerTargets) > 0 &&
           LiveCount(GameModel::PlayerTroops) > 0) {
        World::Step(Time::kFixedDelta);
        elapsed += Time::kFixedDelta;
        for (std::size_t i = 0; i < all.size(); ++i) {
            GameObject* o = all[i].Get();
            if (!o) continue;
            if (auto* c = o->GetComponent<Character>()) {
                // Keeps the first word of the debug text, or the whole text when it has no space.
                statesSeen.insert(c->DebugText().substr(0, c->DebugText().find(' ')));
                if (Vec3::Distance(o->transform().Position(), start[units[i]]) > 3) moved = true;
            }
        }
    }

    int players = LiveCount(GameModel::PlayerTroops);
    int enemies = LiveCount(GameModel::PlayerTargets);
    EXPECT_TRUE(players == 0 || enemies == 0)
        << "after " << elapsed << " s: " << players << " player and " << enemies << " enemy units";
    EXPECT_TRUE(moved) << "units walked towards each other";
    EXPECT_TRUE(statesSeen.count("ActionRunningToOpponent"));
    EXPECT_TRUE(statesSeen.count("ActionAttacking"));
    std::string seen;
    for (const auto& s : statesSeen) seen += s + " ";
    EXPECT_TRUE(statesSeen.count("ActionReloading")) << "the archers ran out of arrows and reloaded; seen: " << seen << " after " << elapsed << " s, players " << players << ", enemies " << enemies;
    int dead = 0;
    for (const auto& ref : all) {
        const Character* c = ref ? ref->GetComponent<Character>() : nullptr;
        // A unit whose object is already gone counts as dead too.
        dead += (c == nullptr || c->IsDead()) ? 1 : 0;
    }
    // Five is the size of the smaller side (5 zombies against 16 player units), so the bound holds
    // whichever side falls.
    EXPECT_GE(dead, 5) << "one whole side died";
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
    }
}

}  // namespace
