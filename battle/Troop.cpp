/*
 * Registers the record's fields under their own member names, so scene data can fill them; there
 * is no other behaviour here.
 */
#include "battle/Troop.h"

void Troop::Register() {
    platform::TypeRegistry::Register<Troop>("Troop")
        .Field("deployableTroops", &Troop::deployableTroops)
        .Field("troopCosts", &Troop::troopCosts)
        .Field("buttonImage", &Troop::buttonImage)
        .Field("UnitType", &Troop::UnitType)
        .Field("button", &Troop::button)
        .Field("buildTime", &Troop::buildTime);
}
