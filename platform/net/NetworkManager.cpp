/*
 * Registers the component's three scene fields with the type registry and, on Awake, passes their
 * current values to NetManager; later changes to the fields are not forwarded from here.
 */
#include "platform/net/NetworkManager.h"

#include "platform/net/NetManager.h"

namespace platform {

void NetworkManager::Register() {
    TypeRegistry::Register<NetworkManager>("NetworkManager")
        .Field("playerTemplate", &NetworkManager::playerTemplate)
        .Field("hostPlayerPosition", &NetworkManager::hostPlayerPosition)
        .Field("joinPlayerPosition", &NetworkManager::joinPlayerPosition);
}

void NetworkManager::Awake() {
    NetManager::Configure({playerTemplate, hostPlayerPosition, joinPlayerPosition});
}

}  // namespace platform
