#pragma once
// The networked archer. It turns the unit's attack animation into arrows: each time the
// attack loop nears its end while the unit attacks, a shot starts; the server creates the arrow
// at the arrow spawner and spawns it on every machine; after all per-frame updates the archer
// gives its last arrow a launch force aimed at its target, or at the castle attack position.
// The arrow deals no damage: the unit's damage over time does. Nothing of it is synchronised.
//
// One arrow per shot: the copy that owns the unit asks (the host for its own units, the joining
// player for its units); the host's copy of a joining player's archer only launches the arrow
// the server assigns it.
#include <cstdint>

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/net/NetComponent.h"
#include "versus/MessageIds.h"

class ArcherMultiplayer : public platform::NetComponent {
public:
    static void Register();

    static constexpr std::uint32_t kCmdShoot = 0xba843668;
    static constexpr std::uint32_t kRpcAssignArrow = 0x6305924d;

    // The launch force per unit of distance (upward, forward) and per unit of height (upward).
    static constexpr float kUpPerDistance = 12;
    static constexpr float kUpPerHeight = 45;
    static constexpr float kForwardPerDistance = 55;
    static constexpr float kShotLockSeconds = 0.5f;

    platform::TemplateRef arrow;
    platform::Ref<platform::GameObject> arrowSpawner;
    platform::Ref<platform::GameObject> animationArrow;
    bool shooting = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The force of a launch over `distance` to a point `height` above the archer, in the
    // archer's own axes.
    static platform::Vec3 LaunchForce(float distance, float height);

    void CallCmdShoot(platform::Quat rotation);
    void CallRpcAssignArrow(platform::GameObject* arrow);
    void CmdShoot(platform::Quat rotation);
    void RpcAssignArrow(platform::GameObject* arrow);

    platform::GameObject* LastProjectile() const { return _lastProjectile.Get(); }
    bool LaunchPending() const { return _launchPending; }
    float TargetDistance() const { return _targetDistance; }

    bool OnSerialize(platform::NetWriter& writer, bool initialState) override;
    void OnDeserialize(platform::NetReader& reader, bool initialState) override;

private:
    static void HandleCmdShoot(platform::NetComponent& component, platform::NetReader& reader);
    static void HandleRpcAssignArrow(platform::NetComponent& component,
                                     platform::NetReader& reader);

    platform::Routine ShootArrow();
    void Launch();
    // This copy asks for the unit's arrows (see the class comment).
    bool AsksForArrows() const;
    // A shot of the joining player's archer: no faster than its animation lets it shoot.
    bool ShotAllowed();

    bool _launchPending = false;
    platform::Ref<platform::GameObject> _lastProjectile;
    float _targetDistance = 0;
    platform::Ref<platform::Animator> _animator;
    float _shotBudget = 0;
    float _shotBudgetTime = -1;
};

static_assert(ArcherMultiplayer::kCmdShoot == MessageHash(u"ArcherMultiplayer:Cmd:CmdShoot"));
static_assert(ArcherMultiplayer::kRpcAssignArrow ==
              MessageHash(u"ArcherMultiplayer:Rpc:RpcAssignArrow"));
