#pragma once
// The firearm kinds whose shots the sound board tells apart; the numbers are what scene data
// and the shot components store.
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

enum class WeaponType {
    PistolA = 0,
    PistolB = 1,
    AK47 = 2,
    ASKU = 3,
    M249 = 4,
    MAC10 = 5,
    MP5K = 6,
    ShotgunA = 7,
    ShotgunB = 8,
    SVD = 9,
    M4 = 10,
};

// Lets templates name weapons in enum fields.
template <>
struct platform::EnumNames<WeaponType> {
    static const std::vector<std::string>& Get();
};
