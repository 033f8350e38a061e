#include "versus/GameManagerMultiplayer.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetWriter.h"
#include "versus/MessageSides.h"

using namespace platform;
using versus::FromWire;
using versus::ToWire;

void GameManagerMultiplayer::Register() {
    TypeRegistry::Register<GameManagerMultiplayer>("GameManagerMultiplayer");
    NetRegistry::RegisterRemoteCall<GameManagerMultiplayer>(kRpcEndBattle, &HandleRpcEndBattle);
    NetRegistry::RegisterClass<GameManagerMultiplayer>("GameManagerMultiplayer", 0);
}

bool GameManagerMultiplayer::OnSerialize(NetWriter& /*writer*/, bool /*initialState*/) {
    return false;
}

void GameManagerMultiplayer::OnDeserialize(NetReader& /*reader*/, bool /*initialState*/) {}

void GameManagerMultiplayer::CallRpcEndBattle(float player1Castle, float player2Castle,
                                              float battleTime, int player1Kills,
                                              int player2Kills) {
    if (!versus::CanSendRemoteCall("RpcEndBattle")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcEndBattle);
    writer.WriteFloat(player1Castle);
    writer.WriteFloat(player2Castle);
    writer.WriteFloat(battleTime);
    writer.WritePackedUInt32(ToWire(player1Kills));
    writer.WritePackedUInt32(ToWire(player2Kills));
    SendRemoteCall(writer, 0, "RpcEndBattle");
}

void GameManagerMultiplayer::HandleRpcEndBattle(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcEndBattle")) return;
    const float player1Castle = reader.ReadFloat();
    const float player2Castle = reader.ReadFloat();
    const float battleTime = reader.ReadFloat();
    const int player1Kills = FromWire(reader.ReadPackedUInt32());
    const int player2Kills = FromWire(reader.ReadPackedUInt32());
    if (!reader.Complete("RpcEndBattle")) return;
    static_cast<GameManagerMultiplayer&>(component).RpcEndBattle(
        player1Castle, player2Castle, battleTime, player1Kills, player2Kills);
}

// The result screen belongs to the match; until it is built the arrival is logged.
void GameManagerMultiplayer::RpcEndBattle(float player1Castle, float player2Castle,
                                          float battleTime, int player1Kills, int player2Kills) {
    Log::Info("RpcEndBattle " + versus::Text(Vec3(player1Castle, player2Castle, battleTime)) +
              " " + std::to_string(player1Kills) + " " + std::to_string(player2Kills));
}
