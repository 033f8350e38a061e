#pragma once
// A point of an enemy army template: shortly after the army comes into being it creates one
// enemy unit of its kind (from level 53 on sometimes one or two more, each 3 units further
// along x) and registers it in the side lists. A pseudo-kind (Random, RandomNormalZombie, ...)
// is resolved at the first spawn and kept, so a point's extra units repeat its first kind.
#include "battle/UnitType.h"
#include "battle/UnitsRegistry.h"
#include "platform/core/Component.h"

class EnemySpawnPoint : public platform::Component {
public:
    static void Register();

    // Never read: kept with the other fields the army templates were made with.
    static inline float Gold = 0;

    void Start() override;
    // Called by name, as the delayed call that Start schedules; creates at most one unit.
    void SpawnUnit();

private:
    // The kind to spawn; a pseudo-kind is replaced by the kind it resolved to.
    ::UnitType _unitType = ::UnitType::GoldMiner;
    UnitsRegistry::Row _currentUnitInfo;
    // Units created so far; each one stands 3 units further along x.
    int _spawnedCount = 0;
    // Never read, like Gold.
    int _minUnitsToAttack = 3;
    float _lastAttackTime = 0;

    // Resolves Random and the zombie pseudo-kinds; false when the point is gone instead.
    bool ResolveKind();
    void ScheduleAdditionalUnit(float chanceFactor);
};
