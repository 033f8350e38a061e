#pragma once
// The firearm kinds whose shots the sound board tells apart; the numbers are what scene data
// and the shot components store.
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
