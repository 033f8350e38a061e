#pragma once
// The networked unit. Here: its networked side, the move-order command, the server's remote
// calls about targets, castles, destinations and animation, and the three synchronised
// variables the server pushes to the clients' copies.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/NetComponent.h"
#include "versus/MessageIds.h"

class CharacterMultiplayer : public platform::NetComponent {
public:
    static void Register();

    static constexpr std::uint32_t kCmdGoToClickedPosition = 0xfebf2bdc;
    static constexpr std::uint32_t kRpcSetCurrentTarget = 0x9dbbb3ef;
    static constexpr std::uint32_t kRpcSetClosestCastle = 0x787c6036;
    static constexpr std::uint32_t kRpcChangeDestination = 0x1a010e57;
    static constexpr std::uint32_t kRpcSetAnimation = 0x8401fd89;
    static constexpr std::uint32_t kRpcResumeAgent = 0xdffd49b1;

    // Dirty bits of the synchronised variables.
    static constexpr std::uint32_t kClickedPositionBit = 1;
    static constexpr std::uint32_t kCurrentTargetPositionBit = 2;
    static constexpr std::uint32_t kGoingToClickedPosBit = 4;

    // Synchronised: read them freely, write them through the setters below.
    platform::Vec3 clickedPosition;
    platform::Vec3 currentTargetPosition;
    bool goingToClickedPos = false;

    void NetworkclickedPosition(platform::Vec3 value);
    void NetworkcurrentTargetPosition(platform::Vec3 value);
    void NetworkgoingToClickedPos(bool value);

    void CallCmdGoToClickedPosition(platform::Vec3 point);
    void CallRpcSetCurrentTarget(std::uint32_t targetNetId);
    void CallRpcSetClosestCastle(platform::Vec3 castleAttackPosition, int castleIndex);
    void CallRpcChangeDestination(int destination);
    void CallRpcSetAnimation(std::string_view parameter, bool value);
    void CallRpcResumeAgent();

    void CmdGoToClickedPosition(platform::Vec3 point);
    void RpcSetCurrentTarget(std::uint32_t targetNetId);
    void RpcSetClosestCastle(platform::Vec3 castleAttackPosition, int castleIndex);
    void RpcChangeDestination(int destination);
    void RpcSetAnimation(const std::string& parameter, bool value);
    void RpcResumeAgent();

    bool OnSerialize(platform::NetWriter& writer, bool initialState) override;
    void OnDeserialize(platform::NetReader& reader, bool initialState) override;

private:
    static void HandleCmdGoToClickedPosition(platform::NetComponent& component,
                                             platform::NetReader& reader);
    static void HandleRpcSetCurrentTarget(platform::NetComponent& component,
                                          platform::NetReader& reader);
    static void HandleRpcSetClosestCastle(platform::NetComponent& component,
                                          platform::NetReader& reader);
    static void HandleRpcChangeDestination(platform::NetComponent& component,
                                           platform::NetReader& reader);
    static void HandleRpcSetAnimation(platform::NetComponent& component,
                                      platform::NetReader& reader);
    static void HandleRpcResumeAgent(platform::NetComponent& component,
                                     platform::NetReader& reader);
};

static_assert(CharacterMultiplayer::kCmdGoToClickedPosition ==
              MessageHash(u"CharacterMultiplayer:Cmd:CmdGoToClickedPosition"));
static_assert(CharacterMultiplayer::kRpcSetCurrentTarget ==
              MessageHash(u"CharacterMultiplayer:Rpc:RpcSetCurrentTarget"));
static_assert(CharacterMultiplayer::kRpcSetClosestCastle ==
              MessageHash(u"CharacterMultiplayer:Rpc:RpcSetClosestCastle"));
static_assert(CharacterMultiplayer::kRpcChangeDestination ==
              MessageHash(u"CharacterMultiplayer:Rpc:RpcChangeDestination"));
static_assert(CharacterMultiplayer::kRpcSetAnimation ==
              MessageHash(u"CharacterMultiplayer:Rpc:RpcSetAnimation"));
static_assert(CharacterMultiplayer::kRpcResumeAgent ==
              MessageHash(u"CharacterMultiplayer:Rpc:RpcResumeAgent"));
