/*
 * Wraps one ENet host, listening or connecting, and turns its peers into small integer ids. Listen
 * or Connect creates the host, Service then drains its events into TransportEvents, and Send and
 * DisconnectLater look a peer up by id and ignore an unknown one. An id lives in two places that
 * must agree: the peers map and the ENet peer's data pointer. Shutdown or the destructor ends the
 * host.
 */
#include "platform/net/NetTransport.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdlib>
#include <map>

#include "platform/net/NetLimits.h"

namespace platform::net {
namespace {

bool InitialiseEnet() {
    // The static runs this once and keeps the outcome, so a failed start is not tried again.
    // Deinitialisation is tied to process exit, not to one transport, because several transports
    // may share the library.
    static const bool ok = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}

void ConfigurePeer(ENetPeer* peer) {
    enet_peer_timeout(peer, 32, kTimeoutMinimumMs, kTimeoutMaximumMs);
    enet_peer_ping_interval(peer, kPingIntervalMs);
}

}  // namespace

struct NetTransport::Impl {
    ENetHost* host = nullptr;
    std::map<int, ENetPeer*> peers;
    int nextPeer = 1;

    int IdOf(ENetPeer* peer) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data));
    }
    int Adopt(ENetPeer* peer) {
        const int id = nextPeer++;
        // The id itself is stored in the pointer; nothing is allocated. Ids start at 1, so a null
        // data pointer means the peer has none.
        peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
        peers[id] = peer;
        ConfigurePeer(peer);
        return id;
    }
    void Limit() {
        host->maximumPacketSize = kMaxPacketBytes;
        host->maximumWaitingData = kMaxWaitingBytes;
    }
};

NetTransport::NetTransport() : _impl(std::make_unique<Impl>()) {}

NetTransport::~NetTransport() {
    if (_impl->host) {
        // A reset drops the peer without telling the other side. After Shutdown the host is null
        // and this is skipped.
        for (auto& [id, peer] : _impl->peers) enet_peer_reset(peer);
        enet_host_destroy(_impl->host);
    }
}

bool NetTransport::Listen(std::uint16_t port, std::size_t maxPeers, std::string& error) {
    if (!InitialiseEnet()) {
        error = "the network library did not start";
        return false;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    _impl->host = enet_host_create(&address, maxPeers, 1, 0, 0);
    if (!_impl->host) {
        error = "cannot listen on UDP port " + std::to_string(port);
        return false;
    }
    _impl->Limit();
    return true;
}

bool NetTransport::Connect(std::string_view address, std::uint16_t port, std::string& error) {
    if (!InitialiseEnet()) {
        error = "the network library did not start";
        return false;
    }
    _impl->host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!_impl->host) {
        error = "cannot open a UDP socket";
        return false;
    }
    _impl->Limit();
    ENetAddress target;
    const std::string name(address);
    if (enet_address_set_host(&target, name.c_str()) != 0) {
        error = "unknown host address " + name;
        return false;
    }
    target.port = port;
    ENetPeer* peer = enet_host_connect(_impl->host, &target, 1, 0);
    if (!peer) {
        error = "cannot connect to " + name;
        return false;
    }
    // enet_host_connect only starts the handshake. Adopting the peer now gives the server id 1
    // before its Connect event arrives, and lets Send find it.
    _impl->Adopt(peer);
    return true;
}

std::uint16_t NetTransport::LocalPort() const {
    if (!_impl->host) return 0;
    ENetAddress address;
    if (enet_socket_get_address(_impl->host->socket, &address) != 0) return 0;
    return address.port;
}

void NetTransport::Send(int peer, const std::uint8_t* data, std::size_t size) {
    auto it = _impl->peers.find(peer);
    if (it == _impl->peers.end()) return;
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    // ENet takes ownership of the packet only when the send succeeds, so a refused one is
    // destroyed here.
    if (packet && enet_peer_send(it->second, 0, packet) != 0) enet_packet_destroy(packet);
}

void NetTransport::DisconnectLater(int peer) {
    auto it = _impl->peers.find(peer);
    // The peer stays in the map until its Disconnect event is handled.
    if (it != _impl->peers.end()) enet_peer_disconnect_later(it->second, 0);
}

void NetTransport::Service(std::vector<TransportEvent>& events) {
    if (!_impl->host) return;
    ENetEvent event;
    // A zero timeout makes each call return at once; the loop ends when no event is left or ENet
    // reports an error.
    while (enet_host_service(_impl->host, &event, 0) > 0) {
        TransportEvent out;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                out.type = TransportEvent::Type::Connect;
                // A client adopted its server peer when it connected.
                out.peer = event.peer->data ? _impl->IdOf(event.peer) : _impl->Adopt(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                out.type = TransportEvent::Type::Receive;
                out.peer = _impl->IdOf(event.peer);
                // The bytes are copied out because the packet belongs to the receiver and is
                // destroyed next.
                out.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                out.type = TransportEvent::Type::Disconnect;
                out.peer = _impl->IdOf(event.peer);
                _impl->peers.erase(out.peer);
                // ENet reuses peer slots. A stale id left here would make the next connection in
                // this slot look already adopted, and it would not enter the map.
                event.peer->data = nullptr;
                break;
            default:
                continue;
        }
        // Id 0 marks a peer without an id, so its event is not passed on.
        if (out.peer != 0) events.push_back(std::move(out));
    }
    enet_host_flush(_impl->host);
}

void NetTransport::Shutdown(std::uint32_t waitMs) {
    if (!_impl->host) return;
    for (auto& [id, peer] : _impl->peers) enet_peer_disconnect_later(peer, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    ENetEvent event;
    while (!_impl->peers.empty() && std::chrono::steady_clock::now() < until) {
        if (enet_host_service(_impl->host, &event, 10) <= 0) continue;
        // Messages that arrive during the wait are discarded, but their packets must still be
        // freed.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer->data) {
            _impl->peers.erase(_impl->IdOf(event.peer));
            event.peer->data = nullptr;
        }
    }
    // Peers that did not finish in time are dropped without further notice.
    for (auto& [id, peer] : _impl->peers) enet_peer_reset(peer);
    _impl->peers.clear();
    enet_host_destroy(_impl->host);
    _impl->host = nullptr;
}

}  // namespace platform::net
