// The cost of one simulation step of a big battle (units deciding, moving, fighting, dying)
// beside the cost of the bare crowd update of the same agents, measured in the same run.
// Goal: the full step costs at most 1.5 times the crowd update, and twice the units cost at
// most 2.2 times as much.
#include <benchmark/benchmark.h>

#include <chrono>

#include "battle/BattleTypes.h"
#include "battle/GameModel.h"
#include "battle/UnitsRegistry.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Preferences.h"
#include "platform/navigation/Navigation.h"
#include "support/Battlefield.h"

using namespace platform;
using testing_support::Side;
using testing_support::SpawnUnit;

namespace {

// Two armies of `perSide` units in blocks facing each other across the field, ordered to
// attack; the clock is run until they are locked in combat, so the measured steps include
// target searches, attacks and deaths.
void SetUpBattle(int perSide) {
    World::Clear();
    Random::Seed(11);
    GameModel::SetLevel(5);
    GameModel::ResetBattle();
    UnitsRegistry::Init();
    testing_support::MakeField(200, 120);
    const int columns = 25;
    for (int i = 0; i < perSide; ++i) {
        float row = static_cast<float>(i / columns), column = static_cast<float>(i % columns);
        SpawnUnit(i % 4 == 0 ? UnitType::Archer : UnitType::Knight, Side::Player,
                  {-30.0f - row * 1.6f, 0, -40.0f + column * 3.2f});
        SpawnUnit(UnitType::Zombie0, Side::Enemy, {30.0f + row * 1.6f, 0, -40.0f + column * 3.2f});
    }
    World::Step(Time::kFixedDelta);
    GameModel::SetPlayerAttack();
    GameModel::SetEnemyAttack();
    World::Run(6.0f);
}

// Each iteration measures, at the same moment of the same battle, one bare crowd update of
// every agent and then one whole world step (which holds its own crowd update). The reported
// time is the whole step; "crowd_ms" is the bare update and "step_per_crowd" their ratio.
void BM_BattleStepBesideCrowd(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    SetUpBattle(static_cast<int>(state.range(0)));
    double stepSeconds = 0, crowdSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        NavMesh::UpdateCrowd(Time::kFixedDelta);
        auto t1 = Clock::now();
        World::Step(Time::kFixedDelta);
        auto t2 = Clock::now();
        double step = std::chrono::duration<double>(t2 - t1).count();
        stepSeconds += step;
        crowdSeconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(step);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["units"] = static_cast<double>(2 * state.range(0));
    state.counters["crowd_ms"] = crowdSeconds / n * 1000.0;
    state.counters["step_per_crowd"] = stepSeconds / crowdSeconds;
    World::Clear();
}

}  // namespace

BENCHMARK(BM_BattleStepBesideCrowd)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    Preferences::UseStore(MakeMemoryPreferenceStore());
    StartEngine();
    RegisterBattleTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
