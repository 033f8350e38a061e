#pragma once
// The army of one versus player. Here: its networked side, the commands of the joining
// player's deploys, bombs and kill reports and the remote calls that tag new units and count
// kills. Nothing of it is synchronised.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/net/NetComponent.h"
#include "versus/MessageIds.h"

class CharacterManagerMultiplayer : public platform::NetComponent {
public:
    static void Register();

    static constexpr std::uint32_t kCmdSpawnUnit = 0xa546aaa9;
    static constexpr std::uint32_t kCmdSpawnExplosion = 0x24325110;
    static constexpr std::uint32_t kCmdEnemyUnitKilled = 0x93460c53;
    static constexpr std::uint32_t kRpcAddTags = 0xf92bc14e;
    static constexpr std::uint32_t kRpcEnemyUnitKilled = 0x483d01bd;

    void CallCmdSpawnUnit(platform::Vec3 position, int troopIndex);
    void CallCmdSpawnExplosion(platform::Vec3 position);
    void CallCmdEnemyUnitKilled(std::string_view tag, std::string_view unitType);
    void CallRpcAddTags(platform::GameObject* unit, std::string_view tag,
                        std::string_view attackTag, std::string_view castleAttackTag,
                        platform::Color sideColor);
    void CallRpcEnemyUnitKilled(std::string_view tag, std::string_view unitType);

    void CmdSpawnUnit(platform::Vec3 position, int troopIndex);
    void CmdSpawnExplosion(platform::Vec3 position);
    void CmdEnemyUnitKilled(const std::string& tag, const std::string& unitType);
    void RpcAddTags(platform::GameObject* unit, const std::string& tag,
                    const std::string& attackTag, const std::string& castleAttackTag,
                    platform::Color sideColor);
    void RpcEnemyUnitKilled(const std::string& tag, const std::string& unitType);

    bool OnSerialize(platform::NetWriter& writer, bool initialState) override;
    void OnDeserialize(platform::NetReader& reader, bool initialState) override;

private:
    static void HandleCmdSpawnUnit(platform::NetComponent& component, platform::NetReader& reader);
    static void HandleCmdSpawnExplosion(platform::NetComponent& component,
                                        platform::NetReader& reader);
    static void HandleCmdEnemyUnitKilled(platform::NetComponent& component,
                                         platform::NetReader& reader);
    static void HandleRpcAddTags(platform::NetComponent& component, platform::NetReader& reader);
    static void HandleRpcEnemyUnitKilled(platform::NetComponent& component,
                                         platform::NetReader& reader);
};

static_assert(CharacterManagerMultiplayer::kCmdSpawnUnit ==
              MessageHash(u"CharacterManagerMultiplayer:Cmd:CmdSpawnUnit"));
static_assert(CharacterManagerMultiplayer::kCmdSpawnExplosion ==
              MessageHash(u"CharacterManagerMultiplayer:Cmd:CmdSpawnExplosion"));
static_assert(CharacterManagerMultiplayer::kCmdEnemyUnitKilled ==
              MessageHash(u"CharacterManagerMultiplayer:Cmd:CmdEnemyUnitKilled"));
static_assert(CharacterManagerMultiplayer::kRpcAddTags ==
              MessageHash(u"CharacterManagerMultiplayer:Rpc:RpcAddTags"));
static_assert(CharacterManagerMultiplayer::kRpcEnemyUnitKilled ==
              MessageHash(u"CharacterManagerMultiplayer:Rpc:RpcEnemyUnitKilled"));
