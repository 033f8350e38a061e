#pragma once
// Private to platform/net: the state of one hosting or joining session, shared by the
// network manager's sending side (NetManager.cpp) and its reading side (NetReceive.cpp).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/net/NetIdentity.h"
#include "platform/net/NetManager.h"
#include "platform/net/NetMessageKind.h"
#include "platform/net/NetTransport.h"
#include "platform/net/NetWriter.h"

namespace platform {

// A per-second allowance that refills continuously, in real time.
class RateBudget {
public:
    explicit RateBudget(double perSecond) : _perSecond(perSecond), _left(perSecond) {}
    bool Take(double amount);

private:
    double _perSecond;
    double _left;
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

struct NetConnection {
    int id = 0;            // also its transport peer; the host's own client is 0
    bool ready = false;    // the handshake was accepted
    bool refused = false;  // told to go; anything more it sends is ignored
    RateBudget messages;
    RateBudget bytes;
    Ref<GameObject> player;
    std::chrono::steady_clock::time_point connectedAt = std::chrono::steady_clock::now();
    NetConnection(int id_);
};

struct NetSession {
    std::unique_ptr<net::NetTransport> transport;
    bool server = false;
    bool client = false;
    bool clientConnected = false;  // joiner: the host accepted our handshake
    bool matchBegun = false;       // host: a remote player has joined
    std::uint16_t port = 0;
    std::map<int, NetConnection> connections;  // host: remote clients by id
    std::map<std::uint32_t, Ref<NetIdentity>> objects;  // by network id, so in spawn order
    std::uint32_t nextNetId = 1;
    std::vector<std::vector<std::uint8_t>> localQueue;  // host: remote calls for its own client
    Ref<GameObject> localPlayer;
    NetPlayerSettings settings;
    std::string lastError;
    std::string disconnectReason;
    Event<int> disconnected;
    std::vector<int> pendingDisconnects;  // connections to report once the pump is done
    std::function<void(int, const std::vector<std::uint8_t>&)> outgoingTap;

    static NetSession& Get();

    // Fills in the length slot and sends to one remote connection (host) or the server
    // (joiner: connection 0). False, after logging, when the message cannot go.
    bool Send(int connection, NetWriter& writer, std::string_view what);
    void SendSpawn(NetIdentity& identity, int connection);
    void SendDirtyVars(NetIdentity& identity);
    void SendAllDirtyVars();
    void AcceptClient(NetConnection& connection);
    void Refuse(NetConnection& connection, const std::string& reason);
    void DropClient(int connection, const std::string& reason);
    // Host: a peer that connected but never said who it is gives its place back.
    void RefuseSilentPeers();
    void EndClientSession(const std::string& reason);
    void ResetIdentities();
    NetIdentity* Find(std::uint32_t netId);
    bool SpawnObject(GameObject* object, int owner, bool isPlayer);
    GameObject* CreatePlayer(int connection);
    // Joiner: the copy of a host's object, created from a spawn message.
    void AdoptCopy(NetIdentity& identity, std::uint32_t netId, std::uint32_t flags,
                   const std::string& path);
};

namespace net {

// The components whose state the layer carries, in the order both peers list them.
std::vector<NetComponent*> NetComponentsOf(const GameObject& object);

// NetReceive.cpp: one message from a connection (host: a remote client; joiner: 0, the
// server). Everything is read and checked before anything is applied.
bool HandleMessage(int connection, const std::uint8_t* data, std::size_t size);
void HandleTransportEvent(const TransportEvent& event);

}  // namespace net

}  // namespace platform
