#include "versus/ArcherMultiplayer.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetWriter.h"
#include "versus/MessageSides.h"

using namespace platform;

void ArcherMultiplayer::Register() {
    TypeRegistry::Register<ArcherMultiplayer>("ArcherMultiplayer");
    NetRegistry::RegisterCommand<ArcherMultiplayer>(kCmdShoot, &HandleCmdShoot);
    NetRegistry::RegisterRemoteCall<ArcherMultiplayer>(kRpcAssignArrow, &HandleRpcAssignArrow);
    NetRegistry::RegisterClass<ArcherMultiplayer>("ArcherMultiplayer", 0);
}

bool ArcherMultiplayer::OnSerialize(NetWriter& /*writer*/, bool /*initialState*/) { return false; }

void ArcherMultiplayer::OnDeserialize(NetReader& /*reader*/, bool /*initialState*/) {}

void ArcherMultiplayer::CallCmdShoot(Quat rotation) {
    if (!versus::CanSendCommand("CmdShoot")) return;
    if (IsServer()) {
        CmdShoot(rotation);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdShoot);
    writer.WriteQuaternion(rotation);
    SendCommand(writer, 0, "CmdShoot");
}

void ArcherMultiplayer::CallRpcAssignArrow(GameObject* arrow) {
    if (!versus::CanSendRemoteCall("RpcAssignArrow")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcAssignArrow);
    writer.WriteGameObject(arrow);
    SendRemoteCall(writer, 0, "RpcAssignArrow");
}

void ArcherMultiplayer::HandleCmdShoot(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdShoot")) return;
    const Quat rotation = reader.ReadQuaternion();
    if (!reader.Complete("CmdShoot")) return;
    static_cast<ArcherMultiplayer&>(component).CmdShoot(rotation);
}

// The handler does the body's one step itself: the arrow (or none, when this machine does
// not know it) becomes the last projectile.
void ArcherMultiplayer::HandleRpcAssignArrow(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcAssignArrow")) return;
    GameObject* arrow = reader.ReadGameObject();
    if (!reader.Complete("RpcAssignArrow")) return;
    static_cast<ArcherMultiplayer&>(component)._lastProjectile = arrow;
}

void ArcherMultiplayer::RpcAssignArrow(GameObject* arrow) { _lastProjectile = arrow; }

// Creating the arrow belongs to the archer; until it is built the arrival is logged.
void ArcherMultiplayer::CmdShoot(Quat rotation) { Log::Info("CmdShoot " + versus::Text(rotation)); }
