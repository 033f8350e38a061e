#include "platform/navigation/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace platform {
namespace {

// The largest agent the crowd takes (a siege engine); larger radii are clamped to it. The
// crowd sizes its neighbour grid from this (cells of three times it). Finer cells were tried
// (3 m): the crowd then finds more of each agent's true neighbours, since it takes at most 32
// from the cells its look-around range touches, and its avoidance costs a fifth more.
constexpr float kMaxAgentRadius = 3.0f;
// Half extents of the box searched for the mesh under an agent that joins or warps.
constexpr float kPlacementExtents[3] = {2.0f, 4.0f, 2.0f};
// Wider for destinations, so an order onto a wall or into a building still finds the ground
// next to it.
constexpr float kDestinationExtents[3] = {5.0f, 4.0f, 5.0f};
// An agent with no stopping distance is there once this close (the crowd slows down near the
// goal and would otherwise creep towards it forever).
constexpr float kArriveDistance = 0.05f;
// Below this speed the heading is noise (avoidance jitter, braking), so the object keeps facing
// where it was going.
constexpr float kTurnMinSpeed = 0.1f;
constexpr int kQueryNodes = 2048;

struct MeshFree { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryFree { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };
struct CrowdFree { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };

struct NavState {
    // Declared in dependency order: the crowd and the query point into the mesh.
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    // The component behind each crowd slot (empty when the slot is free).
    std::vector<Ref<NavMeshAgent>> agents;
    int hookId = -1;
};

NavState& State() {
    static NavState state;
    return state;
}

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

bool Nearest(Vec3 point, const float* halfExtents, dtPolyRef* ref, float* nearest) {
    NavState& s = State();
    if (!s.query || !s.crowd) return false;
    const float p[3] = {point.x, point.y, point.z};
    *ref = 0;
    dtStatus status = s.query->findNearestPoly(p, halfExtents, s.crowd->getFilter(0), ref, nearest);
    return dtStatusSucceed(status) && *ref != 0;
}

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// Sampled avoidance: 7 directions x 2 rings, refined twice, keeps crossing columns apart
// without costing the frame of a 2,000-unit battle.
void ConfigureAvoidance(dtCrowd& crowd) {
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &p);
}

// Distance along the agent's corridor: through the corners it steers by, then straight on to
// the corridor's end when that lies beyond them.
float PathDistance(const dtCrowdAgent& ag) {
    float d = 0;
    const float* from = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const float* corner = &ag.cornerVerts[i * 3];
        d += dtVdist(from, corner);
        from = corner;
    }
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
        d += dtVdist(from, ag.corridor.getTarget());
    }
    return d;
}

// Tuning written straight into the fields (rather than through the setters) reaches the
// crowd on the next update.
bool ParamsMatch(const dtCrowdAgentParams& p, const NavMeshAgent& a) {
    const dtCrowdAgentParams want = ParamsOf(a);
    return p.maxSpeed == want.maxSpeed && p.maxAcceleration == want.maxAcceleration &&
           p.radius == want.radius && p.height == want.height;
}

const dtCrowdAgent* CrowdAgentOf(int index) {
    NavState& s = State();
    if (index < 0 || !s.crowd) return nullptr;
    return s.crowd->getAgent(index);
}

// Turns the object about the vertical axis towards its motion, at most `maxDegrees`.
void TurnTowards(Transform& t, const float* velocity, float maxDegrees) {
    if (velocity[0] * velocity[0] + velocity[2] * velocity[2] < kTurnMinSpeed * kTurnMinSpeed) {
        return;
    }
    const float target = std::atan2(velocity[0], velocity[2]) * kRadToDeg;
    const float current = t.Rotation().Yaw();
    const float delta = std::remainder(target - current, 360.0f);
    const float step = std::clamp(delta, -maxDegrees, maxDegrees);
    t.SetRotation(Quat::AngleAxis(current + step, Vec3::Up()));
}

// World-space box of a surface or obstacle: the object's position plus the centre, the size
// scaled by the object's scale. Rotation is ignored: battlefields are laid out on the axes.
template <class T>
nav::Box BoxOf(const T& c) {
    const Transform& t = c.transform();
    const Vec3 mid = t.Position() + c.center;
    const Vec3 s = Vec3::Scale(c.size, t.LossyScale());
    const Vec3 half{std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    return {mid - half, mid + half};
}

template <class T>
std::vector<T*> EnabledInScene() {
    std::vector<T*> found;
    for (GameObject* root : World::Roots()) {
        if (root->IsDestroyPending()) continue;
        for (T* c : root->GetComponentsInChildren<T>()) {
            if (c->IsActiveAndEnabled() && !c->gameObject()->IsDestroyPending()) found.push_back(c);
        }
    }
    return found;
}

std::string CheckSettings(const NavMeshSettings& s) {
    auto positive = [](const char* name, float v) {
        return v > 0 ? std::string()
                     : std::string(name) + " must be above 0 (it is " + std::to_string(v) + ")";
    };
    for (std::string bad : {positive("cellSize", s.cellSize), positive("cellHeight", s.cellHeight),
                            positive("agentHeight", s.agentHeight)}) {
        if (!bad.empty()) return bad;
    }
    if (!(s.agentRadius >= 0)) {
        return "agentRadius must not be negative (it is " + std::to_string(s.agentRadius) + ")";
    }
    if (s.maxAgents < 1 || s.maxAgents > 65535) {
        return "maxAgents must be between 1 and 65535 (it is " + std::to_string(s.maxAgents) + ")";
    }
    return {};
}

}  // namespace

// ---- Agent --------------------------------------------------------------------------------

bool NavMeshAgent::JoinCrowd(Vec3 at) {
    NavState& s = State();
    if (_crowdIndex >= 0 || !s.crowd) return false;
    dtPolyRef ref = 0;
    float p[3];
    if (!Nearest(at, kPlacementExtents, &ref, p)) return false;
    const dtCrowdAgentParams params = ParamsOf(*this);
    const int index = s.crowd->addAgent(p, &params);
    if (index < 0) {
        Log::Warning("NavMeshAgent on '" + name() + "': the crowd is full (" +
                     std::to_string(s.crowd->getAgentCount()) + " agents); it stays off the mesh");
        return false;
    }
    s.agents[index] = this;
    _crowdIndex = index;
    transform().SetPosition(ToVec(p));
    if (_hasDestination && !_stopped) RequestMove();
    return true;
}

void NavMeshAgent::LeaveCrowd() {
    NavState& s = State();
    if (_crowdIndex < 0) return;
    if (s.crowd) {
        s.crowd->removeAgent(_crowdIndex);
        s.agents[_crowdIndex] = nullptr;
    }
    _crowdIndex = -1;
}

void NavMeshAgent::RequestMove() {
    _arrived = false;
    NavState& s = State();
    if (_crowdIndex < 0 || !s.crowd) return;
    dtPolyRef ref = 0;
    float p[3];
    if (Nearest(_destination, kDestinationExtents, &ref, p)) {
        s.crowd->requestMoveTarget(_crowdIndex, ref, p);
    } else {
        s.crowd->resetMoveTarget(_crowdIndex);  // nowhere to go: stand
    }
}

void NavMeshAgent::UpdateCrowdParameters() {
    NavState& s = State();
    if (_crowdIndex < 0 || !s.crowd) return;
    const dtCrowdAgentParams params = ParamsOf(*this);
    s.crowd->updateAgentParameters(_crowdIndex, &params);
}

void NavMeshAgent::OnEnable() { JoinCrowd(transform().Position()); }

void NavMeshAgent::OnDisable() { LeaveCrowd(); }

void NavMeshAgent::SetDestination(Vec3 target) {
    _destination = target;
    _hasDestination = true;
    _arrived = false;
    if (!_stopped) RequestMove();
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (_stopped == stopped) return;
    _stopped = stopped;
    if (stopped) {
        if (_crowdIndex >= 0 && State().crowd) State().crowd->resetMoveTarget(_crowdIndex);
    } else if (_hasDestination) {
        RequestMove();
    }
}

void NavMeshAgent::SetRadius(float r) {
    radius = r;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetSpeed(float s) {
    speed = s;
    UpdateCrowdParameters();
}

Vec3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* ag = CrowdAgentOf(_crowdIndex);
    return ag ? ToVec(ag->vel) : Vec3::Zero();
}

float NavMeshAgent::RemainingDistance() const {
    if (!_hasDestination) return 0;
    const dtCrowdAgent* ag = CrowdAgentOf(_crowdIndex);
    if (ag && !_stopped && !_arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        return PathDistance(*ag);
    }
    const Vec3 from = ag ? ToVec(ag->npos) : transform().Position();
    return Vec3::Distance(from, _destination);
}

bool NavMeshAgent::IsOnNavMesh() const {
    const dtCrowdAgent* ag = CrowdAgentOf(_crowdIndex);
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::Warp(Vec3 position) {
    dtPolyRef ref = 0;
    float p[3];
    if (!Nearest(position, kPlacementExtents, &ref, p)) return false;
    LeaveCrowd();
    return JoinCrowd(position);
}

// ---- Mesh and crowd -----------------------------------------------------------------------

bool NavMesh::BuildFromScene(const NavMeshSettings& settings) {
    if (std::string bad = CheckSettings(settings); !bad.empty()) {
        Log::Error("NavMesh: bad settings: " + bad);
        return false;
    }
    std::vector<nav::Box> surfaces;
    for (NavMeshSurface* c : EnabledInScene<NavMeshSurface>()) surfaces.push_back(BoxOf(*c));
    if (surfaces.empty()) {
        Log::Error("NavMesh: no enabled NavMeshSurface on an active object: there is no "
                   "walkable ground to build the navigation mesh on");
        return false;
    }
    std::vector<nav::Box> obstacles;
    for (NavMeshObstacle* c : EnabledInScene<NavMeshObstacle>()) obstacles.push_back(BoxOf(*c));

    std::string error;
    std::unique_ptr<dtNavMesh, MeshFree> mesh(
        nav::BuildNavMesh(surfaces, obstacles, settings, &error));
    if (!mesh) {
        Log::Error("NavMesh: could not build the navigation mesh: " + error);
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) || !crowd ||
        !crowd->init(settings.maxAgents, kMaxAgentRadius, mesh.get())) {
        Log::Error("NavMesh: out of memory for a crowd of " + std::to_string(settings.maxAgents) +
                   " agents");
        return false;
    }
    ConfigureAvoidance(*crowd);

    // The old crowd goes only now, so a failed build leaves the battle walking as it was.
    Clear();
    NavState& s = State();
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.crowd = std::move(crowd);
    s.agents.assign(static_cast<std::size_t>(settings.maxAgents), nullptr);
    for (NavMeshAgent* a : EnabledInScene<NavMeshAgent>()) a->JoinCrowd(a->transform().Position());
    return true;
}

bool NavMesh::HasMesh() { return State().crowd != nullptr; }

void NavMesh::Clear() {
    NavState& s = State();
    for (const Ref<NavMeshAgent>& ref : s.agents) {
        if (NavMeshAgent* a = ref.Get()) a->_crowdIndex = -1;
    }
    s.agents.clear();
    s.crowd.reset();
    s.query.reset();
    s.mesh.reset();
}

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, Vec3* onMesh) {
    if (!(maxDistance >= 0)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float p[3];
    if (!Nearest(point, extents, &ref, p) || Vec3::Distance(ToVec(p), point) > maxDistance) {
        return false;
    }
    if (onMesh) *onMesh = ToVec(p);
    return true;
}

void NavMesh::UpdateCrowd(float deltaSeconds) {
    NavState& s = State();
    // A paused game moves nothing: the crowd would still push overlapping agents apart.
    if (!s.crowd || !(deltaSeconds > 0)) return;
    dtCrowd& crowd = *s.crowd;
    crowd.update(deltaSeconds, nullptr);
    const int count = crowd.getAgentCount();
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent& ag = *crowd.getAgent(i);
        if (!ag.active) continue;
        NavMeshAgent* agent = s.agents[i].Get();
        if (!agent) {
            // Cannot happen while agents leave in OnDisable; never leave a ghost walking.
            crowd.removeAgent(i);
            continue;
        }
        Transform& t = agent->transform();
        t.SetPosition(ToVec(ag.npos));
        if (agent->_hasDestination && !agent->_stopped && !agent->_arrived &&
            ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
            PathDistance(ag) <= std::max(agent->stoppingDistance, kArriveDistance)) {
            crowd.resetMoveTarget(i);
            agent->_arrived = true;
        }
        if (agent->updateRotation) TurnTowards(t, ag.vel, agent->angularSpeed * deltaSeconds);
        if (!ParamsMatch(ag.params, *agent)) agent->UpdateCrowdParameters();
    }
}

void NavMesh::InstallFrameHook() {
    NavState& s = State();
    if (s.hookId >= 0) return;
    s.hookId = World::AddFixedStepHook([](float dt) {
        if (HasMesh()) UpdateCrowd(dt);
    });
}

void NavMesh::RemoveFrameHook() {
    NavState& s = State();
    if (s.hookId < 0) return;
    World::RemoveFixedStepHook(s.hookId);
    s.hookId = -1;
}

void RegisterNavigationTypes() {
    TypeRegistry::Register<NavMeshSurface>("NavMeshSurface")
        .Field("center", &NavMeshSurface::center)
        .Field("size", &NavMeshSurface::size);
    TypeRegistry::Register<NavMeshObstacle>("NavMeshObstacle")
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size);
    TypeRegistry::Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace platform
