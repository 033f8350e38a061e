#pragma once
// The networked archer. Here: its networked side, the shot command and the remote call that
// hands every machine the arrow the server created. Nothing of it is synchronised.
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/net/NetComponent.h"
#include "versus/MessageIds.h"

class ArcherMultiplayer : public platform::NetComponent {
public:
    static void Register();

    static constexpr std::uint32_t kCmdShoot = 0xba843668;
    static constexpr std::uint32_t kRpcAssignArrow = 0x6305924d;

    void CallCmdShoot(platform::Quat rotation);
    void CallRpcAssignArrow(platform::GameObject* arrow);
    void CmdShoot(platform::Quat rotation);
    void RpcAssignArrow(platform::GameObject* arrow);

    platform::GameObject* LastProjectile() const { return _lastProjectile.Get(); }

    bool OnSerialize(platform::NetWriter& writer, bool initialState) override;
    void OnDeserialize(platform::NetReader& reader, bool initialState) override;

private:
    static void HandleCmdShoot(platform::NetComponent& component, platform::NetReader& reader);
    static void HandleRpcAssignArrow(platform::NetComponent& component,
                                     platform::NetReader& reader);

    platform::Ref<platform::GameObject> _lastProjectile;
};

static_assert(ArcherMultiplayer::kCmdShoot == MessageHash(u"ArcherMultiplayer:Cmd:CmdShoot"));
static_assert(ArcherMultiplayer::kRpcAssignArrow ==
              MessageHash(u"ArcherMultiplayer:Rpc:RpcAssignArrow"));
