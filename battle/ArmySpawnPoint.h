#pragma once
// A point of the third side, the army that is hostile to both the player and the enemy. In
// battles where the army takes part it creates a random army unit shortly after it comes into
// being (from level 41 on sometimes more, each 3 units further along x); otherwise it creates
// nothing. Its own kind plays no part: every spawn draws a new one from the army pool.
#include "battle/UnitType.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/Component.h"

class ArmySpawnPoint : public platform::Component {
public:
    static void Register();

    // Never read: kept with the other fields the army templates were made with.
    static inline float Gold = 0;

    void Start() override;
    // Called by name, as the delayed call that Start schedules.
    void SpawnUnit();

private:
    // Overwritten with each random pick.
    ::UnitType _unitType = ::UnitType::GoldMiner;
    UnitsRegistry::Row _currentUnitInfo;
    // Units created so far; each one stands 3 units further along x.
    int _spawnedCount = 0;
    // Never read, like Gold.
    int _minUnitsToAttack = 3;
    float _lastAttackTime = 0;

    void ScheduleAdditionalUnit(float chanceFactor);
};
