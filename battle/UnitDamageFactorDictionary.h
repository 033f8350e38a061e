#pragma once
// Damage factor of an attacker per target kind. Unit templates write it as an object by kind
// name, {"Zombie0": 2.0, "Giant": 0.5}; a kind it does not hold takes factor 1.
#include <map>

#include "battle/UnitType.h"

using UnitDamageFactorDictionary = std::map<UnitType, float>;
