/*
 * Finds the match's objects by searching the scene roots or by starting from the network layer's
 * local player. Nothing is cached, so each call reflects the scene as it is, at the cost of a new
 * search.
 */
#include "versus/MatchPlayers.h"

#include "platform/core/World.h"
#include "platform/net/NetManager.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/GameManagerMultiplayer.h"

using namespace platform;

namespace versus {

int MatchControllerCount() {
    int count = 0;
    for (GameObject* root : World::Roots()) {
        // Passing true counts controllers on inactive objects too.
        count += static_cast<int>(root->GetComponentsInChildren<GameManagerMultiplayer>(true).size());
    }
    return count;
}

// Exactly two: one controller or three both give false.
bool BothPlayersPresent() { return MatchControllerCount() == 2; }

GameObject* LocalPlayerObject() { return NetManager::LocalPlayer(); }

GameManagerMultiplayer* LocalMatchController() {
    GameObject* player = LocalPlayerObject();
    return player ? player->GetComponent<GameManagerMultiplayer>() : nullptr;
}

CharacterManagerMultiplayer* LocalArmy() {
    GameObject* player = LocalPlayerObject();
    return player ? player->GetComponent<CharacterManagerMultiplayer>() : nullptr;
}

GameObject* FindNamed(std::string_view name) {
    for (GameObject* root : World::Roots()) {
        // A root about to be destroyed is skipped with its whole subtree, so an object of the same
        // name under a later root can be found.
        if (root->IsDestroyPending()) continue;
        if (root->name == name) return root;
        if (GameObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

bool TouchControlsPresent() { return World::Find("Mobile multiplayer") != nullptr; }

}  // namespace versus
