#include "battle/WeaponType.h"

const std::vector<std::string>& platform::EnumNames<WeaponType>::Get() {
    // In value order: the index is the value.
    static const std::vector<std::string> names = {
        "PistolA", "PistolB", "AK47", "ASKU", "M249", "MAC10",
        "MP5K", "ShotgunA", "ShotgunB", "SVD", "M4",
    };
    return names;
}
