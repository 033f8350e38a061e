#include "versus/CharacterManagerMultiplayer.h"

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

void CharacterManagerMultiplayer::Register() {
    using Self = CharacterManagerMultiplayer;
    TypeRegistry::Register<Self>("CharacterManagerMultiplayer");
    NetRegistry::RegisterCommand<Self>(kCmdSpawnUnit, &HandleCmdSpawnUnit);
    NetRegistry::RegisterCommand<Self>(kCmdEnemyUnitKilled, &HandleCmdEnemyUnitKilled);
    NetRegistry::RegisterCommand<Self>(kCmdSpawnExplosion, &HandleCmdSpawnExplosion);
    NetRegistry::RegisterRemoteCall<Self>(kRpcAddTags, &HandleRpcAddTags);
    NetRegistry::RegisterRemoteCall<Self>(kRpcEnemyUnitKilled, &HandleRpcEnemyUnitKilled);
    NetRegistry::RegisterClass<Self>("CharacterManagerMultiplayer", 0);
}

bool CharacterManagerMultiplayer::OnSerialize(NetWriter& /*writer*/, bool /*initialState*/) {
    return false;
}

void CharacterManagerMultiplayer::OnDeserialize(NetReader& /*reader*/, bool /*initialState*/) {}

// ---- Senders ----------------------------------------------------------------------------

void CharacterManagerMultiplayer::CallCmdSpawnUnit(Vec3 position, int troopIndex) {
    if (!versus::CanSendCommand("CmdSpawnUnit")) return;
    if (IsServer()) {
        CmdSpawnUnit(position, troopIndex);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdSpawnUnit);
    writer.WriteVector3(position);
    writer.WritePackedUInt32(ToWire(troopIndex));
    SendCommand(writer, 0, "CmdSpawnUnit");
}

void CharacterManagerMultiplayer::CallCmdSpawnExplosion(Vec3 position) {
    if (!versus::CanSendCommand("CmdSpawnExplosion")) return;
    if (IsServer()) {
        CmdSpawnExplosion(position);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdSpawnExplosion);
    writer.WriteVector3(position);
    SendCommand(writer, 0, "CmdSpawnExplosion");
}

void CharacterManagerMultiplayer::CallCmdEnemyUnitKilled(std::string_view tag,
                                                         std::string_view unitType) {
    if (!versus::CanSendCommand("CmdEnemyUnitKilled")) return;
    if (IsServer()) {
        CmdEnemyUnitKilled(std::string(tag), std::string(unitType));
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdEnemyUnitKilled);
    writer.WriteString(tag);
    writer.WriteString(unitType);
    SendCommand(writer, 0, "CmdEnemyUnitKilled");
}

void CharacterManagerMultiplayer::CallRpcAddTags(GameObject* unit, std::string_view tag,
                                                 std::string_view attackTag,
                                                 std::string_view castleAttackTag,
                                                 Color sideColor) {
    if (!versus::CanSendRemoteCall("RpcAddTags")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcAddTags);
    writer.WriteGameObject(unit);
    writer.WriteString(tag);
    writer.WriteString(attackTag);
    writer.WriteString(castleAttackTag);
    writer.WriteColor(sideColor);
    SendRemoteCall(writer, 0, "RpcAddTags");
}

void CharacterManagerMultiplayer::CallRpcEnemyUnitKilled(std::string_view tag,
                                                         std::string_view unitType) {
    if (!versus::CanSendRemoteCall("RpcEnemyUnitKilled")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcEnemyUnitKilled);
    writer.WriteString(tag);
    writer.WriteString(unitType);
    SendRemoteCall(writer, 0, "RpcEnemyUnitKilled");
}

// ---- Receive handlers -------------------------------------------------------------------

void CharacterManagerMultiplayer::HandleCmdSpawnUnit(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdSpawnUnit")) return;
    const Vec3 position = reader.ReadVector3();
    const int troopIndex = FromWire(reader.ReadPackedUInt32());
    if (!reader.Complete("CmdSpawnUnit")) return;
    static_cast<CharacterManagerMultiplayer&>(component).CmdSpawnUnit(position, troopIndex);
}

void CharacterManagerMultiplayer::HandleCmdSpawnExplosion(NetComponent& component,
                                                          NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdSpawnExplosion")) return;
    const Vec3 position = reader.ReadVector3();
    if (!reader.Complete("CmdSpawnExplosion")) return;
    static_cast<CharacterManagerMultiplayer&>(component).CmdSpawnExplosion(position);
}

void CharacterManagerMultiplayer::HandleCmdEnemyUnitKilled(NetComponent& component,
                                                           NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdEnemyUnitKilled")) return;
    const std::string tag = reader.ReadString();
    const std::string unitType = reader.ReadString();
    if (!reader.Complete("CmdEnemyUnitKilled")) return;
    static_cast<CharacterManagerMultiplayer&>(component).CmdEnemyUnitKilled(tag, unitType);
}

void CharacterManagerMultiplayer::HandleRpcAddTags(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcAddTags")) return;
    GameObject* unit = reader.ReadGameObject();
    const std::string tag = reader.ReadString();
    const std::string attackTag = reader.ReadString();
    const std::string castleAttackTag = reader.ReadString();
    const Color sideColor = reader.ReadColor();
    if (!reader.Complete("RpcAddTags")) return;
    static_cast<CharacterManagerMultiplayer&>(component).RpcAddTags(unit, tag, attackTag,
                                                                    castleAttackTag, sideColor);
}

void CharacterManagerMultiplayer::HandleRpcEnemyUnitKilled(NetComponent& component,
                                                           NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcEnemyUnitKilled")) return;
    const std::string tag = reader.ReadString();
    const std::string unitType = reader.ReadString();
    if (!reader.Complete("RpcEnemyUnitKilled")) return;
    static_cast<CharacterManagerMultiplayer&>(component).RpcEnemyUnitKilled(tag, unitType);
}

// ---- Bodies -----------------------------------------------------------------------------
// The army's own work on arrival belongs to the army manager; until it is built each arrival
// is logged, except the kill report, which the server passes on to every machine.

void CharacterManagerMultiplayer::CmdSpawnUnit(Vec3 position, int troopIndex) {
    Log::Info("CmdSpawnUnit " + Text(position) + " " + std::to_string(troopIndex));
}

void CharacterManagerMultiplayer::CmdSpawnExplosion(Vec3 position) {
    Log::Info("CmdSpawnExplosion " + Text(position));
}

void CharacterManagerMultiplayer::CmdEnemyUnitKilled(const std::string& tag,
                                                     const std::string& unitType) {
    Log::Info("CmdEnemyUnitKilled " + tag + " " + unitType);
    CallRpcEnemyUnitKilled(tag, unitType);
}

void CharacterManagerMultiplayer::RpcAddTags(GameObject* unit, const std::string& tag,
                                             const std::string& attackTag,
                                             const std::string& castleAttackTag,
                                             Color sideColor) {
    Log::Info("RpcAddTags " + Text(unit) + " " + tag + " " + attackTag + " " + castleAttackTag +
              " " + Text(sideColor));
}

void CharacterManagerMultiplayer::RpcEnemyUnitKilled(const std::string& tag,
                                                     const std::string& unitType) {
    Log::Info("RpcEnemyUnitKilled " + tag + " " + unitType);
}
