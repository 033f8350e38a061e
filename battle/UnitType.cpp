/*
 * Translates unit kinds to names through one list in enum order, because a kind's number is used
 * directly as its index. UnitTypeName checks the range before it indexes, and the unit table
 * builds its template paths from the result, so renaming an entry here also changes the path of
 * that unit's template.
 */
#include "battle/UnitType.h"

#include <stdexcept>

// Ties the count to the enum: a kind inserted before RandomArmy that shifts its value stops the
// build until kUnitTypeCount is raised. The name list is not part of this check, so it has to be
// edited together with the enum.
static_assert(static_cast<int>(UnitType::RandomArmy) + 1 == kUnitTypeCount);

// The list is built on the first call and lives until the program ends, so references to its names
// stay valid. Position decides meaning: index 0 is GoldMiner, 15 is Random and 17 is Zombie0.
const std::vector<std::string>& platform::EnumNames<UnitType>::Get() {
    // In value order: the index is the value.
    static const std::vector<std::string> names = {
        "GoldMiner", "UnarmedKnight", "Archer", "Giant", "Goblin", "Bot", "Wizard",
        "ShieldKnight", "Cavalry", "GoblinCavalry", "EnemyViking", "GoldMinerAlien", "BotAlien",
        "GoblinAlien", "GiantAlien",
        "Random",
        "Skeleton",
        "Zombie0", "Zombie1", "Zombie2", "Zombie3", "Zombie4", "Zombie5", "Zombie6", "Zombie7",
        "Zombie8", "Zombie9", "Zombie10",
        "ZombieShield", "ZombieShieldFast", "Spider", "GiantZombie", "GiantZombieWeapon",
        "Zombie0Weapon", "Zombie1Weapon", "SpikyZombie", "GiantSpikyZombie", "MuscleZombie",
        "MuscleZombieArmored", "MuscleZombieArmoredWeapon", "ShieldKnightLight",
        "Pyro", "Rifleman", "ScifiRifleman", "LandShark", "GiantArmorZombie", "LandSharkArmored",
        "Golem", "FastRed", "GiantRed", "IkkoIkki", "GiantNinja", "ShieldKnightRed",
        "Knight", "MuscleGiant", "GiantNinjaV2", "CircleEnemy", "CircleEnemyB", "CircleEnemyC",
        "CircleEnemyD", "CircleEnemyE", "CircleEnemyF", "BadKnight", "GiantB", "GiantC",
        "KnightGrey", "GiantY",
        "AlienGiant", "AlienRifleman", "AlienKnight", "GiantIce", "SpiderIce", "IceCircleEnemy",
        "GiantStick", "GiantDemon", "GiantPyramid",
        "TerrorPistolA", "TerrorSVD", "TerrorAK47", "TerrorMP5K", "TerrorMAC10", "TerrorAKSU",
        "TerrorShotgunA", "TerrorShotgunB", "TerrorM249", "ArmyShotgunB", "ArmyM4",
        "ZombieA1", "ZombieA2", "ZombieA3", "ZombieB1", "ZombieB2", "ZombieB3", "ZombieC1",
        "ZombieC2", "ZombieC3",
        "ZombieDog", "ZombieVehi", "ZombieBarbarian", "ZombieMutant", "ZombieTauren",
        "ZombieWasp", "ZombieGargoyle", "ZombieBarbarianB",
        "RandomMinorZombie", "RandomNormalZombie", "RandomMediumZombie", "RandomHardZombie",
        "DarkSoldier", "DarkPyro", "DarkMelee", "CyberA", "CyberB", "CyberC",
        "CSG36", "CSM4", "CSM249", "CSMac10", "CSMp5", "CSRPG", "CSShotgunA", "CSShotgunB",
        "CSSniper", "CSSVD", "PistolA", "PistolB",
        "RandomArmy",
    };
    return names;
}

const std::string& UnitTypeName(UnitType kind) {
    const auto& names = platform::EnumNames<UnitType>::Get();
    const auto value = static_cast<std::int32_t>(kind);
    // The list has 127 names, so values 0 to 126 pass; -1 and 127 throw.
    if (value < 0 || static_cast<std::size_t>(value) >= names.size()) {
        throw std::out_of_range("no unit kind with value " + std::to_string(value));
    }
    return names[static_cast<std::size_t>(value)];
}
