/*
 * Builds the unit table and the random pools together and answers lookups from them. BuildState
 * expands compact groups of kinds into one row per kind, then fills the pools, some of them from
 * others, and Init puts the finished result in place as a whole. Queries that need this state go
 * through Current, which throws before the first Init. They hand out shared pointers, so what a
 * caller holds outlives a later Init. The random picks end in PickRandom, and the number and order
 * of draws matter to seeded replays.
 */
#include "battle/UnitsRegistry.h"

#include <memory>
#include <utility>

#include "battle/GameModel.h"
#include "battle/TerrainType.h"
#include "platform/core/Random.h"

namespace {

using U = UnitType;

// Kinds that share price, build time and flags, as inclusive spans of values.
struct RowGroup {
    // Both ends belong to the span, so a single kind is written with itself at both ends. Spans
    // follow the enum values: a kind added to the enum inside a span gets that group's row without
    // any edit here.
    std::vector<std::pair<UnitType, UnitType>> spans;
    int price;
    int buildTime;
    bool isStrong;
    bool isHuman;
};

// The 115 rows. Random, Skeleton, Zombie5-Zombie8, ShieldKnightLight, the four random-zombie
// kinds and RandomArmy have none: pseudo-kinds are resolved before a lookup, and skeletons
// are summoned from the wizard's own template.
const std::vector<RowGroup>& RowGroups() {
    // Knight to ArmyM4, for example, covers values 53 to 86, so that one span yields 34 rows with
    // price 30.
    static const std::vector<RowGroup> groups = {
        {{{U::GoldMiner, U::GoldMiner}, {U::GoldMinerAlien, U::GoldMinerAlien}},
         45, 6, false, true},
        {{{U::UnarmedKnight, U::UnarmedKnight}, {U::EnemyViking, U::EnemyViking},
          {U::Knight, U::ArmyM4}}, 30, 6, false, true},
        {{{U::Archer, U::Archer}}, 70, 7, false, true},
        {{{U::Giant, U::Giant}, {U::GiantAlien, U::GiantAlien}, {U::Zombie0, U::Zombie4},
          {U::Zombie9, U::MuscleZombieArmoredWeapon}, {U::Pyro, U::ShieldKnightRed},
          {U::ZombieA1, U::ZombieBarbarianB}, {U::CSG36, U::PistolB}}, 120, 7, false, true},
        {{{U::Goblin, U::Goblin}, {U::GoblinAlien, U::GoblinAlien}}, 20, 8, false, true},
        {{{U::Bot, U::Bot}, {U::BotAlien, U::BotAlien}}, 300, 9, false, true},
        {{{U::Wizard, U::Wizard}}, 100, 11, false, true},
        {{{U::ShieldKnight, U::ShieldKnight}}, 80, 12, false, true},
        {{{U::Cavalry, U::Cavalry}}, 150, 9, false, true},
        {{{U::GoblinCavalry, U::GoblinCavalry}}, 180, 11, false, true},
        {{{U::DarkSoldier, U::DarkMelee}}, 120, 7, false, false},
        {{{U::CyberA, U::CyberC}}, 120, 7, true, false},
    };
    return groups;
}

// Holds everything one Init builds, so replacing a single pointer replaces the table and the pools
// together.
struct State {
    std::shared_ptr<const UnitsRegistry::Table> table;
    UnitsRegistry::Pool minorZombies;
    UnitsRegistry::Pool mediumZombies;
    UnitsRegistry::Pool normalZombies;
    UnitsRegistry::Pool hardZombies;
    UnitsRegistry::Pool armyUnits;
    UnitsRegistry::Pool defaultUnits;
    UnitsRegistry::Pool iceUnits;
    UnitsRegistry::Pool alienUnits;
    UnitsRegistry::Pool desertAllyUnits;
};

// Null until the first Init of the process.
std::unique_ptr<const State> g_state;

// The reference is good only until the next Init replaces the state, which is why the public
// getters return shared pointers and not this reference.
const State& Current() {
    if (!g_state) {
        throw UnitTableNotBuiltError(
            "unit table is not built: UnitsRegistry::Init has not run yet");
    }
    return *g_state;
}

std::shared_ptr<const UnitsRegistry::Table> BuildTable() {
    auto table = std::make_shared<UnitsRegistry::Table>();
    for (const RowGroup& group : RowGroups()) {
        for (auto [first, last] : group.spans) {
            // Counts in int because an enum class has no increment. Zombie0 to Zombie4 gives five
            // rows, "Units/Zombie0" to "Units/Zombie4", with price 120 and build time 7. If two
            // spans held the same kind, the later group would overwrite the earlier row.
            for (int v = static_cast<int>(first); v <= static_cast<int>(last); ++v) {
                const auto kind = static_cast<UnitType>(v);
                (*table)[kind] = std::make_shared<const UnitInfo>(
                    "Units/" + UnitTypeName(kind), group.price, group.buildTime, group.isStrong,
                    group.isHuman);
            }
        }
    }
    return table;
}

UnitsRegistry::Pool MakePool(std::vector<UnitType> kinds) {
    return std::make_shared<const std::vector<UnitType>>(std::move(kinds));
}

// Each larger zombie pool is the smaller one with more kinds after it.
std::vector<UnitType> Extended(const UnitsRegistry::Pool& base, std::vector<UnitType> more) {
    // Works on a copy, so the pool it starts from keeps its own contents.
    std::vector<UnitType> kinds = *base;
    kinds.insert(kinds.end(), more.begin(), more.end());
    return kinds;
}

std::unique_ptr<const State> BuildState() {
    auto state = std::make_unique<State>();
    state->table = BuildTable();
    state->minorZombies = MakePool({U::Zombie0, U::Zombie1, U::Zombie2, U::Zombie3, U::Zombie4,
                                    U::ZombieA1, U::ZombieA2, U::ZombieA3, U::ZombieB1,
                                    U::ZombieB2, U::ZombieB3, U::ZombieC1, U::ZombieC2,
                                    U::ZombieC3});
    // Built ahead of the medium pool, which takes its five kinds from here.
    state->hardZombies = MakePool(
        {U::ZombieDog, U::ZombieVehi, U::ZombieBarbarian, U::ZombieMutant, U::ZombieTauren});
    // 14 minor kinds and 5 hard ones make 19, and the normal pool below adds two more for 21. The
    // order matters as well as the content: a draw yields an index, so moving a kind changes what
    // a seeded run picks.
    state->mediumZombies = MakePool(Extended(state->minorZombies, *state->hardZombies));
    state->normalZombies =
        MakePool(Extended(state->mediumZombies, {U::ZombieWasp, U::ZombieBarbarianB}));
    state->armyUnits = MakePool({U::ArmyShotgunB, U::ArmyM4});
    // Not a copy: the default pool is the normal zombie pool itself.
    state->defaultUnits = state->normalZombies;
    state->iceUnits = MakePool({U::GiantIce, U::SpiderIce, U::IceCircleEnemy});
    state->alienUnits = MakePool({U::AlienGiant, U::AlienRifleman, U::AlienKnight});
    state->desertAllyUnits = MakePool({U::ArmyM4, U::ArmyShotgunB});
    return state;
}

}  // namespace

// The new state is complete before it is assigned; if building it throws, the previous state stays
// in use.
void UnitsRegistry::Init() { g_state = BuildState(); }

std::shared_ptr<const UnitsRegistry::Table> UnitsRegistry::UnitsInfo() {
    return Current().table;
}

UnitsRegistry::Row UnitsRegistry::Info(UnitType kind) {
    const Table& table = *Current().table;
    auto it = table.find(kind);
    if (it == table.end()) {
        const auto value = static_cast<int>(kind);
        // UnitTypeName throws for a value outside the enum, so such a value is written as a plain
        // number and the caller still gets MissingUnitRowError.
        const bool named = value >= 0 && value < kUnitTypeCount;
        throw MissingUnitRowError("no unit table row for " +
                                  (named ? UnitTypeName(kind) : "kind " + std::to_string(value)));
    }
    return it->second;
}

// A kind without a row throws from Info; it does not count as false.
bool UnitsRegistry::IsStrong(UnitType kind) { return Info(kind)->IsStrong; }
bool UnitsRegistry::IsHuman(UnitType kind) { return Info(kind)->IsHuman; }

UnitsRegistry::Pool UnitsRegistry::MinorZombies() { return Current().minorZombies; }
UnitsRegistry::Pool UnitsRegistry::MediumZombies() { return Current().mediumZombies; }
UnitsRegistry::Pool UnitsRegistry::NormalZombies() { return Current().normalZombies; }
UnitsRegistry::Pool UnitsRegistry::HardZombies() { return Current().hardZombies; }
UnitsRegistry::Pool UnitsRegistry::ArmyUnits() { return Current().armyUnits; }
UnitsRegistry::Pool UnitsRegistry::DefaultUnits() { return Current().defaultUnits; }
UnitsRegistry::Pool UnitsRegistry::IceUnits() { return Current().iceUnits; }
UnitsRegistry::Pool UnitsRegistry::AlienUnits() { return Current().alienUnits; }
UnitsRegistry::Pool UnitsRegistry::DesertAllyUnits() { return Current().desertAllyUnits; }
// Gives a null pointer, not an empty pool, so a caller must test it before dereferencing.
UnitsRegistry::Pool UnitsRegistry::RockyUnits() { return nullptr; }

// The temporary shared pointer lives until the end of the full expression, so the pool stays alive
// while PickRandom reads it.
UnitType UnitsRegistry::GetRandomMinorZombie() { return PickRandom(*MinorZombies()); }
UnitType UnitsRegistry::GetRandomNormalZombie() { return PickRandom(*NormalZombies()); }
UnitType UnitsRegistry::GetRandomMediumZombie() { return PickRandom(*MediumZombies()); }
UnitType UnitsRegistry::GetRandomHardZombie() { return PickRandom(*HardZombies()); }
UnitType UnitsRegistry::GetRandomArmy() { return PickRandom(*ArmyUnits()); }
// Uses the same pool as GetRandomArmy. DesertAllyUnits holds the same two kinds in the opposite
// order, so switching to it would change seeded picks.
UnitType UnitsRegistry::GetAllyUnit() { return PickRandom(*ArmyUnits()); }

UnitType UnitsRegistry::GetRandomUnit() {
    // Both pools hold the same kinds; the extra draw on this terrain still advances the
    // shared sequence, which seeded replays depend on.
    if (GameModel::Terrain == TerrainType::CityZombies) {
        const bool normal = platform::Random::Value() > 0.5f;
        return PickRandom(normal ? *NormalZombies() : *DefaultUnits());
    }
    return PickRandom(*DefaultUnits());
}

UnitType UnitsRegistry::PickRandom(const std::vector<UnitType>& pool) {
    if (pool.empty()) throw std::invalid_argument("cannot pick a unit kind from an empty pool");
    // The end is exclusive: the 14 minor kinds give an index from 0 to 13. A kind listed twice
    // would come up twice as often.
    const int index = platform::Random::Range(0, static_cast<int>(pool.size()));
    return pool[static_cast<std::size_t>(index)];
}
