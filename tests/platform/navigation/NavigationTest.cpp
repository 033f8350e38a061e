/*
 * Builds a navigation mesh from box surfaces and obstacles, puts agents on it and steps the world
 * to see where they end up. The usual order is ground and obstacles, then the build, then agents
 * with their destinations, though one test enables an agent first. Mesh and crowd are static state
 * shared by all tests, so the fixture clears them, and tests that loop over several scenes also
 * clear world and mesh on each pass. Positions are compared with tolerances, except where an agent
 * must not have moved at all. The later tests cover full crowds, builds that must fail with a
 * named reason, and the field names open to scene data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/navigation/Navigation.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Leaves height out, so small differences between an agent's y and the goal's do not count as
// distance left.
float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavigationTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        NavMesh::Clear();
    }
    void TearDown() override {
        // The world goes first, while the mesh is still there. The time scale is put back because
        // a test that sets it to 0 would otherwise freeze the ones after it.
        WorldFixture::TearDown();
        NavMesh::Clear();
        Time::SetTimeScale(1);
    }

    // Ground whose top face is at y = 0, centred on the origin.
    static NavMeshSurface* Ground(float width, float depth) {
        GameObject* o = World::CreateObject("Ground");
        // The box is 1 high and centred on the object, so its top is at -0.5 + 0.5 = 0.
        o->transform().SetPosition({0, -0.5f, 0});
        auto* s = o->AddComponent<NavMeshSurface>();
        s->size = {width, 1, depth};
        return s;
    }

    // The center is the middle of the box, so a wall standing on the ground needs a y of half its
    // height.
    static NavMeshObstacle* Obstacle(Vec3 center, Vec3 size) {
        GameObject* o = World::CreateObject("Wall");
        o->transform().SetPosition(center);
        auto* ob = o->AddComponent<NavMeshObstacle>();
        ob->size = size;
        return ob;
    }

    static NavMeshAgent* Agent(Vec3 at, const std::string& name = "Unit") {
        GameObject* o = World::CreateObject(name);
        o->transform().SetPosition(at);
        // Added after the position is set, because an agent joins the crowd as soon as it is
        // enabled, from wherever its object stands then.
        return o->AddComponent<NavMeshAgent>();
    }

    static void Build(const NavMeshSettings& settings = {}) {
        // A fatal assertion inside a helper returns from the helper only; the calling test carries
        // on with the failure recorded.
        ASSERT_TRUE(NavMesh::BuildFromScene(settings));
    }

    static Vec3 PositionOf(const NavMeshAgent* a) { return a->transform().Position(); }
};

// ---- Walking ----------------------------------------------------------------------------

TEST_F(NavigationTest, WalksToTheDestinationAndStandsWithinTheStoppingDistance) {
    for (float stopping : {0.0f, 1.5f, 4.0f}) {
        SCOPED_TRACE("stoppingDistance " + std::to_string(stopping));
        // Each stopping distance gets a fresh world and mesh, so the agent of the previous pass
        // cannot stand in the way.
        World::Clear();
        NavMesh::Clear();
        Ground(60, 40);
        Build();
        NavMeshAgent* agent = Agent({-15, 0, 0});
        agent->stoppingDistance = stopping;
        const Vec3 goal{15, 0, 5};
        agent->SetDestination(goal);

        Frames(60);
        // Half way there it walks towards the goal and faces it.
        EXPECT_GT(PositionOf(agent).x, -13.0f);
        EXPECT_GT(agent->Velocity().Length(), 2.0f);
        // The way to the goal is (30, 0, 5), about 30.4 long, so a unit vector along it has x = 30
        // / 30.4, or roughly 0.98.
        EXPECT_NEAR(agent->transform().Forward().x, 0.98f, 0.1f);
        EXPECT_GT(agent->RemainingDistance(), 20.0f);

        Frames(20 * 60);
        const float left = FlatDistance(PositionOf(agent), goal);
        // With a stopping distance of 4 the agent must end between 3.0 and 4.1 from the goal. With
        // 0 the lower bound is -1 and always holds, so only the upper one matters.
        EXPECT_LE(left, stopping + 0.1f);
        EXPECT_GE(left, stopping - 1.0f);  // it brakes where it stops, it does not walk on
        EXPECT_NEAR(PositionOf(agent).y, 0.0f, 0.05f);
        EXPECT_LT(agent->Velocity().Length(), 0.01f);
        EXPECT_LE(agent->RemainingDistance(), stopping + 0.1f);
        // Arriving does not clear the order: path and destination can still be read.
        EXPECT_TRUE(agent->HasPath());
        EXPECT_EQ(agent->Destination(), goal);
    }
}

TEST_F(NavigationTest, WalksAroundAWallThroughItsGap) {
    Ground(60, 40);
    // A wall across the field from its near edge to z = 12; the gap is z in [12, 20].
    const Vec3 wallMin{-1, 0, -20};
    const Vec3 wallMax{1, 2, 12};
    // Gives a centre of (0, 1, -4) and a size of (2, 2, 32). The straight line from start to goal
    // runs along z = 0 and would go right through it.
    Obstacle((wallMin + wallMax) * 0.5f, wallMax - wallMin);
    Build();
    NavMeshAgent* agent = Agent({-10, 0, 0});
    const Vec3 goal{10, 0, 0};
    agent->SetDestination(goal);

    bool passedTheGap = false;
    float previousX = PositionOf(agent).x;
    for (int i = 0; i < 30 * 60; ++i) {
        // Stepped one frame at a time, so that the clearance is checked all along the way and not
        // just at the end.
        World::Step(Time::kFixedDelta);
        const Vec3 p = PositionOf(agent);
        // The agent's body (radius 0.5) keeps clear of the wall, not just its centre.
        const float dx = std::max({wallMin.x - p.x, 0.0f, p.x - wallMax.x});
        // dx and dz are the distances to the wall's footprint along each axis, 0 while within its
        // extent. At (-1.5, 0, 0) dx is 0.5 and dz is 0, so the clearance is 0.5, which passes the
        // limit of 0.45.
        const float dz = std::max({wallMin.z - p.z, 0.0f, p.z - wallMax.z});
        ASSERT_GE(std::hypot(dx, dz), 0.45f) << "frame " << i << " at " << p.x << ", " << p.z;
        // Looks at z at the moment the agent crosses x = 0, the middle of the wall. If it crossed
        // more than once from left to right, the last crossing would decide.
        if (previousX < 0 && p.x >= 0) passedTheGap = p.z > wallMax.z;
        previousX = p.x;
    }
    EXPECT_TRUE(passedTheGap);
    EXPECT_LE(FlatDistance(PositionOf(agent), goal), 0.2f);
}

// ---- On and off the mesh ----------------------------------------------------------------

TEST_F(NavigationTest, AnAgentAwayFromTheMeshIsNotOnItAndStands) {
    Ground(40, 40);
    Build();
    struct Case {
        const char* where;
        Vec3 at;
    };
    // The ground ends at x = 20, so the first agent is 20 units past the edge. The second is above
    // the field but too high to be put down on it.
    const Case cases[] = {{"beside the field", {40, 0, 0}}, {"high above it", {0, 10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        NavMeshAgent* agent = Agent(c.at);
        agent->SetDestination({5, 0, 5});
        Frames(60);
        EXPECT_FALSE(agent->IsOnNavMesh());
        // Compared exactly: an agent that finds no mesh must not be shifted towards it.
        EXPECT_EQ(PositionOf(agent), c.at);
        EXPECT_EQ(agent->Velocity(), Vec3::Zero());
    }
    // 1.5 above the ground is still near enough to join, unlike the 10 of the case before.
    NavMeshAgent* near = Agent({3, 1.5f, 3});
    EXPECT_TRUE(near->IsOnNavMesh());
    EXPECT_NEAR(PositionOf(near).y, 0.0f, 0.05f);  // put down on the ground at once
}

TEST_F(NavigationTest, AgentsEnabledBeforeTheBuildJoinTheNewCrowd) {
    NavMeshAgent* agent = Agent({0, 0, 0});
    // Given while there is no mesh at all. The order has to survive until the build, since it is
    // not repeated afterwards.
    agent->SetDestination({8, 0, 0});
    Frames(10);
    EXPECT_FALSE(agent->IsOnNavMesh());

    Ground(40, 40);
    Build();
    EXPECT_TRUE(agent->IsOnNavMesh());
    Frames(6 * 60);
    EXPECT_LE(FlatDistance(PositionOf(agent), {8, 0, 0}), 0.2f);
}

TEST_F(NavigationTest, SamplePositionFindsTheGroundWithinTheDistance) {
    Ground(20, 20);
    Vec3 found;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 1, 0}, 1, &found));  // no mesh yet
    Build();
    // The ground lies 1 below the point, within the 1.5 allowed. From y = 3 it is 3 away, and from
    // x = 30 the edge at x = 10 is 20 away, so the last two calls fail.
    ASSERT_TRUE(NavMesh::SamplePosition({2, 1, 3}, 1.5f, &found));
    EXPECT_NEAR(found.x, 2, 0.01f);
    EXPECT_NEAR(found.y, 0, 0.05f);
    EXPECT_NEAR(found.z, 3, 0.01f);
    EXPECT_FALSE(NavMesh::SamplePosition({2, 3, 3}, 1.5f, &found));
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, 5, &found));
}

TEST_F(NavigationTest, WarpMovesAtOnceOntoTheMeshOnly) {
    Ground(40, 40);
    Build();
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({5, 0, 10});
    Frames(30);

    // x = 50 is far beyond the edge at 20. A refused warp must leave the agent in the crowd, not
    // take it off the mesh.
    EXPECT_FALSE(agent->Warp({50, 0, 0}));
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->Warp({5, 0, -10}));
    // A warp changes the position but not the destination, so the agent sets off again from here
    // with 20 units to go.
    EXPECT_NEAR(FlatDistance(PositionOf(agent), {5, 0, -10}), 0.0f, 0.01f);
    Frames(10 * 60);
    EXPECT_LE(FlatDistance(PositionOf(agent), {5, 0, 10}), 0.2f);  // still on its way there
}

// ---- Orders and tuning ------------------------------------------------------------------

TEST_F(NavigationTest, StoppedAgentsStandAndResumeToTheKeptDestination) {
    Ground(60, 40);
    Build();
    NavMeshAgent* walking = Agent({-20, 0, 0}, "Walking");
    walking->SetDestination({20, 0, 0});
    NavMeshAgent* waiting = Agent({-20, 0, 10}, "Waiting");
    // Stopped before it has a destination: the order must be stored without setting the agent in
    // motion.
    waiting->SetStopped(true);
    waiting->SetDestination({0, 0, 10});
    Frames(60);

    walking->SetStopped(true);
    Frames(60);  // brakes
    // Taken after a second run of 60 frames, so the braking distance is not mistaken for drift.
    const Vec3 braked = PositionOf(walking);
    Frames(120);
    EXPECT_LT(Vec3::Distance(PositionOf(walking), braked), 1e-3f);
    EXPECT_LT(FlatDistance(PositionOf(waiting), {-20, 0, 10}), 1e-3f);
    EXPECT_TRUE(walking->IsStopped());
    EXPECT_TRUE(walking->HasPath());
    EXPECT_EQ(walking->Destination(), Vec3(20, 0, 0));

    walking->SetStopped(false);
    waiting->SetStopped(false);
    Frames(15 * 60);
    EXPECT_LE(FlatDistance(PositionOf(walking), {20, 0, 0}), 0.2f);
    EXPECT_LE(FlatDistance(PositionOf(waiting), {0, 0, 10}), 0.2f);
}

TEST_F(NavigationTest, RadiusAndSpeedChangesTakeEffectAtOnce) {
    Ground(40, 40);
    Build();
    NavMeshAgent* a = Agent({0, 0, 0}, "A");
    NavMeshAgent* b = Agent({1.2f, 0, 0}, "B");
    Frames(30);
    EXPECT_NEAR(FlatDistance(PositionOf(a), PositionOf(b)), 1.2f, 0.01f);  // 0.5 + 0.5 fit
    // The radii now add up to 2.0 while the agents are 1.2 apart, so the crowd has to push them
    // away from each other. The check allows 0.1 of overlap.
    a->SetRadius(1.0f);
    b->SetRadius(1.0f);
    Frames(60);
    EXPECT_GE(FlatDistance(PositionOf(a), PositionOf(b)), 1.9f);

    NavMeshAgent* runner = Agent({-15, 0, 10}, "Runner");
    runner->SetDestination({15, 0, 10});
    Frames(60);
    // 3.5 is the speed an agent has when nothing sets it.
    EXPECT_NEAR(runner->Velocity().Length(), 3.5f, 0.1f);
    runner->SetSpeed(1.0f);
    Frames(30);
    EXPECT_NEAR(runner->Velocity().Length(), 1.0f, 0.05f);
}

TEST_F(NavigationTest, APausedWorldMovesNothing) {
    Ground(40, 40);
    Build();
    NavMeshAgent* walker = Agent({-10, 0, 0}, "Walker");
    walker->SetDestination({10, 0, 0});
    // Two agents on top of each other: the crowd would push them apart in any update.
    NavMeshAgent* a = Agent({0, 0, 10}, "A");
    NavMeshAgent* b = Agent({0.3f, 0, 10}, "B");
    // Lets the agents take their first step before the reference positions are read.
    Frames(1);
    const Vec3 walkerAt = PositionOf(walker), aAt = PositionOf(a), bAt = PositionOf(b);

    Time::SetTimeScale(0);
    Frames(60);
    // Exact equality, since with a time scale of 0 not even a tiny correction is allowed. The
    // overlapping pair matters here: it would move without any destination.
    EXPECT_EQ(PositionOf(walker), walkerAt);
    EXPECT_EQ(PositionOf(a), aAt);
    EXPECT_EQ(PositionOf(b), bAt);

    Time::SetTimeScale(1);
    Frames(30);
    EXPECT_GT(PositionOf(walker).x, walkerAt.x + 1.0f);
}

// ---- Crowds -----------------------------------------------------------------------------

TEST_F(NavigationTest, CrossingAgentsKeepApart) {
    struct Case {
        const char* name;
        Vec3 aFrom, aTo, bFrom, bTo;
    };
    // Head on, the two lanes are only 0.1 apart while the radii need 1.0, so walking straight on
    // would fail. At right angles both start 10 units from the origin and would reach it together.
    const Case cases[] = {
        {"head on", {-10, 0, 0}, {10, 0, 0}, {10, 0, 0.1f}, {-10, 0, 0.1f}},
        {"at right angles", {-10, 0, 0}, {10, 0, 0}, {0, 0, -10}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Clear();
        NavMesh::Clear();
        Ground(40, 40);
        Build();
        NavMeshAgent* a = Agent(c.aFrom, "A");
        NavMeshAgent* b = Agent(c.bFrom, "B");
        a->SetDestination(c.aTo);
        b->SetDestination(c.bTo);
        float closest = 1e9f;
        for (int i = 0; i < 15 * 60; ++i) {
            World::Step(Time::kFixedDelta);
            // Keeps the smallest gap over all frames; the end positions alone would not show that
            // the two had walked through each other.
            closest = std::min(closest, FlatDistance(PositionOf(a), PositionOf(b)));
        }
        EXPECT_GE(closest, 0.9f);  // radii 0.5 + 0.5
        EXPECT_LE(FlatDistance(PositionOf(a), c.aTo), 0.2f);
        EXPECT_LE(FlatDistance(PositionOf(b), c.bTo), 0.2f);
    }
}

TEST_F(NavigationTest, AnArmyReachesAFarTargetArea) {
    GameObject* field = World::CreateObject("Battlefield");
    field->transform().SetPosition({0, -0.5f, 0});
    field->AddComponent<NavMeshSurface>()->size = {200, 1, 120};
    Build();

    std::vector<NavMeshAgent*> army;
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 25; ++col) {
            NavMeshAgent* a = Agent({-95 + col * 1.5f, 0, -15 + row * 1.5f});
            // The agent has already joined the crowd here, so values written straight to its
            // fields must still reach it. Each agent has 150 units to cover in 300 steps of 0.05,
            // or 15 seconds: 12 per second allows 180, while 3.5 would give only about 52.
            a->speed = 12;
            a->acceleration = 30;
            a->stoppingDistance = 0.5f;
            a->SetDestination({55 + col * 1.5f, 0, -15 + row * 1.5f});
            army.push_back(a);
        }
    }
    ASSERT_EQ(army.size(), 500u);
    for (NavMeshAgent* a : army) ASSERT_TRUE(a->IsOnNavMesh());
    Frames(300, 0.05f);
    int arrived = 0;
    for (NavMeshAgent* a : army) {
        const Vec3 p = PositionOf(a);
        // The goals span x from 55 to 91 and z from -15 to 13.5. The box leaves a few units around
        // them for agents that settle beside their exact spot.
        if (p.x > 52 && p.x < 95 && p.z > -20 && p.z < 20) ++arrived;
    }
    EXPECT_EQ(arrived, 500);
}

TEST_F(NavigationTest, DestroyedAgentsLeaveTheCrowd) {
    Ground(40, 40);
    NavMeshSettings small;
    // Room for exactly the four agents made below, so each later one tests whether a slot has been
    // freed.
    small.maxAgents = 4;
    Build(small);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i) agents.push_back(Agent({i * 2.0f, 0, 0}));
    {
        LogCapture log;
        // Being refused is not fatal: the agent exists but is not on the mesh, and the log says
        // why.
        EXPECT_FALSE(Agent({0, 0, 5})->IsOnNavMesh());
        EXPECT_TRUE(log.Contains("crowd is full"));
    }
    World::Destroy(agents[0]->gameObject());
    Frames(1);
    // Takes the slot of the destroyed agent. The one refused earlier is still in the world but has
    // not claimed it.
    EXPECT_TRUE(Agent({0, 0, 8})->IsOnNavMesh());
    agents[1]->gameObject()->SetActive(false);  // switched off: leaves too, and comes back
    EXPECT_FALSE(agents[1]->IsOnNavMesh());
    // No frame is stepped between switching off and this agent, so the slot must be free at once.
    EXPECT_TRUE(Agent({0, 0, 10})->IsOnNavMesh());
    agents[1]->gameObject()->SetActive(true);
    // By now the crowd holds agents 2 and 3 and the ones at z = 8 and z = 10. That makes four, so
    // the agent switched on again finds no room.
    EXPECT_FALSE(agents[1]->IsOnNavMesh());

    World::Clear();
    Ground(40, 40);
    // Builds over the old mesh without clearing it first. All four new agents fit only if the
    // cleared world's agents no longer hold slots.
    Build(small);
    std::vector<NavMeshAgent*> next;
    for (int i = 0; i < 4; ++i) next.push_back(Agent({i * 2.0f, 0, -5}));
    for (NavMeshAgent* a : next) {
        EXPECT_TRUE(a->IsOnNavMesh());
        a->SetDestination(PositionOf(a) + Vec3(0, 0, 10));
    }
    Frames(5 * 60);
    for (NavMeshAgent* a : next) EXPECT_GT(PositionOf(a).z, 4.0f);
}

// ---- Building ---------------------------------------------------------------------------

TEST_F(NavigationTest, BuildingWithoutWalkableGroundFailsAndSaysWhy) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can capture nothing. They can call Ground
        // and Obstacle because those helpers are static.
        void (*scene)();
        const char* logged;
    };
    const Case cases[] = {
        {"empty scene", [] {}, "no enabled NavMeshSurface"},
        {"only an obstacle", [] { Obstacle({0, 1, 0}, {2, 2, 2}); }, "no enabled NavMeshSurface"},
        {"disabled surface", [] { Ground(20, 20)->SetEnabled(false); },
         "no enabled NavMeshSurface"},
        {"inactive object", [] { Ground(20, 20)->gameObject()->SetActive(false); },
         "no enabled NavMeshSurface"},
        {"ground narrower than an agent", [] { Ground(0.6f, 20); }, "narrower than an agent"},
        {"ground covered by an obstacle", [] {
             Ground(20, 20);
             Obstacle({0, 1, 0}, {30, 2, 30});
         }, "covered by obstacles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Clear();
        NavMesh::Clear();
        // Run after both clears, so the HasMesh check below cannot be answered by a mesh from the
        // previous case.
        c.scene();
        LogCapture log;
        EXPECT_FALSE(NavMesh::BuildFromScene());
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_FALSE(NavMesh::HasMesh());
    }
}

TEST_F(NavigationTest, BadSettingsAreRefusedByName) {
    Ground(20, 20);
    struct Case {
        void (*spoil)(NavMeshSettings&);
        const char* logged;
    };
    // Each case spoils one value in a fresh set of defaults. The ground itself is fine, so a
    // refusal can only come from the settings.
    const Case cases[] = {
        {[](NavMeshSettings& s) { s.cellSize = 0; }, "cellSize must be above 0"},
        {[](NavMeshSettings& s) { s.agentHeight = -1; }, "agentHeight must be above 0"},
        {[](NavMeshSettings& s) { s.agentRadius = -0.5f; }, "agentRadius must not be negative"},
        {[](NavMeshSettings& s) { s.maxAgents = 0; }, "maxAgents must be between 1 and 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        NavMeshSettings settings;
        c.spoil(settings);
        LogCapture log;
        EXPECT_FALSE(NavMesh::BuildFromScene(settings));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(NavMesh::HasMesh());
    }
}

TEST_F(NavigationTest, AFailedRebuildKeepsTheCrowdWalking) {
    NavMeshSurface* ground = Ground(40, 40);
    Build();
    NavMeshAgent* agent = Agent({-10, 0, 0});
    agent->SetDestination({10, 0, 0});
    // Leaves the rebuild with no enabled surface, so it fails while the old mesh is in use. That
    // mesh and its crowd must stay as they are for the agent to arrive.
    ground->SetEnabled(false);
    LogCapture log;
    EXPECT_FALSE(NavMesh::BuildFromScene());
    EXPECT_TRUE(NavMesh::HasMesh());
    Frames(10 * 60);
    EXPECT_LE(FlatDistance(PositionOf(agent), {10, 0, 0}), 0.2f);
}

TEST_F(NavigationTest, SceneDataNamesEveryTuningField) {
    // These strings are the keys that scene files use. Renaming a field breaks this list along
    // with existing scene data, while a newly added field goes unnoticed until it is listed here.
    const std::vector<std::pair<const char*, std::vector<const char*>>> types = {
        {"NavMeshSurface", {"center", "size"}},
        {"NavMeshObstacle", {"center", "size"}},
        {"NavMeshAgent", {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius",
                          "height", "updateRotation"}},
    };
    for (const auto& [type, fields] : types) {
        const TypeInfo* info = TypeRegistry::Find(type);
        ASSERT_NE(info, nullptr) << type;
        for (const char* field : fields) EXPECT_NE(info->FindField(field), nullptr) << field;
    }
}

}  // namespace
