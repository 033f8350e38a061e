// Cost of one crowd update for a battle's worth of units: two armies on a 200 x 120
// battlefield, each marching on the other side's edge, crossing in the middle.
#include <benchmark/benchmark.h>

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

void BM_UpdateCrowd(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int units = static_cast<int>(state.range(0));
    SetUpBattle(units);
    // Let the path requests settle, as they have a second into a battle.
    for (int i = 0; i < 60; ++i) NavMesh::UpdateCrowd(Time::kFixedDelta);
    for (auto _ : state) NavMesh::UpdateCrowd(Time::kFixedDelta);
    state.counters["agents"] = units;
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
