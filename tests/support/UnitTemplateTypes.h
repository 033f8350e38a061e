#pragma once
// The battle's types, the colour component that every unit and body template carries (it
// lives in the interface, which paints the sides) and the sound components of the units that
// bring their own sounds (a miner's pick, a flamer's roar), and the look, material and
// weapon-picture pickers of units and bodies: what a test needs to load the game's own unit
// templates. Filling the colour hook changes nothing for a unit without a colour table.
#include "battle/BattleTypes.h"
#include "interface/colors/ColorTypes.h"
#include "interface/decorations/DecorationTypes.h"
#include "interface/sound/SetRandomAudioAndOffset.h"
#include "interface/sound/SoundsGroup.h"
#include "interface/sound/SoundsWhenParticlesEmitting.h"

inline void RegisterUnitTemplateTypes() {
    RegisterBattleTypes();
    RegisterColorTypes();
    RegisterDecorationTypes();
    SoundsGroup::Register();
    SoundsWhenParticlesEmitting::Register();
    SetRandomAudioAndOffset::Register();
}
