#pragma once
// The network identity of a spawnable object: its network id and what this machine may do
// with it. Every object that the network manager spawns carries one on its root; the
// networked components of that object (NetComponent) read their flags from it.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class NetIdentity : public Component {
public:
    static void Register();

    // 0 until the object is spawned (and again once the session ends).
    std::uint32_t NetId() const { return _netId; }
    // Spawned by this machine's server (the host).
    bool IsServer() const { return _isServer; }
    // Known to this machine's client: every spawned object on the host and on a joiner.
    bool IsClient() const { return _isClient; }
    // The player object of this machine's own connection.
    bool IsLocalPlayer() const { return _isLocalPlayer; }
    // This machine's client may send commands for the object.
    bool HasAuthority() const { return _hasAuthority; }
    bool IsPlayerObject() const { return _isPlayerObject; }
    // On the server: the connection that owns the object (0 is the host's own client), or -1.
    int OwnerConnection() const { return _ownerConnection; }
    // The template the object was created from; the clients create their copies from it.
    const std::string& TemplatePath() const { return _templatePath; }

    void OnDestroy() override;

private:
    friend class NetManager;
    // Back to not networked; the template path stays, so the object could be spawned again.
    void Reset();
    friend struct NetSession;
    std::uint32_t _netId = 0;
    bool _isServer = false;
    bool _isClient = false;
    bool _isLocalPlayer = false;
    bool _hasAuthority = false;
    bool _isPlayerObject = false;
    int _ownerConnection = -1;
    std::string _templatePath;
};

}  // namespace platform
