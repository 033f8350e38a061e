#pragma once
// The networked unit of the versus mode. On every machine, every frame, it shows its health,
// walks with that machine's own navigation agent towards the destination of its current kind,
// turns to its target, deals its damage over time and takes the local player's move orders.
// On the server only it chooses its target and the enemy castle part, decides the destination
// kind, ends move orders and dies, telling the clients by remote calls and the three
// synchronised variables.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetComponent.h"
#include "versus/MessageIds.h"
#include "versus/UnitDecisions.h"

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

    // Scene data.
    float lives = 0;
    float damage = 0;
    float minAttackDistance = 0;
    float castleStoppingDistance = 0;
    platform::TemplateRef dieParticles;
    std::string unitType;
    platform::Ref<platform::GameObject> healthBarFill;

    std::string attackTag = "Untagged";
    std::string attackCastleTag = "Untagged";
    bool selected = false;
    platform::Ref<platform::GameObject> currentTarget;
    platform::Vec3 castleAttackPosition;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::GameObject> closestCastle;
    int destination = versus::kNoDestination;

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

    void Start() override;
    void Update() override;

    // Parts of the frame, in their order (public for the tests of each).
    void ShowHealth();
    void WalkAndFight();
    void TakeMoveOrder();
    void SearchTarget();
    void ChooseCastle();
    void DecideDestination();
    void DieWhenSpent();
    // The facts the destination decision reads, as the server sees them now.
    versus::UnitFacts Facts() const;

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

    bool HasSide() const;
    bool Attacking() const;
    void SetAttacking(bool on);
    void Face(platform::Vec3 point);
    // A move order from the joining player: at most a few per second per unit, on the ground.
    bool OrderAllowed(platform::Vec3 point);

    std::vector<platform::Ref<platform::GameObject>> _targetList;
    platform::Ref<platform::GameObject> _healthObject;
    platform::Ref<platform::GameObject> _healthbarObject;
    platform::Ref<platform::GameObject> _selectedMarker;
    float _defaultStoppingDistance = 0;
    platform::Ref<platform::Animator> _animator;
    float _orderBudget = 0;
    float _orderBudgetTime = -1;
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
