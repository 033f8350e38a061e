#pragma once
// The kinds of message of the layer, the second field of every message after the length slot.
// Commands (5) and remote calls (2) are written by the game itself; the others by the layer.
#include <cstdint>

namespace platform {

enum class NetMessageKind : std::int16_t {
    ObjectDestroy = 1,  // net id
    RemoteCall = 2,     // packed id, net id, arguments
    ObjectSpawn = 3,    // net id, template path, position, rotation, flags, initial states
    Command = 5,        // packed id, net id, arguments
    UpdateVars = 8,     // net id, entries of (component index, state)
    Hello = 30,         // protocol version, message-table hash (client to server)
    Welcome = 31,       // protocol version, message-table hash, connection id (server to client)
    Refuse = 32,        // reason text (server to client, just before it closes the connection)
};

// Flags of an ObjectSpawn, for the receiving connection.
constexpr std::uint32_t kSpawnHasAuthority = 1;
constexpr std::uint32_t kSpawnIsLocalPlayer = 2;
constexpr std::uint32_t kSpawnKnownFlags = kSpawnHasAuthority | kSpawnIsLocalPlayer;

}  // namespace platform
