/*
 * Registers the template, price and picture by name; button stays out, being made at run time.
 */
#include "versus/troop.h"

using namespace platform;

void troop::Register() {
    TypeRegistry::Register<troop>("troop")
        .Field("deployableTroops", &troop::deployableTroops)
        .Field("troopCosts", &troop::troopCosts)
        .Field("buttonImage", &troop::buttonImage);
}
