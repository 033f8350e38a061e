#pragma once
// Lookups every versus component needs: how many player objects are in the scene, this
// machine's own player object and its two controllers, and whether the touch panel is there.
#include <string_view>

#include "platform/core/GameObject.h"

class CharacterManagerMultiplayer;
class GameManagerMultiplayer;

namespace versus {

// Match controllers in the scene, on active and inactive objects alike (two while both
// players are in the battle).
int MatchControllerCount();
bool BothPlayersPresent();

// This machine's own player object and its controllers, or null before the network layer has
// made it (or after the session has ended and forgotten it).
platform::GameObject* LocalPlayerObject();
GameManagerMultiplayer* LocalMatchController();
CharacterManagerMultiplayer* LocalArmy();

// An object of the scene by name, shown or hidden: the panels that show only at times wait
// hidden in the scene until the match finds them.
platform::GameObject* FindNamed(std::string_view name);

// The versus touch controls are in the scene (an object named "Mobile multiplayer").
bool TouchControlsPresent();

}  // namespace versus
