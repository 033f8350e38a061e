#pragma once
// The network manager: hosting (server and client at once) or joining (client only), the
// player object of every connection, spawning and destroying networked objects, the lookup
// of a local object by network id, and the pump that moves messages every frame.
//
// The pump runs at the end of every frame, whatever the time scale: a host waiting at time
// scale 0 still accepts a joiner. At most one remote client joins a host, and only before the
// match has begun (the first joiner begins it). Both peers first compare the protocol version
// and a hash of the message table (NetRegistry); a peer that differs is refused with a
// message that says so. A peer that closes, or goes silent, is noticed within 5 s on both
// ends and reported through Disconnected().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class GameObject;
class NetComponent;
class NetIdentity;
class NetWriter;

// What the network manager creates for each connection.
struct NetPlayerSettings {
    TemplateRef playerTemplate;
    Vec3 hostPosition;  // Player 1, the host
    Vec3 joinPosition;  // Player 2, the joining player
};

class NetManager {
public:
    // Hosting on a UDP port (0 takes a free one; Port() tells which). Creates the host's own
    // player object. False, with LastError(), when the port cannot be opened.
    static bool StartHost(std::uint16_t port);
    // Joining a host; the connection and the handshake complete in later pumps.
    static bool StartClient(std::string_view address, std::uint16_t port);
    // Stops hosting or joining: reliable data already queued is delivered first, then the
    // connections close. The objects stay in the scene, no longer networked.
    static void Stop();

    static bool IsServerActive();
    static bool IsClientActive();
    // A joiner whose handshake the host accepted.
    static bool IsClientConnected();
    static std::uint16_t Port();
    // Remote clients accepted by this host and still connected.
    static int RemoteClientCount();
    static const std::string& LastError();

    static void Configure(NetPlayerSettings settings);
    static const NetPlayerSettings& Settings();

    // One pump: sends the dirty variables, then sends and receives, then delivers the remote
    // calls of the host's own client. The frame hook calls it; tests may call it directly.
    static void Pump();
    static void InstallFrameHook();

    // Creates an object from a template so that it can be spawned (its clients create their
    // copies from the same template).
    static GameObject* Instantiate(const TemplateRef& source, Vec3 position, Quat rotation);
    // On the server: gives the object a network id and creates its copy on every client.
    static bool Spawn(GameObject* object);
    // The same, with the object owned by the connection that owns `player` (its commands are
    // accepted from that client).
    static bool SpawnWithClientAuthority(GameObject* object, const GameObject* player);
    static bool SpawnWithClientAuthority(GameObject* object, int connection);
    // The local object with that network id, or null.
    static GameObject* FindLocalObject(std::uint32_t netId);
    // This machine's own player object, or null.
    static GameObject* LocalPlayer();

    // Raised with the connection that ended: on a host the remote client's, on a joiner 0.
    static Event<int>& Disconnected();
    static const std::string& DisconnectReason();

    // Used by NetComponent and NetIdentity.
    static void SendCommand(NetComponent& sender, NetWriter& writer, int channel,
                            std::string_view name);
    static void SendRemoteCall(NetComponent& sender, NetWriter& writer, int channel,
                               std::string_view name);
    static void ForgetIdentity(NetIdentity& identity);

    // Hands one message to the layer's reader as if it had come from `connection` (on a host
    // a remote client's number, on a joiner 0 for the server); the fuzz target and the tests
    // of malformed input use it. Returns whether the message was accepted and applied.
    static bool ReceiveForTest(int connection, const std::uint8_t* data, std::size_t size);
    // On a host: a remote client that is connected and accepted but has no network peer, with
    // its player object; returns its connection number.
    static int AttachTestClient();
    // A joiner that the host has accepted, with no network peer: what the host says comes
    // through ReceiveForTest(0, ...).
    static void StartTestClient();
    // Sees every message the layer sends (connection 0 is the server, on a joiner).
    static void SetOutgoingTap(
        std::function<void(int connection, const std::vector<std::uint8_t>& bytes)> tap);
};

void RegisterNetTypes();

}  // namespace platform
