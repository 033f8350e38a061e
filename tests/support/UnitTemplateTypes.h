#pragma once
// The battle's types and the colour component that every unit and body template carries (it
// lives in the interface, which paints the sides): what a test needs to load the game's own
// unit templates. Filling the colour hook changes nothing for a unit without a colour table.
#include "battle/BattleTypes.h"
#include "interface/colors/ColorTypes.h"

inline void RegisterUnitTemplateTypes() {
    RegisterBattleTypes();
    RegisterColorTypes();
}
