#pragma once
// One row of the unit table: where a kind's template lives, what the computer's builder pays
// for it, and the class flags that the player's army lists use.
#include <string>
#include <utility>

struct UnitInfo {
    UnitInfo(std::string prefabPath, int price, int buildTime, bool isStrong, bool isHuman)
        : PrefabPath(std::move(prefabPath)),
          Price(price),
          BuildTime(buildTime),
          IsStrong(isStrong),
          IsHuman(isHuman) {}

    // "Units/" + the kind's name.
    std::string PrefabPath;
    // Gold the computer's builder pays for the unit.
    int Price;
    // Seconds the builder adds to its random delay before the next build.
    int BuildTime;
    bool IsStrong;
    bool IsHuman;
};
