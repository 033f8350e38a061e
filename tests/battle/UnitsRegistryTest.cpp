/*
 * Checks the table of unit kinds (price, build time, flags, prefab path) and the pools that random
 * picks are taken from. The fixture rebuilds that process-wide table before a test and puts the
 * random source and the terrain back afterwards, since those are global state too. Expected rows
 * and pool contents are written out by hand. The picks are then checked by feeding scripted
 * numbers to the random source and reading back the draws it recorded, which pins how many draws a
 * pick makes, of which sort and over what range. One test needs the table unbuilt and so stands
 * apart from the fixture.
 */
#include "battle/UnitsRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/GameModel.h"
#include "battle/TerrainType.h"
#include "battle/UnitType.h"
#include "platform/core/Random.h"

using platform::Random;
using U = UnitType;

namespace {

// Tests here start with a built table, no script running, no recorded draws and Forest terrain.
// The table itself is not torn down, so once a test of this fixture has run, the process no longer
// has the unbuilt state.
class UnitsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        GameModel::Terrain = TerrainType::Forest;
        UnitsRegistry::Init();
    }
    // Also runs when an ASSERT has left a test early, so a script or terrain set halfway through a
    // table of cases does not leak into the next test.
    void TearDown() override {
        ResetRandom();
        GameModel::Terrain = TerrainType::Forest;
    }
    static void ResetRandom() {
        Random::EndScript();
        Random::SetRecording(false);
        Random::ClearDraws();
    }
    // Starts a scripted stretch: the old draws go first, so a later count covers just the picks
    // made after this call. The numbers are consumed in order by the draws, whatever their kind,
    // so a script has to list them in the order the code asks for them.
    static void Record(std::vector<double> script) {
        Random::ClearDraws();
        Random::SetRecording(true);
        Random::Script(std::move(script));
    }
};

// Returns a std::string so that tests can write "Units/" + Name(kind). It throws for values
// outside the enum, as UnitTypeName does, so it can't label a value such as 500.
std::string Name(UnitType kind) { return UnitTypeName(kind); }

// The twelve kinds the table leaves out: 127 kinds less 12 gives the 115 rows expected below. A
// kind that gains or loses a row has to be changed here and in those counts.
const std::set<UnitType>& KindsWithoutRow() {
    static const std::set<UnitType> kinds = {
        U::Random,           U::Skeleton,           U::Zombie5,
        U::Zombie6,          U::Zombie7,            U::Zombie8,
        U::ShieldKnightLight, U::RandomMinorZombie, U::RandomNormalZombie,
        U::RandomMediumZombie, U::RandomHardZombie, U::RandomArmy,
    };
    return kinds;
}

// ---- Kind names ----------------------------------------------------------------------------

TEST(UnitTypeTest, NamesFollowTheValues) {
    // The first and last kind of every group of the list, and a few inside.
    const std::pair<int, const char*> cases[] = {
        {0, "GoldMiner"},        {14, "GiantAlien"},      {15, "Random"},
        {16, "Skeleton"},        {17, "Zombie0"},         {27, "Zombie10"},
        {28, "ZombieShield"},    {40, "ShieldKnightLight"}, {41, "Pyro"},
        {52, "ShieldKnightRed"}, {53, "Knight"},          {55, "GiantNinjaV2"},
        {66, "GiantY"},          {67, "AlienGiant"},      {75, "GiantPyramid"},
        {76, "TerrorPistolA"},   {85, "ArmyShotgunB"},    {86, "ArmyM4"},
        {87, "ZombieA1"},        {95, "ZombieC3"},        {96, "ZombieDog"},
        {102, "ZombieGargoyle"}, {103, "ZombieBarbarianB"}, {104, "RandomMinorZombie"},
        {107, "RandomHardZombie"}, {108, "DarkSoldier"},  {113, "CyberC"},
        {114, "CSG36"},          {117, "CSMac10"},        {125, "PistolB"},
        {126, "RandomArmy"},
    };
    // The numbers are spelled out rather than taken from the enum, so inserting or moving a kind
    // shifts the later values and fails here.
    for (const auto& [value, name] : cases) {
        EXPECT_EQ(UnitTypeName(static_cast<UnitType>(value)), name) << value;
    }
    const auto& names = platform::EnumNames<UnitType>::Get();
    ASSERT_EQ(names.size(), 127u);
    // A set drops repeats, so a size of 127 again means that no two kinds share a name.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 127u) << "duplicates";
    // One past the last kind (126) and one before the first: both ends must throw rather than read
    // outside the name list.
    EXPECT_THROW(UnitTypeName(static_cast<UnitType>(127)), std::out_of_range);
    EXPECT_THROW(UnitTypeName(static_cast<UnitType>(-1)), std::out_of_range);
}

// ---- The table -----------------------------------------------------------------------------

TEST(UnitsRegistryBeforeInitTest, QueriesFailUntilTheFirstInit) {
    // The table is process-wide, so this runs in a fresh run of the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A plain TEST, because the fixture's SetUp would call Init first. The threadsafe style starts
    // the program anew for the child, so tables built by earlier tests are not there. The child
    // can't report through EXPECT macros to the parent, so it sums up its result in the exit code:
    // 0 only if all five queries failed and a query works after Init.
    EXPECT_EXIT(
        {
            int failures = 0;
            auto expectNotBuilt = [&failures](auto query, const char* what) {
                // Only the not-built error counts as a pass. A query that returns leaves the count
                // below 5 and prints its name to stderr, which shows which one it was.
                try {
                    query();
                    std::fprintf(stderr, "%s did not fail\n", what);
                } catch (const UnitTableNotBuiltError&) {
                    ++failures;
                }
            };
            expectNotBuilt([] { UnitsRegistry::IsStrong(U::Archer); }, "IsStrong");
            expectNotBuilt([] { UnitsRegistry::Info(U::Archer); }, "Info");
            expectNotBuilt([] { UnitsRegistry::UnitsInfo(); }, "UnitsInfo");
            expectNotBuilt([] { UnitsRegistry::GetRandomUnit(); }, "GetRandomUnit");
            expectNotBuilt([] { UnitsRegistry::NormalZombies(); }, "NormalZombies");
            UnitsRegistry::Init();
            const bool worksAfter = UnitsRegistry::IsHuman(U::Archer);
            std::exit(failures == 5 && worksAfter ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(UnitsRegistryTest, EveryKindButTwelveHasARow) {
    const auto table = UnitsRegistry::UnitsInfo();
    EXPECT_EQ(table->size(), 115u);
    // Walks the whole enum instead of the table, so a missing row and an unexpected one are both
    // caught by name. The ASSERT on the count also guards the at() below, which would throw for a
    // missing kind.
    for (int v = 0; v < kUnitTypeCount; ++v) {
        const auto kind = static_cast<UnitType>(v);
        const bool expectRow = KindsWithoutRow().count(kind) == 0;
        ASSERT_EQ(table->count(kind), expectRow ? 1u : 0u) << Name(kind);
        if (expectRow) {
            EXPECT_EQ(table->at(kind)->PrefabPath, "Units/" + Name(kind));
        }
    }
}

TEST_F(UnitsRegistryTest, RowsHoldPriceBuildTimeAndFlags) {
    struct Case {
        UnitType kind;
        int price, buildTime;
        bool isStrong, isHuman;
    };
    // Samples from the price groups plus the kinds with a price of their own. The two flags are
    // independent: the Dark kinds are neither strong nor human, while the Cyber kinds are strong
    // and not human, though all six cost the same 120 as the common human group.
    const Case cases[] = {
        {U::GoldMiner, 45, 6, false, true},      {U::GoldMinerAlien, 45, 6, false, true},
        {U::UnarmedKnight, 30, 6, false, true},  {U::EnemyViking, 30, 6, false, true},
        {U::Knight, 30, 6, false, true},         {U::GiantY, 30, 6, false, true},
        {U::TerrorPistolA, 30, 6, false, true},  {U::ArmyM4, 30, 6, false, true},
        {U::Archer, 70, 7, false, true},         {U::Giant, 120, 7, false, true},
        {U::GiantAlien, 120, 7, false, true},    {U::Zombie0, 120, 7, false, true},
        {U::Zombie4, 120, 7, false, true},       {U::Zombie9, 120, 7, false, true},
        {U::Zombie10, 120, 7, false, true},
        {U::MuscleZombieArmoredWeapon, 120, 7, false, true},
        {U::Pyro, 120, 7, false, true},          {U::ShieldKnightRed, 120, 7, false, true},
        {U::ZombieA1, 120, 7, false, true},      {U::ZombieGargoyle, 120, 7, false, true},
        {U::ZombieBarbarianB, 120, 7, false, true}, {U::CSG36, 120, 7, false, true},
        {U::PistolB, 120, 7, false, true},       {U::Goblin, 20, 8, false, true},
        {U::GoblinAlien, 20, 8, false, true},    {U::Bot, 300, 9, false, true},
        {U::BotAlien, 300, 9, false, true},      {U::Wizard, 100, 11, false, true},
        {U::ShieldKnight, 80, 12, false, true},  {U::Cavalry, 150, 9, false, true},
        {U::GoblinCavalry, 180, 11, false, true}, {U::DarkSoldier, 120, 7, false, false},
        {U::DarkPyro, 120, 7, false, false},     {U::DarkMelee, 120, 7, false, false},
        {U::CyberA, 120, 7, true, false},        {U::CyberB, 120, 7, true, false},
        {U::CyberC, 120, 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.kind));
        const auto row = UnitsRegistry::Info(c.kind);
        EXPECT_EQ(row->Price, c.price);
        EXPECT_EQ(row->BuildTime, c.buildTime);
        EXPECT_EQ(row->IsStrong, c.isStrong);
        EXPECT_EQ(row->IsHuman, c.isHuman);
        // The shortcut queries must agree with the row's own flags.
        EXPECT_EQ(UnitsRegistry::IsStrong(c.kind), c.isStrong);
        EXPECT_EQ(UnitsRegistry::IsHuman(c.kind), c.isHuman);
    }
}

// Covers the rows that the samples above don't list. The groups add up to the table: 62 common, 36
// cheap and 6 not human make 104, and the 11 kinds with other prices (two miners, archer, two
// goblins, two bots, wizard, shield knight, two cavalries) bring it to 115.
TEST_F(UnitsRegistryTest, GroupsHaveTheirSizes) {
    int common = 0, cheap = 0, strong = 0, notHuman = 0;
    for (const auto& [kind, row] : *UnitsRegistry::UnitsInfo()) {
        // IsHuman is needed here: the six Dark and Cyber kinds also have price 120 and build time
        // 7 and would raise the count to 68.
        if (row->Price == 120 && row->BuildTime == 7 && row->IsHuman) ++common;
        if (row->Price == 30 && row->BuildTime == 6) ++cheap;
        if (row->IsStrong) ++strong;
        if (!row->IsHuman) ++notHuman;
    }
    EXPECT_EQ(common, 62);
    EXPECT_EQ(cheap, 36);
    EXPECT_EQ(strong, 3);
    EXPECT_EQ(notHuman, 6);
}

TEST_F(UnitsRegistryTest, KindWithoutRowFailsNamingIt) {
    for (UnitType kind : {U::Skeleton, U::Zombie6, U::RandomArmy}) {
        try {
            UnitsRegistry::Info(kind);
            ADD_FAILURE() << Name(kind) << " has a row";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "no unit table row for " + Name(kind));
        }
        EXPECT_THROW(UnitsRegistry::IsStrong(kind), MissingUnitRowError);
        EXPECT_THROW(UnitsRegistry::IsHuman(kind), MissingUnitRowError);
    }
    // Kept out of the loop because 500 is no kind at all and Name would throw for it.
    EXPECT_THROW(UnitsRegistry::Info(static_cast<UnitType>(500)), MissingUnitRowError);
    // A lookup that inserts on a miss, as operator[] of a map does, would have grown the table.
    EXPECT_EQ(UnitsRegistry::UnitsInfo()->size(), 115u) << "a failed lookup changes nothing";
}

TEST_F(UnitsRegistryTest, InitAgainRebuildsTheSameRows) {
    // These handles are held across the second Init on purpose. They keep the old data readable
    // for the comparison, and while the old objects live, new ones can't take their addresses, so
    // the inequality checks below mean something.
    const auto oldTable = UnitsRegistry::UnitsInfo();
    const auto archer = UnitsRegistry::Info(U::Archer);
    const auto oldNormal = UnitsRegistry::NormalZombies();

    UnitsRegistry::Init();

    const auto table = UnitsRegistry::UnitsInfo();
    ASSERT_EQ(table->size(), 115u);
    for (const auto& [kind, row] : *oldTable) {
        // at() throws if the rebuilt table lost a kind; together with the size check this shows
        // the same set of kinds.
        const auto& now = table->at(kind);
        EXPECT_EQ(now->PrefabPath, row->PrefabPath);
        EXPECT_EQ(now->Price, row->Price);
        EXPECT_EQ(now->BuildTime, row->BuildTime);
        EXPECT_EQ(now->IsStrong, row->IsStrong);
        EXPECT_EQ(now->IsHuman, row->IsHuman);
    }
    // The row taken before keeps its values but is no longer the table's.
    EXPECT_NE(UnitsRegistry::Info(U::Archer), archer);
    EXPECT_EQ(archer->PrefabPath, "Units/Archer");
    EXPECT_EQ(archer->Price, 70);
    EXPECT_EQ(archer->BuildTime, 7);
    // A new pool object with equal contents: the first check compares handles, the second the
    // kinds.
    EXPECT_NE(UnitsRegistry::NormalZombies(), oldNormal);
    EXPECT_EQ(*UnitsRegistry::NormalZombies(), *oldNormal);
    // DefaultUnits shares the pool of NormalZombies, so a rebuild has to move both to the new one.
    EXPECT_EQ(UnitsRegistry::DefaultUnits(), UnitsRegistry::NormalZombies());
}

// ---- Pools ---------------------------------------------------------------------------------

TEST_F(UnitsRegistryTest, PoolsHoldTheirKindsInOrder) {
    // Order matters as well as content, because a pick is an index into the pool: reordering
    // changes what a given draw returns.
    const std::vector<UnitType> minor = {U::Zombie0,  U::Zombie1,  U::Zombie2,  U::Zombie3,
                                         U::Zombie4,  U::ZombieA1, U::ZombieA2, U::ZombieA3,
                                         U::ZombieB1, U::ZombieB2, U::ZombieB3, U::ZombieC1,
                                         U::ZombieC2, U::ZombieC3};
    const std::vector<UnitType> hard = {U::ZombieDog, U::ZombieVehi, U::ZombieBarbarian,
                                        U::ZombieMutant, U::ZombieTauren};
    // The larger pools are built by appending: 14 minor and 5 hard make 19 medium, and two more
    // make 21 normal. Index 14 of the normal pool is therefore ZombieDog and index 20
    // ZombieBarbarianB, which the scripted picks further down rely on.
    std::vector<UnitType> medium = minor;
    medium.insert(medium.end(), hard.begin(), hard.end());
    std::vector<UnitType> normal = medium;
    normal.insert(normal.end(), {U::ZombieWasp, U::ZombieBarbarianB});

    struct Case {
        const char* name;
        UnitsRegistry::Pool pool;
        std::vector<UnitType> kinds;
    };
    const Case cases[] = {
        {"MinorZombies", UnitsRegistry::MinorZombies(), minor},
        {"MediumZombies", UnitsRegistry::MediumZombies(), medium},
        {"NormalZombies", UnitsRegistry::NormalZombies(), normal},
        {"HardZombies", UnitsRegistry::HardZombies(), hard},
        {"ArmyUnits", UnitsRegistry::ArmyUnits(), {U::ArmyShotgunB, U::ArmyM4}},
        {"DefaultUnits", UnitsRegistry::DefaultUnits(), normal},
        {"IceUnits", UnitsRegistry::IceUnits(), {U::GiantIce, U::SpiderIce, U::IceCircleEnemy}},
        {"AlienUnits", UnitsRegistry::AlienUnits(),
         {U::AlienGiant, U::AlienRifleman, U::AlienKnight}},
        {"DesertAllyUnits", UnitsRegistry::DesertAllyUnits(), {U::ArmyM4, U::ArmyShotgunB}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.pool, nullptr) << c.name;
        EXPECT_EQ(*c.pool, c.kinds) << c.name;
        for (UnitType kind : *c.pool) EXPECT_NE(kind, U::ZombieGargoyle) << c.name;
    }
    EXPECT_EQ(minor.size(), 14u);
    EXPECT_EQ(normal.size(), 21u);
    // Compares addresses: it must be the very same pool, not just an equal one.
    EXPECT_EQ(UnitsRegistry::DefaultUnits().get(), UnitsRegistry::NormalZombies().get());
    // This pool is null, not empty, so a caller has to check before dereferencing it.
    EXPECT_EQ(UnitsRegistry::RockyUnits(), nullptr);
}

TEST_F(UnitsRegistryTest, PicksDrawOneIndexOverTheirPool) {
    struct Case {
        const char* name;
        UnitType (*pick)();
        UnitsRegistry::Pool pool;
    };
    const Case cases[] = {
        {"GetRandomMinorZombie", UnitsRegistry::GetRandomMinorZombie,
         UnitsRegistry::MinorZombies()},
        {"GetRandomNormalZombie", UnitsRegistry::GetRandomNormalZombie,
         UnitsRegistry::NormalZombies()},
        {"GetRandomMediumZombie", UnitsRegistry::GetRandomMediumZombie,
         UnitsRegistry::MediumZombies()},
        {"GetRandomHardZombie", UnitsRegistry::GetRandomHardZombie,
         UnitsRegistry::HardZombies()},
        {"GetRandomArmy", UnitsRegistry::GetRandomArmy, UnitsRegistry::ArmyUnits()},
        {"GetAllyUnit", UnitsRegistry::GetAllyUnit, UnitsRegistry::ArmyUnits()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripting the first and the last index checks both ends of the pool. For ArmyUnits that
        // is 0 and 1, giving ArmyShotgunB and ArmyM4; DesertAllyUnits holds the same two the other
        // way round, so GetAllyUnit drawing from it would fail.
        const auto last = static_cast<double>(c.pool->size() - 1);
        Record({0, last});
        EXPECT_EQ(c.pick(), c.pool->front());
        EXPECT_EQ(c.pick(), c.pool->back());
        const auto& draws = Random::Draws();
        ASSERT_EQ(draws.size(), 2u);
        for (const auto& draw : draws) {
            EXPECT_EQ(draw.kind, Random::DrawKind::IntRange);
            EXPECT_EQ(draw.min, 0);
            // The upper bound is the pool size and is exclusive: a pool of 5 draws from 0 to 4. It
            // also tells apart pools that start alike, such as medium (19) and normal (21).
            EXPECT_EQ(draw.max, static_cast<double>(c.pool->size()));
        }
        Random::EndScript();
    }
}

TEST_F(UnitsRegistryTest, RandomPicksStayInTheirPool) {
    std::set<UnitType> hard, minor;
    // No script here, so the real generator runs. With 14 kinds in the larger pool, the chance
    // that 2000 draws miss one of them is negligible.
    for (int i = 0; i < 2000; ++i) {
        hard.insert(UnitsRegistry::GetRandomHardZombie());
        minor.insert(UnitsRegistry::GetRandomMinorZombie());
    }
    // Every kind of the pool comes up, and nothing else.
    EXPECT_EQ(hard, (std::set<UnitType>{U::ZombieDog, U::ZombieVehi, U::ZombieBarbarian,
                                        U::ZombieMutant, U::ZombieTauren}));
    const auto minorPool = UnitsRegistry::MinorZombies();
    EXPECT_EQ(minor, std::set<UnitType>(minorPool->begin(), minorPool->end()));
    // Zombie9 and Zombie10 have rows but don't belong to this pool; Zombie5 to Zombie8 have no
    // row, so picking one would make a later Info call throw.
    for (UnitType kind : {U::Zombie5, U::Zombie6, U::Zombie7, U::Zombie8, U::Zombie9,
                          U::Zombie10}) {
        EXPECT_EQ(minor.count(kind), 0u) << Name(kind);
    }
}

TEST_F(UnitsRegistryTest, RandomUnitOnCityZombiesDrawsAValueFirst) {
    using Kind = Random::DrawKind;
    struct Case {
        double value;
        double index;
        UnitType expected;
    };
    // Above 0.5 picks from NormalZombies, else from DefaultUnits: the same pool either way.
    const Case cases[] = {{0.6, 20, U::ZombieBarbarianB}, {0.5, 0, U::Zombie0},
                          {1.0, 14, U::ZombieDog}};
    GameModel::Terrain = TerrainType::CityZombies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value comes first and the index second. If the code drew them the other way round,
        // 0.6 would be used up by the index draw and the kinds checked below would be wrong.
        Record({c.value, c.index});
        EXPECT_EQ(UnitsRegistry::GetRandomUnit(), c.expected);
        const auto& draws = Random::Draws();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].kind, Kind::Value);
        EXPECT_EQ(draws[1].kind, Kind::IntRange);
        EXPECT_EQ(draws[1].max, 21);
        Random::EndScript();
    }
}

TEST_F(UnitsRegistryTest, RandomUnitElsewhereDrawsOnlyAnIndex) {
    // Ice, Alien and Rocky are included although the first two have pools of their own and the
    // Rocky one is null: GetRandomUnit still draws from the 21 default kinds on them, so index 3
    // is Zombie3 each time.
    for (TerrainType terrain : {TerrainType::Forest, TerrainType::Ice, TerrainType::IceSpikes,
                                TerrainType::Grass, TerrainType::Alien, TerrainType::Rocky}) {
        SCOPED_TRACE(TerrainTypeName(terrain));
        GameModel::Terrain = terrain;
        Record({3});
        EXPECT_EQ(UnitsRegistry::GetRandomUnit(), U::Zombie3);
        const auto& draws = Random::Draws();
        // Exactly one draw: an extra one would shift what later picks get from the same random
        // sequence.
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].kind, Random::DrawKind::IntRange);
        EXPECT_EQ(draws[0].min, 0);
        EXPECT_EQ(draws[0].max, 21);
        Random::EndScript();
    }
}

TEST_F(UnitsRegistryTest, PickFromAnEmptyPoolFailsWithoutDrawing) {
    Record({});
    EXPECT_THROW(UnitsRegistry::PickRandom({}), std::invalid_argument);
    // The throw alone would not show when the check happens; the empty list shows that it comes
    // before a number is drawn.
    EXPECT_TRUE(Random::Draws().empty());
}

}  // namespace
