#pragma once
// One unit kind the player can deploy: its template, its price, its kind and its troop button.
// A plain record that scene data keeps on a child object of the army manager, one per entry;
// CharacterManager lists them in order, and an entry's index is what the unit buttons select.
#include <string>

#include "battle/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

class Troop : public platform::Component {
public:
    static void Register();

    platform::TemplateRef deployableTroops;
    // Gold price; the interface shows it multiplied by 10.
    int troopCosts = 0;
    // Button picture (resource path); the single-player battle does not read it.
    std::string buttonImage;
    // Gives the strong and human flags the unit is registered with.
    ::UnitType UnitType = ::UnitType::GoldMiner;
    // The troop's button in the interface: its image is greyed when the gold cannot pay. A
    // button locked by level loses its button component, and with it this tint.
    platform::Ref<platform::Button> button;
    // Seconds of the queued path.
    float buildTime = 0.0f;
};
