#pragma once
// The base of every networked component: a component on an object with a NetIdentity that
// sends commands (client to server) and remote calls (server to every client, the host's own
// client included), and keeps synchronised variables that the server pushes to the clients.
//
// A derived class writes its own message (header: length slot 0, kind, packed id, this
// object's network id, then the arguments) and hands it to SendCommand or SendRemoteCall.
// Its receive handlers are registered with NetRegistry. Its synchronised variables go
// through SetSyncVar, which marks their dirty bit; the layer then asks OnSerialize for an
// update and the clients' copies read it back in OnDeserialize.
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/net/NetMessageKind.h"

namespace platform {

class NetIdentity;
class NetReader;
class NetWriter;

class NetComponent : public Component {
public:
    NetIdentity* Identity() const;
    std::uint32_t NetId() const;
    // This object is spawned by this machine's server (the machine is the host).
    bool IsServer() const;
    bool IsClient() const;
    bool IsLocalPlayer() const;
    bool HasAuthority() const;

    // The state of the component for a client's copy. With initialState the whole state, as
    // the copy is created; otherwise what the dirty bits name. Returns whether anything
    // worth sending was written.
    virtual bool OnSerialize(NetWriter& writer, bool initialState);
    virtual void OnDeserialize(NetReader& reader, bool initialState);
    // The object became this machine's own player object; runs before its Start.
    virtual void OnStartLocalPlayer() {}

    std::uint32_t SyncVarDirtyBits() const { return _syncVarDirtyBits; }
    void SetDirtyBit(std::uint32_t bits) { _syncVarDirtyBits |= bits; }
    void ClearAllDirtyBits() { _syncVarDirtyBits = 0; }

    // Stores `value` in `field`, marking `bit` dirty when it differs from what was stored.
    template <class T>
    void SetSyncVar(const T& value, T& field, std::uint32_t bit) {
        if (!(field == value)) SetDirtyBit(bit);
        field = value;
    }

    // Writes the header of a command or remote call of this object.
    void WriteMessageHeader(NetWriter& writer, NetMessageKind kind, std::uint32_t id) const;
    // Sends a command to the server, if this client owns the object or has authority over
    // it; otherwise drops it with a warning. `name` is for the log.
    void SendCommand(NetWriter& writer, int channel, std::string_view name);
    // Sends a remote call to every client that has a copy of the object; the host's own
    // client receives it at the next pump. The object's dirty variables go out first.
    void SendRemoteCall(NetWriter& writer, int channel, std::string_view name);

private:
    std::uint32_t _syncVarDirtyBits = 0;
};

}  // namespace platform
