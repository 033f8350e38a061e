/*
 * Registers the identity type, returns an identity to its unspawned state, and on destruction has
 * NetManager drop it from the session's table of spawned objects.
 */
#include "platform/net/NetIdentity.h"

#include "platform/core/TypeRegistry.h"
#include "platform/net/NetManager.h"

namespace platform {

void NetIdentity::Register() { TypeRegistry::Register<NetIdentity>("NetIdentity"); }

void NetIdentity::Reset() {
    _netId = 0;
    _isServer = false;
    _isClient = false;
    _isLocalPlayer = false;
    _hasAuthority = false;
    _isPlayerObject = false;
    _ownerConnection = -1;
}

void NetIdentity::OnDestroy() { NetManager::ForgetIdentity(*this); }

}  // namespace platform
