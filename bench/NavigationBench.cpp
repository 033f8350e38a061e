// Cost of one crowd update for a battle's worth of units: two armies on a 200 x 120
// battlefield, each marching on the other side's edge, crossing in the middle. Beside the time,
// `deep_overlaps` tells how well the crowd keeps them apart (pairs of units standing more than
// halfway into each other, on average over the run), so a cheaper crowd that lets units walk
// through each other shows as such.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/Navigation.h"

using namespace platform;

namespace {

void SetUpBattle(int units) {
    World::Clear();
    NavMesh::Clear();
    GameObject* field = World::CreateObject("Battlefield");
    field->transform().SetPosition({0, -0.5f, 0});
    field->AddComponent<NavMeshSurface>()->size = {200, 1, 120};
    NavMesh::BuildFromScene();

    // Half of the units on each side, in ranks 1.5 units apart with the fronts 48 units
    // apart, each ordered to the mirror point on the far side.
    constexpr int kRanks = 40;
    for (int i = 0; i < units; ++i) {
        const bool left = i % 2 == 0;
        const int n = i / 2;
        const float depth = -24.0f - static_cast<float>(n / kRanks) * 1.5f;
        const float z = -30.0f + static_cast<float>(n % kRanks) * 1.5f;
        const float x = left ? depth : -depth;
        GameObject* o = World::CreateObject("Unit");
        o->transform().SetPosition({x, 0, z});
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->SetDestination({-x, 0, z});
    }
}

// Pairs of units standing more than halfway into each other: what the crowd's avoidance and
// separation should prevent, and what it lets happen when it does not see a near neighbour.
int DeepOverlaps() {
    std::vector<Vec3> at;
    for (GameObject* o : World::Roots()) {
        if (o->GetComponent<NavMeshAgent>()) at.push_back(o->transform().Position());
    }
    const float closest = 0.5f;  // half of two radii of 0.5
    int n = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        for (std::size_t j = i + 1; j < at.size(); ++j) {
            const float dx = at[i].x - at[j].x, dz = at[i].z - at[j].z;
            n += dx * dx + dz * dz < closest * closest ? 1 : 0;
        }
    }
    return n;
}

void BM_UpdateCrowd(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int units = static_cast<int>(state.range(0));
    SetUpBattle(units);
    // Let the path requests settle, as they have a second into a battle.
    for (int i = 0; i < 60; ++i) NavMesh::UpdateCrowd(Time::kFixedDelta);
    int update = 0, samples = 0;
    double overlaps = 0;
    for (auto _ : state) {
        NavMesh::UpdateCrowd(Time::kFixedDelta);
        if (++update % 30 == 0) {  // twice a second, off the clock
            state.PauseTiming();
            overlaps += DeepOverlaps();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = units;
    state.counters["deep_overlaps"] = samples > 0 ? overlaps / samples : 0;
    state.counters["per_agent_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * units,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    World::Clear();
    NavMesh::Clear();
}

// 600 updates are ten seconds of battle: the armies march, meet in the middle after about
// seven seconds and push through each other, so every update measures moving units.
BENCHMARK(BM_UpdateCrowd)->Arg(1000)->Arg(2000)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_BuildBattlefield(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World::Clear();
    NavMesh::Clear();
    GameObject* field = World::CreateObject("Battlefield");
    field->transform().SetPosition({0, -0.5f, 0});
    field->AddComponent<NavMeshSurface>()->size = {200, 1, 120};
    for (int i = 0; i < 40; ++i) {
        GameObject* o = World::CreateObject("Rock");
        o->transform().SetPosition({-80.0f + i * 4.0f, 1, (i % 5) * 20.0f - 40.0f});
        o->AddComponent<NavMeshObstacle>()->size = {2, 2, 3};
    }
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::BuildFromScene());
    World::Clear();
    NavMesh::Clear();
}

BENCHMARK(BM_BuildBattlefield)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
