#pragma once
// The order an army is under. Stored as a 32-bit value so it reads the same in saved data.
#include <cstdint>

enum class ArmyMode : std::int32_t {
    Defend = 0,
    Attack = 1,
};
