#include "versus/VersusTypes.h"

#include "versus/ArcherMultiplayer.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/GameManagerMultiplayer.h"

void RegisterVersusTypes() {
    GameManagerMultiplayer::Register();
    CharacterManagerMultiplayer::Register();
    CharacterMultiplayer::Register();
    ArcherMultiplayer::Register();
}
