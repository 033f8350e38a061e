#pragma once
// The units a projectile may hurt: the list that its shooter's side fights. A third-side
// shooter fights ArmyTargets, an enemy shooter EnemyTargets, any other PlayerTargets. The
// lists keep entries of destroyed units, which read as none; callers skip them.
#include "battle/GameModel.h"

inline const UnitList& OpponentTargets(bool isArmy, bool isEnemy) {
    if (isArmy) return GameModel::ArmyTargets;
    if (isEnemy) return GameModel::EnemyTargets;
    return GameModel::PlayerTargets;
}
