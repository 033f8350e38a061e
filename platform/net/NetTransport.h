#pragma once
// Private to platform/net: the ENet host behind the network manager. One reliable, ordered
// channel (0) carries everything. Peers are numbered from 1 in the order they connect; on a
// client the server is peer 1.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

struct TransportEvent {
    enum class Type { Connect, Disconnect, Receive };
    Type type = Type::Receive;
    int peer = 0;
    std::vector<std::uint8_t> data;
};

class NetTransport {
public:
    NetTransport();
    ~NetTransport();
    NetTransport(const NetTransport&) = delete;
    NetTransport& operator=(const NetTransport&) = delete;

    // Server on all IPv4 addresses; port 0 takes a free one (see LocalPort).
    bool Listen(std::uint16_t port, std::size_t maxPeers, std::string& error);
    // Client towards `address` (a name or dotted IPv4 address).
    bool Connect(std::string_view address, std::uint16_t port, std::string& error);
    std::uint16_t LocalPort() const;

    void Send(int peer, const std::uint8_t* data, std::size_t size);
    // Closes the peer once what is queued for it has gone out.
    void DisconnectLater(int peer);
    // Sends and receives without waiting; appends what happened.
    void Service(std::vector<TransportEvent>& events);
    // Closes every peer gracefully, waiting at most `waitMs` for them to acknowledge, so
    // reliable data queued before is delivered.
    void Shutdown(std::uint32_t waitMs);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform::net
