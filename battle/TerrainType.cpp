/*
 * Turns a terrain value into text by using the value as an index into one fixed list of names,
 * after a range check.
 */
#include "battle/TerrainType.h"

#include <stdexcept>

const std::vector<std::string>& platform::EnumNames<TerrainType>::Get() {
    // In value order: the index is the value.
    static const std::vector<std::string> names = {
        "Forest", "Ice", "IceSpikes", "CityZombies", "Grass", "Alien", "Rocky",
    };
    return names;
}

const std::string& TerrainTypeName(TerrainType terrain) {
    const auto& names = platform::EnumNames<TerrainType>::Get();
    const auto value = static_cast<std::int32_t>(terrain);
    // The sign is tested first because a negative value cast to size_t would become huge.
    if (value < 0 || static_cast<std::size_t>(value) >= names.size()) {
        throw std::out_of_range("no terrain type with value " + std::to_string(value));
    }
    return names[static_cast<std::size_t>(value)];
}
