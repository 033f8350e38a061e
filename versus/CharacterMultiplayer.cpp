/*
 * Runs one battlefield unit in a networked match, on the host and on the joining machine alike.
 * Each frame every copy refreshes its health display, then walks or fights by its current
 * destination, and turns a click into a move order if the unit is selected. The server's copy goes
 * on to pick a target and a castle part, gathers the facts, asks the shared deploy-free rules in
 * versus::DecideDestination what to do next, and sends the answer out as remote calls whose bodies
 * set the destination that the next frames follow. Three synchronised variables carry the clicked
 * point, the target's position and whether a move order is under way. Only the server removes a
 * spent unit.
 */
#include "versus/CharacterMultiplayer.h"

#include <algorithm>
#include <limits>

#include "battle/Castle.h"
#include "battle/archer.h"
#include "interface/touch/Mobile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/net/NetIdentity.h"
#include "platform/net/NetManager.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetRegistry.h"
#include "platform/net/NetWriter.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "versus/CharacterManagerMultiplayer.h"
#include "versus/DeployRules.h"
#include "versus/MatchPlayers.h"
#include "versus/MessageSides.h"
#include "versus/MobileMultiplayer.h"
#include "versus/VersusTags.h"

using namespace platform;
using versus::FromWire;
using versus::ToWire;

// Ties the ids that the senders write into their message headers to the handlers below. A new
// command or remote call needs its id here as well as a sender and a handler that agree on the
// order of the values.
void CharacterMultiplayer::Register() {
    using Self = CharacterMultiplayer;
    TypeRegistry::Register<Self>("CharacterMultiplayer")
        .Field("lives", &Self::lives)
        .Field("damage", &Self::damage)
        .Field("minAttackDistance", &Self::minAttackDistance)
        .Field("castleStoppingDistance", &Self::castleStoppingDistance)
        .Field("dieParticles", &Self::dieParticles)
        .Field("unitType", &Self::unitType)
        .Field("healthBarFill", &Self::healthBarFill);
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
    // Assigning the field directly would bypass SetSyncVar and the bit that OnSerialize looks at,
    // so server code that wants a change to travel goes through this setter and its two
    // neighbours.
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
    // The initial state carries all three values without a dirty word, and OnDeserialize reads it
    // the same way. A variable added here must be added there at the same place, in both the
    // initial and the update branch.
    if (initialState) {
        writer.WriteVector3(clickedPosition);
        writer.WriteVector3(currentTargetPosition);
        writer.WriteBool(goingToClickedPos);
        return true;
    }
    // For example, with the clicked point and the move-order flag dirty but the target position
    // not, the message is the word, a vector and a bool. The reader tests the same bits in the
    // same order, so it knows that the one vector is the clicked point.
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
        // The reader takes a dirty word from every update before it tests a bit, so even an update
        // without values must supply one, or the reads that follow would be out of step.
        writer.WritePackedUInt32(dirty);
        return false;
    }
    return true;
}

void CharacterMultiplayer::OnDeserialize(NetReader& reader, bool initialState) {
    // Values are stored straight into the fields rather than through the Network setters, so
    // receiving a state does not mark it as changed here.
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
    // The server needs no message to itself: it runs the command body at once, so an order by the
    // host passes through the same OrderAllowed check as one that arrived over the network.
    if (IsServer()) {
        CmdGoToClickedPosition(point);
        return;
    }
    NetWriter writer;
    WriteMessageHeader(writer, NetMessageKind::Command, kCmdGoToClickedPosition);
    writer.WriteVector3(point);
    SendCommand(writer, 0, "CmdGoToClickedPosition");
}

// The target travels as a network id because an object pointer means nothing on another machine;
// RpcSetCurrentTarget looks the id up among the local objects.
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
    // The index can be -1 when ChooseCastle finds no number in the part's name. ToWire here and
    // FromWire in the handler must stay a pair so that a negative value comes back as it was sent.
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
// The cast is unchecked. It relies on the handlers being registered for this very class, so that
// the component handed to them is a CharacterMultiplayer.
CharacterMultiplayer& Unit(NetComponent& component) {
    return static_cast<CharacterMultiplayer&>(component);
}
}  // namespace

// Like the handlers after it, this checks that the machine may receive the message, reads the
// values in the order the sender wrote them, and calls the body only once Complete has accepted
// the reader. Acting before that check could apply values from a message that was cut short.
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

// ---- Start and the frame ------------------------------------------------------------------

namespace {

constexpr const char* kAttacking = "Attacking";
constexpr const char* kWalking = "Walking";
// A move order's stopping distance for units that shoot from afar.
constexpr float kRangedOrderStoppingDistance = 2.0f;
// Move orders a joining player may give one unit per second (a burst of as many).
constexpr float kOrdersPerSecond = 8.0f;

}  // namespace

// Looks up the parts that the other methods use through references, each of which may be missing:
// later code tests them before use, so a unit without a health bar or marker still walks and
// fights.
void CharacterMultiplayer::Start() {
    _animator = gameObject()->GetComponentInChildren<Animator>(true);
    selected = false;
    NetworkgoingToClickedPos(false);
    agent = gameObject()->GetComponent<NavMeshAgent>();
    _healthObject = gameObject()->FindChild("Health");
    _healthbarObject = _healthObject.Get() ? _healthObject->FindChild("Healthbar") : nullptr;
    _selectedMarker = gameObject()->FindChild("selected object");
    if (GameObject* marker = _selectedMarker.Get()) marker->SetActive(false);
    if (GameObject* bar = _healthbarObject.Get()) {
        // The bar's full length is the number of lives the unit has at this moment, so lives must
        // hold the starting value when Start runs.
        if (auto* slider = bar->GetComponent<Slider>()) slider->maxValue = lives;
    }
    // Remembered because a move order changes the stopping distance of an archer, and
    // RpcResumeAgent puts this value back when the order is over.
    if (NavMeshAgent* a = agent.Get()) _defaultStoppingDistance = a->StoppingDistance();
}

// The first three steps run on both machines, the rest only on the server. The target and castle
// are chosen before DecideDestination so that its facts include this frame's choices, and death
// comes last, as it destroys the object.
void CharacterMultiplayer::Update() {
    ShowHealth();
    WalkAndFight();
    TakeMoveOrder();
    if (!IsServer()) return;
    // Until its side is told, the unit's attack tags are "Untagged", which every untagged
    // object of the scene carries: it would take any of them for its enemy or its castle.
    if (HasSide()) {
        SearchTarget();
        if (GameObject* t = currentTarget.Get()) {
            // WalkAndFight steers by this synchronised position rather than by the local copy of
            // the target, so both machines walk towards the point the server saw.
            NetworkcurrentTargetPosition(t->transform().Position());
        }
        ChooseCastle();
        DecideDestination();
    }
    DieWhenSpent();
}

bool CharacterMultiplayer::HasSide() const {
    return attackTag != "Untagged" && attackCastleTag != "Untagged";
}

bool CharacterMultiplayer::Attacking() const {
    const Animator* a = _animator.Get();
    return a && a->GetBool(kAttacking);
}

void CharacterMultiplayer::SetAttacking(bool on) {
    if (Animator* a = _animator.Get()) a->SetBool(kAttacking, on);
}

// The point is taken at the unit's own height, so the unit turns about its upright axis and does
// not tilt towards higher or lower targets. A point straight above, below or on the unit leaves no
// direction to look in, so the heading is kept; the limit on the squared length equals a distance
// of 0.0001.
void CharacterMultiplayer::Face(Vec3 point) {
    const Vec3 own = transform().Position();
    if ((Vec3{point.x, own.y, point.z} - own).SqrLength() < 1e-8f) return;
    transform().LookAt({point.x, own.y, point.z});
}

// Each machine turns the bar for its own camera: its forward axis points away from the camera.
void CharacterMultiplayer::ShowHealth() {
    if (GameObject* health = _healthObject.Get()) {
        if (Camera* camera = Camera::Main()) {
            // Twice the unit's position less the camera's is the camera mirrored through the unit.
            // With the unit at x = 3 and the camera at x = 1 the bar looks towards x = 5, directly
            // away from the camera.
            health->transform().LookAt(transform().Position() * 2 -
                                       camera->transform().Position());
        }
    }
    if (GameObject* bar = _healthbarObject.Get()) {
        if (auto* slider = bar->GetComponent<Slider>()) slider->SetValueWithoutNotify(lives);
    }
    if (GameObject* marker = _selectedMarker.Get()) {
        // The marker is switched only when its state differs from the selection, not set anew each
        // frame.
        if (marker->ActiveSelf() != selected) marker->SetActive(selected);
    }
}

// Both machines run this with the destination the host gave, so both see the unit walk while
// it is on its way and stand (or fight) once it is there.
void CharacterMultiplayer::WalkAndFight() {
    NavMeshAgent* a = agent.Get();
    const float dt = Time::DeltaTime();
    const float stopping = a ? a->StoppingDistance() : 0;
    bool walking = false;
    switch (destination) {
        case versus::kAttackUnit: {
            GameObject* t = currentTarget.Get();
            // Without a local target, or while a move order is under way, nothing is done and
            // walking stays false, so the walking animation is switched off below.
            if (!t || goingToClickedPos) break;
            if (a) a->SetDestination(currentTargetPosition);
            walking = Vec3::Distance(currentTargetPosition, transform().Position()) > stopping;
            if (!walking) {
                Face(t->transform().Position());
                SetAttacking(true);
                // Damage is a rate per second: at 10 damage and a frame of 0.02 seconds the enemy
                // loses 0.2 lives. Each machine subtracts it from its own copy, since lives are
                // not among the synchronised variables, but only the server's count decides a
                // death.
                if (auto* enemy = t->GetComponent<CharacterMultiplayer>()) enemy->lives -= dt * damage;
            }
            break;
        }
        case versus::kApproachCastle:
            if (a) {
                a->SetDestination(castleAttackPosition);
                // A unit that stood at a castle had its agent stopped, and a new destination alone
                // does not release that stop.
                a->SetStopped(false);
            }
            SetAttacking(false);
            walking = true;
            break;
        case versus::kMoveOrder:
            if (a) a->SetDestination(clickedPosition);
            SetAttacking(false);
            walking = Vec3::Distance(clickedPosition, transform().Position()) > stopping;
            break;
        case versus::kAttackCastle: {
            GameObject* part = closestCastle.Get();
            Castle* castle = part ? part->GetComponent<Castle>() : nullptr;
            if (!castle) break;
            // The reach is the stopping distance plus the size of the castle part, the same sum
            // Facts gives the server's rules. With 1.5 and 2 the unit stands once it is within 3.5
            // of the attack position.
            walking = Vec3::Distance(transform().Position(), castleAttackPosition) >
                      castleStoppingDistance + castle->size;
            if (!walking) {
                if (a) a->SetStopped(true);
                SetAttacking(true);
            }
            Face(part->transform().Position());
            castle->lives -= dt * damage;
            break;
        }
        default:
            break;
    }
    if (Animator* animator = _animator.Get()) animator->SetBool(kWalking, walking);
}

// Every selected unit handles the click itself, so one click orders each to the same point.
void CharacterMultiplayer::TakeMoveOrder() {
    // Selection is a local matter, so the order comes from the machine whose player selected the
    // unit and reaches the server as a command.
    if (!selected) return;
    const bool mobile = World::Find("Mobile") != nullptr;
    const bool versusTouch = versus::TouchControlsPresent();
    // Without the Mobile object the right button orders a move. With either kind of touch controls
    // it is the left button, which a tap also stands for, and then only while the matching move
    // mode is on; otherwise the same tap would serve both selecting and ordering.
    const bool moveClick = (Input::GetMouseButtonDown(1) && !mobile) ||
                           (Input::GetMouseButtonDown(0) && mobile && Mobile::selectionModeMove) ||
                           (Input::GetMouseButtonDown(0) && versusTouch &&
                            MobileMultiplayer::selectionModeMove);
    if (!moveClick) return;
    Camera* camera = Camera::Main();
    RaycastHit hit;
    if (!camera || !Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()),
                                     std::numeric_limits<float>::infinity(), &hit)) {
        return;
    }
    GameObject* ground = hit.object.Get();
    // The object the ray hits must itself be the battle ground, so a click that lands on a unit or
    // a castle gives no move order.
    if (!ground || !ground->CompareTag(versus::kBattleGround)) return;
    // The marker is shared by the whole army and is shown at once, without waiting for the
    // server's answer. Several selected units simply put it at the same point again.
    if (GameObject* marker = CharacterManagerMultiplayer::target.Get()) {
        marker->transform().SetPosition(hit.point);
        marker->SetActive(true);
    }
    CallCmdGoToClickedPosition(hit.point);
}

// ---- The server's decisions ---------------------------------------------------------------

void CharacterMultiplayer::SearchTarget() {
    // The list and the candidates are filled in the same order, because TargetAnnouncements
    // returns indices that are used on the list. The list is rebuilt even when the unit keeps the
    // target it has.
    _targetList.clear();
    std::vector<versus::TargetCandidate> candidates;
    const Vec3 own = transform().Position();
    for (GameObject* enemy : World::FindGameObjectsWithTag(attackTag)) {
        _targetList.push_back(enemy);
        candidates.push_back({Vec3::Distance(enemy->transform().Position(), own), true});
    }
    if (currentTarget.Get()) return;
    for (int i : versus::TargetAnnouncements(candidates)) {
        if (GameObject* enemy = _targetList[i].Get()) {
            // Enemies without a network identity are passed over, as no other machine could find
            // them. If several are announced, each call replaces the target of the one before, so
            // the last one found stays.
            if (auto* id = enemy->GetComponent<NetIdentity>()) CallRpcSetCurrentTarget(id->NetId());
        }
    }
}

void CharacterMultiplayer::ChooseCastle() {
    // The choice stands as long as the part can still be found; once the reference is empty, the
    // next frame picks the nearest of those left.
    if (closestCastle.Get()) return;
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const Vec3 own = transform().Position();
    for (GameObject* part : World::FindGameObjectsWithTag(attackCastleTag)) {
        const float d = Vec3::Distance(part->transform().Position(), own);
        // Starting from infinity lets any part at a finite distance win the first comparison. Of
        // two parts equally far away the one found first is kept, as only a smaller distance
        // replaces it.
        if (d < bestDistance) {
            bestDistance = d;
            best = part;
        }
    }
    // Set here directly as well as by the remote call, so the search does not start again next
    // frame even if the part's name gives no usable index.
    closestCastle = best;
    if (!best) return;
    // Castle parts are named by their index; a part with another name goes out as -1, which
    // names no part on the clients (they keep walking to its position).
    int index = -1;
    try {
        index = std::stoi(best->name);
    } catch (const std::exception&) {
        Log::Warning("Castle part '" + best->name + "' is not named by its index");
    }
    CallRpcSetClosestCastle(best->transform().Position(), index);
}

// Collects everything the decision depends on into plain values, so versus::DecideDestination
// needs no access to the scene. Missing objects become false flags and zero distances, so a zero
// target distance means contact only when hasTarget is true.
versus::UnitFacts CharacterMultiplayer::Facts() const {
    versus::UnitFacts f;
    const Vec3 own = transform().Position();
    const NavMeshAgent* a = agent.Get();
    f.goingToClickedPos = goingToClickedPos;
    f.distanceToClicked = Vec3::Distance(own, clickedPosition);
    f.stoppingDistance = a ? a->StoppingDistance() : 0;
    // The flag is static and this runs on the server, so it tells of the host's own selection mode
    // even for a unit of the joining player.
    f.hostSelectionMode = CharacterManagerMultiplayer::selectionMode;
    f.velocitySqr = a ? a->Velocity().SqrLength() : 0;
    const GameObject* t = currentTarget.Get();
    f.hasTarget = t != nullptr;
    f.targetDistance = t ? Vec3::Distance(t->transform().Position(), own) : 0;
    f.minAttackDistance = minAttackDistance;
    f.destination = destination;
    f.attacking = Attacking();
    const GameObject* part = closestCastle.Get();
    const Castle* castle = part ? part->GetComponent<Castle>() : nullptr;
    f.hasCastle = castle != nullptr;
    f.castleDistance = Vec3::Distance(own, castleAttackPosition);
    f.castleReach = castleStoppingDistance + (castle ? castle->size : 0);
    return f;
}

// A changeDestination of 0 means that the present one stays. The resume call goes out first, so
// the move-order flag is cleared and the stopping distance restored before a new destination is
// announced.
void CharacterMultiplayer::DecideDestination() {
    const versus::UnitDecision d = versus::DecideDestination(Facts());
    if (d.resumeAgent) CallRpcResumeAgent();
    if (d.changeDestination != 0) CallRpcChangeDestination(d.changeDestination);
    if (d.stopAttacking) CallRpcSetAnimation(kAttacking, false);
}

void CharacterMultiplayer::DieWhenSpent() {
    // Lives fall by fractions, so the limit is one whole life rather than zero: a unit with 0.9
    // left is already spent.
    if (lives >= 1) return;
    const Vec3 at = transform().Position();
    if (GameObject* effect = NetManager::Instantiate(dieParticles, {at.x, at.y + 2, at.z},
                                                     transform().Rotation())) {
        NetManager::Spawn(effect);
    }
    for (GameObject* root : World::Roots()) {
        auto* army = root->GetComponent<CharacterManagerMultiplayer>();
        // Both players have an army object in the scene. The one whose Camera child is active
        // belongs to this machine's player, and only that one is told of the kill, so a death is
        // not reported twice.
        GameObject* camera = root->FindChild("Camera");
        if (army && camera && camera->ActiveInHierarchy()) army->enemyUnitKilled(gameObject()->tag, unitType);
    }
    World::Destroy(gameObject());
}

// ---- Bodies -------------------------------------------------------------------------------

bool CharacterMultiplayer::OrderAllowed(Vec3 point) {
    // Judges an order on the server before it changes anything. The place is checked before the
    // budget, so an order refused for its point costs nothing of the allowance.
    const NetIdentity* id = Identity();
    if (!id || id->OwnerConnection() <= 0) return true;  // the host's own order
    if (!versus::OnBattleGround(point)) {
        Log::Warning("Refused CmdGoToClickedPosition " + versus::Text(point) + " for " +
                     gameObject()->name + ": not a point on the battle ground");
        return false;
    }
    const float now = Time::UnscaledTime();
    // A negative time marks the first order, which starts with the full allowance of 8. After that
    // it refills by 8 per second and never exceeds 8: once a burst has used it up, 0.05 seconds
    // later it holds 0.4 and the order is refused, while 0.125 seconds after the burst it holds 1
    // and the order passes.
    _orderBudget = _orderBudgetTime < 0
                       ? kOrdersPerSecond
                       : std::min(kOrdersPerSecond,
                                  _orderBudget + (now - _orderBudgetTime) * kOrdersPerSecond);
    // The time moves on even when the order is then refused. The refill up to now is already in
    // the budget, and counting from the older time would add it twice.
    _orderBudgetTime = now;
    if (_orderBudget < 1) {
        Log::Warning("Refused CmdGoToClickedPosition for " + gameObject()->name +
                     ": more move orders than a player gives");
        return false;
    }
    _orderBudget -= 1;
    return true;
}

// A refused order returns before any change, so the unit carries on with what it was doing. An
// accepted one sets the flag and the point before announcing the destination that makes
// WalkAndFight use them.
void CharacterMultiplayer::CmdGoToClickedPosition(Vec3 point) {
    if (!OrderAllowed(point)) return;
    NetworkgoingToClickedPos(true);
    NetworkclickedPosition(point);
    CallRpcChangeDestination(versus::kMoveOrder);
    if (gameObject()->GetComponent<archer>()) {
        // This replaces the archer's longer or shorter usual distance only for the length of the
        // order, so it halts near the clicked point; RpcResumeAgent undoes it.
        if (NavMeshAgent* a = agent.Get()) a->SetStoppingDistance(kRangedOrderStoppingDistance);
    }
    if (Attacking()) CallRpcSetAnimation(kAttacking, false);
}

void CharacterMultiplayer::RpcSetCurrentTarget(std::uint32_t targetNetId) {
    // An id that finds no local object leaves the earlier target in place instead of clearing it.
    if (GameObject* t = NetManager::FindLocalObject(targetNetId)) currentTarget = t;
}

void CharacterMultiplayer::RpcSetClosestCastle(Vec3 position, int castleIndex) {
    // Stored before the part is looked for, so the unit has a place to walk to even when no part
    // matches.
    castleAttackPosition = position;
    // The enemy castle is worked out from the unit's own tag, so a unit of player 1 searches the
    // parts of player 2's castle. With any other tag the search is skipped and only the position
    // is kept.
    const char* enemyCastle = gameObject()->CompareTag(versus::kPlayer1Unit)   ? versus::kPlayer2Castle
                              : gameObject()->CompareTag(versus::kPlayer2Unit) ? versus::kPlayer1Castle
                                                                               : nullptr;
    if (!enemyCastle) return;
    const std::string name = std::to_string(castleIndex);
    for (GameObject* part : World::FindGameObjectsWithTag(enemyCastle)) {
        if (part->name == name) closestCastle = part;
    }
}

void CharacterMultiplayer::RpcChangeDestination(int kind) {
    // Zero is no destination and leaves the present one, but the agent is released in either case,
    // so a unit that stood still at a castle can move again.
    if (kind != 0) destination = kind;
    if (NavMeshAgent* a = agent.Get()) a->SetStopped(false);
}

// The call can come before the unit's first frame (right after its spawn), so the animator is
// looked for here too.
void CharacterMultiplayer::RpcSetAnimation(const std::string& parameter, bool value) {
    if (parameter.empty()) return;
    if (!_animator.Get()) _animator = gameObject()->GetComponentInChildren<Animator>(true);
    if (Animator* a = _animator.Get()) a->SetBool(parameter, value);
}

// Ends a move order: with the flag cleared, a unit whose destination is its target no longer skips
// the fight in WalkAndFight.
void CharacterMultiplayer::RpcResumeAgent() {
    NetworkgoingToClickedPos(false);
    if (NavMeshAgent* a = agent.Get()) {
        a->SetStoppingDistance(_defaultStoppingDistance);
        a->SetStopped(false);
    }
}
