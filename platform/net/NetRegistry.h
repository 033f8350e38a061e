#pragma once
// The table of the game's commands and remote calls: each id belongs to one networked class
// and has one receive handler. Both peers must hold the same table; the handshake compares a
// hash of it (and of the registered class names), so a peer built from other code is refused.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/net/NetMessageKind.h"

namespace platform {

class NetComponent;
class NetReader;

// Called with the addressed object's component of the registered class and a reader placed
// after the message header.
using NetHandler = void (*)(NetComponent& component, NetReader& reader);

struct NetHandlerEntry {
    NetMessageKind kind = NetMessageKind::Command;
    std::uint32_t id = 0;
    std::type_index type = typeid(void);
    std::string className;  // the class's registered name, for logs and the hash
    NetHandler handler = nullptr;
};

class NetRegistry {
public:
    template <class T>
    static void RegisterCommand(std::uint32_t id, NetHandler handler) {
        Add({NetMessageKind::Command, id, typeid(T), {}, handler});
    }
    template <class T>
    static void RegisterRemoteCall(std::uint32_t id, NetHandler handler) {
        Add({NetMessageKind::RemoteCall, id, typeid(T), {}, handler});
    }
    // The class's name and channel, for the consistency check; also names the ids of T that
    // were registered before it.
    template <class T>
    static void RegisterClass(std::string_view name, int channel) {
        AddClass(typeid(T), name, channel);
    }

    // The handler of a command or remote-call id, or null when the id is unknown.
    static const NetHandlerEntry* Find(NetMessageKind kind, std::uint32_t id);
    // FNV-1a over the sorted class names with their channels and the sorted message table.
    static std::uint32_t Hash();
    static std::vector<NetHandlerEntry> Entries();

private:
    static void Add(NetHandlerEntry entry);
    static void AddClass(std::type_index type, std::string_view name, int channel);
};

}  // namespace platform
