#include "versus/CharacterMultiplayer.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetWriter.h"
#include "versus/MessageSides.h"

using namespace platform;
using versus::FromWire;
using versus::Text;
using versus::ToWire;

void CharacterMultiplayer::Register() {
    using Self = CharacterMultiplayer;
    TypeRegistry::Register<Self>("CharacterMultiplayer");
    NetRegistry::RegisterCommand<Self>(kCmdGoToClickedPosition, &HandleCmdGoToClickedPosition);
    NetRegistry::RegisterRemoteCall<Self>(kRpcSetClosestCastle, &HandleRpcSetClosestCastle);
    NetRegistry::RegisterRemoteCall<Self>(kRpcSetCurrentTarget, &HandleRpcSetCurrentTarget);
    NetRegistry::RegisterRemoteCall<Self>(kRpcChangeDestination, &HandleRpcChangeDestination);
    NetRegistry::RegisterRemoteCall<Self>(kRpcSetAnimation, &HandleRpcSetAnimation);
    NetRegistry::RegisterRemoteCall<Self>(kRpcResumeAgent, &HandleRpcResumeAgent);
    NetRegistry::RegisterClass<Self>("CharacterMultiplayer", 0);
}

// ---- Synchronised variables -------------------------------------------------------------

void CharacterMultiplayer::NetworkclickedPosition(Vec3 value) {
    SetSyncVar(value, clickedPosition, kClickedPositionBit);
}

void CharacterMultiplayer::NetworkcurrentTargetPosition(Vec3 value) {
    SetSyncVar(value, currentTargetPosition, kCurrentTargetPositionBit);
}

void CharacterMultiplayer::NetworkgoingToClickedPos(bool value) {
    SetSyncVar(value, goingToClickedPos, kGoingToClickedPosBit);
}

// An update carries the dirty word once, just before the first value, then the values in bit
// order; with none of the three bits set it carries the word alone.
bool CharacterMultiplayer::OnSerialize(NetWriter& writer, bool initialState) {
    if (initialState) {
        writer.WriteVector3(clickedPosition);
        writer.WriteVector3(currentTargetPosition);
        writer.WriteBool(goingToClickedPos);
        return true;
    }
    const std::uint32_t dirty = SyncVarDirtyBits();
    bool wroteDirty = false;
    auto writeDirtyOnce = [&] {
        if (!wroteDirty) writer.WritePackedUInt32(dirty);
        wroteDirty = true;
    };
    if (dirty & kClickedPositionBit) {
        writeDirtyOnce();
        writer.WriteVector3(clickedPosition);
    }
    if (dirty & kCurrentTargetPositionBit) {
        writeDirtyOnce();
        writer.WriteVector3(currentTargetPosition);
    }
    if (dirty & kGoingToClickedPosBit) {
        writeDirtyOnce();
        writer.WriteBool(goingToClickedPos);
    }
    if (!wroteDirty) {
        writer.WritePackedUInt32(dirty);
        return false;
    }
    return true;
}

void CharacterMultiplayer::OnDeserialize(NetReader& reader, bool initialState) {
    if (initialState) {
        clickedPosition = reader.ReadVector3();
        currentTargetPosition = reader.ReadVector3();
        goingToClickedPos = reader.ReadBool();
        return;
    }
    const std::uint32_t dirty = reader.ReadPackedUInt32();
    if (dirty & kClickedPositionBit) clickedPosition = reader.ReadVector3();
    if (dirty & kCurrentTargetPositionBit) currentTargetPosition = reader.ReadVector3();
    if (dirty & kGoingToClickedPosBit) goingToClickedPos = reader.ReadBool();
}

// ---- Senders ----------------------------------------------------------------------------

void CharacterMultiplayer::CallCmdGoToClickedPosition(Vec3 point) {
    if (!versus::CanSendCommand("CmdGoToClickedPosition")) return;
    if (IsServer()) {
        CmdGoToClickedPosition(point);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdGoToClickedPosition);
    writer.WriteVector3(point);
    SendCommand(writer, 0, "CmdGoToClickedPosition");
}

void CharacterMultiplayer::CallRpcSetCurrentTarget(std::uint32_t targetNetId) {
    if (!versus::CanSendRemoteCall("RpcSetCurrentTarget")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcSetCurrentTarget);
    writer.WriteNetId(targetNetId);
    SendRemoteCall(writer, 0, "RpcSetCurrentTarget");
}

void CharacterMultiplayer::CallRpcSetClosestCastle(Vec3 castleAttackPosition, int castleIndex) {
    if (!versus::CanSendRemoteCall("RpcSetClosestCastle")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcSetClosestCastle);
    writer.WriteVector3(castleAttackPosition);
    writer.WritePackedUInt32(ToWire(castleIndex));
    SendRemoteCall(writer, 0, "RpcSetClosestCastle");
}

void CharacterMultiplayer::CallRpcChangeDestination(int destination) {
    if (!versus::CanSendRemoteCall("RpcChangeDestination")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcChangeDestination);
    writer.WritePackedUInt32(ToWire(destination));
    SendRemoteCall(writer, 0, "RpcChangeDestination");
}

void CharacterMultiplayer::CallRpcSetAnimation(std::string_view parameter, bool value) {
    if (!versus::CanSendRemoteCall("RpcSetAnimation")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcSetAnimation);
    writer.WriteString(parameter);
    writer.WriteBool(value);
    SendRemoteCall(writer, 0, "RpcSetAnimation");
}

void CharacterMultiplayer::CallRpcResumeAgent() {
    if (!versus::CanSendRemoteCall("RpcResumeAgent")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcResumeAgent);
    SendRemoteCall(writer, 0, "RpcResumeAgent");
}

// ---- Receive handlers -------------------------------------------------------------------

namespace {
CharacterMultiplayer& Unit(NetComponent& component) {
    return static_cast<CharacterMultiplayer&>(component);
}
}  // namespace

void CharacterMultiplayer::HandleCmdGoToClickedPosition(NetComponent& component,
                                                        NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdGoToClickedPosition")) return;
    const Vec3 point = reader.ReadVector3();
    if (!reader.Complete("CmdGoToClickedPosition")) return;
    Unit(component).CmdGoToClickedPosition(point);
}

void CharacterMultiplayer::HandleRpcSetCurrentTarget(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcSetCurrentTarget")) return;
    const std::uint32_t target = reader.ReadNetId();
    if (!reader.Complete("RpcSetCurrentTarget")) return;
    Unit(component).RpcSetCurrentTarget(target);
}

void CharacterMultiplayer::HandleRpcSetClosestCastle(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcSetClosestCastle")) return;
    const Vec3 position = reader.ReadVector3();
    const int castleIndex = FromWire(reader.ReadPackedUInt32());
    if (!reader.Complete("RpcSetClosestCastle")) return;
    Unit(component).RpcSetClosestCastle(position, castleIndex);
}

void CharacterMultiplayer::HandleRpcChangeDestination(NetComponent& component,
                                                      NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcChangeDestination")) return;
    const int destination = FromWire(reader.ReadPackedUInt32());
    if (!reader.Complete("RpcChangeDestination")) return;
    Unit(component).RpcChangeDestination(destination);
}

void CharacterMultiplayer::HandleRpcSetAnimation(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcSetAnimation")) return;
    const std::string parameter = reader.ReadString();
    const bool value = reader.ReadBool();
    if (!reader.Complete("RpcSetAnimation")) return;
    Unit(component).RpcSetAnimation(parameter, value);
}

void CharacterMultiplayer::HandleRpcResumeAgent(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcResumeAgent")) return;
    if (!reader.Complete("RpcResumeAgent")) return;
    Unit(component).RpcResumeAgent();
}

// ---- Bodies -----------------------------------------------------------------------------
// What the unit does on arrival belongs to the unit; until it is built each arrival is logged.

void CharacterMultiplayer::CmdGoToClickedPosition(Vec3 point) {
    Log::Info("CmdGoToClickedPosition " + Text(point));
}

void CharacterMultiplayer::RpcSetCurrentTarget(std::uint32_t targetNetId) {
    Log::Info("RpcSetCurrentTarget " + std::to_string(targetNetId));
}

void CharacterMultiplayer::RpcSetClosestCastle(Vec3 castleAttackPosition, int castleIndex) {
    Log::Info("RpcSetClosestCastle " + Text(castleAttackPosition) + " " +
              std::to_string(castleIndex));
}

void CharacterMultiplayer::RpcChangeDestination(int destination) {
    Log::Info("RpcChangeDestination " + std::to_string(destination));
}

void CharacterMultiplayer::RpcSetAnimation(const std::string& parameter, bool value) {
    Log::Info("RpcSetAnimation " + parameter + " " + (value ? "true" : "false"));
}

void CharacterMultiplayer::RpcResumeAgent() { Log::Info("RpcResumeAgent"); }
