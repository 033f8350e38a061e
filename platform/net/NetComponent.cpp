/*
 * Answers a networked component's questions about its object from the NetIdentity beside it,
 * looked up anew at each call, and passes outgoing messages on to NetManager. Without an owner
 * object or identity the id is 0 and the flags are false.
 */
#include "platform/net/NetComponent.h"

#include "platform/core/GameObject.h"
#include "platform/net/NetIdentity.h"
#include "platform/net/NetManager.h"
#include "platform/net/NetWriter.h"

namespace platform {

NetIdentity* NetComponent::Identity() const {
    return gameObject() ? gameObject()->GetComponent<NetIdentity>() : nullptr;
}

std::uint32_t NetComponent::NetId() const {
    const NetIdentity* id = Identity();
    return id ? id->NetId() : 0;
}

bool NetComponent::IsServer() const {
    const NetIdentity* id = Identity();
    return id && id->IsServer();
}

bool NetComponent::IsClient() const {
    const NetIdentity* id = Identity();
    return id && id->IsClient();
}

bool NetComponent::IsLocalPlayer() const {
    const NetIdentity* id = Identity();
    return id && id->IsLocalPlayer();
}

bool NetComponent::HasAuthority() const {
    const NetIdentity* id = Identity();
    return id && id->HasAuthority();
}

// Returning false leaves the component out of a variables update; in a spawn message it still
// takes a place, with size 0.
bool NetComponent::OnSerialize(NetWriter& /*writer*/, bool /*initialState*/) { return false; }

void NetComponent::OnDeserialize(NetReader& /*reader*/, bool /*initialState*/) {}

void NetComponent::WriteMessageHeader(NetWriter& writer, NetMessageKind kind,
                                      std::uint32_t id) const {
    // Placeholder for the length, which is filled in only when the finished message is sent, so
    // the arguments can still be appended after this header.
    writer.WriteInt16(0);
    writer.WriteInt16(static_cast<std::int16_t>(kind));
    writer.WritePackedUInt32(id);
    writer.WriteNetId(NetId());
}

void NetComponent::SendCommand(NetWriter& writer, int channel, std::string_view name) {
    NetManager::SendCommand(*this, writer, channel, name);
}

void NetComponent::SendRemoteCall(NetWriter& writer, int channel, std::string_view name) {
    NetManager::SendRemoteCall(*this, writer, channel, name);
}

}  // namespace platform
