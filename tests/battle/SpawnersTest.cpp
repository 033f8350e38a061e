#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "RegisteredField.h"
#include "battle/ArmySpawnPoint.h"
#include "battle/BattleServices.h"
#include "battle/BattleTypes.h"
#include "battle/Character.h"
#include "battle/EnemySpawnPoint.h"
#include "battle/EnemySpawner.h"
#include "battle/GameModel.h"
#include "battle/ResourceSpawner.h"
#include "battle/UnitsRegistry.h"
#include "battle/archer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/navigation/Navigation.h"
#include "support/AssetsFixture.h"
#include "support/Battlefield.h"
#include "support/UnitTemplateTypes.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// A frame length that floats add up exactly, so timers can run out on the dot.
constexpr float kStep = 1.0f / 64;

// Enemy orders given while a test listens.
int g_enemyOrders = 0;
void CountEnemyOrder() { ++g_enemyOrders; }
const GameEventHandler kCountEnemyOrder = GameEventHandler::Of(&CountEnemyOrder);

// Every unit template of the table as an inactive object with a Character: the spawners can
// set its side and register it, while the unit itself never starts, so the only random draws
// are the spawners' own and a scripted sequence checks their order.
class SpawnersTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        RegisterUnitTemplateTypes();
        UnitsRegistry::Init();
        for (const auto& [kind, row] : *UnitsRegistry::UnitsInfo()) {
            Template(row->PrefabPath, R"({"active": false, "components": {"Character": {}}})");
        }
        GameModel::SetLevel(0);
        GameModel::LocationIndex = 3;
        GameModel::Terrain = TerrainType::Grass;
        GameModel::ArmyEnabled = true;
        GameModel::EnemyArmyMode = ArmyMode::Attack;
        GameModel::PlayerTargets = UnitList{};
        GameModel::ArmyTargets = UnitList{};
        GameModel::EnemyTargets = UnitList{};
        GameModel::EnemyGoldMiners = UnitList{};
        BattleServices::setUnitColors = [this](GameObject& unit, bool isEnemy) {
            colored.push_back({unit.name, isEnemy});
        };
    }
    void TearDown() override {
        Random::EndScript();
        BattleServices::setUnitColors = nullptr;
        AssetsFixture::TearDown();
    }

    static void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += kStep) World::Step(kStep);
    }

    static EnemySpawnPoint* EnemyPoint(UnitType kind, Vec3 at, Quat rotation = Quat::Identity()) {
        GameObject* o = World::CreateObject("Enemy point");
        o->transform().SetPosition(at);
        o->transform().SetRotation(rotation);
        auto* point = o->AddComponent<EnemySpawnPoint>();
        RegisteredField<UnitType>(*point, "_unitType") = kind;
        return point;
    }

    static ArmySpawnPoint* ArmyPoint(Vec3 at) {
        GameObject* o = World::CreateObject("Army point");
        o->transform().SetPosition(at);
        auto* point = o->AddComponent<ArmySpawnPoint>();
        RegisteredField<UnitType>(*point, "_unitType") = UnitType::ZombieDog;
        return point;
    }

    // Entries that stand for units listed before the test's own.
    static void Prefill(UnitList& list, int count) {
        for (int i = 0; i < count; ++i) list.push_back(World::CreateObject("Listed"));
    }

    // The objects registered from `first` on, in registration order.
    static std::vector<GameObject*> Created(const UnitList& list, std::size_t first = 0) {
        std::vector<GameObject*> objects;
        for (std::size_t i = first; i < list.size(); ++i) {
            if (GameObject* o = list[i].Get()) objects.push_back(o);
        }
        return objects;
    }

    static bool Alive(const Ref<GameObject>& object) {
        return object && !object->IsDestroyPending();
    }

    bool NoCallbackFailed() const { return !log.Contains("Exception in"); }

    struct Colored {
        std::string name;
        bool isEnemy;
    };
    std::vector<Colored> colored;
    LogCapture log;
};

// ---- EnemySpawnPoint ----------------------------------------------------------------------

TEST_F(SpawnersTest, EnemyPointCreatesOneNamedRegisteredEnemyAfterItsDrawnDelay) {
    Prefill(GameModel::PlayerTargets, 12);
    GameModel::EnemyGoldMiners.push_back(World::CreateObject("Old miner"));
    g_enemyOrders = 0;
    GameModel::AddEnemyDefendHandler(kCountEnemyOrder);
    const Quat turned = Quat::Euler(0, -90, 0);
    Ref<EnemySpawnPoint> point = EnemyPoint(UnitType::ZombieDog, {30, 0.5f, -4}, turned);
    Random::Script({0.5});  // the spawn comes 0.05 s after the point starts

    World::Step(kStep);
    EXPECT_TRUE(GameModel::EnemyGoldMiners.empty());
    EXPECT_EQ(GameModel::EnemyArmyMode, ArmyMode::Defend);
    EXPECT_EQ(g_enemyOrders, 1);
    EXPECT_EQ(GameModel::PlayerTargets.size(), 12u) << "not due yet";
    RunFor(0.05f);
    GameModel::RemoveEnemyDefendHandler(kCountEnemyOrder);

    ASSERT_EQ(GameModel::PlayerTargets.size(), 13u);
    GameObject* unit = GameModel::PlayerTargets.back().Get();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->name, "EnemyZombieDog12");
    EXPECT_EQ(unit->tag, "Enemy");
    EXPECT_TRUE(unit->GetComponent<Character>()->IsZombie());
    EXPECT_EQ(GameModel::ArmyTargets.back(), Ref<GameObject>(unit));
    EXPECT_TRUE(GameModel::EnemyTargets.empty());
    EXPECT_LT(Vec3::Distance(unit->transform().Position(), {30, 0.5f, -4}), 1e-5f);
    EXPECT_LT(Quat::Angle(unit->transform().Rotation(), turned), 0.1f);
    ASSERT_EQ(colored.size(), 1u);
    EXPECT_EQ(colored[0].name, "EnemyZombieDog12");
    EXPECT_TRUE(colored[0].isEnemy);
    EXPECT_EQ(log.Count(" _currentUnitInfo.PrefabPath  = Units/ZombieDog"), 1);
    EXPECT_EQ(RegisteredField<int>(*point, "_spawnedCount"), 1);
    EXPECT_TRUE(Alive(point->gameObject()));
    EXPECT_TRUE(NoCallbackFailed());
}

struct ExtraUnitCase {
    int level;
    std::vector<double> draws;  // every draw the point makes, in order
    int units;
};

void PrintTo(const ExtraUnitCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << c.units << " unit(s)";
}

class EnemyExtraUnitsTest : public SpawnersTest,
                            public ::testing::WithParamInterface<ExtraUnitCase> {};

// An extra unit needs a draw above level x 0.003, and only above level 52 (a second chance
// above level 100); each extra unit stands 3 further along x and logs one line.
TEST_P(EnemyExtraUnitsTest, AddsUnitsWhenTheDrawBeatsTheLevelFactor) {
    const ExtraUnitCase c = GetParam();
    GameModel::SetLevel(c.level);
    EnemyPoint(UnitType::ZombieWasp, {20, 0, 0});
    Random::Script(c.draws);
    RunFor(0.25f);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    const std::vector<GameObject*> units = Created(GameModel::PlayerTargets);
    ASSERT_EQ(units.size(), static_cast<std::size_t>(c.units));
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_FLOAT_EQ(units[i]->transform().Position().x, 20.0f + 3.0f * static_cast<float>(i));
        EXPECT_EQ(units[i]->name, "EnemyZombieWasp" + std::to_string(i));
    }
    EXPECT_EQ(log.Count("SpawnAdditionalUnit"), c.units - 1);
    EXPECT_TRUE(NoCallbackFailed());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, EnemyExtraUnitsTest,
    ::testing::Values(ExtraUnitCase{52, {0.2}, 1},                  // no chance at 52
                      ExtraUnitCase{53, {0.2, 0.159}, 1},           // 0.159 does not beat 0.159
                      ExtraUnitCase{53, {0.2, 0.16, 0.9}, 2},
                      ExtraUnitCase{100, {0.2, 0.31, 0.4}, 2},      // still one chance at 100
                      ExtraUnitCase{101, {0.2, 0.31, 0.4, 0.31, 0.6}, 3},
                      ExtraUnitCase{101, {0.2, 0.303, 0.31, 0.6}, 2},  // 101 x 0.003
                      ExtraUnitCase{334, {0.2, 1.0, 1.0}, 1}));     // 1.002: never

struct PseudoKindCase {
    UnitType pseudo;
    int poolSize;
    int pick;
    UnitType resolved;
};

void PrintTo(const PseudoKindCase& c, std::ostream* os) {
    *os << UnitTypeName(c.pseudo) << " pick " << c.pick;
}

class EnemyPseudoKindTest : public SpawnersTest,
                            public ::testing::WithParamInterface<PseudoKindCase> {};

// Far in the west, where every kind spawns, each zombie pseudo-kind draws from its own pool.
TEST_P(EnemyPseudoKindTest, ResolvesFromItsPool) {
    const PseudoKindCase c = GetParam();
    EnemySpawnPoint* point = EnemyPoint(c.pseudo, {-600, 0, 0});
    Random::Script({0.0, static_cast<double>(c.pick)});
    Random::SetRecording(true);
    Random::ClearDraws();
    World::Step(kStep);
    Random::SetRecording(false);

    ASSERT_EQ(Random::Draws().size(), 2u);
    EXPECT_EQ(Random::Draws()[1].kind, Random::DrawKind::IntRange);
    EXPECT_EQ(Random::Draws()[1].max, c.poolSize);
    EXPECT_EQ(RegisteredField<UnitType>(*point, "_unitType"), c.resolved);
    ASSERT_EQ(Created(GameModel::PlayerTargets).size(), 1u);
    EXPECT_EQ(GameModel::PlayerTargets[0]->name, "Enemy" + UnitTypeName(c.resolved) + "0");
}

INSTANTIATE_TEST_SUITE_P(
    Pools, EnemyPseudoKindTest,
    ::testing::Values(PseudoKindCase{UnitType::RandomMinorZombie, 14, 3, UnitType::Zombie3},
                      PseudoKindCase{UnitType::RandomMediumZombie, 19, 15, UnitType::ZombieVehi},
                      PseudoKindCase{UnitType::RandomNormalZombie, 21, 20,
                                     UnitType::ZombieBarbarianB},
                      PseudoKindCase{UnitType::RandomHardZombie, 5, 4, UnitType::ZombieTauren}));

// Minor zombies are kept out of the battlefield east of x = -500; of the 21 normal zombie
// kinds only the 7 from ZombieDog on come there.
TEST_F(SpawnersTest, RandomNormalZombieEastOfTheLineSpawnsOnlyTheKindsFromZombieDogOn) {
    const auto pool = UnitsRegistry::NormalZombies();
    ASSERT_EQ(pool->size(), 21u);
    for (int pick = 0; pick < 21; ++pick) {
        SCOPED_TRACE(UnitTypeName((*pool)[static_cast<std::size_t>(pick)]));
        const std::size_t before = GameModel::PlayerTargets.size();
        Ref<GameObject> point = EnemyPoint(UnitType::RandomNormalZombie, {20, 0, 0})->gameObject();
        Random::Script({0.0, static_cast<double>(pick)});
        World::Step(kStep);
        EXPECT_EQ(GameModel::PlayerTargets.size() - before, pick >= 14 ? 1u : 0u);
        EXPECT_TRUE(Alive(point)) << "a point that spawns nothing stays";
        World::Destroy(point.Get());
    }
    EXPECT_TRUE(NoCallbackFailed());
}

TEST_F(SpawnersTest, ExtraSpawnsOfAPseudoKindPointRepeatItsFirstPick) {
    GameModel::SetLevel(53);
    EnemyPoint(UnitType::RandomNormalZombie, {20, 0, 7});
    // Start: delay 0, extra chance won, extra delay 0.05; first spawn: pick 16.
    Random::Script({0.0, 0.9, 0.5, 16});
    RunFor(0.1f);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    const std::vector<GameObject*> units = Created(GameModel::PlayerTargets);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->name, "EnemyZombieBarbarian0");
    EXPECT_EQ(units[1]->name, "EnemyZombieBarbarian1");
    EXPECT_LT(Vec3::Distance(units[1]->transform().Position(), {23, 0, 7}), 1e-5f);
    EXPECT_TRUE(NoCallbackFailed());
}

struct RandomKindCase {
    std::vector<double> draws;  // delay, the point's own draw, the pool pick
    bool pointStays;
    const char* unitName;  // empty: no unit
};

void PrintTo(const RandomKindCase& c, std::ostream* os) {
    *os << "draw " << c.draws[1] << (c.draws.size() > 2 ? " pick " : "")
        << (c.draws.size() > 2 ? std::to_string(static_cast<int>(c.draws[2])) : "");
}

class EnemyRandomKindTest : public SpawnersTest,
                            public ::testing::WithParamInterface<RandomKindCase> {};

TEST_P(EnemyRandomKindTest, IsEmptyAboveSevenTenthsElseANormalZombie) {
    const RandomKindCase c = GetParam();
    Ref<GameObject> point = EnemyPoint(UnitType::Random, {20, 0, 0})->gameObject();
    Random::Script(c.draws);
    World::Step(kStep);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_EQ(Alive(point), c.pointStays);
    const std::vector<GameObject*> units = Created(GameModel::PlayerTargets);
    if (std::string(c.unitName).empty()) {
        EXPECT_TRUE(units.empty());
    } else {
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0]->name, c.unitName);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, EnemyRandomKindTest,
    ::testing::Values(RandomKindCase{{0.0, 0.71}, false, ""},
                      RandomKindCase{{0.0, 0.7, 14}, true, "EnemyZombieDog0"},
                      // A minor zombie pick passes on to the position rule, which holds it back.
                      RandomKindCase{{0.0, 0.3, 2}, true, ""}));

TEST_F(SpawnersTest, DestroyedRandomPointRunsNoneOfItsOtherSpawns) {
    GameModel::SetLevel(120);
    Ref<GameObject> point = EnemyPoint(UnitType::Random, {20, 0, 0})->gameObject();
    // Two extra spawns scheduled 0.1 s later; the first spawn draws 0.8 and ends the point.
    Random::Script({0.0, 0.9, 1.0, 0.9, 1.0, 0.8});
    RunFor(0.3f);

    EXPECT_FALSE(point);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_TRUE(NoCallbackFailed()) << "a spawn after the end would have drawn again";
}

struct LineCase {
    UnitType kind;
    float x;
    const char* unitName;  // empty: no unit
    UnitType storedKind;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << UnitTypeName(c.kind) << " at x " << c.x;
}

class EnemyPositionRuleTest : public SpawnersTest,
                              public ::testing::WithParamInterface<LineCase> {};

// Minor zombies only west of the line; gold miners come as goblins on either side.
TEST_P(EnemyPositionRuleTest, AppliesByKindAndX) {
    const LineCase c = GetParam();
    Prefill(GameModel::PlayerTargets, 4);
    EnemySpawnPoint* point = EnemyPoint(c.kind, {c.x, 0, 0});
    Random::Script({0.0});
    World::Step(kStep);

    EXPECT_TRUE(Alive(point->gameObject()));
    const std::vector<GameObject*> units = Created(GameModel::PlayerTargets, 4);
    if (std::string(c.unitName).empty()) {
        EXPECT_TRUE(units.empty());
        EXPECT_EQ(RegisteredField<int>(*point, "_spawnedCount"), 0);
    } else {
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0]->name, c.unitName);
    }
    EXPECT_EQ(RegisteredField<UnitType>(*point, "_unitType"), c.storedKind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyPositionRuleTest,
    ::testing::Values(LineCase{UnitType::Zombie3, -499, "", UnitType::Zombie3},
                      LineCase{UnitType::Zombie3, -500, "EnemyZombie34", UnitType::Zombie3},
                      LineCase{UnitType::ZombieC3, -499.9f, "", UnitType::ZombieC3},
                      LineCase{UnitType::ZombieDog, -499, "EnemyZombieDog4", UnitType::ZombieDog},
                      LineCase{UnitType::GoldMiner, 20, "EnemyGoblin4", UnitType::Goblin},
                      LineCase{UnitType::GoldMinerAlien, -700, "EnemyGoblin4", UnitType::Goblin}));

struct CapCase {
    int listed;
    bool spawns;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.listed << " listed"; }

class EnemyCapTest : public SpawnersTest, public ::testing::WithParamInterface<CapCase> {};

// Entries of units that are gone still count towards the cap.
TEST_P(EnemyCapTest, GivesUpAboveOneHundredNinetyListedTargets) {
    const CapCase c = GetParam();
    for (int i = 0; i < c.listed; ++i) GameModel::PlayerTargets.push_back(nullptr);
    Ref<GameObject> point = EnemyPoint(UnitType::ZombieDog, {20, 0, 0})->gameObject();
    Random::Script({0.0});
    World::Step(kStep);

    EXPECT_EQ(Alive(point), c.spawns);
    EXPECT_EQ(GameModel::PlayerTargets.size(), static_cast<std::size_t>(c.listed + c.spawns));
    if (c.spawns) {
        EXPECT_EQ(GameModel::PlayerTargets.back()->name,
                  "EnemyZombieDog" + std::to_string(c.listed));
    }
}

INSTANTIATE_TEST_SUITE_P(Listed, EnemyCapTest,
                         ::testing::Values(CapCase{190, true}, CapCase{191, false}));

TEST_F(SpawnersTest, KindWithoutARowAbandonsTheSpawnAndThePointStays) {
    Ref<GameObject> point = EnemyPoint(UnitType::Zombie6, {20, 0, 0})->gameObject();
    Random::Script({0.0});
    World::Step(kStep);

    EXPECT_TRUE(Alive(point));
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_TRUE(log.Contains("no unit table row for Zombie6"));
}

TEST_F(SpawnersTest, MissingUnitTemplateIsLoggedAndNothingIsCreated) {
    std::filesystem::remove(FileOf("Units/ZombieDog"));
    EnemySpawnPoint* point = EnemyPoint(UnitType::ZombieDog, {20, 0, 0});
    Random::Script({0.0});
    World::Step(kStep);

    EXPECT_EQ(log.Count(" _currentUnitInfo.PrefabPath  = Units/ZombieDog"), 1);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_EQ(RegisteredField<int>(*point, "_spawnedCount"), 0);
    EXPECT_TRUE(NoCallbackFailed());
}

// ---- ArmySpawnPoint -----------------------------------------------------------------------

TEST_F(SpawnersTest, ArmyPointCreatesARandomArmyUnitOfTheThirdSide) {
    Prefill(GameModel::ArmyTargets, 5);
    GameModel::EnemyGoldMiners.push_back(World::CreateObject("Old miner"));
    ArmySpawnPoint* point = ArmyPoint({5, 0, 45});
    Random::Script({0.0, 1});  // delay 0, the second army kind
    World::Step(kStep);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    ASSERT_EQ(GameModel::PlayerTargets.size(), 1u);
    GameObject* unit = GameModel::PlayerTargets[0].Get();
    EXPECT_EQ(unit->name, "ArmyArmyM45");
    EXPECT_EQ(unit->tag, "Army");
    EXPECT_TRUE(unit->GetComponent<Character>()->IsArmy());
    EXPECT_FALSE(unit->GetComponent<Character>()->IsZombie());
    EXPECT_EQ(GameModel::EnemyTargets.size(), 1u);
    EXPECT_EQ(GameModel::ArmyTargets.size(), 5u) << "army units are not their own targets";
    EXPECT_EQ(RegisteredField<UnitType>(*point, "_unitType"), UnitType::ArmyM4);
    // The third side neither clears the enemy's miners nor gives the enemy an order.
    EXPECT_EQ(GameModel::EnemyGoldMiners.size(), 1u);
    EXPECT_EQ(GameModel::EnemyArmyMode, ArmyMode::Attack);
    // It fights the player too, so it never wears the player's colour.
    ASSERT_EQ(colored.size(), 1u);
    EXPECT_EQ(colored[0].name, "ArmyArmyM45");
    EXPECT_TRUE(colored[0].isEnemy);
    EXPECT_FALSE(log.Contains("PrefabPath"));
}

struct ArmyExtraCase {
    int level;
    std::vector<double> draws;  // start draws, then one pick per spawn
    int units;
};

void PrintTo(const ArmyExtraCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << c.units << " unit(s)";
}

class ArmyExtraUnitsTest : public SpawnersTest,
                           public ::testing::WithParamInterface<ArmyExtraCase> {};

TEST_P(ArmyExtraUnitsTest, AddsUnitsAboveLevelsFortyAndSixty) {
    const ArmyExtraCase c = GetParam();
    GameModel::SetLevel(c.level);
    ArmyPoint({5, 0, 45});
    Random::Script(c.draws);
    RunFor(0.25f);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    const std::vector<GameObject*> units = Created(GameModel::PlayerTargets);
    ASSERT_EQ(units.size(), static_cast<std::size_t>(c.units));
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_FLOAT_EQ(units[i]->transform().Position().x, 5.0f + 3.0f * static_cast<float>(i));
    }
    EXPECT_EQ(log.Count("SpawnAdditionalUnit"), c.units - 1);
    EXPECT_TRUE(NoCallbackFailed());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ArmyExtraUnitsTest,
    ::testing::Values(ArmyExtraCase{40, {0.0, 0}, 1},
                      ArmyExtraCase{41, {0.0, 0.123, 0}, 1},  // 41 x 0.003
                      ArmyExtraCase{41, {0.0, 0.124, 0.5, 0, 1}, 2},
                      // 60 x 0.003 = 0.18 for the first chance only.
                      ArmyExtraCase{60, {0.0, 0.19, 0.5, 0, 0}, 2},
                      // 61: 0.183, then twice 0.061.
                      ArmyExtraCase{61, {0.0, 0.183, 0.062, 0.5, 0.061, 0, 1}, 2},
                      ArmyExtraCase{61, {0.0, 0.2, 0.2, 0.1, 0.3, 0.1, 0.4, 0, 1, 0, 1}, 4}));

TEST_F(SpawnersTest, ArmyPointCreatesNothingWhileTheThirdSideIsOff) {
    GameModel::ArmyEnabled = false;
    GameModel::SetLevel(70);
    ArmyPoint({5, 0, 45});
    // Four spawns scheduled; none of them draws a kind.
    Random::Script({0.0, 0.9, 0.2, 0.9, 0.4, 0.9, 0.6});
    RunFor(0.25f);

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_EQ(log.Count("SpawnAdditionalUnit"), 3);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_TRUE(GameModel::EnemyTargets.empty());
    EXPECT_TRUE(NoCallbackFailed());
}

TEST_F(SpawnersTest, ArmyPointWithAMissingTemplateFailsWithItsPathAndRegistersNothing) {
    std::filesystem::remove(FileOf("Units/ArmyShotgunB"));
    ArmyPoint({5, 0, 45});
    Random::Script({0.0, 0});
    World::Step(kStep);

    EXPECT_TRUE(log.Contains("Units/ArmyShotgunB"));
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_TRUE(GameModel::EnemyTargets.empty());
}

// ---- EnemySpawner -------------------------------------------------------------------------

class EnemySpawnerTest : public SpawnersTest {
protected:
    void SetUp() override {
        SpawnersTest::SetUp();
        GameObject* at = World::CreateObject("Spawn here");
        at->tag = "Enemy spawn position";
        at->transform().SetPosition({60, 0, 3});
        at->transform().SetRotation(Quat::Euler(0, 180, 0));
        EnemySpawner::Gold = -1;
    }

    EnemySpawner* Builder() {
        return World::CreateObject("Builder")->AddComponent<EnemySpawner>();
    }

    static int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kStep)); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) World::Step(kStep);
    }
};

// With the default tuning the builder makes three gold miners (100, 55, 10, then -35) and
// nothing more; each build comes when the timer has gone below 0, not at 0.
TEST_F(EnemySpawnerTest, BuildsGoldMinersUntilItsGoldIsSpent) {
    GameModel::SetLevel(5);
    GameModel::EnemyGoldMiners.push_back(World::CreateObject("Old miner"));
    EnemySpawner* builder = Builder();
    // Build delays 7 + 6, 14 + 6, 7 + 6, then one more choice after the money ran out.
    Random::Script({7, 14, 7, 7, 7});

    Frames(FramesFor(13));
    EXPECT_EQ(EnemySpawner::Gold, 100);
    EXPECT_EQ(EnemySpawner::Instance.Get(), builder);
    EXPECT_EQ(GameModel::EnemyArmyMode, ArmyMode::Defend);
    EXPECT_TRUE(GameModel::EnemyGoldMiners.empty());
    EXPECT_TRUE(GameModel::PlayerTargets.empty()) << "the timer is at 0, not below";
    Frames(1);
    ASSERT_EQ(GameModel::PlayerTargets.size(), 1u);
    EXPECT_EQ(EnemySpawner::Gold, 55);

    Frames(FramesFor(20));
    EXPECT_EQ(GameModel::PlayerTargets.size(), 1u);
    Frames(1);
    EXPECT_EQ(GameModel::PlayerTargets.size(), 2u);
    Frames(FramesFor(13) + 1);
    EXPECT_EQ(GameModel::PlayerTargets.size(), 3u);
    EXPECT_EQ(EnemySpawner::Gold, -35);
    Frames(FramesFor(13) + 1);
    EXPECT_EQ(GameModel::PlayerTargets.size(), 3u) << "no gold, no build";
    EXPECT_EQ(Random::ScriptRemaining(), 0u);

    GameObject* enemies = World::Find("Enemies");
    ASSERT_NE(enemies, nullptr);
    for (const Ref<GameObject>& entry : GameModel::PlayerTargets) {
        GameObject* unit = entry.Get();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->Parent(), enemies);
        EXPECT_EQ(unit->transform().LocalScale().x, 2);
        EXPECT_EQ(unit->transform().LocalScale().z, 2);
        EXPECT_LT(Vec3::Distance(unit->transform().Position(), {60, 0, 3}), 1e-4f);
        EXPECT_TRUE(unit->GetComponent<Character>()->IsZombie());
        // The builder names and tags nothing: the copy keeps its template's name.
        EXPECT_EQ(unit->name, "GoldMiner");
        EXPECT_EQ(unit->tag, "Untagged");
    }
    EXPECT_TRUE(NoCallbackFailed());
}

struct BuilderTimingCase {
    int level;
    int locationIndex;
    double draw;
    float firstBuildAfter;
    const char* unitTemplate;
};

void PrintTo(const BuilderTimingCase& c, std::ostream* os) {
    *os << "level " << c.level << " at location " << c.locationIndex << ", draw " << c.draw;
}

class EnemySpawnerTimingTest : public EnemySpawnerTest,
                               public ::testing::WithParamInterface<BuilderTimingCase> {};

TEST_P(EnemySpawnerTimingTest, FirstBuildComesAfterDelayPlusBuildTime) {
    const BuilderTimingCase c = GetParam();
    GameModel::SetLevel(c.level);
    GameModel::LocationIndex = c.locationIndex;
    // Mark the miner kind the builder uses.
    Template(c.unitTemplate, R"({"name": "Chosen", "active": false,
                                 "components": {"Character": {}}})");
    Builder();
    Random::Script({c.draw, 7});
    Frames(FramesFor(c.firstBuildAfter));
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    Frames(1);
    ASSERT_EQ(GameModel::PlayerTargets.size(), 1u);
    EXPECT_EQ(GameModel::PlayerTargets[0]->name, "Chosen");
}

INSTANTIATE_TEST_SUITE_P(
    Battles, EnemySpawnerTimingTest,
    ::testing::Values(BuilderTimingCase{5, 3, 7, 13, "Units/GoldMiner"},
                      BuilderTimingCase{5, 3, 14, 20, "Units/GoldMiner"},
                      BuilderTimingCase{2, 3, 7, 13, "Units/GoldMinerAlien"},
                      BuilderTimingCase{0, 0, 7, 26, "Units/GoldMiner"},   // tutorial: doubled
                      BuilderTimingCase{0, 0, 14, 40, "Units/GoldMiner"},
                      BuilderTimingCase{1, 0, 7, 13, "Units/GoldMiner"}));

struct AttackCase {
    int listedBefore;
    std::vector<int> attackBuilds;  // the builds (1 = first) after which an attack order came
};

void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.listedBefore << " listed before"; }

class EnemySpawnerAttackTest : public EnemySpawnerTest,
                               public ::testing::WithParamInterface<AttackCase> {};

// Builds at 13, 26, 39, 52 s (the last without gold); the order needs more than 3 listed
// targets and more than 25 s since the last order (or the level's start).
TEST_P(EnemySpawnerAttackTest, OrdersAnAttackWhenEnoughTargetsAndTimeHavePassed) {
    const AttackCase c = GetParam();
    Prefill(GameModel::PlayerTargets, c.listedBefore);
    g_enemyOrders = 0;
    GameModel::AddEnemyAttackHandler(kCountEnemyOrder);
    Builder();
    Random::Script({7, 7, 7, 7, 7});

    std::vector<int> attackBuilds;
    for (int build = 1; build <= 4; ++build) {
        const int before = g_enemyOrders;
        Frames(FramesFor(13) + 1);
        if (g_enemyOrders > before) attackBuilds.push_back(build);
    }
    GameModel::RemoveEnemyAttackHandler(kCountEnemyOrder);

    EXPECT_EQ(attackBuilds, c.attackBuilds);
    EXPECT_EQ(log.Count("A.I. Attack~!!"), static_cast<int>(c.attackBuilds.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Listed, EnemySpawnerAttackTest,
    ::testing::Values(AttackCase{0, {}},          // never more than 3 targets
                      AttackCase{1, {3}},         // 4 targets first after the third build
                      AttackCase{2, {2, 4}}));    // 26 > 25, then 52 > 51

// A zero chance in the scene becomes 0.8 after the start's own choice; from then on a draw
// above 0.8 makes a gold miner and any other draw picks from the kinds.
TEST_F(EnemySpawnerTest, ChoosesKindsByTheGoldMinerChanceOnceEnoughMinersAreWanted) {
    EnemySpawner* builder = Builder();
    RegisteredField<int>(*builder, "_minGoldMiners") = 0;
    RegisteredField<std::vector<UnitType>>(*builder, "_unitTypes") = {UnitType::ZombieDog,
                                                                      UnitType::Giant};
    Template("Units/GoldMiner", R"({"name": "Miner", "active": false,
                                    "components": {"Character": {}}})");
    Template("Units/Giant", R"({"name": "Giant", "active": false,
                                "components": {"Character": {}}})");
    // Start: 0.5 > 0 is a miner. Then 0.81 > 0.8 a miner, then 0.8 picks kind 1, the giant.
    Random::Script({0.5, 7, 0.81, 7, 0.8, 1, 7, 0.0, 0, 7});
    World::Step(kStep);
    EXPECT_FLOAT_EQ(RegisteredField<float>(*builder, "_additionalGoldMinerChance"), 0.8f);
    Frames(FramesFor(13) + 1);
    Frames(FramesFor(13));
    EXPECT_EQ(Random::ScriptRemaining(), 3u);
    Frames(FramesFor(14) + 1);  // the giant's build time is 7

    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    const std::vector<GameObject*> built = Created(GameModel::PlayerTargets);
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[0]->name, "Miner");
    EXPECT_EQ(built[1]->name, "Miner");
    EXPECT_EQ(built[2]->name, "Giant");
    EXPECT_EQ(EnemySpawner::Gold, 100 - 45 - 45 - 120);
}

TEST_F(EnemySpawnerTest, BuilderWithNoKindsSaysSoWhenItMustPickOne) {
    EnemySpawner* builder = Builder();
    RegisteredField<int>(*builder, "_minGoldMiners") = 0;
    RegisteredField<float>(*builder, "_additionalGoldMinerChance") = 0.5f;
    Random::Script({0.2});  // not a miner; the empty index range takes no scripted value
    World::Step(kStep);
    EXPECT_EQ(log.Count("EnemySpawner on 'Builder': _unitTypes is empty but a build other "
                        "than a gold miner was chosen; the builder stops"), 1);
    EXPECT_EQ(EnemySpawner::Instance.Get(), builder) << "the rest of the start went on";
    Frames(FramesFor(30));
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_EQ(EnemySpawner::Gold, 100);
    EXPECT_TRUE(NoCallbackFailed());
}

TEST_F(EnemySpawnerTest, MissingTemplateCostsTheBuildButTheBuilderGoesOn) {
    std::filesystem::remove(FileOf("Units/GoldMiner"));
    Builder();
    Random::Script({7, 7});
    Frames(FramesFor(13) + 1);

    EXPECT_EQ(EnemySpawner::Gold, 55);
    EXPECT_TRUE(GameModel::PlayerTargets.empty());
    EXPECT_TRUE(log.Contains("Units/GoldMiner"));
    EXPECT_EQ(Random::ScriptRemaining(), 0u) << "the next unit was chosen";
    Frames(5);
    EXPECT_EQ(EnemySpawner::Gold, 55) << "and it did not pay again at once";
}

// ---- The game's army content ---------------------------------------------------------------

std::string ArmyPath(int level) { return "EnemyArmies/EnemyArmyLevel" + std::to_string(level); }

// Where GameController brings each wave with its camera at x -20: both sides of the wave
// table, and the far x of wave D for the waves that may follow it.
struct WaveCase {
    const char* path;
    std::vector<float> xs;
};

const std::vector<WaveCase>& Waves() {
    static const std::vector<WaveCase> waves = {
        {"EnemyArmies/AddedEnemiesArmy", {50, -90}},
        {"EnemyArmies/AddedEnemiesNormal", {-90, 50, -130, 90}},
        {"EnemyArmies/AddedEnemiesNormalA", {-90, 50}},
        {"EnemyArmies/AddedEnemiesNormalB", {-90, 50}},
        {"EnemyArmies/AddedEnemiesNormalC", {-90, 50}},
        {"EnemyArmies/AddedEnemiesNormalD", {-130, 90}},
        {"EnemyArmies/AddedEnemiesNormal2", {-90, 50, -130, 90}},
        {"EnemyArmies/AddedEnemiesNormal3", {-90, 50, -130, 90}},
    };
    return waves;
}

// The real templates on a battlefield as wide as the battle scene's, with the third side on.
class EnemyArmyContentTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterUnitTemplateTypes();
        Random::Seed(11);
        GameModel::SetLevel(15);
        GameModel::ResetBattle();
        GameModel::ArmyEnabled = true;
        UnitsRegistry::Init();
        _sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) problems.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveSink(_sink);
        NavMesh::Clear();
        WorldFixture::TearDown();
    }

    // Creates the template at x on a fresh field and lets its points spawn; returns how many
    // points it holds.
    int SpawnOnFreshField(const std::string& path, float x) {
        World::Clear();
        GameModel::ResetBattle();
        GameModel::ArmyEnabled = true;
        testing_support::MakeField(260, 120);
        GameObject* army = ResourceSpawner::Spawn(path, {x, 0, 0});
        const std::size_t points = army->GetComponentsInChildren<EnemySpawnPoint>().size() +
                                   army->GetComponentsInChildren<ArmySpawnPoint>().size();
        World::Run(0.3f);
        return static_cast<int>(points);
    }

    static void ExpectUnitsOnTheGround() {
        for (const Ref<GameObject>& entry : GameModel::PlayerTargets) {
            GameObject* unit = entry.Get();
            ASSERT_NE(unit, nullptr);
            const Character* c = unit->GetComponent<Character>();
            ASSERT_NE(c, nullptr) << unit->name;
            const NavMeshAgent* agent = c->agent.Get();
            EXPECT_TRUE(agent && agent->IsOnNavMesh()) << unit->name << " stands off the field";
        }
    }

    std::vector<std::string> problems;

private:
    int _sink = 0;
};

TEST_F(EnemyArmyContentTest, EveryLevelArmyLoadsAndEveryPointCreatesItsUnitOnTheField) {
    for (int level = 0; level <= 28; ++level) {
        SCOPED_TRACE(ArmyPath(level));
        problems.clear();
        const int points = SpawnOnFreshField(ArmyPath(level), 0);
        EXPECT_GT(points, 0);
        EXPECT_EQ(static_cast<int>(GameModel::PlayerTargets.size()), points);
        ExpectUnitsOnTheGround();
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

TEST_F(EnemyArmyContentTest, EveryWaveLoadsAndCreatesItsUnitsWhereverItArrives) {
    for (const WaveCase& wave : Waves()) {
        for (float x : wave.xs) {
            SCOPED_TRACE(std::string(wave.path) + " at x " + std::to_string(x));
            problems.clear();
            const int points = SpawnOnFreshField(wave.path, x);
            EXPECT_GT(points, 0);
            EXPECT_EQ(static_cast<int>(GameModel::PlayerTargets.size()), points);
            ExpectUnitsOnTheGround();
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
    }
}

// The armies stand on the enemy's half, in front of the enemy castle, and use only kinds that
// come east of x = -500: a minor zombie, or a kind without a row, would leave a point empty.
TEST_F(EnemyArmyContentTest, ArmyPointsStandOnTheEnemyHalfWithKindsThatSpawnThere) {
    for (int level = 0; level <= 28; ++level) {
        SCOPED_TRACE(ArmyPath(level));
        GameObject* army = ResourceSpawner::Spawn(ArmyPath(level), {0, 0, 0});
        for (EnemySpawnPoint* point : army->GetComponentsInChildren<EnemySpawnPoint>()) {
            const Vec3 p = point->transform().Position();
            EXPECT_TRUE(p.x >= 15 && p.x <= 65 && std::fabs(p.z) <= 45)
                << point->gameObject()->name;
            const UnitType kind = RegisteredField<UnitType>(*point, "_unitType");
            const auto minor = UnitsRegistry::MinorZombies();
            EXPECT_EQ(std::count(minor->begin(), minor->end(), kind), 0) << UnitTypeName(kind);
            if (kind != UnitType::RandomHardZombie) {
                EXPECT_NO_THROW(UnitsRegistry::Info(kind)) << UnitTypeName(kind);
            }
        }
        World::Destroy(army);
        World::Step(kStep);
    }
}

// Strength of a unit kind as the unit templates give it: lives x damage, with ranged kinds
// counted 1.6 times since they hit from afar. A pseudo-kind counts as its pool's mean.
class ArmyStrength {
public:
    float Of(UnitType kind) {
        if (kind == UnitType::GoldMiner || kind == UnitType::GoldMinerAlien) {
            kind = UnitType::Goblin;
        }
        if (kind == UnitType::RandomHardZombie) {
            const auto pool = UnitsRegistry::HardZombies();
            float sum = 0;
            for (UnitType k : *pool) sum += Of(k);
            return sum / static_cast<float>(pool->size());
        }
        auto it = _known.find(kind);
        if (it != _known.end()) return it->second;
        GameObject* unit = ResourceSpawner::Spawn(UnitsRegistry::Info(kind)->PrefabPath, {0, 0, 0});
        const Character* c = unit->GetComponent<Character>();
        const float ranged = unit->GetComponent<archer>() ? 1.6f : 1.0f;
        const float strength = c->lives * c->damage * ranged;
        World::Destroy(unit);
        return _known[kind] = strength;
    }

    float OfArmy(const std::string& path) {
        GameObject* army = ResourceSpawner::Spawn(path, {0, 0, 0});
        float sum = 0;
        for (EnemySpawnPoint* point : army->GetComponentsInChildren<EnemySpawnPoint>()) {
            sum += Of(RegisteredField<UnitType>(*point, "_unitType"));
        }
        World::Destroy(army);
        return sum;
    }

    // The most strength the gold buys in knights and archers, the two kinds every location
    // offers, at the unit table's prices.
    float BoughtWith(int gold) {
        const int archerPrice = UnitsRegistry::Info(UnitType::Archer)->Price;
        const int knightPrice = UnitsRegistry::Info(UnitType::Knight)->Price;
        float best = 0;
        for (int archers = 0; archers * archerPrice <= gold; ++archers) {
            const int knights = (gold - archers * archerPrice) / knightPrice;
            best = std::max(best, static_cast<float>(archers) * Of(UnitType::Archer) +
                                      static_cast<float>(knights) * Of(UnitType::Knight));
        }
        return best;
    }

private:
    std::map<UnitType, float> _known;
};

// The campaign: the enemy grows with the level (levels 24 and above draw one of the last
// five armies, each at least as strong as level 23's), and no army is stronger than 80% of
// what the level's starting gold buys.
TEST_F(EnemyArmyContentTest, ArmiesGrowWithTheLevelAndStayWithinWhatTheGoldBuys) {
    ArmyStrength strength;
    float previous = 0;
    for (int level = 0; level <= 28; ++level) {
        SCOPED_TRACE(ArmyPath(level));
        GameModel::SetLevel(level);
        GameModel::ResetGold();
        const float army = strength.OfArmy(ArmyPath(level));
        EXPECT_LE(army, 0.8f * strength.BoughtWith(GameModel::Gold)) << "gold " << GameModel::Gold;
        EXPECT_GE(army, previous);
        if (level <= 23) previous = army;
        World::Step(kStep);
    }
}

}  // namespace
