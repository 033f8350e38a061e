/*
 * Turns the attack animation into shots and carries each arrow from request to launch. Update
 * watches the loop and starts ShootArrow, which asks for an arrow if this copy is the one to ask,
 * and marks a launch as pending. CmdShoot on the server creates the arrow, and the remote call
 * tells the other machines which one it is. LateUpdate launches once there is both a pending
 * launch and an arrow.
 */
#include "versus/ArcherMultiplayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/net/NetIdentity.h"
#include "platform/net/NetManager.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetWriter.h"
#include "platform/physics/Physics.h"
#include "versus/CharacterMultiplayer.h"
#include "versus/MessageSides.h"

using namespace platform;

namespace {

constexpr const char* kAttacking = "Attacking";
constexpr float kShotAt = 0.95f;
constexpr float kArrowShownFrom = 0.25f;
// Shots a joining player's archer may ask for in a burst: two, as the network may bring two
// shots of one archer in the same frame.
constexpr float kShotBurst = 2;

// The part of the current loop already played: a time of 3.97, in the fourth loop, gives 0.97.
float LoopTime(const Animator& animator) {
    const float t = animator.NormalizedTime();
    return t - std::floor(t);
}

}  // namespace

void ArcherMultiplayer::Register() {
    TypeRegistry::Register<ArcherMultiplayer>("ArcherMultiplayer")
        .Field("arrow", &ArcherMultiplayer::arrow)
        .Field("arrowSpawner", &ArcherMultiplayer::arrowSpawner)
        .Field("animationArrow", &ArcherMultiplayer::animationArrow);
    NetRegistry::RegisterCommand<ArcherMultiplayer>(kCmdShoot, &HandleCmdShoot);
    NetRegistry::RegisterRemoteCall<ArcherMultiplayer>(kRpcAssignArrow, &HandleRpcAssignArrow);
    NetRegistry::RegisterClass<ArcherMultiplayer>("ArcherMultiplayer", 0);
}

bool ArcherMultiplayer::OnSerialize(NetWriter& /*writer*/, bool /*initialState*/) { return false; }

void ArcherMultiplayer::OnDeserialize(NetReader& /*reader*/, bool /*initialState*/) {}

void ArcherMultiplayer::Start() { _animator = gameObject()->GetComponentInChildren<Animator>(true); }

// ---- Shot timing --------------------------------------------------------------------------

void ArcherMultiplayer::Update() {
    const Animator* animator = _animator.Get();
    if (!animator) return;
    // The loop may stay past 0.95 for several frames, so without `shooting` one swing could start
    // a shot in each of them.
    if (animator->GetBool(kAttacking) && LoopTime(*animator) >= kShotAt && !shooting) {
        StartCoroutine(ShootArrow());
    }
    const float v = LoopTime(*animator);
    if (GameObject* held = animationArrow.Get()) {
        const bool shown = v > kArrowShownFrom && v < kShotAt;
        if (held->ActiveSelf() != shown) held->SetActive(shown);
    }
}

Routine ArcherMultiplayer::ShootArrow() {
    shooting = true;
    if (AsksForArrows()) {
        if (GameObject* spawner = arrowSpawner.Get()) CallCmdShoot(spawner->transform().Rotation());
    }
    _launchPending = true;
    co_await WaitForSeconds{kShotLockSeconds};
    shooting = false;
}

// A unit of connection 1 gets false on the host and true on the machine with authority over it, so
// the two copies do not both ask. Owners 0 and below are the host's own units and those owned by
// no one.
bool ArcherMultiplayer::AsksForArrows() const {
    const NetIdentity* id = Identity();
    if (!id) return false;
    if (id->IsServer()) return id->OwnerConnection() <= 0;
    return id->HasAuthority();
}

// ---- Launch -------------------------------------------------------------------------------

Vec3 ArcherMultiplayer::LaunchForce(float distance, float height) {
    // Over a distance of 10 to a point 2 higher: 12 * 10 + 45 * 2 = 210 upward and 55 * 10 = 550
    // forward.
    return {0, kUpPerDistance * distance + kUpPerHeight * height, kForwardPerDistance * distance};
}

void ArcherMultiplayer::LateUpdate() {
    if (_launchPending) Launch();
}

void ArcherMultiplayer::Launch() {
    GameObject* projectile = _lastProjectile.Get();
    if (!projectile || !arrowSpawner.Get()) return;  // stays pending for the next arrow
    const auto* unit = gameObject()->GetComponent<CharacterMultiplayer>();
    const Vec3 own = transform().Position();
    const GameObject* target = unit ? unit->currentTarget.Get() : nullptr;
    const Vec3 aim = target ? target->transform().Position()
                            : (unit ? unit->castleAttackPosition : Vec3{});
    const float d = Vec3::Distance(own, aim);
    const float h = aim.y - own.y;
    _targetDistance = d;
    if (auto* body = projectile->GetComponent<Rigidbody>()) {
        // The force follows the way the unit faces, not the line to the aim, so the arrow goes
        // towards the target only when the unit is turned to it.
        body->AddForce(transform().Rotation() * LaunchForce(d, h));
    }
    _launchPending = false;
}

// ---- Messages -----------------------------------------------------------------------------

void ArcherMultiplayer::CallCmdShoot(Quat rotation) {
    if (!versus::CanSendCommand("CmdShoot")) return;
    // The server's own shots run at once and skip ShotAllowed, which only limits commands that
    // arrive as messages.
    if (IsServer()) {
        CmdShoot(rotation);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdShoot);
    writer.WriteQuaternion(rotation);
    SendCommand(writer, 0, "CmdShoot");
}

void ArcherMultiplayer::CallRpcAssignArrow(GameObject* arrowObject) {
    if (!versus::CanSendRemoteCall("RpcAssignArrow")) return;
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::RemoteCall, kRpcAssignArrow);
    writer.WriteGameObject(arrowObject);
    SendRemoteCall(writer, 0, "RpcAssignArrow");
}

void ArcherMultiplayer::HandleCmdShoot(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveCommand("CmdShoot")) return;
    const Quat rotation = reader.ReadQuaternion();
    if (!reader.Complete("CmdShoot")) return;
    auto& self = static_cast<ArcherMultiplayer&>(component);
    if (!self.ShotAllowed()) return;
    self.CmdShoot(rotation);
}

// The handler does the body's one step itself: the arrow (or none, when this machine does
// not know it) becomes the last projectile.
void ArcherMultiplayer::HandleRpcAssignArrow(NetComponent& component, NetReader& reader) {
    if (!versus::CanReceiveRemoteCall("RpcAssignArrow")) return;
    GameObject* arrowObject = reader.ReadGameObject();
    if (!reader.Complete("RpcAssignArrow")) return;
    static_cast<ArcherMultiplayer&>(component)._lastProjectile = arrowObject;
}

void ArcherMultiplayer::RpcAssignArrow(GameObject* arrowObject) { _lastProjectile = arrowObject; }

// A budget of shots that refills by 1 / 0.5 = 2 per second, up to 2; a negative time marks the
// first call, which starts it full. Two shots at 10 s leave 0, a third at 10.25 s finds 0.5 and is
// refused, and one at 10.5 s finds 1 and passes.
bool ArcherMultiplayer::ShotAllowed() {
    const float now = Time::GameTime();
    const float perSecond = 1.0f / kShotLockSeconds;
    _shotBudget = _shotBudgetTime < 0
                      ? kShotBurst
                      : std::min(kShotBurst, _shotBudget + (now - _shotBudgetTime) * perSecond);
    // Stored on refusal too, because the budget above already includes the time up to now.
    _shotBudgetTime = now;
    if (_shotBudget < 1) {
        Log::Warning("Refused CmdShoot for " + gameObject()->name +
                     ": more shots than its bow allows");
        return false;
    }
    _shotBudget -= 1;
    return true;
}

void ArcherMultiplayer::CmdShoot(Quat rotation) {
    const GameObject* spawner = arrowSpawner.Get();
    if (!spawner || !arrow) return;
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y +
                                   rotation.z * rotation.z + rotation.w * rotation.w);
    // NaN fails both range comparisons, so the range test alone would let it through. The wide
    // range accepts rounding errors but stops an all-zero rotation, whose length is 0.
    if (!std::isfinite(length) || length < 0.5f || length > 1.5f) {
        Log::Warning("Refused CmdShoot for " + gameObject()->name + ": not a rotation");
        return;
    }
    GameObject* shot = NetManager::Instantiate(arrow, spawner->transform().Position(), rotation);
    if (!shot) return;
    _lastProjectile = shot;
    // Spawn comes before the remote call, which names the arrow as a network object that the
    // receivers must already know.
    NetManager::Spawn(shot);
    CallRpcAssignArrow(shot);
}
