#pragma once
// Navigation: a navigation mesh built from the scene's walkable ground and obstacles, and
// agents that walk on it together (crowd avoidance between agents).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Walkable ground: an axis-aligned box (centre and size, in the object's world space; the
// top face is walked on). Scenes put one on the battlefield.
class NavMeshSurface : public Component {
public:
    Vec3 center;
    Vec3 size{10, 1, 10};
};

// Something agents walk around: an axis-aligned box cut out of the mesh when it is built.
class NavMeshObstacle : public Component {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
};

// Moves its object over the navigation mesh. The agent joins the crowd when it is enabled
// and leaves it when it is disabled; the crowd moves the object's position every frame.
class NavMeshAgent : public Component {
public:
    // Tuning (scene data).
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 360.0f;  // degrees per second the object turns towards its motion
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    void SetDestination(Vec3 target);
    Vec3 Destination() const { return _destination; }
    bool HasPath() const { return _hasDestination; }
    // A stopped agent stands where it is and keeps its destination.
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped);
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float d) { stoppingDistance = d; }
    float Radius() const { return radius; }
    void SetRadius(float r);
    float Speed() const { return speed; }
    void SetSpeed(float s);
    Vec3 Velocity() const;
    // Distance left along the path to the destination (straight-line while no path is known).
    float RemainingDistance() const;
    // The agent stands on the mesh (it found the mesh when it joined the crowd).
    bool IsOnNavMesh() const;
    // Moves the agent to a point at once, without walking.
    bool Warp(Vec3 position);

    void OnEnable() override;
    void OnDisable() override;

    int CrowdIndex() const { return _crowdIndex; }

private:
    friend class NavMesh;
    // Adds the agent to the crowd at the mesh point nearest `at`; false when there is no mesh
    // near it (or the crowd is full).
    bool JoinCrowd(Vec3 at);
    void LeaveCrowd();
    // Asks the crowd to walk to the destination (or to stand when it is not on the mesh).
    void RequestMove();
    void UpdateCrowdParameters();

    int _crowdIndex = -1;
    Vec3 _destination;
    bool _hasDestination = false;
    bool _stopped = false;
    bool _arrived = false;  // came within the stopping distance; the destination is kept
};

struct NavMeshSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.6f;
    int maxAgents = 4096;
};

class NavMesh {
public:
    // Builds the mesh from every NavMeshSurface and NavMeshObstacle in the world and resets
    // the crowd (agents already enabled join it again). Returns false, after logging why,
    // when there is no walkable ground.
    static bool BuildFromScene(const NavMeshSettings& settings = {});
    static bool HasMesh();
    static void Clear();
    // Nearest point on the mesh within maxDistance.
    static bool SamplePosition(Vec3 point, float maxDistance, Vec3* onMesh);
    // Moves every agent by one step of game time and writes their positions to their
    // objects. The world runs this once a frame; benchmarks call it directly.
    static void UpdateCrowd(float deltaSeconds);
    // Runs the crowd from the world's frame (the engine does this once at start-up).
    static void InstallFrameHook();
    // Stops running the crowd from the frame (a benchmark that times the crowd runs it itself).
    static void RemoveFrameHook();
};

// Registers the navigation components (NavMeshSurface, NavMeshObstacle, NavMeshAgent).
void RegisterNavigationTypes();

}  // namespace platform
