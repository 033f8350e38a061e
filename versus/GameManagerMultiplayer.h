#pragma once
// The match controller of one player object. Here: its networked side, the remote call that
// ends the battle. Nothing of it is synchronised.
#include <cstdint>

#include "platform/net/NetComponent.h"
#include "versus/MessageIds.h"

class GameManagerMultiplayer : public platform::NetComponent {
public:
    static void Register();

    static constexpr std::uint32_t kRpcEndBattle = 0x89bfd7be;

    void CallRpcEndBattle(float player1Castle, float player2Castle, float battleTime,
                          int player1Kills, int player2Kills);
    void RpcEndBattle(float player1Castle, float player2Castle, float battleTime,
                      int player1Kills, int player2Kills);

    bool OnSerialize(platform::NetWriter& writer, bool initialState) override;
    void OnDeserialize(platform::NetReader& reader, bool initialState) override;

private:
    static void HandleRpcEndBattle(platform::NetComponent& component, platform::NetReader& reader);
};

static_assert(GameManagerMultiplayer::kRpcEndBattle ==
              MessageHash(u"GameManagerMultiplayer:Rpc:RpcEndBattle"));
