/*
 * Gathers the versus classes' own Register calls into one fixed sequence; reordering or dropping
 * one on a single peer would make its table differ from the other's.
 */
#include "versus/VersusTypes.h"

#include "versus/ArcherMultiplayer.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/GameManagerMultiplayer.h"
#include "versus/HostJoinOverlay.h"
#include "versus/MobileMultiplayer.h"
#include "versus/troop.h"

void RegisterVersusTypes() {
    GameManagerMultiplayer::Register();
    CharacterManagerMultiplayer::Register();
    CharacterMultiplayer::Register();
    ArcherMultiplayer::Register();
    troop::Register();
    MobileMultiplayer::Register();
    HostJoinOverlay::Register();
}
