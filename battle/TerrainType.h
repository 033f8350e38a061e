#pragma once
// The battlefield's terrain. The name of a value is also text: the terrain visuals build the
// obstacle generator's template path from it ("Game/ObstaclesGenerator" + name).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

enum class TerrainType : std::int32_t {
    Forest = 0,
    Ice = 1,
    IceSpikes = 2,
    CityZombies = 3,
    Grass = 4,
    Alien = 5,
    Rocky = 6,
};

// The value's name ("CityZombies"); throws std::out_of_range for a value outside the list.
const std::string& TerrainTypeName(TerrainType terrain);

// Lets scene data name terrains in enum fields.
template <>
struct platform::EnumNames<TerrainType> {
    static const std::vector<std::string>& Get();
};
