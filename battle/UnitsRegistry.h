#pragma once
// The unit table: one row for 115 of the 127 unit kinds, and the fixed pools from which the
// spawners draw random enemy and army units. Init rebuilds it at every start of the battle
// scene; until the first Init of the process every query fails.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/UnitInfo.h"
#include "battle/UnitType.h"

// A kind without a row reached a lookup; the message names the kind.
class MissingUnitRowError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A query came before the first UnitsRegistry::Init.
class UnitTableNotBuiltError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class UnitsRegistry {
public:
    // Rows and pools are shared and immutable: a row or pool taken before a rebuild keeps its
    // values, it is just no longer the one in the table.
    using Row = std::shared_ptr<const UnitInfo>;
    using Table = std::map<UnitType, Row>;
    using Pool = std::shared_ptr<const std::vector<UnitType>>;

    UnitsRegistry() = delete;

    // Builds a new table and new pools and replaces the previous ones; every call rebuilds.
    static void Init();

    // All rows. Throws UnitTableNotBuiltError before the first Init.
    static std::shared_ptr<const Table> UnitsInfo();
    // The kind's row; throws MissingUnitRowError for a kind without one.
    static Row Info(UnitType kind);
    static bool IsStrong(UnitType kind);
    static bool IsHuman(UnitType kind);

    // The pools; each throws UnitTableNotBuiltError before the first Init.
    static Pool MinorZombies();
    static Pool MediumZombies();
    static Pool NormalZombies();
    static Pool HardZombies();
    static Pool ArmyUnits();
    // The very same pool object as NormalZombies.
    static Pool DefaultUnits();
    static Pool IceUnits();
    static Pool AlienUnits();
    static Pool DesertAllyUnits();
    // Never filled: always null.
    static Pool RockyUnits();

    // Uniform picks from the pools, one integer draw each.
    static UnitType GetRandomMinorZombie();
    static UnitType GetRandomNormalZombie();
    static UnitType GetRandomMediumZombie();
    static UnitType GetRandomHardZombie();
    static UnitType GetRandomArmy();
    static UnitType GetAllyUnit();
    // Resolves the pseudo-kind Random. On the CityZombies terrain it first draws a number in
    // [0, 1] to choose between NormalZombies and DefaultUnits.
    static UnitType GetRandomUnit();
    // The element at a random index in [0, size); throws std::invalid_argument for an empty
    // pool rather than read past its end.
    static UnitType PickRandom(const std::vector<UnitType>& pool);
};
